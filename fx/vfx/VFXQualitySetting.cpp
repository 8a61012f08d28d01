/*
 * Switches the parts of one effect on or off to match a quality level. The level comes from the
 * global quality setting, lowered by a decrement and never below Low. CalcVFXQualityDecrement
 * works out how far to lower it to save a number of particles, SetVFXQualityDecrement stores a
 * decrement, and ApplyQualityLevel carries the level over to the items. Enabling the component
 * applies the level and registers it with the module, which resets the decrement when the global
 * quality changes.
 */
#include "fx/vfx/VFXQualitySetting.h"

#include <algorithm>
#include <typeinfo>

#include "core/Debuger.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/VisualEffect.h"
#include "fx/vfx/VFXModule.h"

namespace Lumora::VFX {

using GameFramework::QualityHelper;

void VFXQualityMaxParticles::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("MaxParticles", MaxParticles);
}

void VFXQualitySetting::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  // Items travel as two lists, so that their targets resolve like any reference.
  std::vector<engine::Ref<engine::Component>> targets;
  std::vector<VFXQualityLevel> levels;
  if (s.IsWriting()) {
    for (const VFXQualityItem& item : items) {
      targets.push_back(item.target);
      levels.push_back(item.qualityLevel);
    }
  }
  s.Field("itemTargets", targets);
  s.Field("itemLevels", levels);
  // Data without the key leaves the present items alone instead of emptying them.
  if (s.IsReading() && s.Node().contains("itemTargets")) {
    items.clear();
    for (size_t i = 0; i < targets.size(); ++i) {
      // The lists may differ in length. An item without a level gets Low, which keeps it on at
      // every level.
      items.push_back({targets[i], i < levels.size() ? levels[i] : VFXQualityLevel::Low});
    }
  }
  s.Field("vfxType", vfxType);
  s.Field("alwaysShow", alwaysShow);
  s.Field("importanceLevel", importanceLevel);
  s.Field("qualityLevelParticleCounts", qualityLevelParticleCounts);
  if (s.IsReading()) CacheLevelCounts();
}

// Copies the serialized counts into the fixed-size cache. Levels without an entry count as 0 and
// surplus entries are ignored. It has to run again whenever the list changes, as it does after
// reading.
void VFXQualitySetting::CacheLevelCounts() {
  for (size_t i = 0; i < m_levelCounts.size(); ++i) {
    m_levelCounts[i] = i < qualityLevelParticleCounts.size() ? qualityLevelParticleCounts[i] : 0;
  }
}

VFXQualityLevel VFXQualitySetting::GetQualityLevelByQualitySettingLevel(QualitySettingLevel level) {
  switch (level) {
    case QualitySettingLevel::MEDIUM:
      return VFXQualityLevel::Middle;
    case QualitySettingLevel::HIGH:
    case QualitySettingLevel::VERY_HIGH:
      return VFXQualityLevel::High;
    // Every setting level not named above maps to Low.
    default:
      return VFXQualityLevel::Low;
  }
}

VFXQualityLevel VFXQualitySetting::CalculateVFXQualityLevel(int decrement) const {
  const int level =
      static_cast<int>(GetQualityLevelByQualitySettingLevel(QualityHelper::CurrentSettingLevel())) - decrement;
  // HIGH with decrement 1 gives 3 - 1 = 2, Middle. With decrement 5 it gives -2, which is raised
  // to Low.
  return static_cast<VFXQualityLevel>(std::max(level, static_cast<int>(VFXQualityLevel::Low)));
}

int VFXQualitySetting::ParticleCountPastLevels(size_t index) const {
  return index < qualityLevelParticleCounts.size() ? qualityLevelParticleCounts[index] : 0;
}

bool VFXQualitySetting::UseBudget() const {
  // Both must agree: a budgeted type still stays outside the budget at importance Level_S.
  return VFXTypeConfig::UseBudget(vfxType) && importanceLevel != VFXImportanceLevel::Level_S;
}

void VFXQualitySetting::SetVFXQualityDecrement(int decrement) {
  // Level_S is not degraded, so a positive decrement becomes 0.
  if (importanceLevel == VFXImportanceLevel::Level_S && decrement > 0) decrement = 0;
  vfxQualityDecrement = static_cast<short>(decrement);
  ApplyQualityLevel(GetCurQualityLevel(), false);
}

