/*
 * Runs three chains of timed segments against one clock and writes the results to the object's
 * transform. A start initialises the controlled channels, resets the clock and applies the start
 * values; from then on Update feeds delta time to UpdateTransform, which steps the channels in
 * turn. The switch accessors map a channel type to its flag, index, count or callback, so the same
 * stepping code serves position, rotation and scale. Initialisation must come before stepping,
 * because it fixes the segment times and counts that StepChannel relies on. Callbacks run in the
 * middle of a step and may change this state, so the step checks it again afterwards.
 */
#include "fx/motion/CurveTransformController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;
using Type = CurveTransformControllerBase::TransformType;

namespace {
// The order matters within a frame: when a position callback restarts or destroys the controller,
// rotation and scale are not stepped any more in that call.
constexpr Type kChannels[] = {Type::Position, Type::Rotation, Type::Scale};
}  // namespace

// --- engine hooks ------------------------------------------------------------------

void CurveTransformControllerBase::Start() {
  // With both flags set the start is left to OnEnable; without the second test Start would begin
  // the run again.
  if (isStartPlay && !isEnablePlay) StartPlay();
}

// Enabling the component again restarts the chains from their start values; it does not resume
// where they were.
void CurveTransformControllerBase::OnEnable() {
  if (isEnablePlay) StartPlay();
}

// A pause just stops feeding the clock. Indices and play flags stay as they are, so Resume
// continues from the same point.
void CurveTransformControllerBase::Update() {
  if (!isPause && isPlaying()) UpdateTransform(engine::Time::DeltaTime());
}

void CurveTransformControllerBase::OnDestroy() { ClearCallbacks(); }

// --- per-channel state -------------------------------------------------------------

bool CurveTransformControllerBase::Controlled(Type type) const {
  switch (type) {
    case Type::Position:
      return isCtrlPos;
    case Type::Rotation:
      return isCtrlRot;
    case Type::Scale:
      return isCtrlScale;
  }
  return false;
}

// Returns the flag itself by reference, so callers can both test and set it. Scale is returned
// after the switch, which gives the function a result on every path. The accessors below follow
// the same pattern.
bool& CurveTransformControllerBase::Playing(Type type) {
  switch (type) {
    case Type::Position:
      return isPosPlaying;
    case Type::Rotation:
      return isRotPlaying;
    case Type::Scale:
      break;
  }
  return isScalePlaying;
}

bool& CurveTransformControllerBase::EditorPlaying(Type type) {
  switch (type) {
    case Type::Position:
      return isEditorPosPlaying;
    case Type::Rotation:
      return isEditorRotPlaying;
    case Type::Scale:
      break;
  }
  return isEditorScalePlaying;
}

// Zero-based. After the last segment has ended normally the index equals the segment count; Stop
// leaves it where it was.
int& CurveTransformControllerBase::PlayIndex(Type type) {
  switch (type) {
    case Type::Position:
      return curPosPlayIndex;
    case Type::Rotation:
      return curRotPlayIndex;
    case Type::Scale:
      break;
  }
  return curScalePlayIndex;
}

// The number of segments found at initialisation. StepChannel uses it as an upper limit, so it
// does not follow later changes to the records.
int& CurveTransformControllerBase::TotalCount(Type type) {
  switch (type) {
    case Type::Position:
      return totalPosDataCount;
    case Type::Rotation:
      return totalRotDataCount;
    case Type::Scale:
      break;
  }
  return totalScaleDataCount;
}

const std::function<void(int)>& CurveTransformControllerBase::SegmentCallback(Type type) const {
  switch (type) {
    case Type::Position:
      return onPosSegmentPlayEnd;
    case Type::Rotation:
      return onRotSegmentPlayEnd;
    case Type::Scale:
      break;
  }
  return onScaleSegmentPlayEnd;
}

// --- operations ----------------------------------------------------------------------

void CurveTransformControllerBase::StartPlay() {
  isPause = false;
  InitChannels();
  if (!isPlaying()) return;
  ResetClock();
  InitSet();
}

// Initialisation sets the normal play flags; they are moved to the editor flags and cleared,
// because Update would otherwise see isPlaying() and advance the preview.
void CurveTransformControllerBase::EditorStartPlay() {
  InitChannels();
  for (Type type : kChannels) {
    EditorPlaying(type) = Playing(type);
    Playing(type) = false;
  }
  if (!isEditorPlaying()) return;
  ResetClock();
  InitSet();
}

// Leaves the object at its current value and does not touch m_run. A step whose callback calls
// this notices it by the cleared play flag instead.
void CurveTransformControllerBase::Stop(bool triggerCallback) {
  for (Type type : kChannels) {
    Playing(type) = false;
    EditorPlaying(type) = false;
  }
  if (triggerCallback) RaisePlayEnd();
}

void CurveTransformControllerBase::ClearCallbacks() {
  onPlayEnd = nullptr;
  onPosSegmentPlayEnd = nullptr;
  onRotSegmentPlayEnd = nullptr;
  onScaleSegmentPlayEnd = nullptr;
}

