// The scene component that walks one character along found paths. The
// scripts give it a destination (or ask for the nearest tree or point); it
// asks its PathManager, receives the walking points on the main thread, and
// moves and turns its object only when the scripts call UpdateLogic(dt).
// Positions are the object's local ones, in garden coordinates.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Material.h"
#include "engine/Vector.h"
#include "garden/pathfinding/EmptyData.h"
#include "garden/pathfinding/IPathAgent.h"
#include "garden/pathfinding/PathMethod.h"

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine
namespace Lumora::GameFramework {
class GardenMapController;
}

class PathData;
class PathManager;

class PathAgent : public engine::Behaviour, public IPathAgent {
 public:
  static constexpr float Height = 0.05f;  // the line above the path points

  PathAgent();
  ~PathAgent() override;
  std::string TypeName() const override { return "PathAgent"; }
  void Transfer(engine::Serializer& s) override;

  static inline int id = 0;
  int agentID = 0;
  PathMethod method = PathMethod::Astar;
  float Speed = 0.0f;
  float mRotate = 720.0f;
  float tAngle = 0.0f;
  float fAngle = 0.0f;
  bool isFix = true;
  bool isPierce = true;
  bool isGap = true;
  bool isShowPath = false;
  engine::Ref<engine::Material> lineMat;
  engine::Ref<engine::LineRenderer> line;
  bool IsSearch = false;
  bool IsPathing = false;
  engine::Vector3 destPosition;
  std::vector<engine::Vector3> paths;
  int pathIndex = -1;
  engine::Vector3 moveDir;
  float moveDis = 0, moveLen = 0;
  float totalDis = 0, totalLen = 0;
  bool IsFindTree = false;
  float treeX = 0, treeZ = 0;
  std::shared_ptr<PathManager> pathMgr;
  std::function<void(bool, bool)> onResultPath;
  std::function<void()> onStartPath, onStopPath, onFinishPath;
  std::function<void(bool, int, int)> onFinishFindTree, onFinishFindPoints;
  float StopDistance = 0.0f;
  engine::Ref<Lumora::GameFramework::GardenMapController> mapCtrl;
  EmptyData emptyData;
  engine::Ref<engine::GameObject> lingGo;
  engine::Ref<engine::Material> mMat;

  // The id of the latest request; a running search reads it from its worker.
  int SearchID() const override { return m_searchID->load(std::memory_order_relaxed); }
  void SetSearchID(int value) { m_searchID->store(value, std::memory_order_relaxed); }
  std::shared_ptr<const std::atomic<int>> LiveSearchID() const override { return m_searchID; }

  float RemainDistance() const { return totalLen - totalDis; }
  float PathDis() const { return totalDis; }
  float PathLen() const { return totalLen; }

  void Init();
  void SetPathManager(std::shared_ptr<PathManager> mgr);
  void SetMapController(Lumora::GameFramework::GardenMapController* ctrl);
  void SetPosition(float x, float y, float z);
  void SetDest(float x, float z, float stopDis);
  void Stop();
  void ResetPath() override;
  void FindNearTree(float x, float z);
  void FindNearPoints(float x, float z, const std::vector<float>& points);
  bool IsArrivedTree();
  void AddEmptyGrid(float x, float z, float width, float height);
  void ClearEmptyGrid();
  void ShowPath(bool isShow);
  void UpdateLogic(float dt);

  void OnHandleResult(const PathData& data) override;
  void OnHandleResultTree(const PathData* data) override;
  void OnHandleResultPoints(const PathData* data) override;

  // What the manager reads of the agent besides the above (IPathAgent).
  Settings SearchSettings() const override { return {method, isFix, isPierce, isGap}; }
  const EmptyData& FreeAreas() const override { return emptyData; }
  engine::LifetimeWatch AgentWatch() const override { return m_lifetime.Watch(); }
  bool IsSearchOrPathing() const override { return IsSearch || IsPathing; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartPath();
  void NextPoint(float dt);
  void FinishPath();
  void UpdatePath();
  engine::Transform* Tran() const;
  void HandleNear(const PathData* data, const std::function<void(bool, int, int)>& handler);

  std::shared_ptr<std::atomic<int>> m_searchID = std::make_shared<std::atomic<int>>(0);
  engine::Lifetime m_lifetime;
};
