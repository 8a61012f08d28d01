#include "assets/config/GameSettingData.h"

#include <algorithm>

#include "assets/DownloadWorkBase.h"
#include "assets/config/ConfigAssetInstance.h"
#include "core/GameConfig.h"
#include "engine/HttpClient.h"
#include "engine/Mathf.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {

namespace {

using Holder = ConfigAssetInstance<GameSettingData>;

// What Instance answers while no asset is held.
GameSettingData& Defaults() {
  static GameSettingData defaults;
  return defaults;
}

}  // namespace

std::string QualityData::ToString() const {
  return engine::StringFormat("QualityData QualitySettingLevel:{0} ShaderLod:{1} ResolutionScale:{2} EnablePostprocess:{3}",
                              QualityLevel, ShaderLod, ResolutionScale(), EnablePostprocess);
}

void QualityData::Transfer(engine::Serializer& s) {
  s.Field("QualityLevel", QualityLevel);
  s.Field("ShaderLod", ShaderLod);
  s.Field("ResolutionScaleAndroid", ResolutionScaleAndroid);
  s.Field("ResolutionScaleIOS", ResolutionScaleIOS);
  s.Field("EnablePostprocess", EnablePostprocess);
}

void DeviceLevelData::Data::Transfer(engine::Serializer& s) {
  s.Field("vendor", vendor);
  s.Field("devices", devices);
  s.Field("patterns", patterns);
}

void DeviceLevelData::Transfer(engine::Serializer& s) {
  s.Field("level", level);
  s.Field("datas", datas);
  s.Field("devices", devices);
  s.Field("memory", memory);
}

void SoundDistanceControlData::Transfer(engine::Serializer& s) {
  s.Field("category", category);
  s.Field("control", control);
}

void GameSettingData::Transfer(engine::Serializer& s) {
  s.Field("HttpConnectTimeout", HttpConnectTimeout);
  s.Field("HttpDownloadTimeout", HttpDownloadTimeout);
  s.Field("EnableHTTP2Connections", EnableHTTP2Connections);
  s.Field("HttpContentStreamMaxBuffered", HttpContentStreamMaxBuffered);
  s.Field("EnableFileCheck", EnableFileCheck);
  s.Field("EnableContinueTransferring", EnableContinueTransferring);
  s.Field("ForceHttpAll", ForceHttpAll);
  s.Field("ForceHttpTime", ForceHttpTime);
  s.Field("RetryCount", RetryCount);
  s.Field("MusicInitVolume", MusicInitVolume);
  s.Field("SoundInitVolume", SoundInitVolume);
  s.Field("MarchDistanceCheckTime", MarchDistanceCheckTime);
  s.Field("HotTipSize", HotTipSize);
  s.Field("MissingIconRange", MissingIconRange);
  s.Field("DefaultFrameRate", DefaultFrameRate);
  s.Field("LowPowerFrameRate", LowPowerFrameRate);
  s.Field("LowPowerQualityLevel", LowPowerQualityLevel);
  s.Field("LightingQualityLevel", LightingQualityLevel);
  s.Field("MinResolution", MinResolution);
  s.Field("EnableMinResolution", EnableMinResolution);
  s.Field("EnableBoneJobSystem", EnableBoneJobSystem);
  s.Field("EnableVisibleController", EnableVisibleController);
  s.Field("BackupQuality", BackupQuality);
  s.Field("Qualities", Qualities);
  s.Field("LocalDeviceLevels", LocalDeviceLevels);
  s.Field("AssetGroups", AssetGroups);
  s.Field("SoundDistanceControls", SoundDistanceControls);
  s.Field("DayNightLightingLayerMask", DayNightLightingLayerMask);
}

GameSettingData& GameSettingData::Instance() {
  if (GameSettingData* held = Holder::Get()) return *held;
  return Defaults();
}

bool GameSettingData::IsLoaded() { return Holder::Get() != nullptr; }

GameSettingData GameSettingData::FromData(const engine::Json& data) {
  GameSettingData settings;
  ReadRecord(data, settings);
  return settings;
}

void GameSettingData::Reset() {
  Holder::Forget();
  Defaults() = GameSettingData();
}

void GameSettingData::Apply() {
  ++m_applied;
  engine::HttpSettings& http = engine::HttpClient::GetHostSettings("*");
  http.connectTimeout = static_cast<float>(HttpConnectTimeout);
  http.enableHttp2 = EnableHTTP2Connections;
  // Another caller may have asked for a larger buffer already.
  DownloadWorkBase::ContentStreamMaxBuffered =
      std::max(DownloadWorkBase::ContentStreamMaxBuffered, static_cast<int>(HttpContentStreamMaxBuffered));
  DownloadWorkBase::TimeOut = static_cast<float>(HttpDownloadTimeout);
  DownloadWorkBase::EnableFileCheck = EnableFileCheck;
  DownloadWorkBase::EnableContinueTransferring = EnableContinueTransferring;
  DownloadWorkBase::ForceHttpAll = ForceHttpAll;
  DownloadWorkBase::ForceHttpTime = ForceHttpTime;
  GameConfig::RetryCount = RetryCount;
  for (ApplyStep step : ApplySteps()) step(*this);
}

std::vector<GameSettingData::ApplyStep>& GameSettingData::ApplySteps() {
  static std::vector<ApplyStep> steps;
  return steps;
}

void GameSettingData::AddApplyStep(ApplyStep step) {
  auto& steps = ApplySteps();
  if (std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
}

bool GameSettingData::FindQualityData(QualitySettingLevel level, QualityData& data) const {
  const int index = static_cast<int>(level);
  if (index < 0 || index >= static_cast<int>(Qualities.size())) return false;
  data = Qualities[static_cast<size_t>(index)];
  return true;
}

const QualityData& GameSettingData::GetQualityData(QualitySettingLevel level) {
  if (QualityLevelState::CurrentSettingLevel() == QualitySettingLevel::CUSTOM) {
    QualityLevelState::InitCustomData(false);
    if (CustomQualityData) return *CustomQualityData;
  }
  const int index = static_cast<int>(level);
  if (index < 0 || index >= static_cast<int>(Qualities.size())) return BackupQuality;
  return Qualities[static_cast<size_t>(index)];
}

const QualityData& GameSettingData::GetQualityData() { return GetQualityData(QualityLevelState::CurrentSettingLevel()); }

void GameSettingData::GetResolutionSize(float scale, int& width, int& height) const {
  width = engine::Mathf::RoundToInt(static_cast<float>(GameConfig::originWidth) * scale);
  height = engine::Mathf::RoundToInt(static_cast<float>(GameConfig::originHeight) * scale);
}

void GameSettingData::GetResolutionSize(const QualityData& data, int& width, int& height) const {
  GetResolutionSize(data.ResolutionScale(), width, height);
  if (!EnableMinResolution || (width >= MinResolution.x && height >= MinResolution.y)) return;
  const float byWidth = std::min(static_cast<float>(MinResolution.x) / static_cast<float>(GameConfig::originWidth), 1.0f);
  const float byHeight =
      std::min(static_cast<float>(MinResolution.y) / static_cast<float>(GameConfig::originHeight), 1.0f);
  GetResolutionSize(std::max(byWidth, byHeight), width, height);
}

void GameSettingData::GetResolutionSize(int& width, int& height) { GetResolutionSize(GetQualityData(), width, height); }

bool GameSettingData::EnableLighting() const {
  return static_cast<int>(QualityLevelState::CurrentSettingLevel()) >= static_cast<int>(LightingQualityLevel);
}

}  // namespace Lumora::GameFramework
