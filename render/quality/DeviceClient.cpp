/*
 * Turns facts about the device into one quality level and publishes it. Request tries the table of
 * device names first and falls back on the GPU and memory rules, then OnRequestCompleted writes
 * the preferences, calls back and sends the trace, all within the same call. The GPU rules work on
 * plain name fragments before any regular expression is compiled. The static GetDeviceLevel
 * overload takes its facts as arguments, so it depends on nothing but them and the settings table.
 */
#include "render/quality/DeviceClient.h"

// Must stand before the include: it makes the unsuffixed PCRE2 names mean the 8-bit library, which
// fits std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "assets/config/GameSettingData.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "platform/sdk/SDKTraceDataHelper.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {
namespace {

constexpr int64_t kMegabyte = 1024 * 1024;

// The division drops the remainder, so 4,000,000,000 bytes count as 3814 megabytes.
int SystemMemoryMegabytes() { return static_cast<int>(engine::DevicePlatform::Current().GetTotalMemory() / kMegabyte); }

// The patterns of one classification, each compiled once. The texts are
// hot-updated and written for a backtracking engine, so matching runs under
// a match limit; one that does not compile or hits the limit is logged once.
class GpuPatterns {
 public:
  // One match context serves every pattern, so the limits set here hold for all matches of this
  // object.
  GpuPatterns() : m_context(pcre2_match_context_create(nullptr)) {
    pcre2_set_match_limit(m_context.get(), DeviceClient::kPatternMatchLimit);
    // The match limit bounds the total work, while the depth limit bounds how deeply backtracking
    // may nest and with it the memory used.
    pcre2_set_depth_limit(m_context.get(), DeviceClient::kPatternMatchLimit);
  }

  // Searches the whole subject, so a pattern without anchors may match anywhere in it. A pattern
  // that failed to compile, a plain miss and a matching error all give false, and the caller goes
  // on with its next pattern.
  bool Matches(const std::string& pattern, std::string_view subject) {
    pcre2_code* code = Compiled(pattern);
    if (!code) return false;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data.get(),
                               m_context.get());
    // A result of zero or more is a match; the captured positions are not used.
    if (rc >= 0) return true;
    // An ordinary miss is not reported. For errors, insert yields true just the first time, so a
    // pattern that fails on several calls is logged once per GpuPatterns object.
    if (rc != PCRE2_ERROR_NOMATCH && m_reported.insert(pattern).second) {
      engine::Debug::LogWarningFormat("DeviceClient: GPU pattern \"{}\" gave up on \"{}\" ({}); it counts as no match",
                                      pattern, subject, ErrorText(rc));
    }
    return false;
  }

 private:
  struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
  };
  struct ContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
  };

  static std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    // A negative result means PCRE2 has no complete text for the code, and the bare number is used
    // instead.
    if (pcre2_get_error_message(code, buffer, sizeof(buffer)) < 0) return std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
  }

  // Looks the pattern up and compiles it on first use. A failed compile is stored as a null entry
  // too, so later calls return null without compiling or warning again. The map owns the code;
  // callers must not free the pointer.
  pcre2_code* Compiled(const std::string& pattern) {
    auto it = m_codes.find(pattern);
    if (it != m_codes.end()) return it->second.get();
    int error = 0;
    PCRE2_SIZE offset = 0;
    // The second option lets a GPU name with broken UTF-8 be searched anyway; without it such a
    // name would end in an error instead of a match or a miss.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (!code) {
      engine::Debug::LogWarningFormat("DeviceClient: GPU pattern \"{}\" does not compile at {}: {}; it matches nothing",
                                      pattern, offset, ErrorText(error));
    }
    return m_codes.emplace(pattern, std::unique_ptr<pcre2_code, CodeFree>(code)).first->second.get();
  }

  std::unique_ptr<pcre2_match_context, ContextFree> m_context;
  std::map<std::string, std::unique_ptr<pcre2_code, CodeFree>> m_codes;
  std::set<std::string> m_reported;
};

// The row's first GPU rule whose vendor is empty or in the vendor text.
const DeviceLevelData::Data* RuleFor(const DeviceLevelData& row, std::string_view vendor) {
  // The order of the rules matters: one with an empty vendor ends the search, so rules after it in
  // the same row are not reached.
  for (const DeviceLevelData::Data& data : row.datas) {
    if (data.vendor.empty() || vendor.find(data.vendor) != std::string_view::npos) return &data;
  }
  return nullptr;
}

}  // namespace

void DeviceClient::Request(std::string_view /*project*/, DeviceQueryCallback callback) {
  m_queryCallback = std::move(callback);
  int level = 1;
  // A hit by device name decides alone; GPU and memory are looked at only without one.
  if (!FindDeviceLevel(level)) level = GetDeviceLevel();
  OnRequestCompleted(level, 0, 0);
}

