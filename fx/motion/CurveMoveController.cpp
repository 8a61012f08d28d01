/*
 * Runs a chain of timed segments on one clock, cumulativeTime, which counts from the start of the
 * chain and is not reset between segments. Starting calls InitCurveMoveDatas, which lays the
 * segments end to end on that clock; UpdateMove then advances it and either blends within the
 * current segment or closes it and steps on. Normal play and preview share this path and differ in
 * which flag is set and who supplies the delta time. Callbacks run in the middle of UpdateMove and
 * may stop, restart or destroy the controller, so the state is checked again after the segment
 * callback.
 */
#include "fx/motion/CurveMoveController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;

// --- engine hooks ------------------------------------------------------------------

void CurveMoveControllerBase::Start() {
  // With isEnablePlay set, OnEnable has already started the chain; starting here too would run it
  // from the beginning a second time.
  if (isStartPlay && !isEnablePlay) StartPlay();
}

void CurveMoveControllerBase::OnEnable() {
  if (isEnablePlay) StartPlay();
}

void CurveMoveControllerBase::Update() {
  if (isPlaying && !isPause) UpdateMove(engine::Time::DeltaTime());
}

void CurveMoveControllerBase::OnDestroy() { ClearCallbacks(); }

// --- operations ----------------------------------------------------------------------

void CurveMoveControllerBase::StartPlay() {
  isPause = false;
  // Must come before SetPosition below, because initialisation may replace startPos through
  // RefreshStartPos.
  if (!InitCurveMoveDatas()) {
    isPlaying = false;
    return;
  }
  isPlaying = true;
  cumulativeTime = 0.0f;
  curPlayIndex = 0;
  SetPosition(startPos);
}

void CurveMoveControllerBase::StartPlay(const Vector3& start, const Vector3& target) {
  SetStartTargetPos(start, target);
  StartPlay();
}

void CurveMoveControllerBase::SetStartTargetPos(const Vector3& start, const Vector3& target) {
  startPos = start;
  if (SegmentCount() > 0) SegmentAt(0).targetPos = target;
}

// Only the stored target changes here; which axes move and where the next segment starts are
// derived again at the next initialisation.
void CurveMoveControllerBase::SetTargetPos(int targetIndex, float x, float y, float z) {
  if (targetIndex < 0 || targetIndex >= SegmentCount()) return;
  SegmentAt(targetIndex).targetPos = Vector3(x, y, z);
}

void CurveMoveControllerBase::SetTargetTime(int targetIndex, float time) {
  if (targetIndex < 0 || targetIndex >= SegmentCount()) return;
  SegmentAt(targetIndex).time = time;
}

void CurveMoveControllerBase::Stop(bool triggerCallback) {
  isPlaying = false;
  isEditorPlaying = false;
  // Raised whenever the caller asks for it, even if the chain was not playing.
  if (triggerCallback) RaiseCurveCallback(onPlayEnd, gameObject()->Name(), TypeName() + " onPlayEnd");
}

void CurveMoveControllerBase::ClearCallbacks() {
  onPlayEnd = nullptr;
  onSegmentPlayEnd = nullptr;
}

void CurveMoveControllerBase::EditorStartPlay() {
  const bool ok = InitCurveMoveDatas();
  // Cleared so that Update does not advance the chain alongside EditorUpdate.
  isPlaying = false;
  isEditorPlaying = ok;
  if (!ok) return;
  cumulativeTime = 0.0f;
  curPlayIndex = 0;
  SetPosition(startPos);
}

void CurveMoveControllerBase::EditorUpdate(float deltaTime) {
  if (!isPlaying && isEditorPlaying) UpdateMove(deltaTime);
}

// --- the chain ---------------------------------------------------------------------

