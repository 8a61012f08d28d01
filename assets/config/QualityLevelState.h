// The quality setting levels, and the quality state as the layers below
// rendering see it. The quality state itself (QualityHelper) belongs to the
// rendering layer, which reads the tuning asset's quality rows from here; it
// installs its accessors when that layer registers. Until then the state
// reads as a fresh one's: level MEDIUM, quality index 0, no custom row made.
#pragma once

#include <cstdint>

#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

enum class QualitySettingLevel : int32_t {
  VERY_LOW = 0,
  LOW = 1,
  MEDIUM = 2,
  HIGH = 3,
  VERY_HIGH = 4,
  CUSTOM = 5,
};

// What the quality state hands to Install.
struct QualityLevelAccessors {
  QualitySettingLevel (*currentSettingLevel)() = nullptr;
  int (*qualityLevel)() = nullptr;
  void (*initCustomData)(bool reset) = nullptr;
};

class QualityLevelState {
 public:
  using Accessors = QualityLevelAccessors;
  static void Install(const Accessors& accessors) { ms_accessors = accessors; }

  static QualitySettingLevel CurrentSettingLevel() {
    return ms_accessors.currentSettingLevel ? ms_accessors.currentSettingLevel() : QualitySettingLevel::MEDIUM;
  }
  // The engine's current quality index.
  static int QualityLevel() { return ms_accessors.qualityLevel ? ms_accessors.qualityLevel() : 0; }
  static void InitCustomData(bool reset) {
    if (ms_accessors.initCustomData) ms_accessors.initCustomData(reset);
  }

  // Raised after the setting level was stored and applied; the quality
  // state raises it as QualityHelper::onSettingLevelChanged.
  static inline engine::UIEvent<> onSettingLevelChanged;

 private:
  static inline Accessors ms_accessors;
};

}  // namespace Lumora::GameFramework
