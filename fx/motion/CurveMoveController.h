// CurveMoveController: moves its own object's position through a chain of
// timed segments (CurveSegment), each from where the previous one ended (the
// first from startPos) to its own target, in world or local space.
//
// Each frame while playing and not paused the chain advances by the frame's
// delta time. At most one segment ends per frame: the object snaps to its
// target, onSegmentPlayEnd gets the ended index, and the next segment is
// placed at the accumulated time in the same frame (its progress may pass 1
// then); later ends wait for the following frames. After the last one the
// chain stops and raises onPlayEnd. Stop does not move the object.
//
// CurveMoveControllerBase holds the chain; the two components differ only in
// where the start and the targets come from (CurveMoveController1 may read
// them from other objects at every start).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "fx/motion/CurveSegment.h"

namespace Lumora::GameFramework {

// One segment of a move chain.
class CurveMoveSegment : public CurveSegment {
 public:
  engine::Vector3 targetPos;

  // Derived at initialisation.
  bool isNeedMoveX() const { return NeedsAxis(0); }
  bool isNeedMoveY() const { return NeedsAxis(1); }
  bool isNeedMoveZ() const { return NeedsAxis(2); }
  const engine::Vector3& startPos() const { return StartValue(); }
};

class CurveMoveControllerBase : public engine::Behaviour {
 public:
  // Clears the pause and initialises the chain; with at least one segment
  // plays from the start, placing the object at startPos.
  void StartPlay();
  void StartPlay(const engine::Vector3& start, const engine::Vector3& target);
  // startPos, and the first segment's target when there is one.
  void SetStartTargetPos(const engine::Vector3& start, const engine::Vector3& target);
  void SetStartPos(float x, float y, float z) { startPos = engine::Vector3(x, y, z); }
  // Indices outside the chain are ignored.
  void SetTargetPos(int targetIndex, float x, float y, float z);
  void SetTargetTime(int targetIndex, float time);
  void Pause() { isPause = true; }
  void Resume() { isPause = false; }
  void Stop(bool triggerCallback);
  void ClearCallbacks();
  // Preview play: only EditorUpdate advances it, and only while not playing.
  void EditorStartPlay();
  void EditorUpdate(float deltaTime);

  // Derives the segments' times, starts and moving axes; false without segments.
  bool InitCurveMoveDatas();
  void UpdateMove(float deltaTime);

  bool isStartPlay = false;
  bool isEnablePlay = false;
  bool isWorldPosition = true;
  engine::Vector3 startPos;
  std::function<void()> onPlayEnd;
  std::function<void(int)> onSegmentPlayEnd;
  bool isPlaying = false;
  bool isPause = false;
  float cumulativeTime = 0.0f;
  int curPlayIndex = 0;
  int totalDataCount = 0;
  bool isEditorPlaying = false;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  virtual int SegmentCount() const = 0;
  virtual CurveMoveSegment& SegmentAt(int index) = 0;
  // Before the segments are placed: the start may be refreshed.
  virtual void RefreshStartPos() {}
  // Before segment index is placed: its target may be refreshed.
  virtual void RefreshTargetPos(int /*index*/) {}

  // The flags before the start position.
  void TransferChain(engine::Serializer& s);

 private:
  void ComputeAndUpdatePos(const CurveMoveSegment& segment, float t);
  void SetPosition(const engine::Vector3& p);
  // A callback may stop or restart the chain: false then (whether it
  // destroyed the controller is checked first, through a reference).
  bool StillRunning(uint32_t run) const;

  uint32_t m_run = 0;  // counts initialisations
};

class CurveMoveController : public CurveMoveControllerBase {
 public:
  using CurveMoveData = CurveMoveSegment;

  std::string TypeName() const override { return "CurveMoveController"; }
  void Transfer(engine::Serializer& s) override;

  std::vector<CurveMoveData> curveMoveDatas;

 protected:
  int SegmentCount() const override { return static_cast<int>(curveMoveDatas.size()); }
  CurveMoveSegment& SegmentAt(int index) override { return curveMoveDatas[static_cast<size_t>(index)]; }
};

}  // namespace Lumora::GameFramework
