/*
 * Turns a quality level into a particle limit and writes it to the particle system, with the
 * matching visibility on the VisibleObject. Init resolves both targets, applies the current level
 * and subscribes; after that, level events and LockQualityLevel both end in ApplyQualityLevel.
 */
#include "render/quality/QualityMaxParticlesLevel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {

void QualityMaxParticlesLevel::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ParticleSystemTarget", ParticleSystemTarget);
  s.Field("VisibleObjectTarget", VisibleObjectTarget);
  s.Field("MaxParticlesByLevel", MaxParticlesByLevel);
}

void QualityMaxParticlesLevel::Init() {
  if (m_inited) return;
  m_isLockQualityLevel = false;
  // Returning before m_inited is set lets a later Init try again once both targets exist.
  if (!TryGetTargets()) return;
  m_inited = true;
  OnQualityLevelChanged();
  m_listener = QualityHelper::onQualityLevelChanged.AddListener([this] { OnQualityLevelChanged(); });
}

void QualityMaxParticlesLevel::UnInit() {
  // The guard ties RemoveListener to an Init that really subscribed.
  if (!m_inited) return;
  m_inited = false;
  QualityHelper::onQualityLevelChanged.RemoveListener(m_listener);
  m_listener = 0;
}

bool QualityMaxParticlesLevel::TryGetTargets() {
  engine::GameObject* go = gameObject();
  if (!ParticleSystemTarget && go) ParticleSystemTarget = go->GetComponent<engine::ParticleSystem>();
  if (!VisibleObjectTarget && go) VisibleObjectTarget = go->GetComponent<VisibleObject>();
  return ParticleSystemTarget && VisibleObjectTarget;
}

void QualityMaxParticlesLevel::OnQualityLevelChanged() { ApplyQualityLevel(QualityHelper::CurrentSettingLevel()); }

void QualityMaxParticlesLevel::ApplyQualityLevel(QualitySettingLevel level) {
  engine::ParticleSystem* system = ParticleSystemTarget.Get();
  VisibleObject* visible = VisibleObjectTarget.Get();
  if (!system || !visible) return;
  // A pin replaces whatever level the caller passed, so level events cannot undo it.
  if (m_isLockQualityLevel) level = m_lockQualityLevel;
  const int count = NeedMaxCount(level);
  if (system->main().maxParticles() != count) system->main().SetMaxParticles(count);
  visible->SetQualityLevelVisible(count > 0);
}

int QualityMaxParticlesLevel::NeedMaxCount(QualitySettingLevel level) const {
  // Without this return, size() - 1 below would wrap round and the read would go past the empty
  // list.
  if (MaxParticlesByLevel.empty()) return 0;
  const int index = level <= QualitySettingLevel::LOW ? 0 : level == QualitySettingLevel::MEDIUM ? 1 : 2;
  // With entries {50, 100}, HIGH gives index 2, which is clamped to 1 and yields 100.
  const size_t clamped = std::min(static_cast<size_t>(index), MaxParticlesByLevel.size() - 1);
  return MaxParticlesByLevel[clamped];
}

void QualityMaxParticlesLevel::LockQualityLevel(QualitySettingLevel level) {
  // The first pin wins; a different level is ignored until the flag is cleared in Init.
  if (m_isLockQualityLevel) return;
  m_isLockQualityLevel = true;
  m_lockQualityLevel = level;
  ApplyQualityLevel(level);
}

}  // namespace Lumora::GameFramework
