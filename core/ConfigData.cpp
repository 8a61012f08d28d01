// Reading "config": each field has a reader that checks its JSON type, so a
// wrong value names its field at start-up instead of misbehaving later.
#include "core/ConfigData.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/FileHelper.h"
#include "core/MD5Helper.h"
#include "core/PathHelper.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StringFormat.h"

namespace Lumora::GameFramework {
namespace {

using nlohmann::json;

std::unique_ptr<ConfigData> g_instance;
bool g_valid = false;
std::string g_loadError;

constexpr const char* kResourceName = "config";

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Wrong(std::string_view field, std::string_view expected) {
  throw FieldError(fmt::format("field \"{}\" must be {}", field, expected));
}

// An integer number within [low, high].
bool InRange(const json& value, int64_t low, int64_t high) {
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(high);
  if (!value.is_number_integer()) return false;
  const int64_t v = value.get<int64_t>();
  return v >= low && v <= high;
}

void Read(const json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_string()) Wrong(key, "text");
  out = it->get<std::string>();
}

void Read(const json& object, const char* key, bool& out) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_boolean()) Wrong(key, "true or false");
  out = it->get<bool>();
}

void Read(const json& object, const char* key, int32_t& out) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!InRange(*it, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {
    Wrong(key, "a 32-bit integer");
  }
  out = it->get<int32_t>();
}

void Read(const json& object, const char* key, float& out) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_number()) Wrong(key, "a number");
  out = it->get<float>();
}

void Read(const json& object, const char* key, std::vector<std::string>& out) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_array()) Wrong(key, "a list of texts");
  std::vector<std::string> values;
  for (const json& entry : *it) {
    if (!entry.is_string()) Wrong(key, "a list of texts");
    values.push_back(entry.get<std::string>());
  }
  out = std::move(values);
}

// Enumerations are written by name ("RELEASE") or by value (2).
template <typename E>
void ReadEnum(const json& object, const char* key, E& out, int32_t last, const char* (*name)(E)) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_number_integer()) {
    if (!InRange(*it, 0, last)) Wrong(key, fmt::format("a value from 0 to {}", last));
    out = static_cast<E>(it->get<int32_t>());
    return;
  }
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    for (int32_t v = 0; v <= last; ++v) {
      if (text == name(static_cast<E>(v))) {
        out = static_cast<E>(v);
        return;
      }
    }
  }
  Wrong(key, "one of its names or values");
}

void ReadAddress(const json& object, const char* key, std::string& out) {
  Read(object, key, out);
  const std::string problem = CheckBaseAddress(out);
  if (!problem.empty()) throw FieldError(fmt::format("field \"ServiceAddresses.{}\": {}", key, problem));
  while (!out.empty() && out.back() == '/') out.pop_back();
}

void ReadServiceAddresses(const json& root, ServiceAddressConfig& out) {
  const auto it = root.find("ServiceAddresses");
  if (it == root.end()) return;
  if (!it->is_object()) Wrong("ServiceAddresses", "an object");
  ReadAddress(*it, "ResourceBase", out.ResourceBase);
  ReadAddress(*it, "OriginResourceBase", out.OriginResourceBase);
  ReadAddress(*it, "TestResourceBase", out.TestResourceBase);
  ReadAddress(*it, "InnerResourceBase", out.InnerResourceBase);
  ReadAddress(*it, "ReleaseCdnBase", out.ReleaseCdnBase);
  ReadAddress(*it, "WebServiceBase", out.WebServiceBase);
  ReadAddress(*it, "FallbackWebServiceBase", out.FallbackWebServiceBase);
  ReadAddress(*it, "TestWebServiceBase", out.TestWebServiceBase);
  ReadAddress(*it, "SnapshotServiceBase", out.SnapshotServiceBase);
  Read(*it, "ReleaseWebUrlPath", out.ReleaseWebUrlPath);
  const std::string problem = CheckReleaseWebUrlPath(out.ReleaseWebUrlPath);
  if (!problem.empty()) throw FieldError("field \"ServiceAddresses.ReleaseWebUrlPath\": " + problem);
}

const char* ReleaseName(ReleaseType type) { return ReleaseTypeName(type); }
const char* PackageName(DevelopmentPackageType type) { return DevelopmentPackageTypeName(type); }

}  // namespace

const char* DevelopmentPackageTypeName(DevelopmentPackageType type) {
  switch (type) {
    case DevelopmentPackageType::NORMAL: return "NORMAL";
    case DevelopmentPackageType::UWA: return "UWA";
    case DevelopmentPackageType::UPR: return "UPR";
    case DevelopmentPackageType::TEST_BIRD: return "TEST_BIRD";
    case DevelopmentPackageType::OnlineTest: return "OnlineTest";
    case DevelopmentPackageType::HotFixAll: return "HotFixAll";
    case DevelopmentPackageType::LQA: return "LQA";
    case DevelopmentPackageType::FAQ: return "FAQ";
    case DevelopmentPackageType::Preview: return "Preview";
  }
  return "NORMAL";
}

std::string CheckBaseAddress(std::string_view address) {
  if (address.empty()) return {};
  for (const char c : address) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '{' || c == '}' || c == 0x7f) {
      return fmt::format("\"{}\" holds a space, control character or brace", address);
    }
  }
  for (std::string_view scheme : {"http://", "https://"}) {
    if (address.starts_with(scheme) && address.size() > scheme.size() && address[scheme.size()] != '/') return {};
  }
  return fmt::format("\"{}\" is not an http:// or https:// address", address);
}