bool DeviceClient::FindDeviceLevel(int& level) const {
  const std::string name = engine::DevicePlatform::Current().GetDeviceName();
  for (const DeviceLevelData& row : GameSettingData::Instance().LocalDeviceLevels) {
    for (const std::string& fragment : row.devices) {
      // The comparison is case-sensitive, and an empty fragment is contained in every name.
      if (name.find(fragment) != std::string::npos) {
        level = row.level;
        return true;
      }
    }
  }
  // The output is set on a miss as well, so the caller never reads an old value.
  level = 1;
  return false;
}

int DeviceClient::GetDeviceLevel() const {
  const engine::SystemInfoValues& info = engine::SystemInfo::Current();
  return GetDeviceLevel(info.graphicsDeviceVendor, info.graphicsDeviceName, SystemMemoryMegabytes());
}

int DeviceClient::GetDeviceLevel(std::string_view vendor, std::string_view name, int systemMemorySize) {
  const std::vector<DeviceLevelData>& rows = GameSettingData::Instance().LocalDeviceLevels;
  if (rows.empty()) return 1;
  // This pass covers all rows before any pattern is tried, so a plain name hit in the first row
  // beats a pattern hit in the last one.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    const DeviceLevelData::Data* rule = RuleFor(*row, vendor);
    // A row is judged by its chosen rule alone. If that rule lists no matching device, the loop
    // moves to the next row and not to another rule of this one.
    if (!rule) continue;
    for (const std::string& device : rule->devices) {
      if (name.find(device) != std::string_view::npos) return row->level;
    }
  }
  // Created after the name pass has failed, so a device known by name costs no compilation.
  // Compiled patterns live until this call returns.
  GpuPatterns patterns;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    const DeviceLevelData::Data* rule = RuleFor(*row, vendor);
    if (!rule) continue;
    for (const std::string& pattern : rule->patterns) {
      if (patterns.Matches(pattern, name)) return row->level;
    }
  }
  // Takes the first row whose memory is at least the device's, so the row order counts: with rows
  // of 2048 and 4096 megabytes, a device with 3814 gets the level of the second.
  for (const DeviceLevelData& row : rows) {
    if (row.memory >= systemMemorySize) return row.level;
  }
  return 1;
}

void DeviceClient::OnRequestCompleted(int level, int adjustLeft, int adjustRight) {
  // Stored before the callback runs, so the callback already finds the new values in the
  // preferences.
  engine::PlayerPrefs::SetInt(QualityHelper::kDeviceLevelKey, level);
  engine::PlayerPrefs::SetInt(QualityHelper::kAdjustLeftKey, adjustLeft);
  engine::PlayerPrefs::SetInt(QualityHelper::kAdjustRightKey, adjustRight);
  // An empty callback is allowed and skipped; the trace is sent either way.
  if (m_queryCallback) m_queryCallback(true, level, adjustLeft, adjustRight);
  TraceDeviceInfo(level, adjustLeft, adjustRight);
}

void DeviceClient::TraceDeviceInfo(int level, int adjustLeft, int adjustRight) {
  SDKTraceDataHelper::TraceData_Custom("device_info", DeviceInfoJson(level, adjustLeft, adjustRight));
}

std::string DeviceClient::DeviceInfoJson(int level, int adjustLeft, int adjustRight) {
  engine::DevicePlatform& device = engine::DevicePlatform::Current();
  const engine::SystemInfoValues& info = engine::SystemInfo::Current();
  // The ordered variant writes the keys in the order they are added below, where the default type
  // would sort them.
  nlohmann::ordered_json json;
  json["model"] = device.GetDeviceModel();
  json["device_name"] = device.GetDeviceName();
  json["width"] = engine::Screen::Width();
  json["height"] = engine::Screen::Height();
  json["sysversion"] = info.operatingSystem;
  json["gravendor"] = info.graphicsDeviceVendor;
  json["graname"] = info.graphicsDeviceName;
  json["graversion"] = info.graphicsDeviceVersion;
  // Uses the same rounding as the classification, so the trace shows the figure the memory pass
  // compares.
  json["sysmemory"] = SystemMemoryMegabytes();
  json["gramemory"] = info.graphicsMemorySize;
  json["mrt"] = info.supportedRenderTargetCount;
  json["processor"] = info.processorType;
  json["processorfrequency"] = info.processorFrequency;
  json["processorcount"] = info.processorCount;
  json["support_eac_rg"] = info.supportsEacRg;
  json["support_astc_rgba_6x6"] = info.supportsAstc6x6;
  json["quality_level"] = level;
  json["adjustLeft"] = adjustLeft;
  json["adjustRight"] = adjustRight;
  // Platform texts are passed on as they are; bytes that are not UTF-8 become U+FFFD.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Lumora::GameFramework
