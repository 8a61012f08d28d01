/*
 * Builds a list of the quality components in and under each live managed object, then pins them
 * through their LockQualityLevel. Start collects and applies once; later frames only apply, so a
 * component added afterwards is found only by another collection.
 */
#include "render/quality/QualityLevelCheater.h"

#include "engine/Log.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void QualityLevelCheater::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("managedObjects", managedObjects);
}

void QualityLevelCheater::Start() {
  engine::Debug::Log("Start");
  Initialize();
}

void QualityLevelCheater::Initialize() {
  if (m_initialized) return;
  m_initialized = true;
  CollectAllQualityComponents();
  ApplyQualityOverrides();
}

void QualityLevelCheater::CollectAllQualityComponents() {
  for (size_t i = 0; i < managedObjects.size(); ++i) {
    engine::GameObject* go = managedObjects[i].Get();
    if (!go) continue;
    // Settings share the index of managedObjects. With a live object only at index 2 the list
    // grows to 3, and slots 0 and 1 keep a null target that ApplyQualityOverrides skips.
    if (i >= m_qualityObjectSettings.size()) m_qualityObjectSettings.resize(i + 1);
    QualityObjectSetting& setting = m_qualityObjectSettings[i];
    setting.targetObject = go;
    // Only the component lists are rebuilt; overrideLevel stays, so a level chosen through
    // settings() survives a new collection.
    setting.visibleLevels.clear();
    setting.particleLevels.clear();
    std::vector<QualityVisibleLevel*> levels;
    go->GetComponentsInChildren<QualityVisibleLevel>(levels, true);
    for (auto* level : levels) setting.visibleLevels.emplace_back(level);
    std::vector<QualityMaxParticlesLevel*> particles;
    go->GetComponentsInChildren<QualityMaxParticlesLevel>(particles, true);
    for (auto* level : particles) setting.particleLevels.emplace_back(level);
  }
}

void QualityLevelCheater::ApplyQualityOverrides() {
  for (QualityObjectSetting& setting : m_qualityObjectSettings) {
    if (!setting.targetObject) continue;
    for (const auto& ref : setting.visibleLevels) {
      // A component without a Target is passed over until it has one; one already pinned returns
      // at once.
      if (QualityVisibleLevel* level = ref.Get(); level && level->Target) level->LockQualityLevel(setting.overrideLevel);
    }
    for (const auto& ref : setting.particleLevels) {
      if (QualityMaxParticlesLevel* level = ref.Get()) level->LockQualityLevel(setting.overrideLevel);
    }
  }
}

}  // namespace Lumora::GameFramework
