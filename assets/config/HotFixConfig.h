// HotFixConfig: the hot-update state — service addresses by release type,
// the parsed version-information reply (application and resource versions,
// hot-update addresses, maintenance notice, store addresses, server lists),
// the local resource version and the version comparison.
//
// Index: AppVersionReplyError, BaseAddressOverrides, HotFixState, HotFixConfig.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/BuildEnums.h"
#include "core/ConfigData.h"

namespace Lumora::GameFramework {

// A version-information reply that could not be used whole (invalid JSON, a
// missing version or one with a compared part that is not a number, a
// missing or negative resource version, a non-numeric countdown, a value of
// the wrong type). Nothing of it was kept; the launch falls back to the
// game-server versions.
class AppVersionReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Command-line replacements of the configured base addresses; an empty
// optional keeps the configured value. The address formats stay as they are.
struct BaseAddressOverrides {
  std::optional<std::string> ResourceBase;
  std::optional<std::string> OriginResourceBase;
  std::optional<std::string> TestResourceBase;
  std::optional<std::string> InnerResourceBase;
  std::optional<std::string> ReleaseCdnBase;
  std::optional<std::string> WebServiceBase;
  std::optional<std::string> FallbackWebServiceBase;
  std::optional<std::string> TestWebServiceBase;
  std::optional<std::string> SnapshotServiceBase;
  std::optional<std::string> ReleaseWebUrlPath;
};

// Everything Init and the reply set. A reply is parsed into a copy of this and
// the copy replaces it only when the whole reply was read.
struct HotFixState {
  ReleaseType releaseType = ReleaseType::NONE;
  std::string WebUrl_Or;        // the web-service base chosen by Init
  std::string WebUrl;           // the one in use; reset to WebUrl_Or before each version request
  std::string WebUrl_CDN;       // format address, "{0}" the attempt number, of the document naming the web base
  std::string WebUrl_Fallback;  // the fallback web-service base
  bool isForceUpdateApp = false;  // older than curForceVersion: only an update can continue
  std::string curForceVersion;
  bool isOldApp = false;  // older than curWeakVersion: an update is suggested
  std::string curWeakVersion;
  std::string updateNoticeContent;
  int32_t curResVersion = 0;  // a hot update is needed while resVersion is below it
  std::string curHotFixUrl;        // ends in "/"
  std::string curHotFixUrlOrigin;  // ends in "/"
  std::vector<std::string> backupHotFixUrls;  // each ends in "/"
  bool isCDNSwitch = false;
  bool isSwitch = false;
  bool isMaintainNotice = false;
  bool isSkipMaintainNotice = false;
  std::string noticeTitle;
  std::string noticeContent;
  int64_t noticeCountDown = 0;
  std::string AppleStoreUrl;
  std::string GoogleStoreUrl;
  std::vector<std::string> ServerIPs, ServerPorts;
  std::vector<std::string> SpecatorIPs, SpecatorPorts;
  std::vector<std::string> RtmIPs, RtmPorts;
  std::vector<std::string> WsServerIPs, WsServerPorts;
  std::vector<std::string> WsSpecatorIPs, WsSpecatorPorts;
  std::vector<std::string> WsRtmIPs, WsRtmPorts;
  std::vector<int32_t> ServerTags;
  bool isSkipChectAppVersion = false;  // the next version check uses the game-server versions
  uint32_t TimeStamp = 0;
  float TimeStampBeginTime = 0.0f;  // real time since start-up when TimeStamp arrived
  int64_t curHotFixPackageSize = 0;  // the scripts' own

  bool operator==(const HotFixState&) const = default;
};

class HotFixConfig {
 public:
  // The state; its fields are read and written directly.
  static HotFixState& State();
  // Back to the state of a fresh process: state, cached resource version and
  // address overrides (for tests).
  static void Reset();

  // Chooses the web-service and content-network addresses for the release type.
  static void Init(ReleaseType releaseType);

  // The base addresses in use: those of "config" with the overrides applied.
  static ServiceAddressConfig BaseAddresses();
  // Replaces configured base addresses (from the command line). Every given
  // value must be an http(s) URL (or, for the document path, a path starting
  // with "/"); otherwise nothing changes and the reason is returned. Trailing
  // "/" of bases are dropped, as the formats add their own. After Init the
  // addresses are chosen again.
  static std::string OverrideBaseAddresses(const BaseAddressOverrides& overrides);
  // The same with every base set to one address.
  static std::string OverrideBaseAddresses(std::string_view base);

  static std::string GetAppConfigUrl(std::string_view url);
  static std::string AppConfigUrl() { return GetAppConfigUrl(State().WebUrl); }
  static std::string GetNoticeUrl(std::string_view url);
  static std::string NoticeUrl() { return GetNoticeUrl(State().WebUrl); }

  // The local resource version: the stored preference under
  // PrefsKeyDefine.APP_RES_VERSION (1 when nothing is stored), cached. Setting
  // it stores it at once, so a new process reads the same value.
  static int32_t resVersion();
  static void SetResVersion(int32_t value);

  static std::string defaultHotFixUrl();
  static std::string defaultHotFixUrlOrigin();
  // The content-network base for that attempt.
  static std::string GetHotFixUrl(int retryTime);
  static const std::string& GetAppStoreUrl() { return State().GoogleStoreUrl; }
  // Never assigned.
  static const std::string& HotFixDirName();
  static const std::string& curHotFixPackageMD5();

  // Most bytes of a version reply that is read; a reply is a few kilobytes.
  static constexpr size_t DefaultMaxReplyBytes = 2u << 20;
  static inline size_t MaxReplyBytes = DefaultMaxReplyBytes;

  // True for a reply with "code" 1, which is then taken whole and the content
  // networks are initialised from it. A reply with another code, or one
  // larger than MaxReplyBytes or nested deeper than BoundedJson::MaxDepth
  // (read no further), is logged with a prefix of its text and refused
  // (false), nothing changed. A malformed reply throws AppVersionReplyError
  // and changes nothing either; so does one without a usable resource
  // version ("hotFix"."resVersion" missing or negative), which names nothing
  // the hot update could fetch.
  static bool ParseAppVersionJson(std::string_view json);

  // One WebSocket list: when data[key] is a list, ips holds each entry as text
  // and ports as many empty texts; otherwise both are empty.
  static void ParseWebSocketServerData(const nlohmann::json& data, std::string_view key,
                                       std::vector<std::string>& ips, std::vector<std::string>& ports);

  // True when ConfigData.Version is older than appVersion (IsVersionOlder).
  static bool CheckAppUpdate(std::string_view appVersion);
  // The comparison itself: dotted parts compared in order as 32-bit decimal
  // integers, stopping at the first that differs; parts beyond the shorter
  // list are ignored. Throws std::invalid_argument when a part it reaches
  // is not a decimal integer (an empty version included); parts it does not
  // reach are never read.
  static bool IsVersionOlder(std::string_view local, std::string_view remote);

  // The state without a reply: from the game-server versions, then
  // UseLocalContentNetworks.
  static void ParseAppVersionByGameServer();
  // Content networks for the versions the launch already has: the hot-update
  // addresses in use, or the build's defaults for the release type where
  // there are none, without switching. Downloads are then never left without
  // a base, whatever became of the reply.
  static void UseLocalContentNetworks();
  static void SetVersionByGameServer(std::string_view appVersion, int32_t resVersion);
};

}  // namespace Lumora::GameFramework