// Changes the record but not the start a prepared segment already holds. The null test also
// protects OnStartSet, whose override may use the record without testing it.
void CurveTransformControllerBase::SetStart(Type type, float x, float y, float z) {
  CurveTransformChannel* record = Record(type);
  if (!record) return;
  record->startValue = Vector3(x, y, z);
  OnStartSet(type);
}

// The range test has to come first, since SegmentAt does not check its index. A missing record or
// a bad index leaves everything unchanged.
void CurveTransformControllerBase::SetTarget(Type type, int index, float x, float y, float z) {
  if (!Record(type) || index < 0 || index >= SegmentCount(type)) return;
  SegmentAt(type, index).targetValue = Vector3(x, y, z);
  OnTargetSet(type, index);
}

void CurveTransformControllerBase::RaisePlayEnd() {
  RaiseCurveCallback(onPlayEnd, gameObject()->Name(), TypeName() + " onPlayEnd");
}

// --- the channels ------------------------------------------------------------------

void CurveTransformControllerBase::InitChannels() {
  // Raised before any channel is touched, so a StepChannel call still on the stack can tell that
  // its callback started a new run and must not go on with the old one.
  ++m_run;
  for (Type type : kChannels) {
    if (Controlled(type)) InitChannel(type);
  }
}

// Chains the segments: the end time and target of one become the start time and start value of the
// next. With two segments that each wait 0.5 and move for 1, the first ends at 1.5, the second
// begins to move at 2.0 and ends at 3.0.
void CurveTransformControllerBase::InitChannel(Type type) {
  TotalCount(type) = 0;
  CurveTransformChannel* record = Record(type);
  if (!record) return;  // the play flag keeps its value
  const int count = SegmentCount(type);
  TotalCount(type) = count;
  // A channel without segments does not play, yet InitSet still applies its start value when
  // another channel plays.
  Playing(type) = count > 0;
  // Must run before runningValue is read below, or the first segment would start from the old
  // value.
  RefreshStartValue(type, *record);
  float runningTime = 0.0f;
  Vector3 runningValue = record->startValue;
  for (int i = 0; i < count; ++i) {
    // Must run before Prepare, which takes the target to decide which axes move; the refreshed
    // target is also the next segment's start.
    RefreshTargetValue(type, *record, i);
    CurveTransformSegment& segment = SegmentAt(type, i);
    runningTime = segment.Prepare(runningTime, runningValue, segment.targetValue);
    runningValue = segment.targetValue;
  }
}

void CurveTransformControllerBase::ResetClock() {
  cumulativeTime = 0.0f;
  curPosPlayIndex = 0;
  curRotPlayIndex = 0;
  curScalePlayIndex = 0;
}

void CurveTransformControllerBase::InitSet() {
  for (Type type : kChannels) {
    if (!Controlled(type)) continue;
    if (const CurveTransformChannel* record = Record(type)) Apply(type, record->startValue, record->isWorldAxis);
  }
}

// A false result ends the loop at once: the controller may be gone, or a new run may have begun
// that this frame's step must not advance.
void CurveTransformControllerBase::UpdateTransform(float deltaTime) {
  cumulativeTime += deltaTime;
  for (Type type : kChannels) {
    if (!Controlled(type) || !Playing(type)) continue;
    if (!StepChannel(type)) return;
  }
}

bool CurveTransformControllerBase::StepChannel(Type type) {
  // The reference is tested before m_run is compared, so the member is not read once the
  // controller has been destroyed.
  const engine::Ref<engine::Behaviour> self(this);
  const uint32_t run = m_run;
  // A callback may stop, restart or destroy the controller.
  auto stillHere = [&] { return self.Get() && run == m_run; };

  // The records may have changed since the start; never read past them.
  const CurveTransformChannel* record = Record(type);
  // The smaller count wins: removed segments are not read, and segments added during a run wait
  // for the next start.
  int count = std::min(TotalCount(type), SegmentCount(type));
  if (!record || PlayIndex(type) < 0 || PlayIndex(type) >= count) {
    Playing(type) = false;
    OnChannelEnd();
    return stillHere();
  }
  // Copied now because the callback below may replace the record; the record pointer is not used
  // after it.
  const bool world = record->isWorldAxis;
  const CurveTransformSegment* segment = &SegmentAt(type, PlayIndex(type));
  // Strictly greater: at exactly the end time the target is shown, and the segment ends on a later
  // frame. After a long frame with the clock at 3.2 and ends at 1.5 and 3.0, this step ends
  // segment 0 and shows the target of segment 1, whose own callback follows on the next step.
  if (cumulativeTime > segment->endTime()) {
    Apply(type, segment->targetValue, world);
    RaiseCurveCallback(SegmentCallback(type), PlayIndex(type), gameObject()->Name(), TypeName() + " segment end");
    if (!stillHere()) return false;
    if (!Playing(type)) return true;  // stopped by the callback
    ++PlayIndex(type);
    // Counted again, since the callback may have added or removed segments.
    count = std::min(TotalCount(type), SegmentCount(type));
    if (PlayIndex(type) >= count) {
      // Cleared before the hook runs, because an override may ask isPlaying() to find out whether
      // this was the last channel.
      Playing(type) = false;
      OnChannelEnd();
      return stillHere();
    }
    // Fetched again, as the index has moved and the callback may have made the old pointer
    // invalid.
    segment = &SegmentAt(type, PlayIndex(type));
  }
  Apply(type, ComputeNewValue(*segment, cumulativeTime), world);
  return true;
}

