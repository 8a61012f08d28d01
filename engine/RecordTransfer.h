// Transfers of nested records (a record with its own Transfer(Serializer&))
// under one key: one object, or a list of them. A malformed node leaves the
// value as it is, logged with the key.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Serializer.h"

namespace engine {

template <typename T>
void TransferRecord(Serializer& s, const char* key, T& record) {
  Json& node = s.Node();
  if (s.IsWriting()) {
    Json entry = Json::object();
    Serializer e = s.Nested(entry);
    record.Transfer(e);
    node[key] = std::move(entry);
    return;
  }
  auto it = node.find(key);
  if (it == node.end()) return;
  if (!it->is_object()) {
    Debug::LogError(std::string(key) + " is not a record");
    return;
  }
  Serializer e = s.Nested(*it);
  record.Transfer(e);
}

template <typename T>
void TransferRecords(Serializer& s, const char* key, std::vector<T>& list) {
  Json& node = s.Node();
  if (s.IsWriting()) {
    Json array = Json::array();
    for (T& item : list) {
      Json entry = Json::object();
      Serializer e = s.Nested(entry);
      item.Transfer(e);
      array.push_back(std::move(entry));
    }
    node[key] = std::move(array);
    return;
  }
  auto it = node.find(key);
  if (it == node.end()) return;
  if (!it->is_array()) {
    Debug::LogError(std::string(key) + " is not a list");
    return;
  }
  std::vector<T> out;
  for (Json& entry : *it) {
    if (!entry.is_object()) {
      out.emplace_back();
      continue;
    }
    Serializer e = s.Nested(entry);
    out.emplace_back().Transfer(e);
  }
  list = std::move(out);
}

}  // namespace engine
