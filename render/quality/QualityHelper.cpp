/*
 * Restores or derives the quality setting level, applies its row to the engine, and edits the
 * custom row. InitQuality takes one of two paths: stored preferences are applied directly, or a
 * device query ends in OnQueryDevice, which derives the level and the frame rate. Both put the
 * current level in place before InitCustomData, which may seed the custom row from it, and apply
 * the level afterwards. The static fields hold the state in force, PlayerPrefs what survives a
 * restart, and GameSettingData the rows.
 */
#include "render/quality/QualityHelper.h"

#include "assets/config/GameSettingData.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "engine/StringFormat.h"
#include "render/quality/DeviceClient.h"

namespace Lumora::GameFramework {
namespace {

// Creates the row on first use, so the getters and setters below can dereference it without a
// check of their own. The reference points into GameSettingData, so writes through it change the
// shared row.
QualityData& CustomRow() {
  GameSettingData& settings = GameSettingData::Instance();
  if (!settings.CustomQualityData) QualityHelper::InitCustomData(false);
  return *settings.CustomQualityData;
}

bool AtCustom() { return QualityHelper::CurrentSettingLevel() == QualitySettingLevel::CUSTOM; }

}  // namespace

void QualityHelper::InitQuality() {
  GameSettingData& settings = GameSettingData::Instance();
  // Read before the branch, so a stored rate is used on the restore path; on the other path a
  // classification that goes through replaces it.
  ms_targetFrameRate = engine::PlayerPrefs::GetInt(kFpsKey, settings.DefaultFrameRate);
  if (engine::PlayerPrefs::HasKey(kSettingLevelKey)) {
    ms_deviceLevel = engine::PlayerPrefs::GetInt(kDeviceLevelKey, 0);
    // Restored directly: nothing is written and onSettingLevelChanged stays quiet.
    ms_currentSettingLevel = static_cast<QualitySettingLevel>(engine::PlayerPrefs::GetInt(kSettingLevelKey, 0));
    // Needs the level restored just above: without stored custom values the row is copied from
    // that level's row.
    InitCustomData(true);
    ApplyQualitySettingLevel();
    ApplyFrameRate();
    return;
  }
  DeviceClient client;
  client.Request(ConfigData::GameName(), &QualityHelper::OnQueryDevice);
}

// Does not compare with the old level: setting the same one again stores, applies and raises the
// event once more.
void QualityHelper::SetCurrentSettingLevel(QualitySettingLevel level) {
  ms_currentSettingLevel = level;
  engine::PlayerPrefs::SetInt(kSettingLevelKey, static_cast<int>(level));
  ApplyQualitySettingLevel();
  onSettingLevelChanged.Invoke();
}

void QualityHelper::ApplyQualitySettingLevel() {
  GameSettingData& settings = GameSettingData::Instance();
  // A copy: the listeners of the quality index may touch the rows.
  const QualityData row = settings.GetQualityData(ms_currentSettingLevel);
  // Raises onQualityLevelChanged at once, so its listeners run before the shader level of detail
  // and the resolution of the new row are set.
  SetQualityLevel(row.QualityLevel);
  engine::QualitySettings::SetGlobalMaximumLOD(row.ShaderLod);
  int width = 0;
  int height = 0;
  settings.GetResolutionSize(row, width, height);
  engine::Screen::SetResolution(width, height, true);
  // Updated before the event below, so its listeners read the new size.
  GameConfig::realWidth = width;
  GameConfig::realHeight = height;
  onPostprocessChanged.Invoke();
}

int QualityHelper::QualityLevel() { return engine::QualitySettings::GetQualityLevel(); }

void QualityHelper::SetQualityLevel(int level) {
  engine::QualitySettings::SetQualityLevel(level);
  onQualityLevelChanged.Invoke();
}

QualitySettingLevel QualityHelper::DeviceLevelToQualitySettingLevel(int level) {
  if (level >= 0 && level <= 2) return static_cast<QualitySettingLevel>(level);
  return QualitySettingLevel::HIGH;
}

void QualityHelper::SetTargetFrameRate(int rate) {
  ms_targetFrameRate = rate;
  engine::PlayerPrefs::SetInt(kFpsKey, rate);
  ApplyFrameRate();
}

void QualityHelper::ApplyFrameRate() { engine::Application::SetTargetFrameRate(ms_targetFrameRate); }

void QualityHelper::OnQueryDevice(bool success, int level, int /*adjustLeft*/, int /*adjustRight*/) {
  if (!success) {
    // With a device level stored earlier, a failed query ends here: no field changes, nothing is
    // applied and no event is raised.
    if (engine::PlayerPrefs::HasKey(kDeviceLevelKey)) return;
    level = 2;
  }
  ms_deviceLevel = level;
  onDefaultLevelChanged.Invoke();
  const QualitySettingLevel derived = DeviceLevelToQualitySettingLevel(level);
  // Set ahead of SetCurrentSettingLevel because InitCustomData looks up the row of the current
  // level; otherwise the custom row would be seeded from the previous one.
  ms_currentSettingLevel = derived;
  InitCustomData(true);
  SetCurrentSettingLevel(derived);
  const GameSettingData& settings = GameSettingData::Instance();
  // The comparison is strict. If LowPowerQualityLevel has the value 1, device level 0 gets the
  // low-power rate, while 1 and 2 get the default rate.
  SetTargetFrameRate(static_cast<int>(derived) < static_cast<int>(settings.LowPowerQualityLevel)
                         ? settings.LowPowerFrameRate
                         : settings.DefaultFrameRate);
}

// A reset reloads the row but does not erase stored custom values: they still win over the current
// level's row, so a player's choices survive a new classification.
void QualityHelper::InitCustomData(bool reset) {
  GameSettingData& settings = GameSettingData::Instance();
  if (!reset && settings.CustomQualityData) return;
  if (!settings.CustomQualityData) settings.CustomQualityData.emplace();
  QualityData& custom = *settings.CustomQualityData;
  const QualityData& backup = settings.BackupQuality;
  // This one key stands for all four: seeding below writes them together, and a value missing on
  // its own falls back to the backup row.
  if (engine::PlayerPrefs::HasKey(kCustomQualityLevelKey)) {
    custom.QualityLevel = engine::PlayerPrefs::GetInt(kCustomQualityLevelKey, backup.QualityLevel);
    custom.ShaderLod = engine::PlayerPrefs::GetInt(kCustomShaderLodKey, backup.ShaderLod);
    custom.SetResolutionScale(engine::PlayerPrefs::GetFloat(kCustomResolutionScaleKey, backup.ResolutionScale()));
    // Exactly 1 means on; any other stored number reads as off.
    custom.EnablePostprocess =
        engine::PlayerPrefs::GetInt(kCustomPostProcessKey, backup.EnablePostprocess ? 1 : 0) == 1;
    return;
  }
  QualityData row;
  if (settings.FindQualityData(ms_currentSettingLevel, row)) {
    // A copy, so later custom edits leave the level's own row as it was.
    custom.CopyFrom(row);
    engine::PlayerPrefs::SetInt(kCustomQualityLevelKey, custom.QualityLevel);
    engine::PlayerPrefs::SetInt(kCustomShaderLodKey, custom.ShaderLod);
    engine::PlayerPrefs::SetFloat(kCustomResolutionScaleKey, custom.ResolutionScale());
    engine::PlayerPrefs::SetInt(kCustomPostProcessKey, custom.EnablePostprocess ? 1 : 0);
    return;
  }
  Debuger::LogError(engine::StringFormat("-->QualityHelper.InitCustomData Level Not Found: {0}", custom.QualityLevel));
  // Not written to the preferences, so a later start without stored values tries the level's row
  // again.
  custom.CopyFrom(backup);
}

int QualityHelper::CustomQualityLevel() { return CustomRow().QualityLevel; }

void QualityHelper::SetCustomQualityLevel(int level) {
  CustomRow().QualityLevel = level;
  engine::PlayerPrefs::SetInt(kCustomQualityLevelKey, level);
  // Goes through SetQualityLevel rather than the engine call, so onQualityLevelChanged is raised
  // too.
  if (AtCustom()) SetQualityLevel(level);
}

int QualityHelper::CustomShaderLod() { return CustomRow().ShaderLod; }

void QualityHelper::SetCustomShaderLod(int lod) {
  CustomRow().ShaderLod = lod;
  engine::PlayerPrefs::SetInt(kCustomShaderLodKey, lod);
  if (AtCustom()) engine::QualitySettings::SetGlobalMaximumLOD(lod);
}

float QualityHelper::CustomResolutionScale() { return CustomRow().ResolutionScale(); }

void QualityHelper::SetCustomResolutionScale(float scale) {
  QualityData& custom = CustomRow();
  custom.SetResolutionScale(scale);
  engine::PlayerPrefs::SetFloat(kCustomResolutionScaleKey, scale);
  // At any other level the new scale is just kept, and takes effect once CUSTOM is applied.
  if (!AtCustom()) return;
  int width = 0;
  int height = 0;
  GameSettingData::Instance().GetResolutionSize(custom, width, height);
  engine::Screen::SetResolution(width, height, true);
  onPostprocessChanged.Invoke();
}

bool QualityHelper::CustomEnablePostprocess() { return CustomRow().EnablePostprocess; }

void QualityHelper::SetCustomEnablePostprocess(bool enable) {
  CustomRow().EnablePostprocess = enable;
  engine::PlayerPrefs::SetInt(kCustomPostProcessKey, enable ? 1 : 0);
  if (AtCustom()) onPostprocessChanged.Invoke();
}

// Stored preferences and the custom row are left alone, so a following InitQuality can still
// restore the player's level.
void QualityHelper::Reset() {
  ms_currentSettingLevel = QualitySettingLevel::VERY_LOW;
  ms_targetFrameRate = 0;
  ms_deviceLevel = 0;
  engine::QualitySettings::Reset();
}

}  // namespace Lumora::GameFramework
