// PrepareView: the small spinning "prepare" view (view PREPARE): its object
// turns once per second, the z angle running from 360 down to 0, in unscaled
// time. Main thread.
#pragma once

#include "engine/Vector.h"
#include "ui/ViewBase.h"

namespace Lumora::GameFramework {

class PrepareView : public ViewBase {
 public:
  std::string TypeName() const override { return "PrepareView"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vector3 m_RotateEuler;
  float m_TotalTime = 1.0f;
  float m_Angles = 360.0f;
  float m_DeltaTime = 0.0f;
};

}  // namespace Lumora::GameFramework
