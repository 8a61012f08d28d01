/*
 * Compares the quality level with VisibleLevel and writes the answer to the target's QualityLevel
 * bit. The level event and LockQualityLevel both go through OnQualityLevelChanged, and NeedVisible
 * is where a pin takes over from the current setting.
 */
#include "render/quality/QualityVisibleLevel.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {

void QualityVisibleLevel::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Target", Target);
  s.Field("VisibleLevel", VisibleLevel);
  s.Field("VisibleOp", VisibleOp);
}

void QualityVisibleLevel::Init() {
  if (m_inited) return;
  m_inited = true;
  // Cleared before the first apply, so that it uses the current setting and not an old pin.
  m_isLockQualityLevel = false;
  if (!Target) {
    if (engine::GameObject* go = gameObject()) Target = go->GetOrAddComponent<VisibleObject>();
  }
  OnQualityLevelChanged();
  m_listener = QualityHelper::onQualityLevelChanged.AddListener([this] { OnQualityLevelChanged(); });
}

void QualityVisibleLevel::UnInit() {
  if (!m_inited) return;
  m_inited = false;
  QualityHelper::onQualityLevelChanged.RemoveListener(m_listener);
  m_listener = 0;
}

void QualityVisibleLevel::OnQualityLevelChanged() {
  if (VisibleObject* target = Target.Get()) target->SetQualityLevelVisible(NeedVisible(QualityHelper::CurrentSettingLevel()));
}

// Levels compare by their numeric value: with VisibleLevel MEDIUM and Less, LOW shows the target
// while MEDIUM and HIGH hide it.
bool QualityVisibleLevel::NeedVisible(QualitySettingLevel level) const {
  if (m_isLockQualityLevel) level = m_lockQualityLevel;
  const int a = static_cast<int>(level);
  const int b = static_cast<int>(VisibleLevel);
  switch (VisibleOp) {
    case OpType::GEqual:
      return a >= b;
    case OpType::Greater:
      return a > b;
    case OpType::Equal:
      return a == b;
    case OpType::Less:
      return a < b;
    case OpType::LEqual:
      return a <= b;
  }
  // Reached when VisibleOp holds a number outside the enum; the target is then hidden.
  return false;
}

void QualityVisibleLevel::LockQualityLevel(QualitySettingLevel level) {
  if (m_isLockQualityLevel) return;
  m_isLockQualityLevel = true;
  m_lockQualityLevel = level;
  OnQualityLevelChanged();
}

}  // namespace Lumora::GameFramework
