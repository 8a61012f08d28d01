// Marshalling between C++ values and the Lua stack. Marshal<T> says how a T
// is pushed and read; other layers add specialisations for their own types.
//
// Representations:
//   bool, floating point      boolean, number (numeric strings are read too)
//   integers up to 32 bits    number (truncated toward zero when read; NaN,
//                             infinities and values out of range are refused);
//                             a LuaJIT boxed integer is read when it fits
//   int64 / uint64            a number while |v| <= 2^53 (exact in a double);
//                             beyond that a LuaJIT boxed int64_t / uint64_t
//                             (exact, with integer arithmetic in Lua). Reading
//                             takes an integral number in range or such a box.
//                             Boxes compare by identity as table keys: scripts
//                             key tables by tostring(id) for such values.
//   std::string, string_view  string (UTF-8); std::u16string is converted
//   FilePath                  string, refused when it holds a NUL byte
//   std::vector<uint8_t>      string (bytes as they are)
//   Vector2/3/4               table {x=, y=, z=, w=}, every field a number
//   std::vector<T>            array table from 1; std::map / unordered_map: table
//   std::optional<T>          nil when empty
//   enumerations              number of their underlying value
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/Utf.h"
#include "engine/Vector.h"
#include "luabind/Error.h"
#include "luabind/LuaApi.h"

namespace cobalt::lua {

template <typename T, typename Enable = void>
struct Marshal;

template <typename T>
inline void Push(lua_State* L, const T& value) {
  Marshal<std::decay_t<T>>::Push(L, value);
}

template <typename T>
inline T Get(lua_State* L, int index) {
  return Marshal<T>::Get(L, index);
}

// A result read back from Lua: nil (or nothing) gives T's default.
template <typename T>
inline T GetOrDefault(lua_State* L, int index) {
  if (lua_isnoneornil(L, index)) return T{};
  return Marshal<T>::Get(L, index);
}

namespace detail {

inline const char* TypeNameAt(lua_State* L, int index) {
  int t = lua_type(L, index);
  if (t == kTypeCData) return "cdata";
  return lua_typename(L, t);
}

[[noreturn]] inline void ThrowExpected(lua_State* L, int index, std::string_view expected) {
  throw ArgumentError(fmt::format("{} expected, got {}", expected, TypeNameAt(L, index)));
}

// A number, or a string that converts to one (as Lua's own library reads numbers).
inline double CheckNumber(lua_State* L, int index) {
  const double d = lua_tonumber(L, index);
  if (d == 0 && !lua_isnumber(L, index)) ThrowExpected(L, index, "number");
  return d;
}

// A number as messages show it: "nan" whatever its sign bit.
inline std::string NumberText(double d) {
  if (std::isnan(d)) return "nan";
  return fmt::format("{}", d);
}

// Whether d, truncated toward zero, is a value of the integer type T.
template <typename T>
bool FitsInteger(double d) {
  constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double upper = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;  // max + 1, exact
  d = std::trunc(d);
  return d >= lower && d < upper;  // false for NaN
}

// d truncated toward zero as a T; NaN, infinities and values out of range
// are refused.
template <typename T>
T ToInteger(double d) {
  if (!std::isfinite(d)) throw ArgumentError("integer expected, got " + NumberText(d));
  if (!FitsInteger<T>(d)) throw ArgumentError(fmt::format("number {} out of range", d));
  return static_cast<T>(std::trunc(d));
}

// Registry keys of the boxed-integer helpers made when a state opens.
inline constexpr const char* kBoxInt64Key = "cobalt.lua.box_i64";
inline constexpr const char* kBoxUInt64Key = "cobalt.lua.box_u64";
inline constexpr const char* kBoxKindKey = "cobalt.lua.box_kind";

// Calls one of the helpers above with the values already pushed.
inline void CallHelper(lua_State* L, const char* key, int nargs, int nresults) {
  lua_getfield(L, LUA_REGISTRYINDEX, key);
  lua_insert(L, -nargs - 1);
  if (lua_pcall(L, nargs, nresults, 0) != 0) {
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "boxed integer helper failed";
    lua_pop(L, 1);
    throw LuaException(message);
  }
}

// A 64-bit integer beyond 2^53 as a boxed LuaJIT integer.
[[gnu::noinline]] inline void PushBoxedInt64(lua_State* L, uint64_t bits, bool isSigned) {
  const uint32_t lo = static_cast<uint32_t>(bits & 0xffffffffu);
  if (isSigned) {
    lua_pushnumber(L, static_cast<double>(static_cast<int64_t>(bits) >> 32));
  } else {
    lua_pushnumber(L, static_cast<double>(bits >> 32));
  }
  lua_pushnumber(L, static_cast<double>(lo));
  CallHelper(L, isSigned ? kBoxInt64Key : kBoxUInt64Key, 2, 1);
}

template <typename T>
void PushInt64(lua_State* L, T value) {
  constexpr T limit = T{1} << 53;
  bool exact;
  if constexpr (std::is_signed_v<T>) {
    exact = value <= limit && value >= -limit;
  } else {
    exact = value <= limit;
  }
  if (exact) {
    lua_pushnumber(L, static_cast<double>(value));
    return;
  }
  PushBoxedInt64(L, static_cast<uint64_t>(value), std::is_signed_v<T>);
}

// 1 for a boxed int64_t, 2 for a boxed uint64_t, 0 for other data.
inline int BoxKind(lua_State* L, int index) {
  lua_pushvalue(L, index);
  CallHelper(L, kBoxKindKey, 1, 1);
  int kind = static_cast<int>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return kind;
}

// A boxed integer where a narrower integer T is expected: taken when its
// value fits.
template <typename T>
T GetBoxedInteger(lua_State* L, int index) {
  const int kind = BoxKind(L, index);
  if (kind == 0) ThrowExpected(L, index, "number");
  uint64_t bits = 0;
  std::memcpy(&bits, lua_topointer(L, index), sizeof bits);
  if (kind == 1) {
    const auto v = static_cast<int64_t>(bits);
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      throw ArgumentError(fmt::format("{}LL out of range", v));
    }
    return static_cast<T>(v);
  }
  if (bits > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
    throw ArgumentError(fmt::format("{}ULL out of range", bits));
  }
  return static_cast<T>(bits);
}

template <typename T>
T GetInt64(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type == LUA_TNUMBER) {
    const double d = lua_tonumber(L, index);
    constexpr double lower = std::is_signed_v<T> ? -9223372036854775808.0 : 0.0;
    constexpr double upper = std::is_signed_v<T> ? 9223372036854775808.0 : 18446744073709551616.0;
    if (!(d >= lower && d < upper) || std::trunc(d) != d) {
      throw ArgumentError(fmt::format("number {} has no exact {}-bit integer value", d,
                                      std::is_signed_v<T> ? "signed 64" : "unsigned 64"));
    }
    return static_cast<T>(d);
  }
  if (type == kTypeCData) {
    const int kind = BoxKind(L, index);
    if (kind != 0) {
      uint64_t bits = 0;
      std::memcpy(&bits, lua_topointer(L, index), sizeof bits);
      if constexpr (std::is_signed_v<T>) {
        if (kind == 2 && bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
          throw ArgumentError("unsigned 64-bit value out of the signed range");
        }
      } else {
        if (kind == 1 && static_cast<int64_t>(bits) < 0) throw ArgumentError("negative value for an unsigned 64-bit");
      }
      return static_cast<T>(bits);
    }
  }
  ThrowExpected(L, index, "integer");
}

