// CurveTransformController: animates its own object's position, rotation
// (Euler angles, blended component by component, so 350 to 10 degrees turns
// through 340) and local scale through three independent chains of timed
// segments (CurveSegment), one per channel, each switched on by its isCtrl
// flag and all driven by one clock. Position and rotation are world or local
// by the channel's isWorldAxis; scale is always the local scale.
//
// Each frame while playing and not paused the clock advances by the frame's
// delta time; per channel, in the order position, rotation, scale, at most
// one segment ends per frame (its target applied, the channel's segment
// callback raised, the next segment applied at the same time). A waiting
// segment holds its start value. Channels end on their own; this component
// raises onPlayEnd only from Stop(true), CurveTransformController1 also when
// its last running channel ends. Setters take effect at the next start;
// EditorUpdate changes nothing.
//
// CurveTransformControllerBase holds the channels' clock and state; the two
// components differ in their records and where start values and targets
// come from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "fx/motion/CurveSegment.h"

namespace Lumora::GameFramework {

// One segment of a transform channel.
class CurveTransformSegment : public CurveSegment {
 public:
  engine::Vector3 targetValue;

  // Derived at initialisation.
  bool isNeedCtrlX() const { return NeedsAxis(0); }
  bool isNeedCtrlY() const { return NeedsAxis(1); }
  bool isNeedCtrlZ() const { return NeedsAxis(2); }
  const engine::Vector3& startValue() const { return StartValue(); }
};

// What every channel record holds besides its segments.
class CurveTransformChannel {
 public:
  bool isShowWorldAxis = false;  // inspector display only
  bool isWorldAxis = true;
  engine::Vector3 startValue;
};

class CurveTransformControllerBase : public engine::Behaviour {
 public:
  enum class TransformType : int32_t { Position = 0, Rotation = 1, Scale = 2 };

  // Clears the pause and initialises the controlled channels; when any plays,
  // resets the clock and indices and applies every controlled start value.
  void StartPlay();
  void SetStartPos(float x, float y, float z) { SetStart(TransformType::Position, x, y, z); }
  void SetStartRot(float x, float y, float z) { SetStart(TransformType::Rotation, x, y, z); }
  void SetStartScale(float x, float y, float z) { SetStart(TransformType::Scale, x, y, z); }
  // Indices outside the channel's segments are ignored.
  void SetTargetPos(int targetIndex, float x, float y, float z) {
    SetTarget(TransformType::Position, targetIndex, x, y, z);
  }
  void SetTargetRot(int targetIndex, float x, float y, float z) {
    SetTarget(TransformType::Rotation, targetIndex, x, y, z);
  }
  void SetTargetScale(int targetIndex, float x, float y, float z) {
    SetTarget(TransformType::Scale, targetIndex, x, y, z);
  }
  void Pause() { isPause = true; }
  void Resume() { isPause = false; }
  void Stop(bool triggerCallback);
  void ClearCallbacks();
  // Preview: the channels are initialised and their start values applied;
  // nothing advances them.
  void EditorStartPlay();
  void EditorUpdate(float /*deltaTime*/) {}

  void UpdateTransform(float deltaTime);

  bool isPlaying() const { return isPosPlaying || isRotPlaying || isScalePlaying; }
  bool isEditorPlaying() const { return isEditorPosPlaying || isEditorRotPlaying || isEditorScalePlaying; }

  bool isStartPlay = false;
  bool isEnablePlay = false;
  bool isCtrlPos = false;
  bool isCtrlRot = false;
  bool isCtrlScale = false;
  float cumulativeTime = 0.0f;
  bool isPosPlaying = false;
  bool isRotPlaying = false;
  bool isScalePlaying = false;
  int curPosPlayIndex = 0;
  int curRotPlayIndex = 0;
  int curScalePlayIndex = 0;
  int totalPosDataCount = 0;
  int totalRotDataCount = 0;
  int totalScaleDataCount = 0;
  std::function<void()> onPlayEnd;
  std::function<void(int)> onPosSegmentPlayEnd;
  std::function<void(int)> onRotSegmentPlayEnd;
  std::function<void(int)> onScaleSegmentPlayEnd;
  bool isPause = false;
  bool isEditorPosPlaying = false;
  bool isEditorRotPlaying = false;
  bool isEditorScalePlaying = false;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // The channel's record (null when missing), its segments.
  virtual CurveTransformChannel* Record(TransformType type) = 0;
  virtual int SegmentCount(TransformType type) const = 0;
  virtual CurveTransformSegment& SegmentAt(TransformType type, int index) = 0;
  // Before a channel's segments are placed: its start value may be refreshed.
  virtual void RefreshStartValue(TransformType /*type*/, CurveTransformChannel& /*record*/) {}
  // Before a segment is placed: its target may be refreshed.
  virtual void RefreshTargetValue(TransformType /*type*/, const CurveTransformChannel& /*record*/, int /*index*/) {}
  // The setters' side effect on the records' object links.
  virtual void OnStartSet(TransformType /*type*/) {}
  virtual void OnTargetSet(TransformType /*type*/, int /*index*/) {}
  // A channel has run out of segments.
  virtual void OnChannelEnd() {}

