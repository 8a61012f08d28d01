// Field readers over a pack source's JSON: a missing key gives the fallback,
// a value of the wrong kind a PackError that names where it stood.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tools/CobaltPack.h"

namespace cobaltpack::packjson {

template <typename T>
T Get(const nlohmann::json& j, const char* key, T fallback, const std::string& where) {
  if (!j.contains(key)) return fallback;
  try {
    return j.at(key).get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw PackError(fmt::format("{}.{}: {}", where, key, e.what()));
  }
}

inline const nlohmann::json& Array(const nlohmann::json& j, const char* key, const std::string& where) {
  static const nlohmann::json empty = nlohmann::json::array();
  if (!j.contains(key)) return empty;
  if (!j.at(key).is_array()) throw PackError(fmt::format("{}.{}: an array expected", where, key));
  return j.at(key);
}

// [a, b, c, ...] of exactly count integers.
inline std::vector<int> Ints(const nlohmann::json& j, size_t count, const std::string& where) {
  if (!j.is_array() || j.size() != count) throw PackError(fmt::format("{}: {} numbers expected", where, count));
  std::vector<int> out;
  for (const nlohmann::json& v : j) {
    if (!v.is_number_integer()) throw PackError(fmt::format("{}: integers expected", where));
    out.push_back(v.get<int>());
  }
  return out;
}

}  // namespace cobaltpack::packjson
