// VFXQualitySetting: on the root of every effect template, what the effect
// is (type, importance, always-show), its particle count at each effect
// quality level and the parts it switches per level. The level it applies
// follows the quality setting level, lowered by the decrement the particle
// budget gives it. Registers with the effect module while enabled.
// VFXQualityMaxParticles: a particle system's cap per level.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "fx/vfx/VFXDefine.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::VFX {

class VFXQualityMaxParticles : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VFXQualityMaxParticles"; }
  void Transfer(engine::Serializer& s) override;

  // The cap at Low, Middle and High.
  std::vector<int> MaxParticles{0, 0, 0};
};

class VFXQualitySetting : public engine::Behaviour {
 public:
  using QualitySettingLevel = GameFramework::QualitySettingLevel;

  std::string TypeName() const override { return "VFXQualitySetting"; }
  void Transfer(engine::Serializer& s) override;

  static VFXQualityLevel GetQualityLevelByQualitySettingLevel(QualitySettingLevel level);

  // The setting level's effect level minus decrement, never below Low.
  VFXQualityLevel CalculateVFXQualityLevel(int decrement) const;
  VFXQualityLevel GetCurQualityLevel() const { return CalculateVFXQualityLevel(vfxQualityDecrement); }
  int GetQualityLevelParticleCount() const { return ParticleCountAt(GetCurQualityLevel()); }
  int ParticleCountAt(VFXQualityLevel level) const {
    const auto index = static_cast<size_t>(static_cast<int>(level) - 1);
    return index < m_levelCounts.size() ? m_levelCounts[index] : ParticleCountPastLevels(index);
  }

  // A budgeted type with a declared importance other than S.
  bool UseBudget() const;
  bool IsAlwaysShow() const { return alwaysShow; }

  // Stores the decrement (0 for any positive one when the declared
  // importance is S) and applies the level it gives.
  void SetVFXQualityDecrement(int decrement);
  short VfxQualityDecrement() const { return vfxQualityDecrement; }
  // Switches the items for level; nothing when it is the applied level,
  // unless forced.
  void ApplyQualityLevel(VFXQualityLevel level, bool force);

  void OverWriteVFXImportanceLevel(VFXImportanceLevel level) {
    isOverwriteImportanceLevel = true;
    overwriteImportanceLevel = level;
  }
  void Reset() {
    isOverwriteImportanceLevel = false;
    vfxQualityDecrement = 0;
  }

  // The override when set, else the declared importance; the setter writes the declared one.
  VFXImportanceLevel ImportanceLevel() const {
    return isOverwriteImportanceLevel ? overwriteImportanceLevel : importanceLevel;
  }
  void SetImportanceLevel(VFXImportanceLevel level) { importanceLevel = level; }
  VFXType VfxType() const { return vfxType; }
  void SetVfxType(VFXType type) { vfxType = type; }
  VFXQualityLevel AppliedLevel() const { return appliedLevel; }
  const std::vector<int>& QualityLevelParticleCounts() const { return qualityLevelParticleCounts; }
  void SetQualityLevelParticleCounts(std::vector<int> counts) {
    qualityLevelParticleCounts = std::move(counts);
    CacheLevelCounts();
  }

  bool CanDecrementQualityLevel() const { return vfxQualityDecrement < static_cast<int>(importanceLevel); }
  // The first further decrement whose level shows at least
  // decreasedParticleCount particles fewer (the current one when none
  // does); false when no step is left.
  bool CalcVFXQualityDecrement(int decreasedParticleCount, short& qualityDecrement) const;

  void OnQualityLevelChanged() { ApplyQualityLevel(GetCurQualityLevel(), false); }

  std::vector<VFXQualityItem> items;
  bool alwaysShow = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CacheLevelCounts();
  int ParticleCountPastLevels(size_t index) const;

  std::vector<int> qualityLevelParticleCounts{0, 0, 0};
  // What a quality change reads, together at the end.
  VFXQualityLevel appliedLevel = VFXQualityLevel::High;
  VFXType vfxType = VFXType::Environ;
  bool isOverwriteImportanceLevel = false;
  VFXImportanceLevel overwriteImportanceLevel = VFXImportanceLevel::Level_B;
  VFXImportanceLevel importanceLevel = VFXImportanceLevel::Level_B;
  short vfxQualityDecrement = 0;
  // The counts at Low, Middle and High (0 past the list's end), beside the
  // level fields: the budget reads them for every shown effect, and the
  // list's own storage would cost it one more cache line each.
  std::array<int, 3> m_levelCounts{};
};

}  // namespace Lumora::VFX
