// GameConfig: the run-time configuration filled once at start-up — the log
// policy by release and package type, screen sizes, device facts, the
// player's language and kingdom. GameDefine: the design screen size.
#pragma once

#include <cstdint>
#include <string>

#include "core/BuildEnums.h"
#include "core/ConfigData.h"
#include "core/GameData.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

struct GameDefine {
  // The design screen size in UI units.
  static constexpr engine::Vector2 ScreenSize{640.0f, 960.0f};
};

class GameConfig {
 public:
  // Stored preference keys written here and by the Lua facade.
  static constexpr const char* kLanguageKey = "__KEY_LANGUAGE__";
  static constexpr const char* kKingdomKey = "__KEY_KINGDOM__";

  // Stores the scene's switches, applies the log policy of ConfigData.Release
  // and its package type, reads the screen, the device and the stored
  // language and kingdom. Called once by the entry component, before any
  // module exists.
  static void Init(GameData& gameData);
  // Back to the values before Init (a fresh process, for tests).
  static void Reset();

  static bool IsInited;
  static engine::Ref<GameData> gameData;
  static std::string Language;
  static int32_t Kingdom;
  static std::string CountryCode;
  static std::string LuaPersistentData;
  static int32_t width;
  static int32_t height;
  // The screen size at start-up: the base of every render-resolution computation.
  static int32_t originWidth;
  static int32_t originHeight;
  // The current render resolution.
  static int32_t realWidth;
  static int32_t realHeight;
  static int32_t RetryCount;
  static bool DownloadTaskFirst;
  static bool EnableCheckAssets;
  static bool SyncLoadCachedAsset;
  static float AssetLoadDelay;
  static int32_t InstancingBatchPreCount;
  static std::string DeviceModel;
  static std::string GraphicsDeviceName;
  static std::string SystemVersion;
  static std::string DeviceID;
  static bool SupportInstancing;
  static std::string UserId;
  static bool iPhoneX;

  static ConfigData& appData() { return ConfigData::Instance(); }
  static PlatformType Platform() { return PlatformType::Android; }
  static const char* PlatformName() { return "android"; }
  static const char* PackageTag() { return "official"; }
  static bool UseWebSocket() { return true; }
  static bool RtmUseWebSocket() { return true; }
  static bool Enable_Encrypt_NHP() { return false; }
  static bool IsUIDesignLTR() { return true; }
  static bool IsAllAsync() { return false; }
  // Right-to-left text: the language is Arabic.
  static bool IsRTL() { return Language == "arab"; }
  // PackageType UWA, UPR or TEST_BIRD.
  static bool IsDevelopmentPackage();
  // PackageType Preview, or a development package.
  static bool DisableLog();
  // The scene's level is LOG and this is no development package.
  static bool LogEnable();
  // On: level LOG and the engine log passes everything; off: level ERROR and
  // the engine log passes errors and exceptions only. Debuger follows.
  static void SetLogEnable(bool enable);
};

}  // namespace Lumora::GameFramework
