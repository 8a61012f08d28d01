// Plain data records of the configuration assets. A record lists its fields
// once in Transfer(engine::Serializer&), as a component does; records nested
// in records, and lists of them, go through the same field transfer. Reading
// keeps a field's default where the data leaves it out or holds a value of
// the wrong kind (logged with its key).
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

template <typename T>
concept DataRecord = !std::is_base_of_v<engine::Object, T> && std::is_default_constructible_v<T> &&
                     requires(T& t, engine::Serializer& s) { t.Transfer(s); };

// The record's fields read from a JSON object over the record's defaults.
template <DataRecord T>
void ReadRecord(const engine::Json& j, T& record) {
  if (!j.is_object()) return;
  engine::Json node = j;
  engine::ReferenceTable refs;
  engine::Serializer s(engine::Serializer::Mode::Read, node, refs);
  record.Transfer(s);
}

template <DataRecord T>
engine::Json WriteRecord(const T& record) {
  engine::Json node = engine::Json::object();
  engine::ReferenceTable refs;
  engine::Serializer s(engine::Serializer::Mode::Write, node, refs);
  T copy = record;
  copy.Transfer(s);
  return node;
}

}  // namespace Lumora::GameFramework

namespace engine {

template <typename T>
struct JsonCodec<T, std::enable_if_t<Lumora::GameFramework::DataRecord<T>>> {
  static Json Encode(const T& v) { return Lumora::GameFramework::WriteRecord(v); }
  static bool Decode(const Json& j, T& v) {
    if (!j.is_object()) return false;
    Lumora::GameFramework::ReadRecord(j, v);
    return true;
  }
};

// [x, y], integers.
template <>
struct JsonCodec<Vector2Int> {
  static Json Encode(const Vector2Int& v) { return Json::array({v.x, v.y}); }
  static bool Decode(const Json& j, Vector2Int& v) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
    v = Vector2Int(j[0].get<int>(), j[1].get<int>());
    return true;
  }
};

}  // namespace engine
