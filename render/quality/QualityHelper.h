// The graphics-quality state: the classified device level, the setting level
// in force, the target frame rate and the player's custom quality values.
// Applying a level sets the engine's quality index, the global shader level
// of detail and the render resolution from that level's row of the tuning
// asset. Main thread only; the events run their listeners synchronously.
#pragma once

#include "assets/config/QualityLevelState.h"
#include "engine/ui/UIEvent.h"

namespace Lumora::GameFramework {

class QualityHelper {
 public:
  static constexpr const char* kFpsKey = "__KEY_FPS__";
  static constexpr const char* kSettingLevelKey = "__KEY_QUALITY_SETTING_LEVEL_USER__";
  static constexpr const char* kDeviceLevelKey = "__KEY_QUALITY_DEVICE_LEVEL__";
  static constexpr const char* kAdjustLeftKey = "__KEY_QUALITY_ADJUST_LEFT__";
  static constexpr const char* kAdjustRightKey = "__KEY_QUALITY_ADJUST_RIGHT__";
  static constexpr const char* kCustomQualityLevelKey = "__KEY_CUSTOM_QUALITY_LEVEL__";
  static constexpr const char* kCustomShaderLodKey = "__KEY_CUSTOM_SHADER_LOD__";
  static constexpr const char* kCustomResolutionScaleKey = "__KEY_CUSTOM_RESOLUTION_SCALE__";
  static constexpr const char* kCustomPostProcessKey = "__KEY_CUSTOM_POST_PROCESS__";

  // With a stored user level: restores it and applies it. Without one (the
  // first start on a device): classifies the device, which stores and applies
  // the derived level. Either way everything is applied when it returns.
  static void InitQuality();

  // VERY_LOW until a level is set or restored.
  static QualitySettingLevel CurrentSettingLevel() { return ms_currentSettingLevel; }
  // Stores the level and its preference, applies it, then raises
  // onSettingLevelChanged.
  static void SetCurrentSettingLevel(QualitySettingLevel level);
  // Applies the current level's row: quality index, shader level of detail,
  // render resolution (also GameConfig's real size), then onPostprocessChanged.
  static void ApplyQualitySettingLevel();

  // The engine's current quality index; setting it raises onQualityLevelChanged.
  static int QualityLevel();
  static void SetQualityLevel(int level);

  // The classified device level: a plain field, no event, no preference.
  static int DeviceLevel() { return ms_deviceLevel; }
  static void SetDeviceLevel(int level) { ms_deviceLevel = level; }
  static QualitySettingLevel DefaultSettingLevel() { return DeviceLevelToQualitySettingLevel(ms_deviceLevel); }
  // 0, 1 and 2 stay; every other value, negative ones included, is HIGH.
  static QualitySettingLevel DeviceLevelToQualitySettingLevel(int level);

  // Setting it stores it and "__KEY_FPS__", then applies it.
  static int TargetFrameRate() { return ms_targetFrameRate; }
  static void SetTargetFrameRate(int rate);
  static void ApplyFrameRate();

  // The classification's answer. A failure keeps everything when a device
  // level was stored before, and otherwise goes on with level 2.
  static void OnQueryDevice(bool success, int level, int adjustLeft, int adjustRight);

  // Makes sure GameSettingData's custom quality row exists: with reset false
  // an existing row is kept; otherwise the row is created when missing and
  // filled from the stored custom values (each defaulting to the backup row),
  // else from the row of the current setting level (whose values are then
  // stored), else from the backup row (logged).
  static void InitCustomData(bool reset);

  // The custom row's values. Each setter stores the value and its preference,
  // and acts on screen only while the level is CUSTOM. They neither raise
  // onSettingLevelChanged nor touch GameConfig's real size. The row is made
  // (InitCustomData(false)) when it is read before InitQuality ran.
  static int CustomQualityLevel();
  static void SetCustomQualityLevel(int level);
  static int CustomShaderLod();
  static void SetCustomShaderLod(int lod);
  static float CustomResolutionScale();
  static void SetCustomResolutionScale(float scale);
  static bool CustomEnablePostprocess();
  static void SetCustomEnablePostprocess(bool enable);

  // Raised after the device level was classified. No listener in the client.
  static inline engine::UIEvent<> onDefaultLevelChanged;
  // Raised after the setting level was set through SetCurrentSettingLevel.
  // The layers below follow the same event as QualityLevelState's.
  static inline engine::UIEvent<>& onSettingLevelChanged = QualityLevelState::onSettingLevelChanged;
  // Raised after the engine's quality index was set through SetQualityLevel.
  static inline engine::UIEvent<> onQualityLevelChanged;
  // Raised after the render resolution or the post-processing switch changed.
  static inline engine::UIEvent<> onPostprocessChanged;

  // The state of a fresh process, engine quality index and shader level of
  // detail included; listeners stay (the cache and Lua modules keep theirs).
  static void Reset();

 private:
  static inline QualitySettingLevel ms_currentSettingLevel = QualitySettingLevel::VERY_LOW;
  static inline int ms_targetFrameRate = 0;
  static inline int ms_deviceLevel = 0;
};

}  // namespace Lumora::GameFramework
