/*
 * Picks the launch background for a country, a language and a moment from the rows of a config
 * asset. Instance and Reset go through ConfigAssetInstance, while FromData fills a separate object
 * from JSON. GetPrefabName filters rows with Applies, tests their time windows and last compares
 * the result with the stored hidden name.
 */
#include "assets/config/LaunchPrefabData.h"

#include <algorithm>

#include "assets/config/ConfigAssetInstance.h"
#include "engine/PlayerPrefs.h"

namespace Lumora::GameFramework {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool Applies(const LaunchPrefabData::PrefabConfig& row, const std::string& countryCode, const std::string& lan) {
  const bool anyCountry = row.countryCode.empty();
  const bool anyLanguage = row.lan.empty();
  const bool country = !anyCountry && Contains(row.countryCode, countryCode);
  const bool language = !anyLanguage && Contains(row.lan, lan);
  if (anyCountry && anyLanguage) return true;
  if (anyCountry) return language;
  if (anyLanguage) return country;
  // With both lists filled, one match is enough: countries {"DE"} and languages {"en"} accept "FR"
  // with "en".
  return country || language;
}

}  // namespace

void LaunchPrefabData::PrefabConfig::Transfer(engine::Serializer& s) {
  s.Field("prefabName", prefabName);
  s.Field("countryCode", countryCode);
  s.Field("lan", lan);
  s.Field("beginTime", beginTime);
  s.Field("endTime", endTime);
}

void LaunchPrefabData::Transfer(engine::Serializer& s) { s.Field("Config", Config); }

LaunchPrefabData* LaunchPrefabData::Instance() { return ConfigAssetInstance<LaunchPrefabData>::Get(); }

void LaunchPrefabData::Reset() { ConfigAssetInstance<LaunchPrefabData>::Forget(); }

LaunchPrefabData LaunchPrefabData::FromData(const engine::Json& data) {
  LaunchPrefabData result;
  ReadRecord(data, result);
  return result;
}

std::string LaunchPrefabData::GetPrefabName(const std::string& countryCode, const std::string& lan,
                                            int64_t time) const {
  std::string result;
  for (const PrefabConfig& row : Config) {
    if (!Applies(row, countryCode, lan)) continue;
    // Begin and end times pair up by index; with three begins and two ends, only two windows are
    // tested.
    const size_t windows = std::min(row.beginTime.size(), row.endTime.size());
    for (size_t i = 0; i < windows; ++i) {
      if (row.beginTime[i] <= time && time <= row.endTime[i]) {
        result = row.prefabName;
        // Leaves only the window loop: later rows are still tried and may replace the result.
        break;
      }
    }
  }
  // A hidden winner gives an empty name, not an earlier matching row.
  if (engine::PlayerPrefs::GetString(kHiddenPrefabKey, "") == result) return {};
  return result;
}

}  // namespace Lumora::GameFramework
