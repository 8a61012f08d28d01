// The least of visibility that the animation components need until the
// visibility subsystem lands: the controller contract and VisibleObject with
// its hide reasons (an object is active exactly while none is set).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

// What VisibleController sets on its targets.
class IVisibleObjectForController {
 public:
  virtual ~IVisibleObjectForController() = default;
  virtual bool ControllerVisible() const = 0;
  virtual void SetControllerVisible(bool visible) = 0;
};

class VisibleObject : public engine::Behaviour {
 public:
  enum InvisibleFlag : uint32_t { Visible = 1, Controller = 2, Animation = 4, SimpleMode = 8, QualityLevel = 16 };

  std::string TypeName() const override { return "VisibleObject"; }

  uint32_t HideReasons() const { return m_reasons; }
  void SetReason(InvisibleFlag flag, bool hidden);
  // The Animation hide reason as a flag: false hides, true clears it.
  bool AnimationVisible() const { return (m_reasons & Animation) == 0; }
  void SetAnimationVisible(bool visible) { SetReason(Animation, !visible); }

 private:
  uint32_t m_reasons = 0;
};

}  // namespace Lumora::GameFramework
