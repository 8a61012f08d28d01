// CurveMoveController1: the curve move chain of CurveMoveController whose
// start and segment targets may instead be read from other scene objects
// (world or local position by isWorldPosition), afresh at every start. A
// missing object logs an error and keeps the stored value.
#pragma once

#include <string>
#include <vector>

#include "engine/Transform.h"
#include "fx/motion/CurveMoveController.h"

namespace Lumora::GameFramework {

class CurveMoveController1 : public CurveMoveControllerBase {
 public:
  class CurveMoveData : public CurveMoveSegment {
   public:
    bool isUseTargetObjPos = false;
    engine::Ref<engine::Transform> targetPosObj;
  };

  std::string TypeName() const override { return "CurveMoveController1"; }
  void Transfer(engine::Serializer& s) override;

  bool isUseObjStartPos = false;
  engine::Ref<engine::Transform> startPosObj;
  std::vector<CurveMoveData> curveMoveDatas;

 protected:
  int SegmentCount() const override { return static_cast<int>(curveMoveDatas.size()); }
  CurveMoveSegment& SegmentAt(int index) override { return curveMoveDatas[static_cast<size_t>(index)]; }
  void RefreshStartPos() override;
  void RefreshTargetPos(int index) override;

 private:
  engine::Vector3 PositionOf(const engine::Transform& t) const;
};

}  // namespace Lumora::GameFramework