std::string CheckReleaseWebUrlPath(std::string_view path) {
  if (!path.starts_with('/')) return fmt::format("\"{}\" must start with \"/\"", path);
  for (const char c : path) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
      return fmt::format("\"{}\" holds a space or control character", path);
    }
  }
  try {
    // The attempt number is its one argument.
    engine::StringFormat(path, 0);
  } catch (const engine::FormatError&) {
    return fmt::format("\"{}\" must take one argument \"{{0}}\" at most", path);
  }
  return {};
}

std::optional<ConfigData> ConfigData::FromJson(std::string_view text, std::string* error) {
  try {
    const json root = json::parse(text);
    if (!root.is_object()) throw FieldError("the document must be a JSON object");
    ConfigData c;
    Read(root, "ProjectName", c.ProjectName);
    Read(root, "Version", c.Version);
    Read(root, "VersionCode", c.VersionCode);
    Read(root, "ScriptVersionCode", c.ScriptVersionCode);
    Read(root, "BundleId", c.BundleId);
    Read(root, "UpdatePlatform", c.UpdatePlatform);
    ReadEnum(root, "PackageType", c.PackageType, static_cast<int32_t>(DevelopmentPackageType::Preview), PackageName);
    Read(root, "TestServerList", c.TestServerList);
    Read(root, "IsInnerTest", c.IsInnerTest);
    Read(root, "AssetBundleMode", c.AssetBundleMode);
    Read(root, "LuaAssetBundleMode", c.LuaAssetBundleMode);
    Read(root, "UseLuaJit", c.UseLuaJit);
    Read(root, "EnableHotFix", c.EnableHotFix);
    Read(root, "EnableAssetSplit", c.EnableAssetSplit);
    Read(root, "ResourceSplit", c.ResourceSplit);
    ReadEnum(root, "Release", c.Release, static_cast<int32_t>(ReleaseType::INNER), ReleaseName);
    Read(root, "LoadThread", c.LoadThread);
    Read(root, "DownloadThread", c.DownloadThread);
    Read(root, "AssetCacheTime", c.AssetCacheTime);
    Read(root, "AssetClearTime", c.AssetClearTime);
    Read(root, "CollectgarbageTime", c.CollectgarbageTime);
    Read(root, "InstanceCacheCount", c.InstanceCacheCount);
    Read(root, "InstantiatePreFrame", c.InstantiatePreFrame);
    Read(root, "DelayPlayMusic", c.DelayPlayMusic);
    Read(root, "AssetSkipPattern", c.AssetSkipPattern);
    Read(root, "RenderOutsideSafeArea", c.RenderOutsideSafeArea);
    Read(root, "PackageCode", c.PackageCode);
    ReadServiceAddresses(root, c.ServiceAddresses);
    return c;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

ConfigData& ConfigData::Instance() {
  if (!g_instance) {
    std::string problem;
    std::optional<ConfigData> loaded;
    if (const auto text = engine::Resources::LoadText(kResourceName)) {
      loaded = FromJson(*text, &problem);
    } else {
      problem = fmt::format("not found under \"{}\" or not readable", engine::Resources::Root());
    }
    g_valid = loaded.has_value();
    if (g_valid) {
      g_loadError.clear();
      g_instance = std::make_unique<ConfigData>(std::move(*loaded));
    } else {
      g_loadError = fmt::format("The built-in resource \"{}\" is unusable: {}", kResourceName, problem);
      engine::Debug::LogError(g_loadError);
      g_instance = std::make_unique<ConfigData>();
    }
    g_instance->Init();
  }
  return *g_instance;
}

bool ConfigData::IsValid() {
  Instance();
  return g_valid;
}

const std::string& ConfigData::LoadError() { return g_loadError; }

void ConfigData::Reset() {
  g_instance.reset();
  g_valid = false;
  g_loadError.clear();
}

std::string ConfigData::MarkFilePath() const {
  return engine::StringFormat("{0}/{1}", PathHelper::StreamingAssetsPath(),
                              MD5Helper::GetMd5(ProjectName + Version + VersionCode));
}

void ConfigData::Init() {
  AssetBundleMode = true;
  LuaAssetBundleMode = true;
  if (Release != ReleaseType::RELEASE) return;
  const std::string markFile = MarkFilePath();
  // Straight to the engine log: these lines are wanted whatever Debuger's level.
  engine::Debug::Log("---------------MarkFilePath---------------");
  engine::Debug::Log(markFile);
  engine::Debug::Log(ProjectName);
  engine::Debug::Log(Version);
  engine::Debug::Log(VersionCode);
  engine::Debug::Log("---------------MarkFilePath---------------");
  if (FileHelper::IsFileExist(markFile)) {
    engine::Debug::Log("正测包!!!!");
    Release = ReleaseType::INNER;
  }
}

std::string ConfigData::Language() {
  return LanguageFromLocale(engine::DevicePlatform::Current().GetSystemLanguage());
}

LuaArchType ConfigData::LuaArch() const {
  if (!UseLuaJit) return LuaArchType::NONE;
  return sizeof(void*) == 8 ? LuaArchType::BIT_64 : LuaArchType::BIT_32;
}

std::string ConfigData::LanguageFromLocale(std::string_view locale) {
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"ar", "arab"}, {"nl", "nl"}, {"fr", "fr"}, {"de", "de"}, {"id", "id"}, {"it", "it"},
      {"ja", "ja"},   {"ko", "ko"}, {"pl", "pl"}, {"pt", "pt"}, {"ru", "ru"}, {"es", "es"},
      {"sv", "sv"},   {"th", "th"}, {"tr", "tr"}, {"vi", "vi"}, {"zh_cn", "zh_cn"}, {"zh_tw", "zh_tw"},
  };
  for (const auto& [os, code] : kCodes) {
    if (locale == os) return std::string(code);
  }
  return "en";
}

}  // namespace Lumora::GameFramework
