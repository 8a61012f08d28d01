/*
 * Keeps the chosen setting level and the custom quality data in step with the saved preferences.
 * Changing the level saves it and raises two events; the custom data comes from the preferences,
 * the row of the current level, or the backup, in that order.
 */
#include "render/QualityHelper.h"

#include "assets/config/GameSettingData.h"
#include "core/Debuger.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

void QualityHelper::InitQuality() { engine::Debug::Log("QualityHelper.InitQuality"); }

void QualityHelper::SetCurrentSettingLevel(QualitySettingLevel level) {
  ms_settingLevel = level;
  engine::PlayerPrefs::SetInt(kSettingLevelKey, static_cast<int>(level));
  // Refreshed before the events, so handlers of either one read both new levels.
  ms_qualityLevel = GameSettingData::Instance().GetQualityData().QualityLevel;
  onQualityLevelChanged.Invoke();
  onSettingLevelChanged.Invoke();
}

void QualityHelper::InitCustomData(bool reset) {
  GameSettingData& settings = GameSettingData::Instance();
  // Existing data is kept unless a reset is asked for. A reset still prefers saved values over the
  // level's row.
  if (!reset && settings.CustomQualityData) return;
  if (!settings.CustomQualityData) settings.CustomQualityData.emplace();
  QualityData& custom = *settings.CustomQualityData;
  const QualityData& backup = settings.BackupQuality;
  // This one key stands for the whole set; a missing value among the others falls back to the
  // backup's.
  if (engine::PlayerPrefs::HasKey(kCustomQualityLevelKey)) {
    custom.QualityLevel = engine::PlayerPrefs::GetInt(kCustomQualityLevelKey, backup.QualityLevel);
    custom.ShaderLod = engine::PlayerPrefs::GetInt(kCustomShaderLodKey, backup.ShaderLod);
    custom.SetResolutionScale(engine::PlayerPrefs::GetFloat(kCustomResolutionScaleKey, backup.ResolutionScale()));
    custom.EnablePostprocess =
        engine::PlayerPrefs::GetInt(kCustomPostProcessKey, backup.EnablePostprocess ? 1 : 0) == 1;
    return;
  }
  QualityData row;
  if (settings.FindQualityData(ms_settingLevel, row)) {
    custom.CopyFrom(row);
    // Saved so that the next run takes the branch above.
    engine::PlayerPrefs::SetInt(kCustomQualityLevelKey, custom.QualityLevel);
    engine::PlayerPrefs::SetInt(kCustomShaderLodKey, custom.ShaderLod);
    engine::PlayerPrefs::SetFloat(kCustomResolutionScaleKey, custom.ResolutionScale());
    engine::PlayerPrefs::SetInt(kCustomPostProcessKey, custom.EnablePostprocess ? 1 : 0);
    return;
  }
  Debuger::LogError(engine::StringFormat("-->QualityHelper.InitCustomData Level Not Found: {0}", custom.QualityLevel));
  // The backup is not saved, so a later reset looks for the row again.
  custom.CopyFrom(backup);
}

// Changes the two fields only: nothing is saved and no event is raised.
void QualityHelper::Reset() {
  ms_settingLevel = QualitySettingLevel::MEDIUM;
  ms_qualityLevel = 0;
}

}  // namespace Lumora::GameFramework
