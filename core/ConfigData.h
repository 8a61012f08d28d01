// ConfigData: the build configuration, read from the built-in resource
// "config" (a JSON document) on first access, plus the service base addresses
// the build talks to.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BuildEnums.h"

namespace Lumora::GameFramework {

// The flavour of a development package. UWA, UPR and TEST_BIRD make a
// development package; Preview or a development package switches logging off.
enum class DevelopmentPackageType : int32_t {
  NORMAL = 0,
  UWA = 1,
  UPR = 2,
  TEST_BIRD = 3,
  OnlineTest = 4,
  HotFixAll = 5,
  LQA = 6,
  FAQ = 7,
  Preview = 8,
};

const char* DevelopmentPackageTypeName(DevelopmentPackageType type);

// The base addresses by role and the document path of release builds.
// Bases carry no trailing "/": the address formats append "/..." to them.
// JSON keys (object "ServiceAddresses" of "config") are the field names.
struct ServiceAddressConfig {
  std::string ResourceBase = "http://127.0.0.1:8088";
  std::string OriginResourceBase = "http://127.0.0.1:8088";
  std::string TestResourceBase = "http://127.0.0.1:8088";
  std::string InnerResourceBase = "http://127.0.0.1:8088";
  std::string ReleaseCdnBase = "http://127.0.0.1:8088";
  std::string WebServiceBase = "http://127.0.0.1:8088";
  std::string FallbackWebServiceBase = "http://127.0.0.1:8088";
  // May be empty in builds that must not reach the internal test service.
  std::string TestWebServiceBase = "http://127.0.0.1:8088";
  // The developers' Lua snapshot service; empty: snapshots are not uploaded.
  std::string SnapshotServiceBase;
  // Appended to ReleaseCdnBase; "{0}" is the attempt number.
  std::string ReleaseWebUrlPath = "/RELEASE/WebUrl/Web{0}.txt";

  bool operator==(const ServiceAddressConfig&) const = default;
};

// Empty when the text may serve as a base address (empty, or an http(s) URL
// without spaces or braces), else what is wrong with it.
std::string CheckBaseAddress(std::string_view address);
// The same for the release document path: starts with "/", one "{0}" at most.
std::string CheckReleaseWebUrlPath(std::string_view path);

class ConfigData {
 public:
  // Fields in the order the build writes them; the values are those of a
  // freshly created configuration and stand where "config" leaves a field out.
  std::string ProjectName = "Cobalt Harbor";
  std::string Version = "9.0";
  std::string VersionCode = "1";
  int32_t ScriptVersionCode = 0;
  std::string BundleId;
  std::string UpdatePlatform;
  DevelopmentPackageType PackageType = DevelopmentPackageType::NORMAL;
  std::string TestServerList;
  bool IsInnerTest = false;
  bool AssetBundleMode = false;      // forced on at first access
  bool LuaAssetBundleMode = false;   // forced on at first access
  bool UseLuaJit = true;
  bool EnableHotFix = false;
  bool EnableAssetSplit = false;
  bool ResourceSplit = false;
  ReleaseType Release = ReleaseType::TEST;
  int32_t LoadThread = 10;
  int32_t DownloadThread = 5;
  int32_t AssetCacheTime = 10;
  int32_t AssetClearTime = 1;
  int32_t CollectgarbageTime = 30;  // 0 switches the forced collections off
  int32_t InstanceCacheCount = 10;
  int32_t InstantiatePreFrame = 10;
  float DelayPlayMusic = 0.5f;
  std::vector<std::string> AssetSkipPattern;
  bool RenderOutsideSafeArea = false;
  std::string PackageCode;
  ServiceAddressConfig ServiceAddresses;

  // The held configuration. The first access (and the first after Reset)
  // loads "config" and applies the first-access corrections. When "config" is
  // missing or unreadable, one error is logged and a default configuration is
  // held so that callers do not crash; IsValid tells start-up to stop.
  static ConfigData& Instance();
  // True when the held configuration came from "config" (loads it if needed).
  static bool IsValid();
  // Why the last load failed; empty after a good one.
  static const std::string& LoadError();
  // Drops the held configuration; the next access loads "config" again.
  static void Reset();

  // Reads a configuration from JSON text without the first-access
  // corrections. Absent fields keep their defaults; a field of the wrong type
  // or out of range fails with a message naming it.
  static std::optional<ConfigData> FromJson(std::string_view json, std::string* error = nullptr);

  // The first-access corrections: bundle modes on, and a RELEASE build becomes
  // INNER when the packaged marker file exists. Run by Instance.
  void Init();

  // The packaged marker that turns a RELEASE build into INNER:
  // "<packaged root>/<md5 of ProjectName + Version + VersionCode>".
  std::string MarkFilePath() const;

  bool IsDeveloper() const { return Release == ReleaseType::TEST; }
  LuaArchType LuaArch() const;
  static std::string_view GameName() { return "kyr"; }
  // The default language code, from the operating system's language.
  static std::string Language();
  // The language code for a system locale as DevicePlatform reports it
  // ("fr", "zh_cn", "zh_tw", "ar" ...); "en" for anything not listed.
  static std::string LanguageFromLocale(std::string_view locale);
};

}  // namespace Lumora::GameFramework
