// The quality state: the setting level, the engine's quality index, the
// player's custom quality values and the event raised when the setting level
// changes. For now the parts the launch, the tuning asset and the cache
// module use; device classification and the application of a level's
// rendering settings come with the quality module.
#pragma once

#include "assets/config/QualityLevelState.h"
#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

class QualityHelper {
 public:
  static constexpr const char* kSettingLevelKey = "__KEY_QUALITY_SETTING_LEVEL_USER__";
  static constexpr const char* kCustomQualityLevelKey = "__KEY_CUSTOM_QUALITY_LEVEL__";
  static constexpr const char* kCustomShaderLodKey = "__KEY_CUSTOM_SHADER_LOD__";
  static constexpr const char* kCustomResolutionScaleKey = "__KEY_CUSTOM_RESOLUTION_SCALE__";
  static constexpr const char* kCustomPostProcessKey = "__KEY_CUSTOM_POST_PROCESS__";

  static void InitQuality();

  // MEDIUM until a level is set.
  static QualitySettingLevel CurrentSettingLevel() { return ms_settingLevel; }
  // Stores the level (and its preference), selects the engine quality index
  // of the level's quality row, then raises onSettingLevelChanged.
  static void SetCurrentSettingLevel(QualitySettingLevel level);

  // The engine's current quality index.
  static int QualityLevel() { return ms_qualityLevel; }
  // Sets the index, then raises onQualityLevelChanged.
  static void SetQualityLevel(int level) {
    ms_qualityLevel = level;
    onQualityLevelChanged.Invoke();
  }

  // Makes sure GameSettingData's custom quality row exists: with reset false
  // an existing row is kept; otherwise the row is created when missing and
  // filled from the stored custom values (each defaulting to the backup row),
  // else from the row of the current setting level (whose values are then
  // stored), else from the backup row (logged).
  static void InitCustomData(bool reset);

  // Raised after the setting level was stored and applied. The layers below
  // follow the same event as QualityLevelState::onSettingLevelChanged.
  static inline engine::UIEvent<>& onSettingLevelChanged = QualityLevelState::onSettingLevelChanged;

  // Raised after the engine's quality index was set (also by
  // SetCurrentSettingLevel, before onSettingLevelChanged).
  static inline engine::UIEvent<> onQualityLevelChanged;

  // Level and index back to those of a fresh process; listeners stay (tests).
  static void Reset();

 private:
  static inline QualitySettingLevel ms_settingLevel = QualitySettingLevel::MEDIUM;
  static inline int ms_qualityLevel = 0;
};

}  // namespace Lumora::GameFramework
