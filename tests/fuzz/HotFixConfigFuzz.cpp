// Feeds arbitrary bytes to the version-information parser. Besides crashes it
// checks that a refused or malformed reply leaves the state as it was, that a
// taken one is within the reader's limits, keeps the lists paired and the
// addresses ending in "/". The size limit is lowered to kMaxConfigBytes so that
// inputs of the length ./cobalt fuzz allows (-max_len) reach it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/config/HotFixConfig.h"
#include "core/BoundedJson.h"
#include "core/Debuger.h"
#include "engine/Log.h"

using namespace Lumora::GameFramework;

namespace {

constexpr size_t kMaxConfigBytes = 16384;

bool EndsWithSlash(const std::string& url) { return !url.empty() && url.back() == '/'; }

void CheckTaken(const HotFixState& s) {
  const bool paired = s.ServerIPs.size() == s.ServerPorts.size() && s.SpecatorIPs.size() == s.SpecatorPorts.size() &&
                      s.RtmIPs.size() == s.RtmPorts.size() && s.WsServerIPs.size() == s.WsServerPorts.size() &&
                      s.WsSpecatorIPs.size() == s.WsSpecatorPorts.size() && s.WsRtmIPs.size() == s.WsRtmPorts.size();
  bool slashes = EndsWithSlash(s.curHotFixUrl) && EndsWithSlash(s.curHotFixUrlOrigin);
  for (const auto& url : s.backupHotFixUrls) slashes = slashes && EndsWithSlash(url);
  const bool notice = !s.isMaintainNotice || (!s.noticeContent.empty() && s.noticeCountDown > 0);
  if (!paired || !slashes || !notice) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Logger::SetStderrEnabled(false);
  engine::Logger::SetFilter(engine::LogType::Exception);
  Debuger::LogLevel = Debuger::Level::DISABLE;
  HotFixConfig::Init(ReleaseType::RELEASE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const HotFixState before = HotFixConfig::State();
  const size_t maxBytes = HotFixConfig::MaxReplyBytes;
  HotFixConfig::MaxReplyBytes = kMaxConfigBytes;
  bool taken = false;
  try {
    taken = HotFixConfig::ParseAppVersionJson(reply);
  } catch (const AppVersionReplyError&) {
  }
  HotFixConfig::MaxReplyBytes = maxBytes;
  if (taken) {
    if (!BoundedJson::Check(reply, {kMaxConfigBytes, BoundedJson::MaxDepth}).empty()) __builtin_trap();
    CheckTaken(HotFixConfig::State());
  } else if (!(HotFixConfig::State() == before)) {
    __builtin_trap();
  }
  return 0;
}