inline void SetField(lua_State* L, const char* key, float value) {
  lua_pushnumber(L, value);
  lua_setfield(L, -2, key);
}

// A field of a table; missing or not a number reads as 0 (colours).
inline float GetFloatField(lua_State* L, int index, const char* key) {
  lua_getfield(L, index, key);
  float v = lua_type(L, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
  lua_pop(L, 1);
  return v;
}

// A field of a vector table (the table at index, type for messages): a
// missing field or one that is not a number is refused, not read as 0.
inline double GetNumberField(lua_State* L, int index, const char* key, const char* type) {
  lua_getfield(L, index, key);
  if (lua_type(L, -1) != LUA_TNUMBER) {
    const std::string got = TypeNameAt(L, -1);
    lua_pop(L, 1);
    throw ArgumentError(fmt::format("{} needs a number in field '{}', got {}", type, key, got));
  }
  const double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}

inline float GetVectorField(lua_State* L, int index, const char* key, const char* type) {
  return static_cast<float>(GetNumberField(L, index, key, type));
}

// A field of an integer vector table: a whole, finite number in range.
inline int GetIntField(lua_State* L, int index, const char* key, const char* type) {
  const double d = GetNumberField(L, index, key, type);
  if (!FitsInteger<int>(d)) {
    throw ArgumentError(fmt::format("{} needs an integer in field '{}', got {}", type, key, NumberText(d)));
  }
  return static_cast<int>(std::trunc(d));
}

inline int AbsIndex(lua_State* L, int index) {
  return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}

}  // namespace detail

