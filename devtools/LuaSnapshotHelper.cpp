#include "devtools/LuaSnapshotHelper.h"

#include <algorithm>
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

void LuaSnapshotHelper::UploadFile(int type, const std::string& path, const std::string& note,
                                   const std::string& depend) {
  if (!FileHelper::IsFileExist(path)) return;
  if (URL().empty()) {
    LogFailure("SnapshotServiceBase is not configured");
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
