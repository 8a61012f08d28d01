// CurveTransformController1: the transform channels of
// CurveTransformController whose start values and segment targets may be
// read from other scene objects at every start (scale: the local scale;
// position and rotation: world or local by the channel's isWorldAxis). A
// missing object logs an error and keeps the stored value. It raises
// onPlayEnd once, when its last running channel ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Transform.h"
#include "fx/motion/CurveTransformController.h"

namespace Lumora::GameFramework {

class CurveTransformController1 : public CurveTransformControllerBase {
 public:
  class CurveTransformData : public CurveTransformSegment {
   public:
    // Stores the target and stops reading it from targetValueObj.
    void SetTargetValue(float x, float y, float z) {
      targetValue = engine::Vector3(x, y, z);
      isUseTargetObj = false;
    }

    bool isUseTargetObj = false;
    engine::Ref<engine::Transform> targetValueObj;
  };
  class CurveTransformDatas : public CurveTransformChannel {
   public:
    // Stores the start and stops reading it from startValueObj.
    void SetStartValue(float x, float y, float z) {
      startValue = engine::Vector3(x, y, z);
      isUseStartObj = false;
    }

    bool isUseStartObj = false;
    engine::Ref<engine::Transform> startValueObj;
    std::vector<CurveTransformData> datas;
  };

  CurveTransformController1();
  std::string TypeName() const override { return "CurveTransformController1"; }
  void Transfer(engine::Serializer& s) override;

  // The channel's start value, read from startValueObj when isUseStartObj.
  void CheckAndUpdateStartValue(TransformType type);

  std::unique_ptr<CurveTransformDatas> posDatas;
  std::unique_ptr<CurveTransformDatas> rotDatas;
  std::unique_ptr<CurveTransformDatas> scaleDatas;

 protected:
  CurveTransformChannel* Record(TransformType type) override { return Datas(type); }
  int SegmentCount(TransformType type) const override;
  CurveTransformSegment& SegmentAt(TransformType type, int index) override;
  void RefreshStartValue(TransformType type, CurveTransformChannel& record) override;
  void RefreshTargetValue(TransformType type, const CurveTransformChannel& record, int index) override;
  void OnStartSet(TransformType type) override;
  void OnTargetSet(TransformType type, int index) override;
  void OnChannelEnd() override;

 private:
  CurveTransformDatas* Datas(TransformType type) const;
};

}  // namespace Lumora::GameFramework
