// QualityVisibleLevel: hides its target (the QualityLevel reason of a
// VisibleObject) below or above a chosen quality setting level, following
// the engine's quality-level event from its first frame until destroyed.
// A developer pin fixes the level it compares until it initialises again.
#pragma once

#include <string>

#include "assets/config/QualityLevelState.h"
#include "engine/Component.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {

class QualityVisibleLevel : public engine::Behaviour {
 public:
  enum class OpType : int { GEqual = 0, Greater = 1, Equal = 2, Less = 3, LEqual = 4 };

  QualityVisibleLevel() = default;
  std::string TypeName() const override { return "QualityVisibleLevel"; }
  void Transfer(engine::Serializer& s) override;

  // Once: unpins, finds (or adds) the target, applies, then follows the event.
  void Init();
  // Stops following the event; a pin stays until the next Init.
  void UnInit();
  bool NeedVisible(QualitySettingLevel level) const;
  // Pins the level and applies at once; while pinned nothing changes.
  void LockQualityLevel(QualitySettingLevel level);
  // Collected for the simple mode: the level compared with is above LOW.
  bool IsSimpleModeCollect() const { return VisibleLevel > QualitySettingLevel::LOW; }
  // The level event's handler: applies against the current setting level.
  void OnQualityLevelChanged();

  bool isInited() const { return m_inited; }
  bool isLocked() const { return m_isLockQualityLevel; }

  engine::Ref<VisibleObject> Target;
  QualitySettingLevel VisibleLevel = QualitySettingLevel::HIGH;
  OpType VisibleOp = OpType::GEqual;

 protected:
  void Start() override { Init(); }
  void OnDestroy() override { UnInit(); }

 private:
  bool m_inited = false;
  bool m_isLockQualityLevel = false;
  QualitySettingLevel m_lockQualityLevel = QualitySettingLevel::HIGH;
  int m_listener = 0;
};

}  // namespace Lumora::GameFramework
