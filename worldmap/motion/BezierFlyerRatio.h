// A flyer advancing by distance along its curve at constant speed, wrapping
// round at the end, and driving its followers along the group's sub-curves
// at the same ratio (their own updates are switched off).
#pragma once

#include <string>

#include "worldmap/motion/BezierFlyer.h"

namespace Lumora::GameFramework {

class BezierFlyerRatio : public BezierFlyer {
 public:
  std::string TypeName() const override { return "BezierFlyerRatio"; }

  void DoUpdate() override;
  void SetCurve(std::shared_ptr<BezierCurve> curve, float ratio) override;
  bool SetCurveInfo(const std::shared_ptr<BezierCurveConfig::CurveInfo>& info, float ratio) override;
  void UpdateRatio(float ratio);

  float Distance() const { return m_distance; }

 private:
  float m_distance = 0.0f;
};

}  // namespace Lumora::GameFramework
