/*
 * Reads the retry asset leniently into plain records and answers how often a network is to be
 * listed. FromData does the conversion for both JSON text and the loaded asset, so the two follow
 * the same rules. Instance keeps the first asset it gets, and later calls return it without
 * loading.
 */
#include "assets/CDNRetryData.h"

#include <nlohmann/json.hpp>

#include "assets/LoadModule.h"
#include "core/RegisteredModule.h"
#include "engine/Asset.h"

namespace Lumora::GameFramework {

using nlohmann::json;

namespace {

std::vector<CDNRetryConfig> Records(const json& doc, const char* name) {
  std::vector<CDNRetryConfig> out;
  auto list = doc.find(name);
  if (list == doc.end() || !list->is_array()) return out;
  for (const auto& r : *list) {
    // Entries that are not objects are dropped, but an object with a missing or mistyped field is
    // kept with that field's default. Without an integer Count a record has 0, which takes the
    // matching network out of the list.
    if (!r.is_object()) continue;
    CDNRetryConfig record;
    if (auto cdn = r.find("CDN"); cdn != r.end() && cdn->is_string()) record.CDN = cdn->get<std::string>();
    if (auto count = r.find("Count"); count != r.end() && count->is_number_integer()) record.Count = count->get<int>();
    out.push_back(std::move(record));
  }
  return out;
}

}  // namespace

CDNRetryData CDNRetryData::FromData(const json& doc) {
  CDNRetryData data;
  if (!doc.is_object()) return data;
  data.Config = Records(doc, "Config");
  data.Config_ru = Records(doc, "Config_ru");
  if (auto urls = doc.find("CDNUrls"); urls != doc.end() && urls->is_array()) {
    for (const auto& url : *urls) {
      if (url.is_string()) data.CDNUrls.push_back(url.get<std::string>());
    }
  }
  if (auto count = doc.find("CDNUrlsCount"); count != doc.end() && count->is_number_integer()) {
    data.CDNUrlsCount = count->get<int>();
  }
  return data;
}

std::optional<CDNRetryData> CDNRetryData::FromJson(std::string_view text, std::string* error) {
  try {
    // Only malformed text raises an error here; valid JSON of another shape, such as an array,
    // gives an empty CDNRetryData instead.
    return FromData(json::parse(text));
  } catch (const json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

CDNRetryData* CDNRetryData::Instance() {
  if (ms_instance) return ms_instance.get();
  LoadModule* loads = FindRegisteredModule<LoadModule>();
  if (!loads) return nullptr;
  loads->LoadAsset<engine::DataAsset>(
      kAssetPath,
      [](engine::DataAsset* asset) {
        if (asset) ms_instance = std::make_unique<CDNRetryData>(FromData(asset->data()));
      },
      false, LoadPriority::NORMAL, true);
  // Read straight after LoadAsset, so this call returns the asset only if the callback has already
  // run inside it; otherwise the result is null and the next call asks again.
  return ms_instance.get();
}

void CDNRetryData::SetInstance(std::unique_ptr<CDNRetryData> data) { ms_instance = std::move(data); }

void CDNRetryData::Reset() { ms_instance.reset(); }

int CDNRetryData::GetCount(std::string_view address, int defaultCount) const {
  // Order in the asset decides: if "cdn" with 3 stands before "cdn-b" with 1, an address
  // containing "cdn-b" gets 3, so the more specific text has to come first.
  for (const auto& record : Config) {
    if (address.find(record.CDN) != std::string_view::npos) return record.Count;
  }
  return defaultCount;
}

}  // namespace Lumora::GameFramework
