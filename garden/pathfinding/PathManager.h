// The path grid of one square map and the service its agents search on.
//
// The grid is built from the garden's mask (Init with a controller) or left
// empty for the scripts to fill; items keep the ring of their footprint
// passable through the space grid. An agent's request (FindPath) runs a new
// solver per search on a Loom worker while threading is on, and its result
// reaches the agent on the main thread only while the agent's SearchID is
// still the request's. The nearest-tree and nearest-point searches and the
// reachability tests run at once on the caller's thread.
//
// Agents and the linked debug view are known only through IPathAgent and
// IPathMask: they use the manager, not the other way round.
//
// Threads: everything here is main-thread only except the body of a search.
// A search copies what it reads of the agent (free areas, method, flags) on
// the main thread, reads the agent's SearchID through an atomic, and keeps
// the grid it started on (its cells are relaxed atomics), even across Init.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Loom.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Vector.h"
#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/PathData.h"
#include "garden/pathfinding/PathGrid.h"
#include "garden/pathfinding/PathMethod.h"
#include "garden/pathfinding/Point.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace Lumora::GameFramework {
class GardenMapController;
}

class IPath;
class IPathAgent;
class IPathMask;
class PathFindNear;

class PathManager {
 public:
  // Carries a worker's result back to the main thread.
  class CustomParam : public Lumora::GameFramework::LoomBase {
   public:
    std::shared_ptr<PathData> mData;
  };

  // What a search reads of its agent, taken on the main thread.
  struct Request {
    int sid = -1;
    std::shared_ptr<const std::atomic<int>> live;
    PathMethod method = PathMethod::Astar;
    bool isFix = false;
    bool isPierce = true;
    bool isGap = true;
    std::shared_ptr<const EmptyData> emptyData;
  };

  PathManager();
  ~PathManager();
  PathManager(const PathManager&) = delete;
  PathManager& operator=(const PathManager&) = delete;

  static std::shared_ptr<PathManager> CreateInstance();

  // From the controller's mask; each form replaces both grids and empties
  // the agent registry. Throws std::invalid_argument for a scale below 1 or
  // a negative size.
  void Init(Lumora::GameFramework::GardenMapController* ctrl, int x, int z, int width, int height, int scale);
  void Init(int x, int z, int width, int height, int scale);

  // Garden cells re-read from the mask; with isSpace also the footprint's ring.
  void SetItem(int x, int z, int w, int h, bool isSpace);
  // The one path cell at a garden position.
  void SetItem(float x, float z, bool isEmpty);
  void SetItems(int x, int z, int w, int h, bool isEmpty);
  void ClearItems();
  void SetOneItem(int row, int col, bool isEmpty);
  void SetGap(float x, float z, bool isGap);
  void ChangeGap(bool isEmpty, int x, int z, int w, int h);

  void UpdateMask();
  void ShowMask(engine::GameObject* maskObj);
  void HideMask();

  bool CanMove(int row, int col) const;
  bool IsOverBorder(int row, int col) const;
  int Row() const { return mRow; }
  int Column() const { return mCol; }
  void EnableThread(bool enable) { enableThread = enable; }

  void AddAgent(IPathAgent* agent);
  void RemoveAgent(IPathAgent* agent);
  bool HasAgent(IPathAgent* agent) const { return mAgents.count(agent) != 0; }
  size_t AgentCount() const { return mAgents.size(); }
  void ResetPath();

  // Agents' requests.
  void FindPath(float startX, float startZ, float endX, float endZ, IPathAgent* agent);
  std::shared_ptr<PathData> SearchPath(float startX, float startZ, float endX, float endZ, IPathAgent* agent);
  std::shared_ptr<PathData> SearchPathNoAgent(float startX, float startZ, float endX, float endZ,
                                              std::shared_ptr<const EmptyData> emptyData = nullptr);
  bool IsArrivePoint(float startX, float startZ, float endX, float endZ);