// Looks for the smallest further decrement that saves at least decreasedParticleCount particles.
// With 300 now, 250 one level down and 120 two levels down, a request for 100 skips step 1 (saves
// 50) and takes step 2 (saves 180). If no step saves enough, the output keeps the present
// decrement and the result is still true.
bool VFXQualitySetting::CalcVFXQualityDecrement(int decreasedParticleCount, short& qualityDecrement) const {
  qualityDecrement = vfxQualityDecrement;
  if (!CanDecrementQualityLevel()) return false;
  const int current = GetQualityLevelParticleCount();
  // The importance value is the largest total decrement tried here: 1 for Level_A, 2 for Level_B.
  // Steps already taken are subtracted.
  const int steps = static_cast<int>(importanceLevel) - vfxQualityDecrement;
  for (int step = 1; step <= steps; ++step) {
    const int count = ParticleCountAt(CalculateVFXQualityLevel(vfxQualityDecrement + step));
    if (current - count >= decreasedParticleCount) {
      qualityDecrement = static_cast<short>(vfxQualityDecrement + step);
      break;
    }
  }
  return true;
}

// Applies a level to each item whose target still exists. The first matching branch wins, so
// specific kinds have to be tested before the general Behaviour branch. Without force, a level
// that is already applied is skipped.
void VFXQualitySetting::ApplyQualityLevel(VFXQualityLevel level, bool force) {
  if (level == appliedLevel && !force) return;
  appliedLevel = level;
  for (const VFXQualityItem& item : items) {
    engine::Component* target = item.target.Get();
    if (!target) continue;
    // At Middle, an item marked High is off, while items marked Middle or Low are on.
    const bool off = item.qualityLevel > level;
    if (typeid(*target) == typeid(engine::ParticleSystem)) {
      auto* system = static_cast<engine::ParticleSystem*>(target);
      auto* renderer = system->GetComponent<engine::ParticleSystemRenderer>();
      if (!renderer) continue;
      if (off) {
        if (renderer->enabled() || system->isPlaying()) {
          renderer->SetEnabled(false);
          system->Stop(false);
        }
      } else if (!renderer->enabled()) {
        renderer->SetEnabled(true);
        system->Play(false);
      }
    } else if (dynamic_cast<engine::Renderer*>(target)) {
      // Renderers stay as they are.
    } else if (auto* caps = dynamic_cast<VFXQualityMaxParticles*>(target)) {
      // Levels start at 1 and the list at 0, so Low reads entry 0 and High entry 2. The cap
      // follows the applied level; the item's own level plays no part.
      const int index = static_cast<int>(level) - 1;
      if (index < 0 || index >= static_cast<int>(caps->MaxParticles.size())) {
        GameFramework::Debuger::LogErrorFormat(" nameof(VFXQualitySetting){0} VFXQualityMaxParticles index error: [{1}]",
                                               gameObject() ? gameObject()->Name() : std::string(), index);
      } else if (auto* system = caps->GetComponent<engine::ParticleSystem>()) {
        system->main().SetMaxParticles(caps->MaxParticles[static_cast<size_t>(index)]);
      }
    } else if (dynamic_cast<engine::Animation*>(target)) {
      // Animations keep playing at every level.
    } else if (auto* effect = dynamic_cast<engine::VisualEffect*>(target)) {
      if (off) {
        effect->Stop();
      } else {
        effect->Play();
      }
    } else if (auto* behaviour = dynamic_cast<engine::Behaviour*>(target)) {
      // The engine's own kinds are handled above; any other behaviour is a
      // game component, on from its level up.
      behaviour->SetEnabled(!off);
    } else if (auto* transform = dynamic_cast<engine::Transform*>(target)) {
      // A Transform target stands for its whole GameObject.
      transform->gameObject()->SetActive(!off);
    }
  }
}

void VFXQualitySetting::OnEnable() {
  // Forced, because the level may equal the one last applied while the targets no longer match it.
  ApplyQualityLevel(GetCurQualityLevel(), true);
  if (VFXModule* module = VFXModule::Registered()) module->RegisterVFXQualitySetting(this);
}

void VFXQualitySetting::OnDisable() {
  // Does nothing when no module is registered, for example when the module goes away before the
  // effect.
  if (VFXModule* module = VFXModule::Registered()) module->UnRegisterVFXQualitySetting(this);
}

}  // namespace Lumora::VFX
