// GameSettingData: the tuning asset "config/game_setting.asset": HTTP and
// download settings, initial volumes, frame rates, the quality rows per
// setting level with their render-resolution scales, the device table of the
// device classifier, the asset groups to verify and switches of other parts.
// Loaded on first access through the loading interface (again once the asset
// was destroyed); Apply pushes the network and job settings into their
// consumers. Fields a stored asset leaves out keep the defaults below.
// Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/config/QualityLevelState.h"
#include "core/DataRecord.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

// One quality row.
struct QualityData {
  int32_t QualityLevel = 2;  // the engine quality index to select
  int32_t ShaderLod = 200;   // the global maximum shader level of detail
  float ResolutionScaleAndroid = 0.8f;
  float ResolutionScaleIOS = 0.8f;
  bool EnablePostprocess = false;

  // Reads the Android scale; setting it sets both.
  float ResolutionScale() const { return ResolutionScaleAndroid; }
  void SetResolutionScale(float scale) {
    ResolutionScaleAndroid = scale;
    ResolutionScaleIOS = scale;
  }
  void CopyFrom(const QualityData& other) { *this = other; }
  std::string ToString() const;
  void Transfer(engine::Serializer& s);
  friend bool operator==(const QualityData&, const QualityData&) = default;
};

// One row of the device classifier's local table.
struct DeviceLevelData {
  struct Data {
    std::string vendor;  // graphics vendor; empty matches every vendor
    std::vector<std::string> devices;
    std::vector<std::string> patterns;  // regular expressions
    void Transfer(engine::Serializer& s);
  };
  int32_t level = 0;  // the device level the row assigns
  std::vector<Data> datas;
  std::vector<std::string> devices;
  int32_t memory = 0;  // megabytes
  void Transfer(engine::Serializer& s);
};

// A sound category and one of its controls.
struct SoundDistanceControlData {
  std::string category;
  std::string control;
  void Transfer(engine::Serializer& s);
};

class GameSettingData {
 public:
  static constexpr const char* kAssetPath = "config/game_setting.asset";

  // Fields in the order the asset stores them.
  int32_t HttpConnectTimeout = 20;  // seconds
  int32_t HttpDownloadTimeout = 60;  // seconds
  bool EnableHTTP2Connections = true;
  int32_t HttpContentStreamMaxBuffered = 2097152;  // bytes; a lower bound
  bool EnableFileCheck = true;
  bool EnableContinueTransferring = true;
  bool ForceHttpAll = false;
  int32_t ForceHttpTime = 2;
  int32_t RetryCount = 3;
  float MusicInitVolume = 0.5f;
  float SoundInitVolume = 0.5f;
  float MarchDistanceCheckTime = 0.1f;  // seconds
  int32_t HotTipSize = 50;              // MiB
  engine::Vector4 MissingIconRange{0.0f, 300.0f, 0.8f, 1.2f};
  int32_t DefaultFrameRate = 60;
  int32_t LowPowerFrameRate = 30;
  QualitySettingLevel LowPowerQualityLevel = QualitySettingLevel::MEDIUM;
  QualitySettingLevel LightingQualityLevel = QualitySettingLevel::MEDIUM;
  engine::Vector2Int MinResolution{640, 1136};  // width, height
  bool EnableMinResolution = true;
  bool EnableBoneJobSystem = true;
  bool EnableVisibleController = true;
  QualityData BackupQuality;          // when no row fits; the source of custom defaults
  std::vector<QualityData> Qualities;  // indexed by the setting level's value
  std::vector<DeviceLevelData> LocalDeviceLevels;
  std::vector<std::string> AssetGroups;  // groups the asset verification covers
  std::vector<SoundDistanceControlData> SoundDistanceControls;
  uint32_t DayNightLightingLayerMask = 0xE37FD7DFu;  // every layer but 5, 11, 13, 23, 26, 27 and 28
  // The player's custom quality values, made by the quality module; not stored in the asset.
  std::optional<QualityData> CustomQualityData;

  // The held settings. The first access (and the first after the asset was
  // destroyed, which also forgets the custom row) loads the asset; while it
  // cannot be loaded the defaults are answered and the load is tried again on
  // the next access.
  static GameSettingData& Instance();
  // Whether Instance holds settings read from the asset (loading it like Instance).
  static bool IsLoaded();
  // The asset's settings over the defaults.
  static GameSettingData FromData(const engine::Json& data);
  // Drops what Instance holds: the next access loads again (tests).
  static void Reset();

  // The HTTP client's settings for every host, the download settings (the
  // content-stream buffer only ever grows), the bone-job switch,
  // GameConfig::RetryCount and the building lights' layer mask.
  void Apply();
  // A consumer above this layer that Apply pushes its values into, after
  // the network and download settings. Each layer adds its own when it
  // registers; adding the same step again changes nothing.
  using ApplyStep = void (*)(const GameSettingData& settings);
  static void AddApplyStep(ApplyStep step);
  // How many times Apply ran.
  int ApplyCount() const { return m_applied; }

  // Qualities[level] when there is such a row.
  bool FindQualityData(QualitySettingLevel level, QualityData& data) const;
  // At the CUSTOM setting level the custom row (made first when missing),
  // whatever the level; else the level's row, or BackupQuality.
  const QualityData& GetQualityData(QualitySettingLevel level);
  const QualityData& GetQualityData();
  bool IsNeedPostprocess() { return GetQualityData().EnablePostprocess; }

  // The start-up screen size times the scale, each rounded to the nearest
  // integer (halves to the even one).
  void GetResolutionSize(float scale, int& width, int& height) const;
  // The size for the row's scale, raised to the minimum resolution (never
  // above the screen) when it falls below it.
  void GetResolutionSize(const QualityData& data, int& width, int& height) const;
  void GetResolutionSize(int& width, int& height);

  // The current setting level is at least LightingQualityLevel.
  bool EnableLighting() const;

  void Transfer(engine::Serializer& s);

 private:
  static std::vector<ApplyStep>& ApplySteps();

  int m_applied = 0;
};

}  // namespace Lumora::GameFramework