Vector3 CurveTransformControllerBase::ComputeNewValue(const CurveTransformSegment& segment, float t) const {
  // The end is tested first, so when the end and the start of the movement coincide the target
  // wins. It also gives the exact target without going through the curves.
  if (t >= segment.endTime()) return segment.targetValue;
  if (t <= segment.startPlayTime()) return segment.startValue();
  return segment.Blend(t, segment.targetValue);
}

void CurveTransformControllerBase::Apply(Type type, const Vector3& value, bool world) {
  engine::Transform* t = transform();
  switch (type) {
    case Type::Position:
      if (world) {
        t->SetPosition(value);
      } else {
        t->SetLocalPosition(value);
      }
      break;
    case Type::Rotation:
      if (world) {
        t->SetEulerAngles(value);
      } else {
        t->SetLocalEulerAngles(value);
      }
      break;
    case Type::Scale:
      t->SetLocalScale(value);
      break;
  }
}

// The counterpart of Apply: a value read with the same world flag can be applied again in the same
// space. Scale ignores the flag in both.
Vector3 CurveTransformControllerBase::ReadValue(const engine::Transform& t, Type type, bool world) const {
  switch (type) {
    case Type::Position:
      return world ? t.Position() : t.LocalPosition();
    case Type::Rotation:
      return world ? t.EulerAngles() : t.LocalEulerAngles();
    case Type::Scale:
      break;
  }
  return t.LocalScale();
}

// Clock, indices and play flags are not transferred, so the data describe the setup and not a run
// in progress.
void CurveTransformControllerBase::TransferFlags(engine::Serializer& s) {
  s.Field("isStartPlay", isStartPlay);
  s.Field("isEnablePlay", isEnablePlay);
  s.Field("isCtrlPos", isCtrlPos);
  s.Field("isCtrlRot", isCtrlRot);
  s.Field("isCtrlScale", isCtrlScale);
}

void CurveTransformControllerBase::TransferChannel(engine::Serializer& s, CurveTransformChannel& record) {
  s.Field("isShowWorldAxis", record.isShowWorldAxis);
  s.Field("isWorldAxis", record.isWorldAxis);
  s.Field("startValue", record.startValue);
}

// --- CurveTransformController --------------------------------------------------------

namespace {

// Scale passes false for showWorldAxis because it is applied as local scale whatever isWorldAxis
// says.
template <typename Datas>
std::unique_ptr<Datas> MakeChannel(bool showWorldAxis) {
  auto datas = std::make_unique<Datas>();
  datas->isShowWorldAxis = showWorldAxis;
  datas->isWorldAxis = true;
  return datas;
}

}  // namespace

CurveTransformController::CurveTransformController()
    : posDatas(MakeChannel<CurveTransformDatas>(true)),
      rotDatas(MakeChannel<CurveTransformDatas>(true)),
      scaleDatas(MakeChannel<CurveTransformDatas>(false)) {}

CurveTransformController::CurveTransformDatas* CurveTransformController::Datas(Type type) const {
  return CurveChannelOf(type, posDatas, rotDatas, scaleDatas);
}

int CurveTransformController::SegmentCount(Type type) const { return CurveSegmentCount(Datas(type)); }

// Checks neither the record nor the index; callers compare the index with SegmentCount first,
// which is 0 for a missing record. The reference holds until datas is resized or replaced.
CurveTransformSegment& CurveTransformController::SegmentAt(Type type, int index) {
  return Datas(type)->datas[static_cast<size_t>(index)];
}

void CurveTransformController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  TransferFlags(s);
  // The same two functions serve reading and writing, so a field added here is handled in both
  // directions.
  auto channelFields = [](engine::Serializer& e, CurveTransformDatas& d) { TransferChannel(e, d); };
  auto segmentFields = [](engine::Serializer& e, CurveTransformData& d) {
    e.Field("targetValue", d.targetValue);
    d.TransferTiming(e);
  };
  TransferCurveChannel(s, "posDatas", posDatas, channelFields, segmentFields);
  TransferCurveChannel(s, "rotDatas", rotDatas, channelFields, segmentFields);
  TransferCurveChannel(s, "scaleDatas", scaleDatas, channelFields, segmentFields);
}

}  // namespace Lumora::GameFramework