  // The value the object has in the channel (world or local by the flag).
  engine::Vector3 ReadValue(const engine::Transform& t, TransformType type, bool world) const;
  void RaisePlayEnd();
  void TransferFlags(engine::Serializer& s);
  // A channel record with its segments, the shared part.
  static void TransferChannel(engine::Serializer& s, CurveTransformChannel& record);

 private:
  bool Controlled(TransformType type) const;
  bool& Playing(TransformType type);
  bool& EditorPlaying(TransformType type);
  int& PlayIndex(TransformType type);
  int& TotalCount(TransformType type);
  const std::function<void(int)>& SegmentCallback(TransformType type) const;

  void InitChannels();
  void InitChannel(TransformType type);
  void InitSet();
  void ResetClock();
  // False when a callback stopped, restarted or destroyed the controller.
  bool StepChannel(TransformType type);
  engine::Vector3 ComputeNewValue(const CurveTransformSegment& segment, float t) const;
  void Apply(TransformType type, const engine::Vector3& value, bool world);
  void SetStart(TransformType type, float x, float y, float z);
  void SetTarget(TransformType type, int index, float x, float y, float z);

  uint32_t m_run = 0;  // counts initialisations
};

// A channel record under key: channelFields(Serializer&, Datas&) and, for
// each of its datas, segmentFields(Serializer&, segment). Reading makes a
// missing record; a key that is not an object leaves the record alone.
template <typename Datas, typename F, typename G>
void TransferCurveChannel(engine::Serializer& s, const char* key, std::unique_ptr<Datas>& datas, F&& channelFields,
                          G&& segmentFields) {
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    if (!datas) return;
    engine::Json item = engine::Json::object();
    engine::Serializer inner = s.Nested(item);
    channelFields(inner, *datas);
    TransferCurveRecords(inner, "datas", datas->datas, segmentFields);
    node[key] = std::move(item);
    return;
  }
  auto it = node.find(key);
  if (it == node.end() || !it->is_object()) return;
  if (!datas) datas = std::make_unique<Datas>();
  engine::Serializer inner = s.Nested(*it);
  channelFields(inner, *datas);
  TransferCurveRecords(inner, "datas", datas->datas, segmentFields);
}

// The controllers' look-ups over their three channel records (each
// controller has its own record type).
template <typename Datas>
Datas* CurveChannelOf(CurveTransformControllerBase::TransformType type, const std::unique_ptr<Datas>& pos,
                      const std::unique_ptr<Datas>& rot, const std::unique_ptr<Datas>& scale) {
  using Type = CurveTransformControllerBase::TransformType;
  return type == Type::Position ? pos.get() : type == Type::Rotation ? rot.get() : scale.get();
}

template <typename Datas>
int CurveSegmentCount(const Datas* datas) {
  return datas ? static_cast<int>(datas->datas.size()) : 0;
}

class CurveTransformController : public CurveTransformControllerBase {
 public:
  using CurveTransformData = CurveTransformSegment;
  class CurveTransformDatas : public CurveTransformChannel {
   public:
    std::vector<CurveTransformData> datas;
  };

  CurveTransformController();
  std::string TypeName() const override { return "CurveTransformController"; }
  void Transfer(engine::Serializer& s) override;

  std::unique_ptr<CurveTransformDatas> posDatas;
  std::unique_ptr<CurveTransformDatas> rotDatas;
  std::unique_ptr<CurveTransformDatas> scaleDatas;

 protected:
  CurveTransformChannel* Record(TransformType type) override { return Datas(type); }
  int SegmentCount(TransformType type) const override;
  CurveTransformSegment& SegmentAt(TransformType type, int index) override;

 private:
  CurveTransformDatas* Datas(TransformType type) const;
};

}  // namespace Lumora::GameFramework
