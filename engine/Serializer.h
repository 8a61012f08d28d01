// Field transfer between components and JSON, both ways. A component lists
// its serialized fields once in Transfer(); templates, scenes and clones all
// go through it. References to objects of the same tree are ids, references
// to assets are paths resolved through the installed resolver.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

using Json = nlohmann::json;

// Ids of the objects and components of one tree, and the way back.
class ReferenceTable {
 public:
  int IdOf(const Object* object);  // assigns on first use
  int FindId(const Object* object) const;
  void Bind(int id, Object* object) { m_byId[id] = object; }
  Object* Resolve(int id) const;

 private:
  std::unordered_map<const Object*, int> m_ids;
  std::unordered_map<int, Object*> m_byId;
  int m_next = 1;
};

// Turns an asset reference ({"asset": path, "type": kind}) into a loaded
// asset. The asset layer installs one; without it asset references read as null.
using AssetResolver = std::function<Object*(std::string_view path, std::string_view type)>;
void SetAssetResolver(AssetResolver resolver);
Object* ResolveAsset(std::string_view path, std::string_view type);

// The JSON form of plain values. Specialise for new value types.
template <typename T, typename Enable = void>
struct JsonCodec;

class Serializer {
 public:
  enum class Mode { Read, Write };
  Serializer(Mode mode, Json& node, ReferenceTable& refs) : m_mode(mode), m_node(node), m_refs(refs) {}

  bool IsReading() const { return m_mode == Mode::Read; }
  bool IsWriting() const { return m_mode == Mode::Write; }
  Json& Node() { return m_node; }
  // The same transfer over a node inside this one (an element of a list of records).
  Serializer Nested(Json& node) const { return Serializer(m_mode, node, m_refs); }

  // Reading leaves the value as it is when the key is absent or malformed
  // (a malformed one is logged with its key).
  template <typename T>
  void Field(std::string_view key, T& value) {
    if (IsWriting()) {
      m_node[std::string(key)] = Encode(value);
      return;
    }
    auto it = m_node.find(key);
    if (it == m_node.end()) return;
    if (!Decode(*it, value)) ReportBadField(key);
  }

 private:
  template <typename T>
  struct IsRef : std::false_type {};
  template <typename T>
  struct IsRef<Ref<T>> : std::true_type {};
  template <typename T>
  struct IsVector : std::false_type {};
  template <typename T>
  struct IsVector<std::vector<T>> : std::true_type {};

  template <typename T>
  Json Encode(const T& value) {
    if constexpr (IsRef<T>::value) {
      return EncodeReference(value.Get());
    } else if constexpr (IsVector<T>::value) {
      Json array = Json::array();
      for (const auto& item : value) array.push_back(Encode(item));
      return array;
    } else {
      return JsonCodec<T>::Encode(value);
    }
  }

  template <typename T>
  bool Decode(const Json& j, T& value) {
    if constexpr (IsRef<T>::value) {
      using Target = std::remove_pointer_t<decltype(value.Get())>;
      Object* object = nullptr;
      if (!DecodeReference(j, object)) return false;
      auto* typed = dynamic_cast<Target*>(object);
      if (object && !typed) return false;
      value = Ref<Target>(typed);
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) return false;
      T out;
      out.reserve(j.size());
      for (const auto& item : j) {
        typename T::value_type v{};
        if (!Decode(item, v)) return false;
        out.push_back(std::move(v));
      }
      value = std::move(out);
      return true;
    } else {
      return JsonCodec<T>::Decode(j, value);
    }
  }

  Json EncodeReference(const Object* object);
  bool DecodeReference(const Json& j, Object*& object);
  void ReportBadField(std::string_view key);

  Mode m_mode;
  Json& m_node;
  ReferenceTable& m_refs;
};

// --- codecs of the engine's value types ---------------------------------------

template <typename T>
struct JsonCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static Json Encode(T v) { return v; }
  static bool Decode(const Json& j, T& v) {
    if (!j.is_number()) return false;
    v = j.get<T>();
    return true;
  }
};

template <>
struct JsonCodec<bool> {
  static Json Encode(bool v) { return v; }
  static bool Decode(const Json& j, bool& v) {
    if (j.is_boolean()) {
      v = j.get<bool>();
      return true;
    }
    if (j.is_number_integer()) {  // 0/1 as older data writes it
      v = j.get<int64_t>() != 0;
      return true;
    }
    return false;
  }
};

template <typename T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json Encode(T v) { return static_cast<int64_t>(v); }
  static bool Decode(const Json& j, T& v) {
    if (!j.is_number_integer()) return false;
    v = static_cast<T>(j.get<int64_t>());
    return true;
  }
};

template <>
struct JsonCodec<std::string> {
  static Json Encode(const std::string& v) { return v; }
  static bool Decode(const Json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
};

namespace detail {
// Fixed-size float arrays: [x, y, ...].
template <size_t N>
bool ReadFloats(const Json& j, float (&out)[N]) {
  if (!j.is_array() || j.size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace detail

template <>
struct JsonCodec<Vector2> {
  static Json Encode(const Vector2& v) { return Json::array({v.x, v.y}); }
  static bool Decode(const Json& j, Vector2& v) {
    float f[2];
    if (!detail::ReadFloats(j, f)) return false;
    v = Vector2(f[0], f[1]);
    return true;
  }
};

template <>
struct JsonCodec<Vector3> {
  static Json Encode(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
  static bool Decode(const Json& j, Vector3& v) {
    float f[3];
    if (!detail::ReadFloats(j, f)) return false;
    v = Vector3(f[0], f[1], f[2]);
    return true;
  }
};

template <>
struct JsonCodec<Vector4> {
  static Json Encode(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
  static bool Decode(const Json& j, Vector4& v) {
    float f[4];
    if (!detail::ReadFloats(j, f)) return false;
    v = Vector4(f[0], f[1], f[2], f[3]);
    return true;
  }
};

template <>
struct JsonCodec<Quaternion> {
  static Json Encode(const Quaternion& q) { return Json::array({q.x, q.y, q.z, q.w}); }
  static bool Decode(const Json& j, Quaternion& q) {
    float f[4];
    if (!detail::ReadFloats(j, f)) return false;
    q = Quaternion(f[0], f[1], f[2], f[3]);
    return true;
  }
};

template <>
struct JsonCodec<Color> {
  static Json Encode(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static bool Decode(const Json& j, Color& c) {
    float f[4];
    if (!detail::ReadFloats(j, f)) return false;
    c = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
};

template <>
struct JsonCodec<Rect> {
  static Json Encode(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
  static bool Decode(const Json& j, Rect& r) {
    float f[4];
    if (!detail::ReadFloats(j, f)) return false;
    r = Rect(f[0], f[1], f[2], f[3]);
    return true;
  }
};

}  // namespace engine
