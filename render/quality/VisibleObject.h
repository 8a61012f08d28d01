// VisibleObject: the reasons that hide a scene object, kept as bits, so that
// no reason can undo another's hiding: the object is active exactly while
// none is set. IVisibleObjectForController is what a VisibleController drives
// on a target that implements it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class IVisibleObjectForController {
 public:
  virtual ~IVisibleObjectForController() = default;
  virtual bool ControllerVisible() const = 0;
  virtual void SetControllerVisible(bool visible) = 0;
};

class VisibleObject : public engine::Behaviour, public IVisibleObjectForController {
 public:
  // The hide reasons; flags travel through the operations as a byte.
  enum class InvisibleFlag : uint8_t { Visible = 1, Controller = 2, Animation = 4, SimpleMode = 8, QualityLevel = 16 };

  VisibleObject() = default;
  std::string TypeName() const override { return "VisibleObject"; }

  // No reason set / none of the given bits set.
  bool IsVisible() const { return m_flag == 0; }
  bool IsVisible(uint8_t flag) const { return (m_flag & flag) == 0; }
  bool IsVisible(InvisibleFlag flag) const { return IsVisible(static_cast<uint8_t>(flag)); }
  // Clears the bits when visible, sets them otherwise, then UpdateVisible.
  void SetVisible(uint8_t flag, bool visible);
  void SetVisible(InvisibleFlag flag, bool visible) { SetVisible(static_cast<uint8_t>(flag), visible); }
  // Clears every reason, then UpdateVisible.
  void ResetVisible();
  // Gives the object its active state only when the result differs from the
  // one it last gave.
  void UpdateVisible();

  // One reason each: reading is "the bit is clear", writing sets or clears it.
  bool Visible() const { return IsVisible(InvisibleFlag::Visible); }
  void SetVisible(bool visible) { SetVisible(InvisibleFlag::Visible, visible); }
  bool ControllerVisible() const override { return IsVisible(InvisibleFlag::Controller); }
  void SetControllerVisible(bool visible) override { SetVisible(InvisibleFlag::Controller, visible); }
  bool AnimationVisible() const { return IsVisible(InvisibleFlag::Animation); }
  void SetAnimationVisible(bool visible) { SetVisible(InvisibleFlag::Animation, visible); }
  bool QualityLevelVisible() const { return IsVisible(InvisibleFlag::QualityLevel); }
  void SetQualityLevelVisible(bool visible) { SetVisible(InvisibleFlag::QualityLevel, visible); }
  // True hides.
  bool SimpleMode() const { return !IsVisible(InvisibleFlag::SimpleMode); }
  void SetSimpleMode(bool value) { SetVisible(InvisibleFlag::SimpleMode, !value); }

  uint32_t flags() const { return m_flag; }

 private:
  uint32_t m_flag = 0;
  bool m_visible = true;  // the active state last given to the object
};

}  // namespace Lumora::GameFramework
