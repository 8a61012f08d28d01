// QualityMaxParticlesLevel: a particle system's particle limit per quality
// level (low, medium, high entries), hiding the object while the limit is
// zero. Without both a particle system and a VisibleObject on its object it
// does nothing at all.
#pragma once

#include <string>
#include <vector>

#include "assets/config/QualityLevelState.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {

class QualityMaxParticlesLevel : public engine::Behaviour {
 public:
  QualityMaxParticlesLevel() = default;
  std::string TypeName() const override { return "QualityMaxParticlesLevel"; }
  void Transfer(engine::Serializer& s) override;

  void Init();
  void UnInit();
  // Fills missing targets from the own object (never adds); true with both.
  bool TryGetTargets();
  void ApplyQualityLevel(QualitySettingLevel level);
  // Index 0 for VERY_LOW and LOW, 1 for MEDIUM, 2 above; past the end the
  // last entry; 0 without entries.
  int NeedMaxCount(QualitySettingLevel level) const;
  void LockQualityLevel(QualitySettingLevel level);
  bool IsSimpleModeCollect() const { return NeedMaxCount(QualitySettingLevel::LOW) <= 0; }
  void OnQualityLevelChanged();

  bool isInited() const { return m_inited; }

  engine::Ref<engine::ParticleSystem> ParticleSystemTarget;
  engine::Ref<VisibleObject> VisibleObjectTarget;
  std::vector<int> MaxParticlesByLevel = std::vector<int>(3, 0);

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
