#include "assets/CDNRetryData.h"

#include <nlohmann/json.hpp>

#include "core/Debuger.h"
#include "engine/Resources.h"

namespace Lumora::GameFramework {

using nlohmann::json;

namespace {

std::vector<CDNRetryConfig> Records(const json& doc, const char* name) {
  std::vector<CDNRetryConfig> out;
  for (const auto& r : doc.value(name, json::array())) {
    out.push_back({r.value("CDN", std::string()), r.value("Count", 0)});
  }
  return out;
}

}  // namespace

std::optional<CDNRetryData> CDNRetryData::FromJson(std::string_view text, std::string* error) {
  try {
    const json doc = json::parse(text);
    CDNRetryData data;
    data.Config = Records(doc, "Config");
    data.Config_ru = Records(doc, "Config_ru");
    data.CDNUrls = doc.value("CDNUrls", std::vector<std::string>());
    data.CDNUrlsCount = doc.value("CDNUrlsCount", 0);
    return data;
  } catch (const json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

CDNRetryData* CDNRetryData::Instance() {
  if (ms_instance) return ms_instance.get();
  const auto text = engine::Resources::LoadText(kResourceName);
  if (!text) return nullptr;
  std::string error;
  auto data = FromJson(*text, &error);
  if (!data) {
    Debuger::LogError(std::string("CDNRetryData: \"") + kAssetPath + "\" is malformed: " + error);
    return nullptr;
  }
  ms_instance = std::make_unique<CDNRetryData>(std::move(*data));
  return ms_instance.get();
}

void CDNRetryData::SetInstance(std::unique_ptr<CDNRetryData> data) { ms_instance = std::move(data); }

void CDNRetryData::Reset() { ms_instance.reset(); }

int CDNRetryData::GetCount(std::string_view address, int defaultCount) const {
  for (const auto& record : Config) {
    if (address.find(record.CDN) != std::string_view::npos) return record.Count;
  }
  return defaultCount;
}

}  // namespace Lumora::GameFramework
