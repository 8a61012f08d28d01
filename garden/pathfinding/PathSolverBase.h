// The A* search shared by PathAstar and PathSimple: eight neighbours without
// cutting corners (a closed neighbour counts as passable for that rule),
// straight steps 1 and diagonals 1.4142135, the Manhattan distance as the
// heuristic and no reopening of closed cells, a way out of a blocked start
// area, a second pass to the reachable cell nearest an unreachable target,
// and the result reduced to its turning cells. The two solvers differ only
// in when the blocked start area is flooded (the two hooks).
//
// One solver serves one search. Its nodes live in one arena, taken in the
// order they are made (so that the heap's neighbours lie close in memory),
// with a table from cell to node; the counters (cacheNum among them) count
// as if nodes were recycled through a free list, as the log line reports them.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/ListEx.h"
#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/IPath.h"
#include "garden/pathfinding/PathGrid.h"
#include "garden/pathfinding/PathNode.h"
#include "garden/pathfinding/PathOpenHeap.h"
#include "garden/pathfinding/Point.h"

class PathManager;

class PathSolverBase : public IPath {
 public:
  static constexpr float Diagonal = 1.4142135f;

  explicit PathSolverBase(std::shared_ptr<const PathGrid> grid);
  explicit PathSolverBase(const PathManager& mgr);
  ~PathSolverBase() override;

  void Reset() override;
  void SetDest(int startX, int startY, int targetX, int targetY, bool useGap) override;
  void SearchPath(PathData& data, int id, const std::atomic<int>& live) override;

  // Row, then column: the grids allow it or a free area of the request holds it.
  bool CanMove(int y, int x) const {
    if (y < 0 || x < 0 || y >= mRow || x >= mCol) return false;
    return CanMoveAt(x + y * mCol, y, x);
  }
  // The neighbour (dx, dy) of the current node: whether it is passable.
  bool CheckPath(int offsetX, int offsetY);

  bool pathing = false;
  int openNum = 0, closeNum = 0, poolNum = 0, cacheNum = 0;
  bool isPierce = false;
  int mRow = 0, mCol = 0, mCount = 0;
  PathNode* curNode = nullptr;
  int StartX = 0, StartY = 0, TargetX = 0, TargetY = 0;
  std::vector<Point> grids;
  bool isFix = false;
  bool fixTarget = false;
  PathNode* nearNode = nullptr;
  const EmptyData* emptyData = nullptr;
  int gridCount = 0;
  int countPath = 0, countCheck = 0;
  int MaxSearch = 100000;

 protected:
  // After SetDest made the start node (PathSimple floods there).
  virtual void AfterSetDest() {}
  // At the start of SearchPath, the free areas known (PathAstar floods there).
  virtual void BeforeSearch() {}
  // The four-connected blocked area around a blocked start; markStart marks
  // the start cell itself before the flood.
  void FloodPierce(bool markStart);

 private:
  // An enum rather than a plain byte: stores to the state table then cannot
  // alias the solver's own fields, which stay in registers across them.
  enum class CellState : uint8_t { None = 0, Open = 1, Closed = 2, Blocked = 3 };
  static constexpr CellState kNone = CellState::None, kOpen = CellState::Open, kClosed = CellState::Closed,
                             kBlocked = CellState::Blocked;

  void Clear();
  // Puts back kNone where the last pass left states; a new pass starts with it.
  void WipeStates();
  PathNode* CreatePathNode(int x, int y, float g);
  void SetCurNode(PathNode* node);
  bool Visit(int dx, int dy);
  void StopPath();
  void ExecutePath();
  void GenerateGrids();
  void RunPass(PathData& data, int id, const std::atomic<int>& live, bool& cancelled);
  void SetPierce(int row, int col);
  // An in-grid cell by index (and its row and column for the free areas).
  bool CanMoveAt(int index, int y, int x) const {
    const size_t i = static_cast<size_t>(index);
    if (m_pass[i].load(std::memory_order_relaxed) != 0) return true;
    return emptyData && emptyData->IsInEmptyGrid(static_cast<float>(y), static_cast<float>(x));
  }

  struct NodeStore {
    void operator()(PathNode* p) const;
  };

  std::shared_ptr<const PathGrid> m_grid;
  std::unique_ptr<PathNode, NodeStore> m_nodes;  // room for one node per cell, built when taken
  int m_used = 0;                                 // nodes taken this pass
  int m_stale = 0;                                // nodes of the last pass whose cell states are still set
  std::unique_ptr<int32_t[]> m_slot;              // cell -> node, read only where m_state says one exists
  std::unique_ptr<CellState[]> m_state;           // kNone / kOpen / kClosed / kBlocked per cell
  std::vector<int32_t> m_blocked;                 // the cells marked kBlocked this pass
  int m_startIndex = -1;                          // its node is made without the grid test
  const std::atomic<uint8_t>* m_pass = nullptr;   // the grid's cells
  PathOpenHeap openSet;
  std::vector<uint8_t> pierceList;
  ListEx<Point> pierceCache;
};
