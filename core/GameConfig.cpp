#include "core/GameConfig.h"

#include "core/Debuger.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/StringFormat.h"
#include "engine/SystemInfo.h"
#include "luabind/LuaDebuggerSwitch.h"

namespace Lumora::GameFramework {

bool GameConfig::IsInited = false;
engine::Ref<GameData> GameConfig::gameData;
std::string GameConfig::Language;
int32_t GameConfig::Kingdom = 0;
std::string GameConfig::CountryCode;
std::string GameConfig::LuaPersistentData;
int32_t GameConfig::width = 0;
int32_t GameConfig::height = 0;
int32_t GameConfig::originWidth = 0;
int32_t GameConfig::originHeight = 0;
int32_t GameConfig::realWidth = 0;
int32_t GameConfig::realHeight = 0;
int32_t GameConfig::RetryCount = 3;
bool GameConfig::DownloadTaskFirst = true;
bool GameConfig::EnableCheckAssets = false;
bool GameConfig::SyncLoadCachedAsset = true;
float GameConfig::AssetLoadDelay = 0.0f;
int32_t GameConfig::InstancingBatchPreCount = 500;
std::string GameConfig::DeviceModel;
std::string GameConfig::GraphicsDeviceName;
std::string GameConfig::SystemVersion;
std::string GameConfig::DeviceID;
bool GameConfig::SupportInstancing = false;
std::string GameConfig::UserId;
bool GameConfig::iPhoneX = false;

namespace {

// Release logging: level ERROR in the scene, no dump, no error window, and
// the engine log passes errors and exceptions only. Debuger keeps its level.
void ReduceLogging(GameData& data) {
  data.LogLevel = Debuger::Level::ERROR;
  data.DumpEnable = false;
  data.ErrorPanelEnable = false;
  engine::Logger::SetFilter(engine::LogType::Error);
}

}  // namespace

void GameConfig::Reset() {
  IsInited = false;
  gameData.Reset();
  Language.clear();
  Kingdom = 0;
  CountryCode.clear();
  LuaPersistentData.clear();
  width = height = 0;
  originWidth = originHeight = 0;
  realWidth = realHeight = 0;
  RetryCount = 3;
  DownloadTaskFirst = true;
  EnableCheckAssets = false;
  SyncLoadCachedAsset = true;
  AssetLoadDelay = 0.0f;
  InstancingBatchPreCount = 500;
  DeviceModel.clear();
  GraphicsDeviceName.clear();
  SystemVersion.clear();
  DeviceID.clear();
  SupportInstancing = false;
  UserId.clear();
  iPhoneX = false;
}

void GameConfig::Init(GameData& data) {
  gameData = &data;
  Debuger::LogLevel = data.LogLevel;

  realWidth = originWidth = engine::Screen::Width();
  realHeight = originHeight = engine::Screen::Height();
  InstancingBatchPreCount = 500;

  data.ErrorPanelEnable = true;
  data.LuaDebugEnable = LuaDebugType::NONE;
  data.GuideEnable = true;
  data.PayEnable = true;

  const ConfigData& config = ConfigData::Instance();
  engine::Debug::Log(engine::StringFormat("GameConfig: Release Type {0}", ReleaseTypeName(config.Release)));
  switch (config.Release) {
    case ReleaseType::INNER:
      data.LogLevel = Debuger::Level::LOG;
      Debuger::LogLevel = data.LogLevel;
      engine::Logger::SetFilter(engine::LogType::Log);
      data.ErrorPanelEnable = false;
      break;
    case ReleaseType::RELEASE:
      ReduceLogging(data);
      break;
    default:
      if (DisableLog()) ReduceLogging(data);
      break;
  }
  if (IsDevelopmentPackage() || config.IsInnerTest) data.PayEnable = false;

  const engine::SystemInfoValues& system = engine::SystemInfo::Current();
  DeviceModel = engine::DevicePlatform::Current().GetDeviceModel();
  GraphicsDeviceName = system.graphicsDeviceName;
  SystemVersion = system.operatingSystem;
  DeviceID = system.deviceUniqueIdentifier;
  SupportInstancing = system.supportsInstancing;

  Language = engine::PlayerPrefs::GetString(kLanguageKey, ConfigData::Language());
  Kingdom = engine::PlayerPrefs::GetInt(kKingdomKey, 0);

  LuaDebuggerSwitch = data.LuaDebugEnable != LuaDebugType::NONE;
  IsInited = true;
}

bool GameConfig::IsDevelopmentPackage() {
  switch (ConfigData::Instance().PackageType) {
    case DevelopmentPackageType::UWA:
    case DevelopmentPackageType::UPR:
    case DevelopmentPackageType::TEST_BIRD:
      return true;
    default:
      return false;
  }
}

bool GameConfig::DisableLog() {
  return ConfigData::Instance().PackageType == DevelopmentPackageType::Preview || IsDevelopmentPackage();
}

bool GameConfig::LogEnable() {
  const GameData* data = gameData.Get();
  return data && data->LogLevel == Debuger::Level::LOG && !IsDevelopmentPackage();
}

void GameConfig::SetLogEnable(bool enable) {
  const Debuger::Level level = enable ? Debuger::Level::LOG : Debuger::Level::ERROR;
  if (GameData* data = gameData.Get()) data->LogLevel = level;
  Debuger::LogLevel = level;
  engine::Logger::SetFilter(enable ? engine::LogType::Log : engine::LogType::Error);
}

}  // namespace Lumora::GameFramework