  // Nearest searches and the arrived-tree test, on the caller's thread.
  bool ExistTree();
  void FindNearTree(float startX, float startZ, IPathAgent* agent);
  void FindNearPoints(float startX, float startZ, IPathAgent* agent, const std::vector<float>& points);
  std::shared_ptr<PathData> DoFindNearTree(float startX, float startZ, IPathAgent* agent, int sid);
  std::shared_ptr<PathData> DoFindNearPoints(float startX, float startZ, IPathAgent* agent, int sid,
                                             const std::vector<float>& points);
  bool IsArrivedTree(float startX, float startZ, IPathAgent* agent);
  void InitTreePoints();
  bool DoArrivedTree(float startX, float startZ);

  // Conversions, single precision.
  void ConvertPos(float& x, float& z) const;
  void UnconvertPos(float& x, float& z) const;
  void ConvertSize(float& width, float& height) const;
  engine::Vector3 GetPosByGrid(const Point& p) const;
  engine::Vector3 GetPosByGrid(const std::vector<Point>& points, int index1, int index2) const;
  engine::Vector3 GetCrossByGrid(const Point& pos1, const Point& pos2) const;
  engine::Vector3 ConvertPoint(const engine::Vector3& pos) const;

  void GeneratePaths(PathData& data) const;
  static void PrintLog(PathData& data, int64_t time);

  // A new solver for the current grid; none for Bstar.
  std::unique_ptr<IPath> PopIPath(PathMethod method) const;
  void PushIPath(IPath*) {}
  static std::shared_ptr<CustomParam> Pop();
  static void Push(std::shared_ptr<CustomParam> param);
  static size_t PoolSize() { return ms_pool.size(); }

  // The live grids (shared with running searches and a linked view).
  std::shared_ptr<PathGrid> GridData() const { return m_grid; }
  bool PathDatas(int row, int col) const { return !m_grid->IsOverBorder(row, col) && m_grid->Walk(row, col); }
  int32_t SpaceDatas(int row, int col) const { return m_grid->IsOverBorder(row, col) ? 0 : m_grid->Space(row, col); }
  IPathMask* LinkedMask() const;

  bool enableThread = true;
  std::set<IPathAgent*> mAgents;
  int mRow = 0, mCol = 0;
  engine::Ref<engine::Texture2D> mTexture;
  int Scale = 1;
  float GridOffset = 0.5f;
  int initX = 0, initZ = 0;
  int mWidth = 0, mHeight = 0;
  int tWidth = 0, tHeight = 0;
  int spaceIndex = 0;
  bool ShowLog = true;
  engine::Ref<Lumora::GameFramework::GardenMapController> gardenMapCtrl;
  std::unordered_set<int> treePoints;
  std::unordered_set<int> arrivedPoints;
  std::vector<Point> searchPoints;
  std::unordered_set<int> treePointsAll;
  bool isFindTree = false;
  std::unique_ptr<PathFindNear> FindTreeAction;
  std::unique_ptr<PathFindNear> FindNearAction;

 private:
  // The search body; safe on a worker (reads only its arguments).
  static std::shared_ptr<PathData> Search(const std::shared_ptr<const PathGrid>& grid, const Request& req,
                                          float startX, float startZ, float endX, float endZ, bool checkStart,
                                          bool showLog, const PathManager* forPoints);
  static void GeneratePaths(const PathGrid& grid, PathData& data);
  Request MakeRequest(const IPathAgent& agent) const;
  void BuildGrid(int x, int z, int width, int height, int scale);
  bool InGardenRect(float x, float z) const;
  // A garden position's path cell index, or -1 when its cell is outside the grid.
  int CandidateIndex(float x, float z) const;
  std::shared_ptr<PathData> RunNear(std::unique_ptr<PathFindNear>& solver, float startX, float startZ,
                                    IPathAgent* agent, int sid, const std::unordered_set<int>& points);
  bool FindTree(int row, int col);

  std::shared_ptr<PathGrid> m_grid;
  // The view ShowMask linked; it counts only while its watch holds.
  IPathMask* mPathMask = nullptr;
  engine::LifetimeWatch mPathMaskWatch;
  static inline std::deque<std::shared_ptr<CustomParam>> ms_pool;
};
