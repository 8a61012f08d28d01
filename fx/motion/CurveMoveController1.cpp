/*
 * Supplies the chain's start and targets from other transforms. The base calls the two Refresh
 * overrides while it initialises, the start first and then each target just before its segment is
 * prepared, so objects that move during play do not bend a running chain.
 */
#include "fx/motion/CurveMoveController1.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

// Reads the same space in which the base's SetPosition writes, so the copied coordinates keep
// their meaning.
engine::Vector3 CurveMoveController1::PositionOf(const engine::Transform& t) const {
  return isWorldPosition ? t.Position() : t.LocalPosition();
}

void CurveMoveController1::RefreshStartPos() {
  if (!isUseObjStartPos) return;
  if (const engine::Transform* t = startPosObj.Get()) {
    // Overwrites the stored start, so if the object is missing at a later start, the chain begins
    // from the last position read.
    startPos = PositionOf(*t);
    return;
  }
  engine::Debug::LogError(
      engine::StringFormat("CurveMoveController1 初始位置对象为空  脚本对象名称:{0} 请检查", gameObject()->Name()));
}

void CurveMoveController1::RefreshTargetPos(int index) {
  // The index is not checked here; the base's loop passes only values below SegmentCount.
  CurveMoveData& data = curveMoveDatas[static_cast<size_t>(index)];
  if (!data.isUseTargetObjPos) return;
  if (const engine::Transform* t = data.targetPosObj.Get()) {
    data.targetPos = PositionOf(*t);
    return;
  }
  engine::Debug::LogError("CurveMoveController1 目标位置对象为null 请检查目标位置对象挂载");
}

void CurveMoveController1::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  TransferChain(s);
  s.Field("isUseObjStartPos", isUseObjStartPos);
  s.Field("startPos", startPos);
  s.Field("startPosObj", startPosObj);
  TransferCurveRecords(s, "curveMoveDatas", curveMoveDatas, [](engine::Serializer& e, CurveMoveData& d) {
    e.Field("isUseTargetObjPos", d.isUseTargetObjPos);
    e.Field("targetPos", d.targetPos);
    e.Field("targetPosObj", d.targetPosObj);
    d.TransferTiming(e);
  });
}

}  // namespace Lumora::GameFramework