template <>
struct Marshal<bool> {
  static void Push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
  static bool Get(lua_State* L, int index) {
    const int t = lua_type(L, index);
    if (t != LUA_TBOOLEAN && t != LUA_TNIL) detail::ThrowExpected(L, index, "boolean");
    return lua_toboolean(L, index) != 0;
  }
};

// Integers up to 32 bits: a number, truncated toward zero when read, or a
// boxed integer whose value fits.
template <typename T>
struct Marshal<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && (sizeof(T) < 8)>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<double>(v)); }
  static T Get(lua_State* L, int index) {
    if (lua_type(L, index) == kTypeCData) return detail::GetBoxedInteger<T>(L, index);
    return detail::ToInteger<T>(detail::CheckNumber(L, index));
  }
};

template <typename T>
struct Marshal<T, std::enable_if_t<std::is_integral_v<T> && (sizeof(T) == 8)>> {
  static void Push(lua_State* L, T v) { detail::PushInt64(L, v); }
  static T Get(lua_State* L, int index) { return detail::GetInt64<T>(L, index); }
};

template <typename T>
struct Marshal<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Push(lua_State* L, T v) { lua_pushnumber(L, static_cast<double>(v)); }
  static T Get(lua_State* L, int index) { return static_cast<T>(detail::CheckNumber(L, index)); }
};

template <typename T>
struct Marshal<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void Push(lua_State* L, T v) { Marshal<U>::Push(L, static_cast<U>(v)); }
  static T Get(lua_State* L, int index) { return static_cast<T>(Marshal<U>::Get(L, index)); }
};

template <>
struct Marshal<std::string> {
  static void Push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  // Numbers are read as their text, as Lua's own string functions do.
  static std::string Get(lua_State* L, int index) {
    const int t = lua_type(L, index);
    if (t != LUA_TSTRING && t != LUA_TNUMBER) detail::ThrowExpected(L, index, "string");
    size_t len = 0;
    const char* s = lua_tolstring(L, index, &len);
    return std::string(s, len);
  }
};

// A file or folder path from a script. The C library ends a path at its
// first NUL byte, so "dir/a\0b.txt" would name "dir/a": reading such a path
// from Lua is refused, whatever the native side would do with it. Native
// callers pass plain strings.
class FilePath {
 public:
  FilePath() = default;
  FilePath(std::string path) : m_path(std::move(path)) {}
  FilePath(const char* path) : m_path(path) {}
  const std::string& str() const { return m_path; }
  operator const std::string&() const { return m_path; }

 private:
  std::string m_path;
};

template <>
struct Marshal<FilePath> {
  static void Push(lua_State* L, const FilePath& v) { Marshal<std::string>::Push(L, v.str()); }
  static FilePath Get(lua_State* L, int index) {
    std::string path = Marshal<std::string>::Get(L, index);
    if (const size_t at = path.find('\0'); at != std::string::npos) {
      throw ArgumentError(fmt::format("path holds a NUL byte at offset {}", at));
    }
    return FilePath(std::move(path));
  }
};

template <>
struct Marshal<std::string_view> {
  static void Push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  // Valid while the Lua string stays on the stack.
  static std::string_view Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) detail::ThrowExpected(L, index, "string");
    size_t len = 0;
    const char* s = lua_tolstring(L, index, &len);
    return std::string_view(s, len);
  }
};

template <>
struct Marshal<const char*> {
  static void Push(lua_State* L, const char* v) {
    if (v) {
      lua_pushstring(L, v);
    } else {
      lua_pushnil(L);
    }
  }
  static const char* Get(lua_State* L, int index) {
    if (lua_isnil(L, index)) return nullptr;
    if (lua_type(L, index) != LUA_TSTRING) detail::ThrowExpected(L, index, "string");
    return lua_tostring(L, index);
  }
};

template <>
struct Marshal<char*> : Marshal<const char*> {};

// UTF-16 text (the UI's counts) travels as UTF-8.
template <>
struct Marshal<std::u16string> {
  static void Push(lua_State* L, const std::u16string& v) { Marshal<std::string>::Push(L, engine::Utf16ToUtf8(v)); }
  static std::u16string Get(lua_State* L, int index) {
    return engine::Utf8ToUtf16(Marshal<std::string>::Get(L, index));
  }
};

// Byte arrays are Lua strings, byte for byte.
template <>
struct Marshal<std::vector<uint8_t>> {
  static void Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static std::vector<uint8_t> Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) detail::ThrowExpected(L, index, "string");
    size_t len = 0;
    const char* s = lua_tolstring(L, index, &len);
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(s), reinterpret_cast<const uint8_t*>(s) + len);
  }
};

