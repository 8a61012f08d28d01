/*
 * Turns destination and nearest-target requests into searches, and the points that come back into
 * a walk. SetDest and the two find methods first stop a running walk, then raise the search id and
 * hand the request to the manager. OnHandleResult stores the points and StartPath measures them;
 * from there UpdateLogic moves the object along one segment and NextPoint sets up the next, until
 * FinishPath or Stop ends the walk. The path line is redrawn from the same state, so paths,
 * pathIndex and the two totals must change together.
 */
#include "garden/pathfinding/PathAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "garden/GardenMapController.h"
#include "garden/pathfinding/PathData.h"
#include "garden/pathfinding/PathManager.h"

namespace {

// The signed angle in degrees from one direction to another seen from above,
// negative when from.z * to.x - from.x * to.z < 0 (vectors shorter than 1e-5
// count as zero, and give 0).
float ClockwiseAngle(const engine::Vector3& from, const engine::Vector3& to) {
  const float lf = from.Magnitude();
  const float lt = to.Magnitude();
  if (lf < 1e-5f || lt < 1e-5f) return 0.0f;
  const engine::Vector3 f(from.x / lf, from.y / lf, from.z / lf);
  const engine::Vector3 t(to.x / lt, to.y / lt, to.z / lt);
  // Rounding can put the dot product of two unit vectors just above 1, where acos would give NaN.
  const float d = std::clamp(f.x * t.x + f.y * t.y + f.z * t.z, -1.0f, 1.0f);
  const float angle = std::acos(d) * 57.29578f;
  // Seen from (0, 0, 1), a direction along +x gives 90 and one along -x gives -90, which is the
  // sense of a yaw.
  return f.z * t.x - f.x * t.z < 0.0f ? -angle : angle;
}

// To -180 … 180 through 0 … 360.
float ReduceAngle(float x) {
  // Floor also brings negative angles into range: -270 becomes 90, while 270 becomes 270 and then
  // -90. Exactly 180 stays positive.
  float r = x - std::floor(x / 360.0f) * 360.0f;
  r = std::clamp(r, 0.0f, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

float Distance(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

PathAgent::PathAgent() = default;

// AddAgent was given this raw pointer, so the manager has to drop it before the object is gone.
PathAgent::~PathAgent() {
  if (pathMgr) pathMgr->RemoveAgent(this);
}

void PathAgent::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  int m = static_cast<int>(method);
  s.Field("method", m);
  // Numbers other than 1 and 2 fall back to Astar, so a stored value can't produce an enum without
  // a case.
  method = m == 1 ? PathMethod::Simple : (m == 2 ? PathMethod::Bstar : PathMethod::Astar);
  s.Field("Speed", Speed);
  s.Field("mRotate", mRotate);
  s.Field("isFix", isFix);
  s.Field("isPierce", isPierce);
  s.Field("isGap", isGap);
  s.Field("lineMat", lineMat);
}

engine::Transform* PathAgent::Tran() const { return transform(); }

// The counter is raised first, so ids start at 1 and 0 marks an agent whose Init has not run.
void PathAgent::Init() { agentID = ++id; }

void PathAgent::OnEnable() {
  if (pathMgr) pathMgr->AddAgent(this);
}

void PathAgent::OnDisable() {
  if (pathMgr) pathMgr->RemoveAgent(this);
}

// Leaves the old manager before joining the new one. An agent that is not active and enabled joins
// later, in OnEnable; null just detaches it.
void PathAgent::SetPathManager(std::shared_ptr<PathManager> mgr) {
  if (pathMgr) pathMgr->RemoveAgent(this);
  pathMgr = std::move(mgr);
  if (pathMgr && isActiveAndEnabled()) pathMgr->AddAgent(this);
}

void PathAgent::SetMapController(Lumora::GameFramework::GardenMapController* ctrl) {
  mapCtrl = engine::Ref<Lumora::GameFramework::GardenMapController>(ctrl);
}

// Areas are stored in the manager's path units, so without a manager there is nothing to convert
// with and the area is dropped. Set the manager first.
void PathAgent::AddEmptyGrid(float x, float z, float width, float height) {
  if (!pathMgr) return;
  pathMgr->ConvertPos(x, z);
  pathMgr->ConvertSize(width, height);
  emptyData.AddEmptyGrid(x, z, width, height);
}

void PathAgent::ClearEmptyGrid() { emptyData.ClearEmptyGrid(); }

void PathAgent::SetPosition(float x, float y, float z) {
  // The current segment was measured from the old position, so a walk can't go on after the jump.
  Stop();
  if (engine::Transform* t = Tran()) t->SetLocalPosition(engine::Vector3(x, y, z));
}

void PathAgent::SetDest(float x, float z, float stopDis) {
  Stop();
  IsSearch = true;
  StopDistance = stopDis;
  // Kept, with StopDistance, so that ResetPath can repeat the request from wherever the agent then
  // stands.
  destPosition = engine::Vector3(x, 0.0f, z);
  // Raised before the new request goes out: a search still running with the older id sees the
  // difference and ends with Cancel.
  SetSearchID(SearchID() + 1);
  if (!pathMgr) {
    engine::Debug::LogError("PathAgent.SetDest: the agent has no path manager");
    IsSearch = false;
    return;
  }
  const engine::Vector3 p = Tran()->LocalPosition();
  pathMgr->FindPath(p.x, p.z, x, z, this);
}

void PathAgent::FindNearTree(float x, float z) {
  Stop();
  IsSearch = true;
  IsFindTree = true;
  treeX = x;
  treeZ = z;
  SetSearchID(SearchID() + 1);
  if (pathMgr) {
    pathMgr->FindNearTree(x, z, this);
  } else {
    OnHandleResultTree(nullptr);
  }
}

void PathAgent::FindNearPoints(float x, float z, const std::vector<float>& points) {
  Stop();
  IsSearch = true;
  IsFindTree = true;
  treeX = x;
  treeZ = z;
  SetSearchID(SearchID() + 1);
  if (pathMgr) {
    pathMgr->FindNearPoints(x, z, this, points);
  } else {
    OnHandleResultPoints(nullptr);
  }
}

// Both branches make a new request with a new id, so a search still under way is abandoned and not
// reused.
void PathAgent::ResetPath() {
  if (IsFindTree) {
    FindNearTree(treeX, treeZ);
  } else {
    SetDest(destPosition.x, destPosition.z, StopDistance);
  }
}

bool PathAgent::IsArrivedTree() {
  if (!pathMgr) return false;
  const engine::Vector3 p = Tran()->LocalPosition();
  return pathMgr->IsArrivedTree(p.x, p.z, this);
}

void PathAgent::OnHandleResult(const PathData& data) {
  // A cancelled search has been overtaken by a newer request, and IsSearch now belongs to that
  // one.
  if (data.mResult == SearchResult::Cancel) return;
  IsSearch = false;
  if (!data.mPaths.empty()) {
    // Told before the points are stored and the walk begins, so onResultPath comes ahead of
    // onStartPath. The second argument is true for a FixPath result.
    if (onResultPath) onResultPath(true, data.mResult == SearchResult::FixPath);
    paths = data.mPaths;
    StartPath();
  } else if (onResultPath) {
    onResultPath(false, false);
  }
}

void PathAgent::HandleNear(const PathData* data, const std::function<void(bool, int, int)>& handler) {
  IsFindTree = false;
  if (!data || data->mResult == SearchResult::Cancel) return;
  IsSearch = false;
  const bool found = data->mResult == SearchResult::Success || !data->mPaths.empty();
  // IsSearch and IsFindTree are settled by now and nothing is written after the handler, so it may
  // start another request itself.
  if (!handler) return;
  if (found) {
    handler(true, static_cast<int>(data->endX), static_cast<int>(data->endZ));
  } else {
    handler(false, 0, 0);
  }
}

void PathAgent::OnHandleResultTree(const PathData* data) { HandleNear(data, onFinishFindTree); }

void PathAgent::OnHandleResultPoints(const PathData* data) { HandleNear(data, onFinishFindPoints); }

// ---------------------------------------------------------------- walking

void PathAgent::StartPath() {
  IsPathing = true;
  moveDis = moveLen = totalDis = 0.0f;
  totalLen = 0.0f;
  if (!paths.empty()) {
    // The length includes the way to the first point: from (0, 0, 0) through (3, 0, 0) and (3, 0,
    // 4) it is 3 + 4 = 7.
    totalLen = Distance(Tran()->LocalPosition(), paths.front());
    for (size_t i = 1; i < paths.size(); ++i) totalLen += Distance(paths[i - 1], paths[i]);
  }
  // NextPoint increments before it reads, so -1 makes it begin with point 0; a dt of 0 prepares
  // that segment without moving.
  pathIndex = -1;
  NextPoint(0.0f);
  if (onStartPath) onStartPath();
}

void PathAgent::NextPoint(float dt) {
  ++pathIndex;
  if (pathIndex >= static_cast<int>(paths.size())) {
    FinishPath();
    return;
  }
  engine::Transform* t = Tran();
  const engine::Vector3 p = t->LocalPosition();
  const engine::Vector3& target = paths[static_cast<size_t>(pathIndex)];
  const engine::Vector3 v(target.x - p.x, target.y - p.y, target.z - p.z);
  moveLen = v.Magnitude();
  // A segment of almost no length gets a zero direction instead of a division by zero.
  moveDir = moveLen > 1e-5f ? engine::Vector3(v.x / moveLen, v.y / moveLen, v.z / moveLen) : engine::Vector3();
  moveDis = 0.0f;
  tAngle = ClockwiseAngle(engine::Vector3(0, 0, 1), moveDir);
  // The size of the whole turn, fixed at the start of the segment; UpdateLogic derives its turning
  // rate from it.
  fAngle = std::fabs(ReduceAngle(tAngle - t->LocalEulerAngles().y));
  // Time left over from the previous segment is spent at once, so corners don't cost part of a
  // step.
  if (dt > 0.0f) UpdateLogic(dt);
}

void PathAgent::UpdateLogic(float dt) {
  // Besides holding the agent still, the Speed test protects the division by Speed further down.
  if (!IsPathing || Speed <= 0.0f) return;
  engine::Transform* t = Tran();
  const float yaw = t->LocalEulerAngles().y;
  if (std::fabs(tAngle - yaw) > 0.1f) {
    // Takes the shorter way round: from yaw 350 to 10 the difference of -340 becomes 20.
    const float d = ReduceAngle(tAngle - yaw);
    // A segment whose yaw equals the object's modulo 360 needs no turn
    // (fAngle 0): the full step, or none while the game stands still.
    const float turn = fAngle > 0.0f ? std::clamp(mRotate / fAngle * dt, 0.0f, 1.0f) : (dt > 0.0f ? 1.0f : 0.0f);
    float newYaw = yaw + d * turn;
    // Each step turns by a fraction of what remains: with fAngle 90, mRotate 720 and dt 0.02 that
    // is 0.16, so 14.4 degrees first and less after. Such steps only creep towards the goal, hence
    // the jump over the last degree.
    if (std::fabs(newYaw - tAngle) <= 1.0f) newYaw = tAngle;
    t->SetLocalRotation(engine::Quaternion::Euler(0.0f, newYaw, 0.0f));
  }
  float s = Speed * dt;
  const float b = moveDis + s;
  float left = 0.0f;
  // The step is cut at the segment's end and the unused time kept. With Speed 2, dt 0.5, moveLen 3
  // and moveDis 2.5, s drops from 1 to 0.5 and left is 0.25.
  if (b >= moveLen) {
    s = moveLen - moveDis;
    left = dt - s / Speed;
    moveDis = moveLen;
  } else {
    moveDis = b;
  }
  bool ends = false;
  // StopDistance is measured along the path. With totalLen 7, StopDistance 2, totalDis 4.5 and s
  // 1, the step shrinks to 0.5 and the walk ends at 5.
  if (StopDistance > 0.0f && totalLen - StopDistance <= totalDis + s) {
    s = totalLen - StopDistance - totalDis;
    ends = true;
  }
  totalDis += s;
  const engine::Vector3 p = t->LocalPosition();
  t->SetLocalPosition(engine::Vector3(p.x + moveDir.x * s, p.y + moveDir.y * s, p.z + moveDir.z * s));
  if (ends) {
    FinishPath();
  } else if (b >= moveLen) {
    // This can re-enter UpdateLogic with the rest of the time, so one long step may pass several
    // points.
    NextPoint(left);
  }
  UpdatePath();
}

void PathAgent::FinishPath() {
  if (!IsPathing) return;
  // The walk is fully closed before the callback, which may therefore make a new request.
  paths.clear();
  IsPathing = false;
  // Makes RemainDistance 0 even when StopDistance ended the walk short of the last point.
  totalDis = totalLen;
  if (onFinishPath) onFinishPath();
}

// Unlike FinishPath it leaves the totals alone, so PathDis still tells how far the agent came. It
// ends only a walk; a pending search keeps its id and IsSearch.
void PathAgent::Stop() {
  if (!IsPathing) return;
  paths.clear();
  IsPathing = false;
  if (onStopPath) onStopPath();
  UpdatePath();
}

// ---------------------------------------------------------------- the path line

void PathAgent::ShowPath(bool isShow) {
  if (isShow) {
    if (isShowPath) return;
    isShowPath = true;
    engine::GameObject* arrow = lingGo.Get();
    if (!arrow) {
      arrow = engine::GameObject::Create("PathArrow");
      arrow->transform()->SetParent(Tran(), false);
      // Turned so that its z axis is vertical: with the TransformZ alignment set below, the line
      // lies flat on the ground, and the agent's yaw doesn't tilt it.
      arrow->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
      lingGo = engine::Ref<engine::GameObject>(arrow);
    }
    engine::LineRenderer* renderer = arrow->GetComponent<engine::LineRenderer>();
    if (!renderer) renderer = arrow->AddComponent<engine::LineRenderer>();
    line = engine::Ref<engine::LineRenderer>(renderer);
    if (lineMat.Get()) renderer->SetSharedMaterial(lineMat.Get());
    renderer->SetStartWidth(0.2f);
    renderer->SetEndWidth(0.2f);
    renderer->SetPositionCount(0);
    renderer->SetAlignment(engine::LineAlignment::TransformZ);
    renderer->SetSortingOrder(10);
    mMat = engine::Ref<engine::Material>(renderer->material());
  } else if (isShowPath) {
    isShowPath = false;
    // Only the renderer goes; the arrow object stays in lingGo, and the next ShowPath(true) gives
    // it a new one.
    if (engine::LineRenderer* renderer = line.Get()) engine::Object::DestroyImmediate(renderer);
    line = engine::Ref<engine::LineRenderer>();
  }
}

void PathAgent::UpdatePath() {
  if (!isShowPath) return;
  engine::LineRenderer* renderer = line.Get();
  if (!renderer) return;
  const engine::Vector3 raise(0.0f, Height, 0.0f);
  if (IsPathing) {
    const engine::Vector3 p = Tran()->LocalPosition();
    // The points still ahead plus the agent itself: with 3 points and pathIndex 1, n is 3. While
    // the drawn count matches, only the agent's end needs moving.
    const int n = static_cast<int>(paths.size()) - pathIndex + 1;
    if (n <= 0 || renderer->positionCount() == n) {
      renderer->SetPosition(0, p + raise);
    } else {
      std::vector<engine::Vector3> points;
      points.reserve(static_cast<size_t>(n));
      points.push_back(p + raise);
      for (size_t i = static_cast<size_t>(std::max(pathIndex, 0)); i < paths.size(); ++i) points.push_back(paths[i] + raise);
      renderer->SetPositions(std::move(points));
    }
    // The texture repeats in proportion to the remaining length, so its pattern doesn't stretch as
    // the line shortens.
    if (engine::Material* mat = mMat.Get()) mat->SetVector("_MainTex_ST", engine::Vector4(RemainDistance(), 1.0f, 0.0f, 0.0f));
  } else if (renderer->positionCount() > 0) {
    renderer->SetPositionCount(0);
  }
}
