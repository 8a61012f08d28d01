// The cost flood of the nearest-tree and nearest-point searches: a
// uniform-cost search (every heuristic 0) from the start over the whole
// reachable area, with the neighbour order and corner rule of the A*
// solvers; candidate cells are entered and crossed like free cells. The
// closed candidate with the smallest cost wins, the lowest index among
// equal costs. Kept by its manager and reused for every search of its kind.
#pragma once

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

#include "garden/pathfinding/PathGrid.h"
#include "garden/pathfinding/PathNode.h"
#include "garden/pathfinding/PathOpenHeap.h"

class EmptyData;
class PathData;

class PathFindNear {
 public:
  static constexpr float Diagonal = 1.4142135f;

  // Floods this grid only: its node store is sized for it.
  explicit PathFindNear(std::shared_ptr<const PathGrid> grid);
  ~PathFindNear();

  void Reset();
  // Start column and row, the candidate cells by linear index.
  void SetDest(int startX, int startY, const std::unordered_set<int>& points, bool useGap);
  void SearchPath(PathData& data, int id, const std::atomic<int>& live);

  bool pathing = false;
  int poolNum = 0, cacheNum = 0;
  int mRow = 0, mCol = 0, mCount = 0;
  PathNode* curNode = nullptr;
  int StartX = 0, StartY = 0;
  const EmptyData* emptyData = nullptr;
  PathNode* targetNode = nullptr;
  int countPath = 0, countCheck = 0;
  int MaxSearch = 0;

 private:
  enum : uint8_t { kNone = 0, kOpen = 1, kClosed = 2 };
  struct NodeStore {
    void operator()(PathNode* p) const;
  };

  bool Passable(int row, int col) const;
  void Clear();
  PathNode* CreatePathNode(int x, int y, float g);
  void SetCurNode(PathNode* node);
  void ExecutePath();
  bool CheckPath(int dx, int dy);
  void Finish();

  std::shared_ptr<const PathGrid> m_grid;
  std::unique_ptr<PathNode, NodeStore> m_nodes;  // taken in the order they are made
  int m_used = 0;
  std::unique_ptr<int32_t[]> m_slot;  // cell -> node where m_state says one exists
  std::unique_ptr<uint8_t[]> m_state;
  std::vector<uint8_t> m_candidate;  // the candidate set by cell
  std::vector<int> m_candidates;     // its cells, to clear it again
  PathOpenHeap openSet;
  int openNum = 0;
};