template <>
struct Marshal<std::nullptr_t> {
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
};

template <typename T>
struct Marshal<std::optional<T>> {
  static void Push(lua_State* L, const std::optional<T>& v) {
    if (v) {
      Marshal<T>::Push(L, *v);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::nullopt;
    return Marshal<T>::Get(L, index);
  }
};

template <>
struct Marshal<engine::Vector2> {
  static void Push(lua_State* L, const engine::Vector2& v) {
    lua_createtable(L, 0, 2);
    detail::SetField(L, "x", v.x);
    detail::SetField(L, "y", v.y);
  }
  static engine::Vector2 Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Vector2");
    index = detail::AbsIndex(L, index);
    return {detail::GetVectorField(L, index, "x", "Vector2"), detail::GetVectorField(L, index, "y", "Vector2")};
  }
};

template <>
struct Marshal<engine::Vector3> {
  static void Push(lua_State* L, const engine::Vector3& v) {
    lua_createtable(L, 0, 3);
    detail::SetField(L, "x", v.x);
    detail::SetField(L, "y", v.y);
    detail::SetField(L, "z", v.z);
  }
  static engine::Vector3 Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Vector3");
    index = detail::AbsIndex(L, index);
    return {detail::GetVectorField(L, index, "x", "Vector3"), detail::GetVectorField(L, index, "y", "Vector3"),
            detail::GetVectorField(L, index, "z", "Vector3")};
  }
};

template <>
struct Marshal<engine::Vector4> {
  static void Push(lua_State* L, const engine::Vector4& v) {
    lua_createtable(L, 0, 4);
    detail::SetField(L, "x", v.x);
    detail::SetField(L, "y", v.y);
    detail::SetField(L, "z", v.z);
    detail::SetField(L, "w", v.w);
  }
  static engine::Vector4 Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "Vector4");
    index = detail::AbsIndex(L, index);
    return {detail::GetVectorField(L, index, "x", "Vector4"), detail::GetVectorField(L, index, "y", "Vector4"),
            detail::GetVectorField(L, index, "z", "Vector4"), detail::GetVectorField(L, index, "w", "Vector4")};
  }
};

// Lists: array tables from index 1.
template <typename T>
struct Marshal<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static void Push(lua_State* L, const std::vector<T>& v) {
    if (!lua_checkstack(L, 4)) throw LuaException("Lua stack overflow");
    lua_createtable(L, static_cast<int>(v.size()), 0);
    for (size_t i = 0; i < v.size(); ++i) {
      Marshal<T>::Push(L, v[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
  }
  static std::vector<T> Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) detail::ThrowExpected(L, index, "table");
    index = detail::AbsIndex(L, index);
    const size_t n = lua_objlen(L, index);
    std::vector<T> out;
    out.reserve(n);
    for (size_t i = 1; i <= n; ++i) {
      lua_rawgeti(L, index, static_cast<int>(i));
      try {
        out.push_back(Marshal<T>::Get(L, -1));
      } catch (...) {
        lua_pop(L, 1);
        throw;
      }
      lua_pop(L, 1);
    }
    return out;
  }
};

namespace detail {

template <typename Map>
struct MapMarshal {
  using K = typename Map::key_type;
  using V = typename Map::mapped_type;
  static void Push(lua_State* L, const Map& m) {
    if (!lua_checkstack(L, 6)) throw LuaException("Lua stack overflow");
    lua_createtable(L, 0, static_cast<int>(m.size()));
    for (const auto& [k, v] : m) {
      Marshal<K>::Push(L, k);
      Marshal<V>::Push(L, v);
      lua_rawset(L, -3);
    }
  }
  static Map Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) ThrowExpected(L, index, "table");
    index = AbsIndex(L, index);
    Map out;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      try {
        out.emplace(Marshal<K>::Get(L, -2), Marshal<V>::Get(L, -1));
      } catch (...) {
        lua_pop(L, 2);
        throw;
      }
      lua_pop(L, 1);
    }
    return out;
  }
};

}  // namespace detail

template <typename K, typename V, typename C, typename A>
struct Marshal<std::map<K, V, C, A>> : detail::MapMarshal<std::map<K, V, C, A>> {};

template <typename K, typename V, typename H, typename E, typename A>
struct Marshal<std::unordered_map<K, V, H, E, A>> : detail::MapMarshal<std::unordered_map<K, V, H, E, A>> {};

}  // namespace cobalt::lua