bool CurveMoveControllerBase::InitCurveMoveDatas() {
  // Counted before the empty check, so even a restart that finds no segments is noticed by an
  // UpdateMove waiting on a callback.
  ++m_run;
  totalDataCount = SegmentCount();
  if (totalDataCount == 0) return false;
  RefreshStartPos();
  float runningTime = 0.0f;
  Vector3 runningPos = startPos;
  for (int i = 0; i < totalDataCount; ++i) {
    // The target has to be refreshed before Prepare compares it with the start and before it
    // becomes the next segment's start. For example, waits of 0.5 and 0 with times of 1 and 2 give
    // end times of 1.5 and 3.5.
    RefreshTargetPos(i);
    CurveMoveSegment& segment = SegmentAt(i);
    runningTime = segment.Prepare(runningTime, runningPos, segment.targetPos);
    runningPos = segment.targetPos;
  }
  return true;
}

void CurveMoveControllerBase::UpdateMove(float deltaTime) {
  cumulativeTime += deltaTime;
  // The segments may have been replaced since the start; never read past them.
  const int count = std::min(totalDataCount, SegmentCount());
  if (curPlayIndex < 0 || curPlayIndex >= count) {
    isPlaying = false;
    isEditorPlaying = false;
    return;
  }
  const CurveMoveSegment& segment = SegmentAt(curPlayIndex);
  // The end itself still belongs to the segment, so it closes on the first update whose time is
  // past it.
  if (cumulativeTime <= segment.endTime()) {
    ComputeAndUpdatePos(segment, cumulativeTime);
    return;
  }
  // Snapping gives the exact target even when the curves do not finish at 1 or the frame
  // overshoots the end.
  SetPosition(segment.targetPos);
  // Both are taken before the callback: the reference tells whether this object still exists, the
  // run number whether the chain was initialised again.
  const engine::Ref<engine::Behaviour> self(this);
  const uint32_t run = m_run;
  RaiseCurveCallback(onSegmentPlayEnd, curPlayIndex, gameObject()->Name(), TypeName() + " onSegmentPlayEnd");
  // A destroyed controller is not asked anything: even a plain member call would touch freed memory.
  if (!self.Get() || !StillRunning(run)) return;
  ++curPlayIndex;
  if (curPlayIndex < std::min(totalDataCount, SegmentCount())) {
    // The overshoot carries over: if the last segment ended at 1.5 and the clock is at 1.6, a
    // following one without wait and lasting 2 starts at progress 0.05.
    ComputeAndUpdatePos(SegmentAt(curPlayIndex), cumulativeTime);
    return;
  }
  // The flags are cleared before the callback so that an onPlayEnd which calls StartPlay keeps the
  // chain it has just started.
  isPlaying = false;
  isEditorPlaying = false;
  RaiseCurveCallback(onPlayEnd, gameObject()->Name(), TypeName() + " onPlayEnd");
}

bool CurveMoveControllerBase::StillRunning(uint32_t run) const {
  // The flags alone would miss a restart, which leaves isPlaying true but has already reset
  // curPlayIndex; going on would skip its first segment.
  return run == m_run && (isPlaying || isEditorPlaying);
}

void CurveMoveControllerBase::ComputeAndUpdatePos(const CurveMoveSegment& segment, float t) {
  if (t <= segment.startPlayTime()) return;  // still waiting: where the previous segment left it
  SetPosition(segment.Blend(t, segment.targetPos));
}

void CurveMoveControllerBase::SetPosition(const Vector3& p) {
  if (isWorldPosition) {
    transform()->SetPosition(p);
  } else {
    transform()->SetLocalPosition(p);
  }
}

void CurveMoveControllerBase::TransferChain(engine::Serializer& s) {
  s.Field("isStartPlay", isStartPlay);
  s.Field("isEnablePlay", isEnablePlay);
  s.Field("isWorldPosition", isWorldPosition);
}

// --- CurveMoveController -------------------------------------------------------------

void CurveMoveController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  TransferChain(s);
  s.Field("startPos", startPos);
  TransferCurveRecords(s, "curveMoveDatas", curveMoveDatas, [](engine::Serializer& e, CurveMoveData& d) {
    e.Field("targetPos", d.targetPos);
    d.TransferTiming(e);
  });
}

}  // namespace Lumora::GameFramework
