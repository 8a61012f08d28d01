#include "assets/AssetBundleMapping.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <limits>

namespace Lumora::GameFramework {
namespace {

using nlohmann::json;

struct Refused {
  std::string reason;
};

template <typename T>
T Number(const json& j, const char* what) {
  if (!j.is_number_integer()) throw Refused{fmt::format("{} is not an integer", what)};
  const auto v = j.get<int64_t>();
  if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
    throw Refused{fmt::format("{} is out of range", what)};
  }
  return static_cast<T>(v);
}

template <typename T>
std::vector<T> Numbers(const json& object, const char* key) {
  std::vector<T> out;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return out;
  const json& list = *it;
  if (!list.is_array()) throw Refused{fmt::format("\"{}\" is not a list", key)};
  out.reserve(list.size());
  for (const json& v : list) out.push_back(Number<T>(v, key));
  return out;
}

const json& List(const json& doc, const char* key) {
  static const json kEmpty = json::array();
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return kEmpty;
  if (!it->is_array()) throw Refused{fmt::format("\"{}\" is not a list", key)};
  return *it;
}

void CheckIndex(uint16_t index, size_t count, const char* what) {
  if (index >= count) throw Refused{fmt::format("{} index {} is past the {} strings", what, index, count)};
}

}  // namespace

std::optional<AssetBundleMapping> AssetBundleMapping::FromJson(const json& doc, std::string* error) {
  try {
    if (!doc.is_object()) throw Refused{"the table is not an object"};
    AssetBundleMapping m;
    for (const json& s : List(doc, "strings")) {
      if (!s.is_string()) throw Refused{"\"strings\" holds a value that is not text"};
      m.strings.push_back(s.get<std::string>());
    }
    const size_t n = m.strings.size();
    for (const json& row : List(doc, "datas")) {
      if (!row.is_object()) throw Refused{"a row of \"datas\" is not an object"};
      Data d;
      d.name = Number<uint16_t>(row.value("name", json(0)), "name");
      d.dependencies = Numbers<uint16_t>(row, "dependencies");
      d.assets = Numbers<uint16_t>(row, "assets");
      CheckIndex(d.name, n, "bundle name");
      for (uint16_t i : d.dependencies) CheckIndex(i, n, "dependency");
      for (uint16_t i : d.assets) CheckIndex(i, n, "asset");
      m.datas.push_back(std::move(d));
    }
    for (const json& row : List(doc, "languageFonts")) {
      if (!row.is_object()) throw Refused{"a row of \"languageFonts\" is not an object"};
      LanguageFontData f;
      f.language = Number<uint16_t>(row.value("language", json(0)), "language");
      f.platforms = Number<int32_t>(row.value("platforms", json(0)), "platforms");
      f.fonts = Numbers<uint16_t>(row, "fonts");
      CheckIndex(f.language, n, "language");
      for (uint16_t i : f.fonts) CheckIndex(i, n, "font");
      m.languageFonts.push_back(std::move(f));
    }
    m.LaunchSplitFlags = Numbers<uint8_t>(doc, "LaunchSplitFlags");
    return m;
  } catch (const Refused& r) {
    if (error) *error = r.reason;
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

}  // namespace Lumora::GameFramework
