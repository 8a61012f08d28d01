/*
 * Supplies the base class with channel records whose values can come from linked transforms.
 * During initialisation the base calls the refresh hooks, which copy the linked values into the
 * stored ones before the segments are placed, so a linked object that moves later has no effect on
 * the current run. Setting a value by hand switches its link off, and the channel end hook reports
 * the end of the whole run.
 */
#include "fx/motion/CurveTransformController1.h"

#include "engine/Log.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

using Type = CurveTransformControllerBase::TransformType;

CurveTransformController1::CurveTransformController1()
    : posDatas(std::make_unique<CurveTransformDatas>()),
      rotDatas(std::make_unique<CurveTransformDatas>()),
      scaleDatas(std::make_unique<CurveTransformDatas>()) {
  posDatas->isShowWorldAxis = true;
  rotDatas->isShowWorldAxis = true;
}

CurveTransformController1::CurveTransformDatas* CurveTransformController1::Datas(Type type) const {
  return CurveChannelOf(type, posDatas, rotDatas, scaleDatas);
}

int CurveTransformController1::SegmentCount(Type type) const { return CurveSegmentCount(Datas(type)); }

CurveTransformSegment& CurveTransformController1::SegmentAt(Type type, int index) {
  return Datas(type)->datas[static_cast<size_t>(index)];
}

// Reads in the channel's own space, so the value matches what the base applies later. Without a
// record or a link the stored start stays as it is.
void CurveTransformController1::CheckAndUpdateStartValue(Type type) {
  CurveTransformDatas* datas = Datas(type);
  if (!datas || !datas->isUseStartObj) return;
  if (const engine::Transform* t = datas->startValueObj.Get()) {
    datas->startValue = ReadValue(*t, type, datas->isWorldAxis);
    return;
  }
  engine::Debug::LogError("CurveTransformController1 数据中的挂载对象为空 请检查初始值对象");
}

void CurveTransformController1::RefreshStartValue(Type type, CurveTransformChannel& /*record*/) {
  CheckAndUpdateStartValue(type);
}

// Called for one segment at a time, in chain order. The index is not checked here; the base passes
// indices below SegmentCount.
void CurveTransformController1::RefreshTargetValue(Type type, const CurveTransformChannel& record, int index) {
  CurveTransformData& data = Datas(type)->datas[static_cast<size_t>(index)];
  if (!data.isUseTargetObj) return;
  if (const engine::Transform* t = data.targetValueObj.Get()) {
    data.targetValue = ReadValue(*t, type, record.isWorldAxis);
    return;
  }
  engine::Debug::LogError("CurveTransformController1 目标值对象为null 请检查目标值对象挂载");
}

// Without this the next start would overwrite the value just set with the linked object's. The
// base has already made sure that the record exists.
void CurveTransformController1::OnStartSet(Type type) { Datas(type)->isUseStartObj = false; }

void CurveTransformController1::OnTargetSet(Type type, int index) {
  Datas(type)->datas[static_cast<size_t>(index)].isUseTargetObj = false;
}

// The base clears the channel's flag before this call. If position and scale end in the same
// frame, position still finds scale playing and stays silent, then scale raises the callback.
void CurveTransformController1::OnChannelEnd() {
  if (!isPlaying()) RaisePlayEnd();
}

void CurveTransformController1::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  TransferFlags(s);
  // The stored value is transferred along with the link, so it remains available when the linked
  // object is missing.
  auto channelFields = [](engine::Serializer& e, CurveTransformDatas& d) {
    TransferChannel(e, d);
    e.Field("isUseStartObj", d.isUseStartObj);
    e.Field("startValueObj", d.startValueObj);
  };
  auto segmentFields = [](engine::Serializer& e, CurveTransformData& d) {
    e.Field("isUseTargetObj", d.isUseTargetObj);
    e.Field("targetValue", d.targetValue);
    e.Field("targetValueObj", d.targetValueObj);
    d.TransferTiming(e);
  };
  TransferCurveChannel(s, "posDatas", posDatas, channelFields, segmentFields);
  TransferCurveChannel(s, "rotDatas", rotDatas, channelFields, segmentFields);
  TransferCurveChannel(s, "scaleDatas", scaleDatas, channelFields, segmentFields);
}

}  // namespace Lumora::GameFramework
