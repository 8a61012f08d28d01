#include "devtools/LuaSnapshotHelper.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "assets/config/HotFixConfig.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/MD5Helper.h"
#include "engine/DevicePlatform.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"

namespace Lumora::GameFramework {
namespace {

constexpr const char* kLabel = "上传";

std::optional<std::string> g_url;
// The helper is static: it owns its requests until they complete.
std::vector<std::unique_ptr<engine::WebRequest>> g_uploads;

void LogFailure(const std::string& error) { Debuger::LogErrorFormat("{0}失败:{1}", kLabel, error); }

std::string DeviceData() {
  engine::DevicePlatform& device = engine::DevicePlatform::Current();
  nlohmann::ordered_json data;
  data["model"] = device.GetDeviceModel();
  data["name"] = device.GetDeviceName();
  return data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The host of an "scheme://[user@]host[:port][/...]" address, without brackets.
std::string HostOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    return close == std::string_view::npos ? std::string() : Lower(rest.substr(1, close - 1));
  }
  return Lower(rest.substr(0, rest.find(':')));
}

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8, written as four decimal parts.
  int parts = 0;
  int first = -1;
  size_t i = 0;
  while (i <= host.size()) {
    const size_t dot = std::min(host.find('.', i), host.size());
    const std::string_view part = std::string_view(host).substr(i, dot - i);
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    const int value = std::stoi(std::string(part));
    if (value > 255) return false;
    if (parts == 0) first = value;
    ++parts;
    i = dot + 1;
  }
  return parts == 4 && first == 127;
}

void OnCompleted(engine::WebRequest& request) {
  const std::string error = request.Error();
  if (!error.empty()) LogFailure(error);
  const auto it = std::find_if(g_uploads.begin(), g_uploads.end(), [&](const auto& r) { return r.get() == &request; });
  if (it != g_uploads.end()) g_uploads.erase(it);
}

}  // namespace

const std::string& LuaSnapshotHelper::URL() {
  if (!g_url) {
    const std::string base = HotFixConfig::BaseAddresses().SnapshotServiceBase;
    g_url = base.empty() ? std::string() : base + "/";
  }
  return *g_url;
}

bool LuaSnapshotHelper::IsAllowedAddress(std::string_view url) {
  const std::string lower = Lower(url);
  if (lower.starts_with("https://")) return !HostOf(url).empty();
  if (lower.starts_with("http://")) return IsLoopbackHost(HostOf(url));
  return false;
}

void LuaSnapshotHelper::UploadFile(int type, const std::string& path, const std::string& note,
                                   const std::string& depend) {
  // A snapshot can hold a session's secrets: store builds never send one.
  if (ConfigData::Instance().Release == ReleaseType::RELEASE) {
    engine::Debug::LogWarning("LuaSnapshotHelper: snapshot uploads are off in RELEASE builds");
    return;
  }
  if (!FileHelper::IsFileExist(path)) return;
  if (URL().empty()) {
    LogFailure("SnapshotServiceBase is not configured");
    return;
  }
  if (!IsAllowedAddress(URL())) {
    LogFailure("SnapshotServiceBase must be an https:// address unless its host is a loopback one");
    return;
  }
  // One read serves the checksum and the file part, so both see the same bytes.
  const std::optional<std::vector<uint8_t>> bytes = FileHelper::ReadBytesFromFile(path);
  if (!bytes) return;

  engine::WebForm form;
  form.AddField("key", MD5Helper::GetMd5(*bytes));
  form.AddField("project", std::string(ConfigData::GameName()));
  form.AddField("type", std::to_string(type));
  form.AddField("data", DeviceData());
  if (!depend.empty()) form.AddField("depend", depend);
  if (!note.empty()) form.AddField("note", note);
  form.AddBinaryData("file", *bytes, std::filesystem::path(path).filename().string(), "text/plain");

  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::PostForm(URL() + "upload", std::move(form));
  request->SetOnCompleted(OnCompleted);
  engine::WebRequest& sent = *request;
  g_uploads.push_back(std::move(request));
  sent.SendWebRequest();
}

size_t LuaSnapshotHelper::PendingCount() { return g_uploads.size(); }

void LuaSnapshotHelper::Reset() {
  g_url.reset();
  g_uploads.clear();
}

}  // namespace Lumora::GameFramework
