// QualityLevelCheater: a developer component that pins the quality
// components of chosen objects to a fixed level, again every late frame (a
// component unpins itself when it initialises again).
#pragma once

#include <string>
#include <vector>

#include "assets/config/QualityLevelState.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "render/quality/QualityMaxParticlesLevel.h"
#include "render/quality/QualityVisibleLevel.h"

namespace Lumora::GameFramework {

class QualityLevelCheater : public engine::Behaviour {
 public:
  struct QualityObjectSetting {
    engine::Ref<engine::GameObject> targetObject;
    QualitySettingLevel overrideLevel = QualitySettingLevel::HIGH;
    std::vector<engine::Ref<QualityVisibleLevel>> visibleLevels;
    std::vector<engine::Ref<QualityMaxParticlesLevel>> particleLevels;
  };

  QualityLevelCheater() = default;
  std::string TypeName() const override { return "QualityLevelCheater"; }
  void Transfer(engine::Serializer& s) override;

  void Initialize();
  void Uninitialize() { m_initialized = false; }
  void CollectAllQualityComponents();
  void ApplyQualityOverrides();
  void RefreshComponentCollection() {
    CollectAllQualityComponents();
    ApplyQualityOverrides();
  }

  std::vector<engine::Ref<engine::GameObject>> managedObjects;
  std::vector<QualityObjectSetting>& settings() { return m_qualityObjectSettings; }

 protected:
  void Start() override;
  void LateUpdate() override { ApplyQualityOverrides(); }
  void OnDestroy() override { Uninitialize(); }

 private:
  std::vector<QualityObjectSetting> m_qualityObjectSettings;
  bool m_initialized = false;
};

}  // namespace Lumora::GameFramework
