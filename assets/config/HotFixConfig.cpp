// The reply is read by small typed readers that throw AppVersionReplyError on
// a value of the wrong type; ParseAppVersionJson reads into a copy of the
// state and swaps it in only when every reader succeeded.
#include "assets/config/HotFixConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "assets/CDNConfig.h"
#include "core/BoundedJson.h"
#include "core/Debuger.h"
#include "core/GameConfig.h"
#include "core/PrefsKeyDefine.h"
#include "engine/PlayerPrefs.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {
namespace {

using nlohmann::json;

HotFixState g_state;
int32_t g_resVersion = 0;
BaseAddressOverrides g_overrides;
bool g_inited = false;
const std::string kEmpty;

std::string WithTrailingSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

std::string WithoutTrailingSlashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string_view TrimAscii(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

template <typename T>
std::optional<T> ParseDecimal(std::string_view text) {
  text = TrimAscii(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// ---- typed readers over the reply; "where" names the key in messages.

[[noreturn]] void Malformed(std::string_view where, std::string_view expected) {
  throw AppVersionReplyError(fmt::format("version reply: \"{}\" must be {}", where, expected));
}

// Null counts as missing.
const json* Find(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<int64_t> AsInt64(const json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

std::string Text(const json& object, const char* key, std::string_view where) {
  const json* value = Find(object, key);
  if (!value) return {};
  if (!value->is_string()) Malformed(where, "text");
  return value->get<std::string>();
}

int32_t Int32(const json& object, const char* key, std::string_view where) {
  const json* value = Find(object, key);
  if (!value) return 0;
  const auto v = AsInt64(*value);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
    Malformed(where, "a 32-bit integer");
  }
  return static_cast<int32_t>(*v);
}

bool Flag(const json& object, const char* key, std::string_view where) { return Int32(object, key, where) == 1; }

// A number or numeric text, as a 64-bit integer.
int64_t Countdown(const json& object, const char* key, std::string_view where) {
  const json* value = Find(object, key);
  if (!value) return 0;
  std::optional<int64_t> v;
  if (value->is_string()) {
    v = ParseDecimal<int64_t>(value->get_ref<const std::string&>());
  } else {
    v = AsInt64(*value);
  }
  if (!v) Malformed(where, "an integer or integer text");
  return *v;
}

uint32_t UInt32(const json& object, const char* key, std::string_view where) {
  const json* value = Find(object, key);
  if (!value) return 0;
  const auto v = AsInt64(*value);
  if (!v || *v < 0 || *v > std::numeric_limits<uint32_t>::max()) Malformed(where, "an unsigned 32-bit integer");
  return static_cast<uint32_t>(*v);
}

// A list key: missing (read as empty), something else (the old value stays), or the list.
enum class ListKind { Missing, NotList, List };
ListKind KindOfList(const json& object, const char* key) {
  const json* value = Find(object, key);
  if (!value) return ListKind::Missing;
  return value->is_array() ? ListKind::List : ListKind::NotList;
}

struct ServerList {
  const char* key;
  std::vector<std::string> HotFixState::*ips;
  std::vector<std::string> HotFixState::*ports;
  const char* error;
};

constexpr ServerList kServerLists[] = {
    {"ip", &HotFixState::ServerIPs, &HotFixState::ServerPorts, "服务器IP地址获取错误:"},
    {"specator_ip", &HotFixState::SpecatorIPs, &HotFixState::SpecatorPorts, "观战服务器IP地址获取错误:"},
    {"rtm_ip", &HotFixState::RtmIPs, &HotFixState::RtmPorts, "Rtm服务器IP地址获取错误:"},
};

// Bad entries are not fatal: their slots stay empty and errors collect one
// line each, logged once the reply is taken.
void ReadServerList(const json& data, const ServerList& list, std::string_view reply, HotFixState& state,
                    std::vector<std::string>& errors) {
  switch (KindOfList(data, list.key)) {
    case ListKind::NotList:
      return;
    case ListKind::Missing:
      (state.*list.ips).clear();
      (state.*list.ports).clear();
      return;
    case ListKind::List:
      break;
  }
  const json& entries = data.at(list.key);
  std::vector<std::string> ips(entries.size());
  std::vector<std::string> ports(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const json& entry = entries[i];
    if (entry.is_string()) {
      const auto parts = Split(entry.get_ref<const std::string&>(), ':');
      if (parts.size() == 2) {
        ips[i] = std::string(parts[0]);
        ports[i] = std::string(parts[1]);
        continue;
      }
    }
    errors.push_back(std::string(list.error) + BoundedJson::Excerpt(reply));
  }
  state.*list.ips = std::move(ips);
  state.*list.ports = std::move(ports);
}

bool CheckVersion(std::string_view local, std::string_view remote, std::string_view where) {
  try {
    return HotFixConfig::IsVersionOlder(local, remote);
  } catch (const std::invalid_argument& e) {
    throw AppVersionReplyError(fmt::format("version reply: \"{}\": {}", where, e.what()));
  }
}

// Everything the reply sets, into state. Throws AppVersionReplyError.
void ReadReply(const json& root, std::string_view reply, HotFixState& state, std::vector<std::string>& errors) {
  const json* dataPtr = Find(root, "data");
  if (!dataPtr || !dataPtr->is_object()) Malformed("data", "an object");
  const json& data = *dataPtr;
  const std::string& localVersion = ConfigData::Instance().Version;

  // Versions.
  const json* appVersion = Find(data, "appVersion");
  if (!appVersion) Malformed("data.appVersion", "a version text");
  state.curForceVersion = Text(data, "appVersion", "data.appVersion");
  state.isForceUpdateApp = CheckVersion(localVersion, state.curForceVersion, "data.appVersion");
  state.curWeakVersion = Text(data, "weakVersion", "data.weakVersion");
  if (state.curWeakVersion.empty()) state.curWeakVersion = state.curForceVersion;
  state.isOldApp = CheckVersion(localVersion, state.curWeakVersion, "data.weakVersion");
  state.updateNoticeContent = Text(data, "update_content", "data.update_content");
  state.isSwitch = Flag(data, "switch", "data.switch");
  state.AppleStoreUrl = Text(data, "AppleStoreUrl", "data.AppleStoreUrl");
  state.GoogleStoreUrl = Text(data, "GoogleStoreUrl", "data.GoogleStoreUrl");

  // Hot update.
  static const json kNoObject = json::object();
  const json* hotFixPtr = Find(data, "hotFix");
  if (hotFixPtr && !hotFixPtr->is_object()) Malformed("data.hotFix", "an object");
  const json& hotFix = hotFixPtr ? *hotFixPtr : kNoObject;
  if (!Find(hotFix, "resVersion")) Malformed("data.hotFix.resVersion", "a resource version");
  state.curResVersion = Int32(hotFix, "resVersion", "data.hotFix.resVersion");
  if (state.curResVersion < 0) Malformed("data.hotFix.resVersion", "a resource version of 0 or more");
  state.curHotFixUrl = Text(hotFix, "url", "data.hotFix.url");
  if (state.curHotFixUrl.empty()) state.curHotFixUrl = HotFixConfig::defaultHotFixUrl();
  state.curHotFixUrl = WithTrailingSlash(std::move(state.curHotFixUrl));
  state.curHotFixUrlOrigin = Text(hotFix, "url_origin", "data.hotFix.url_origin");
  if (state.curHotFixUrlOrigin.empty()) state.curHotFixUrlOrigin = HotFixConfig::defaultHotFixUrlOrigin();
  state.curHotFixUrlOrigin = WithTrailingSlash(std::move(state.curHotFixUrlOrigin));
  switch (KindOfList(hotFix, "url_backuplist")) {
    case ListKind::Missing:
      state.backupHotFixUrls.clear();
      break;
    case ListKind::NotList:
      break;
    case ListKind::List: {
      std::vector<std::string> urls;
      for (const json& entry : hotFix.at("url_backuplist")) {
        if (!entry.is_string()) Malformed("data.hotFix.url_backuplist", "a list of texts");
        urls.push_back(WithTrailingSlash(entry.get<std::string>()));
      }
      state.backupHotFixUrls = std::move(urls);
      break;
    }
  }
  state.isCDNSwitch = Flag(hotFix, "is_cdn_switch", "data.hotFix.is_cdn_switch");

  // Maintenance.
  const json* maintain = Find(data, "maintain_data");
  if (!maintain) {
    state.noticeTitle.clear();
    state.noticeContent.clear();
    state.noticeCountDown = 0;
  } else if (maintain->is_object()) {
    state.noticeTitle = Text(*maintain, "title", "data.maintain_data.title");
    state.noticeContent = Text(*maintain, "content", "data.maintain_data.content");
    state.noticeCountDown = Countdown(*maintain, "countdown", "data.maintain_data.countdown");
  }
  state.isMaintainNotice =
      maintain && maintain->is_object() && !state.noticeContent.empty() && state.noticeCountDown > 0;
  state.isSkipMaintainNotice = false;
  if (maintain && maintain->is_object() && Find(*maintain, "is_switch_role")) {
    state.isSkipMaintainNotice = Flag(*maintain, "is_switch_role", "data.maintain_data.is_switch_role");
  }

  // Servers.
  for (const ServerList& list : kServerLists) ReadServerList(data, list, reply, state, errors);
  HotFixConfig::ParseWebSocketServerData(data, "ws_ip", state.WsServerIPs, state.WsServerPorts);
  HotFixConfig::ParseWebSocketServerData(data, "ws_specator_ip", state.WsSpecatorIPs, state.WsSpecatorPorts);
  HotFixConfig::ParseWebSocketServerData(data, "ws_rtm_ip", state.WsRtmIPs, state.WsRtmPorts);
  switch (KindOfList(data, "ip_tag")) {
    case ListKind::Missing:
      state.ServerTags.clear();
      break;
    case ListKind::NotList:
      break;
    case ListKind::List: {
      std::vector<int32_t> tags;
      for (const json& entry : data.at("ip_tag")) {
        const auto v = AsInt64(entry);
        if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
          Malformed("data.ip_tag", "a list of 32-bit integers");
        }
        tags.push_back(static_cast<int32_t>(*v));
      }
      state.ServerTags = std::move(tags);
      break;
    }
  }

  state.TimeStamp = UInt32(data, "timestamp", "data.timestamp");
}

void ChooseAddresses(HotFixState& state, ReleaseType releaseType) {
  const ServiceAddressConfig bases = HotFixConfig::BaseAddresses();
  state.releaseType = releaseType;
  switch (releaseType) {
    case ReleaseType::INNER:
      state.WebUrl_CDN = bases.InnerResourceBase + "/INNER/WebUrl/Web{0}.txt";
      state.WebUrl = state.WebUrl_Fallback = bases.WebServiceBase;
      break;
    case ReleaseType::RELEASE:
      state.WebUrl_CDN = bases.ReleaseCdnBase + bases.ReleaseWebUrlPath;
      state.WebUrl = bases.WebServiceBase;
      state.WebUrl_Fallback = bases.FallbackWebServiceBase;
      break;
    case ReleaseType::TEST:
      state.WebUrl_CDN = bases.TestResourceBase + "/TEST/WebUrl/Web{0}.txt";
      state.WebUrl = state.WebUrl_Fallback = bases.TestWebServiceBase;
      if (bases.TestWebServiceBase.empty()) Debuger::LogError("测试内网 API 仅允许 Editor 或 DEBUG_CONFIG 构建使用。");
      break;
    case ReleaseType::NONE:
      break;
  }
  state.WebUrl_Or = state.WebUrl;
}

// RELEASE and INNER: "<releaseBase>/RELEASE/<version, "." as "_">/android/";
// others: "<test base>/TEST/android/".
std::string DefaultHotFixUrl(const std::string& releaseBase) {
  const ReleaseType type = g_state.releaseType;
  if (type == ReleaseType::RELEASE || type == ReleaseType::INNER) {
    std::string version = ConfigData::Instance().Version;
    std::replace(version.begin(), version.end(), '.', '_');
    return engine::StringFormat("{0}/RELEASE/{1}/{2}/", releaseBase, version, "android");
  }
  return engine::StringFormat("{0}/TEST/{1}/", HotFixConfig::BaseAddresses().TestResourceBase, "android");
}

}  // namespace

HotFixState& HotFixConfig::State() { return g_state; }

void HotFixConfig::Reset() {
  g_state = HotFixState{};
  MaxReplyBytes = DefaultMaxReplyBytes;
  g_resVersion = 0;
  g_overrides = BaseAddressOverrides{};
  g_inited = false;
}

void HotFixConfig::Init(ReleaseType releaseType) {
  ChooseAddresses(g_state, releaseType);
  g_inited = true;
}

ServiceAddressConfig HotFixConfig::BaseAddresses() {
  ServiceAddressConfig bases = ConfigData::Instance().ServiceAddresses;
  const auto apply = [](std::string& target, const std::optional<std::string>& value) {
    if (value) target = *value;
  };
  apply(bases.ResourceBase, g_overrides.ResourceBase);
  apply(bases.OriginResourceBase, g_overrides.OriginResourceBase);
  apply(bases.TestResourceBase, g_overrides.TestResourceBase);
  apply(bases.InnerResourceBase, g_overrides.InnerResourceBase);
  apply(bases.ReleaseCdnBase, g_overrides.ReleaseCdnBase);
  apply(bases.WebServiceBase, g_overrides.WebServiceBase);
  apply(bases.FallbackWebServiceBase, g_overrides.FallbackWebServiceBase);
  apply(bases.TestWebServiceBase, g_overrides.TestWebServiceBase);
  apply(bases.SnapshotServiceBase, g_overrides.SnapshotServiceBase);
  apply(bases.ReleaseWebUrlPath, g_overrides.ReleaseWebUrlPath);
  return bases;
}

std::string HotFixConfig::OverrideBaseAddresses(const BaseAddressOverrides& overrides) {
  BaseAddressOverrides next = g_overrides;
  const auto take = [](std::optional<std::string>& target, const std::optional<std::string>& value,
                       std::string_view name) -> std::string {
    if (!value) return {};
    const std::string problem = CheckBaseAddress(*value);
    if (!problem.empty()) return fmt::format("{}: {}", name, problem);
    target = WithoutTrailingSlashes(*value);
    return {};
  };
  for (const auto& problem : {
           take(next.ResourceBase, overrides.ResourceBase, "ResourceBase"),
           take(next.OriginResourceBase, overrides.OriginResourceBase, "OriginResourceBase"),
           take(next.TestResourceBase, overrides.TestResourceBase, "TestResourceBase"),
           take(next.InnerResourceBase, overrides.InnerResourceBase, "InnerResourceBase"),
           take(next.ReleaseCdnBase, overrides.ReleaseCdnBase, "ReleaseCdnBase"),
           take(next.WebServiceBase, overrides.WebServiceBase, "WebServiceBase"),
           take(next.FallbackWebServiceBase, overrides.FallbackWebServiceBase, "FallbackWebServiceBase"),
           take(next.TestWebServiceBase, overrides.TestWebServiceBase, "TestWebServiceBase"),
           take(next.SnapshotServiceBase, overrides.SnapshotServiceBase, "SnapshotServiceBase"),
       }) {
    if (!problem.empty()) return problem;
  }
  if (overrides.ReleaseWebUrlPath) {
    const std::string problem = CheckReleaseWebUrlPath(*overrides.ReleaseWebUrlPath);
    if (!problem.empty()) return "ReleaseWebUrlPath: " + problem;
    next.ReleaseWebUrlPath = overrides.ReleaseWebUrlPath;
  }
  g_overrides = std::move(next);
  if (g_inited) ChooseAddresses(g_state, g_state.releaseType);
  return {};
}

std::string HotFixConfig::OverrideBaseAddresses(std::string_view base) {
  const std::string value(base);
  BaseAddressOverrides all;
  all.ResourceBase = all.OriginResourceBase = all.TestResourceBase = all.InnerResourceBase = value;
  all.ReleaseCdnBase = all.WebServiceBase = all.FallbackWebServiceBase = all.TestWebServiceBase = value;
  all.SnapshotServiceBase = value;
  return OverrideBaseAddresses(all);
}

std::string HotFixConfig::GetAppConfigUrl(std::string_view url) {
  const ConfigData& config = ConfigData::Instance();
  return engine::StringFormat("{0}/client-api/version/info?platform={1}&version={2}&kingdom={3}&language={4}", url,
                              config.UpdatePlatform, config.Version, GameConfig::Kingdom, GameConfig::Language);
}

std::string HotFixConfig::GetNoticeUrl(std::string_view url) {
  return engine::StringFormat("{0}/client-api/maintain_data?kingdom={1}&language={2}", url, GameConfig::Kingdom,
                              GameConfig::Language);
}

int32_t HotFixConfig::resVersion() {
  if (g_resVersion == 0) g_resVersion = engine::PlayerPrefs::GetInt(PrefsKeyDefine::APP_RES_VERSION(), 1);
  return g_resVersion;
}

void HotFixConfig::SetResVersion(int32_t value) {
  g_resVersion = value;
  engine::PlayerPrefs::SetInt(PrefsKeyDefine::APP_RES_VERSION(), value);
  // Written through at once: a crash after a patch must not forget it.
  engine::PlayerPrefs::Save();
}

std::string HotFixConfig::defaultHotFixUrl() { return DefaultHotFixUrl(BaseAddresses().ResourceBase); }

std::string HotFixConfig::defaultHotFixUrlOrigin() { return DefaultHotFixUrl(BaseAddresses().OriginResourceBase); }

std::string HotFixConfig::GetHotFixUrl(int retryTime) { return CDNConfig::GetCDNUrl(retryTime); }

const std::string& HotFixConfig::HotFixDirName() { return kEmpty; }
const std::string& HotFixConfig::curHotFixPackageMD5() { return kEmpty; }

bool HotFixConfig::ParseAppVersionJson(std::string_view reply) {
  // Only a prefix of the reply goes to the log: it may be megabytes.
  json root;
  try {
    root = BoundedJson::Parse(reply, {MaxReplyBytes, BoundedJson::MaxDepth});
  } catch (const BoundedJson::Error& e) {
    if (!e.PastLimit()) throw AppVersionReplyError(fmt::format("version reply: {}", e.what()));
    Debuger::LogError(fmt::format("ParseAppVersionJson Error:{} ({})", BoundedJson::Excerpt(reply), e.what()));
    return false;
  }
  const json* code = Find(root, "code");
  const std::optional<int64_t> codeValue = code ? AsInt64(*code) : std::nullopt;
  if (codeValue != 1) {
    Debuger::LogError("ParseAppVersionJson Error:" + BoundedJson::Excerpt(reply));
    return false;
  }

  HotFixState next = g_state;
  std::vector<std::string> entryErrors;
  try {
    ReadReply(root, reply, next, entryErrors);
  } catch (const json::exception& e) {
    throw AppVersionReplyError(fmt::format("version reply: {}", e.what()));
  }
  next.TimeStampBeginTime = engine::Time::RealtimeSinceStartup();
  g_state = std::move(next);

  CDNConfig::Init(g_state.curHotFixUrl, g_state.curHotFixUrlOrigin, g_state.backupHotFixUrls, g_state.isCDNSwitch);
  for (const std::string& error : entryErrors) Debuger::LogError(error);
  return true;
}

void HotFixConfig::ParseWebSocketServerData(const nlohmann::json& data, std::string_view key,
                                            std::vector<std::string>& ips, std::vector<std::string>& ports) {
  ips.clear();
  ports.clear();
  const json* list = Find(data, std::string(key).c_str());
  if (!list || !list->is_array()) return;
  ips.reserve(list->size());
  for (const json& entry : *list) {
    ips.push_back(entry.is_string() ? entry.get<std::string>() : entry.dump());
  }
  ports.assign(ips.size(), std::string());
}

bool HotFixConfig::IsVersionOlder(std::string_view local, std::string_view remote) {
  // Parts are read only as far as the comparison goes, so a tail after the
  // deciding part ("9.1.0-rc") or beyond the shorter version does not matter.
  const auto parse = [](std::string_view version, std::string_view part) {
    const auto value = ParseDecimal<int32_t>(part);
    if (!value) {
      throw std::invalid_argument(fmt::format("\"{}\" in \"{}\" is not a decimal version part", part, version));
    }
    return *value;
  };
  const std::vector<std::string_view> a = Split(local, '.');
  const std::vector<std::string_view> b = Split(remote, '.');
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int32_t mine = parse(local, a[i]);
    const int32_t theirs = parse(remote, b[i]);
    if (mine != theirs) return mine < theirs;
  }
  return false;
}

bool HotFixConfig::CheckAppUpdate(std::string_view appVersion) {
  return IsVersionOlder(ConfigData::Instance().Version, appVersion);
}

void HotFixConfig::ParseAppVersionByGameServer() {
  // The comparison may throw; nothing is changed before it has answered.
  const bool isForceUpdateApp = CheckAppUpdate(g_state.curForceVersion);
  g_state.isForceUpdateApp = isForceUpdateApp;
  g_state.isSwitch = false;
  g_state.isMaintainNotice = false;
  UseLocalContentNetworks();
}

void HotFixConfig::UseLocalContentNetworks() {
  g_state.isCDNSwitch = false;
  if (g_state.curHotFixUrl.empty()) g_state.curHotFixUrl = defaultHotFixUrl();
  g_state.curHotFixUrl = WithTrailingSlash(std::move(g_state.curHotFixUrl));
  if (g_state.curHotFixUrlOrigin.empty()) g_state.curHotFixUrlOrigin = defaultHotFixUrlOrigin();
  g_state.curHotFixUrlOrigin = WithTrailingSlash(std::move(g_state.curHotFixUrlOrigin));
  CDNConfig::Init(g_state.curHotFixUrl, g_state.curHotFixUrlOrigin, g_state.backupHotFixUrls, false);
}

void HotFixConfig::SetVersionByGameServer(std::string_view appVersion, int32_t resVersion) {
  g_state.curForceVersion = std::string(appVersion);
  g_state.curResVersion = resVersion;
  g_state.isSkipChectAppVersion = true;
}

}  // namespace Lumora::GameFramework
