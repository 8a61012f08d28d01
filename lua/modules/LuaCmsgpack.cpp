// The "cmsgpack" module: MessagePack for scripts, on the format in core/MsgPackWire.h.
//   cmsgpack.pack(v1, ..., vn)          -> one string holding every value in turn
//   cmsgpack.unpack(s)                  -> every value s holds
//   cmsgpack.unpack_one(s [, offset])   -> next offset, value
//   cmsgpack.unpack_limit(s, n [, offset]) -> next offset, up to n values (0: all)
// The next offset is -1 once s is used up. "cmsgpack.safe" has the same functions returning
// nil and the message where these raise.
// Packing: a table whose keys are exactly 1..n (an empty one too) is an array, any other a
// map; numbers without a fraction are integers in the smallest format, others a float when
// a float holds them exactly, else a double; strings are str; tables nested deeper than 16
// levels (a cycle, say) and functions, userdata and threads go out as nil.
// Unpacking: str and bin both become strings, every number a Lua number; extensions, nil or
// NaN map keys, truncated input and nesting deeper than kMaxDecodeDepth are errors.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/MsgPackWire.h"
#include "lua/modules/LuaCModules.h"

namespace {

namespace wire = com::tdnn::msgpack::wire;

constexpr int kMaxPackNesting = 16;
constexpr int kMaxDecodeDepth = 512;

[[noreturn]] void ArgError(lua_State* L, const char* fn, int arg, const char* what) {
  luaL_error(L, "bad argument #%d to 'cmsgpack.%s' (%s)", arg, fn, what);
  __builtin_unreachable();
}

const char* CheckString(lua_State* L, const char* fn, int arg, size_t* len) {
  if (lua_type(L, arg) != LUA_TSTRING) {
    const std::string what = std::string("string expected, got ") + luaL_typename(L, arg);
    lua_pushstring(L, what.c_str());  // the message outlives the string on the way out
    ArgError(L, fn, arg, lua_tostring(L, -1));
  }
  return lua_tolstring(L, arg, len);
}

// An integral number at arg (or dflt when absent) within [lo, hi].
size_t CheckCount(lua_State* L, const char* fn, int arg, size_t dflt, size_t lo, size_t hi,
                  const char* what) {
  if (lua_isnoneornil(L, arg)) return dflt;
  if (lua_type(L, arg) != LUA_TNUMBER) ArgError(L, fn, arg, "number expected");
  const double d = lua_tonumber(L, arg);
  if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) || d != std::floor(d)) {
    ArgError(L, fn, arg, what);
  }
  return static_cast<size_t>(d);
}

// ---- packing ----

struct PackError {
  const char* what;
};

class Packer {
 public:
  explicit Packer(lua_State* L) : m_L(L) {}

  std::vector<uint8_t>& Bytes() { return m_out; }

  void Value(int index, int nesting) {
    switch (lua_type(m_L, index)) {
      case LUA_TBOOLEAN: Byte(lua_toboolean(m_L, index) ? 0xc3 : 0xc2); break;
      case LUA_TNUMBER: Number(lua_tonumber(m_L, index)); break;
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(m_L, index, &n);
        if (n > wire::kMaxLength) throw PackError{"string too long"};
        uint8_t* p = wire::PutStrHeader(Room(wire::kMaxHeader + n), n);
        if (n != 0) std::memcpy(p, s, n);
        Advance(p + n);
        break;
      }
      case LUA_TTABLE:
        if (nesting >= kMaxPackNesting) {
          Byte(0xc0);
        } else {
          Table(index, nesting + 1);
        }
        break;
      default: Byte(0xc0); break;  // nil, functions, userdata, threads
    }
  }

 private:
  uint8_t* Room(size_t n) {
    m_used = m_out.size();
    m_out.resize(m_used + n);
    return m_out.data() + m_used;
  }
  void Advance(const uint8_t* end) { m_out.resize(static_cast<size_t>(end - m_out.data())); }
  void Byte(uint8_t b) { m_out.push_back(b); }

  void Number(double d) {
    uint8_t* p = Room(wire::kMaxHeader);
    if (d == std::floor(d) && d >= -9223372036854775808.0 && d < 18446744073709551616.0) {
      Advance(d < 0 ? wire::PutSigned(p, static_cast<int64_t>(d))
                    : wire::PutUnsigned(p, static_cast<uint64_t>(d)));
    } else if (static_cast<double>(static_cast<float>(d)) == d) {
      Advance(wire::PutFloat32(p, static_cast<float>(d)));
    } else {
      Advance(wire::PutFloat64(p, d));  // NaN too
    }
  }

  // The element count when the keys are exactly 1..n, else -1; counts the entries either way.
  int64_t ArrayLength(int index, size_t& entries) {
    entries = 0;
    double max = 0;
    bool array = true;
    lua_pushnil(m_L);
    while (lua_next(m_L, index) != 0) {
      lua_pop(m_L, 1);
      ++entries;
      if (array) {
        if (lua_type(m_L, -1) != LUA_TNUMBER) {
          array = false;
        } else {
          const double k = lua_tonumber(m_L, -1);
          if (k < 1 || k != std::floor(k)) array = false;
          if (k > max) max = k;
        }
      }
    }
    if (!array || max != static_cast<double>(entries)) return -1;
    return static_cast<int64_t>(entries);
  }

  void Table(int index, int nesting) {
    if (index < 0) index = lua_gettop(m_L) + index + 1;
    if (!lua_checkstack(m_L, 4)) throw PackError{"tables nested too deep"};
    size_t entries = 0;
    const int64_t length = ArrayLength(index, entries);
    if (entries > wire::kMaxLength) throw PackError{"table too large"};
    if (length >= 0) {
      Advance(wire::PutArrayHeader(Room(wire::kMaxHeader), entries));
      for (int64_t i = 1; i <= length; ++i) {
        lua_rawgeti(m_L, index, static_cast<int>(i));
        Value(-1, nesting);
        lua_pop(m_L, 1);
      }
      return;
    }
    Advance(wire::PutMapHeader(Room(wire::kMaxHeader), entries));
    lua_pushnil(m_L);
    while (lua_next(m_L, index) != 0) {
      Value(-2, nesting);
      Value(-1, nesting);
      lua_pop(m_L, 1);
    }
  }

  lua_State* m_L;
  std::vector<uint8_t> m_out;
  size_t m_used = 0;
};

int Pack(lua_State* L) {
  const int n = lua_gettop(L);
  if (n == 0) ArgError(L, "pack", 1, "value expected");
  const char* failure = nullptr;
  {
    Packer packer(L);
    try {
      for (int i = 1; i <= n; ++i) packer.Value(i, 0);
      lua_pushlstring(L, reinterpret_cast<const char*>(packer.Bytes().data()), packer.Bytes().size());
    } catch (const PackError& e) {
      failure = e.what;
    }
  }
  if (failure != nullptr) ArgError(L, "pack", 1, failure);
  return 1;
}

// ---- unpacking ----

struct UnpackError {
  const char* what;
};

class Unpacker {
 public:
  Unpacker(lua_State* L, const char* data, size_t size, size_t pos)
      : m_L(L), m_data(reinterpret_cast<const uint8_t*>(data)), m_size(size), m_pos(pos) {}

  size_t Position() const { return m_pos; }
  bool AtEnd() const { return m_pos >= m_size; }

  // Pushes the value at the position.
  void Value(int depth) {
    wire::Header h;
    if (wire::ReadHeader(m_data, m_size, m_pos, h) != 0) Missing();
    switch (h.family) {
      case wire::Family::Nil: lua_pushnil(m_L); return;
      case wire::Family::Boolean: lua_pushboolean(m_L, h.value != 0); return;
      case wire::Family::Unsigned: lua_pushnumber(m_L, static_cast<double>(h.value)); return;
      case wire::Family::Signed:
        lua_pushnumber(m_L, static_cast<double>(static_cast<int64_t>(h.value)));
        return;
      case wire::Family::Float32:
        lua_pushnumber(m_L, std::bit_cast<float>(static_cast<uint32_t>(h.value)));
        return;
      case wire::Family::Float64: lua_pushnumber(m_L, std::bit_cast<double>(h.value)); return;
      case wire::Family::Str:
      case wire::Family::Bin:
        if (h.value > m_size - m_pos) Missing();
        lua_pushlstring(m_L, reinterpret_cast<const char*>(m_data + m_pos), static_cast<size_t>(h.value));
        m_pos += static_cast<size_t>(h.value);
        return;
      case wire::Family::Array: return Array(h.value, depth + 1);
      case wire::Family::Map: return Map(h.value, depth + 1);
      case wire::Family::Ext: throw UnpackError{"bad data format in input"};
    }
  }

 private:
  [[noreturn]] static void Missing() { throw UnpackError{"missing bytes in input"}; }

  // Every element takes at least minBytes, so a larger count is a truncated input; this also
  // bounds what is allocated ahead by what the input holds.
  void Enter(uint64_t count, uint64_t minBytes, int depth) {
    if (count > (m_size - m_pos) / minBytes) Missing();
    if (depth > kMaxDecodeDepth) throw UnpackError{"tables nested too deep"};
    if (!lua_checkstack(m_L, 4)) throw UnpackError{"tables nested too deep"};
  }

  void Array(uint64_t count, int depth) {
    Enter(count, 1, depth);
    lua_createtable(m_L, static_cast<int>(std::min<uint64_t>(count, INT32_MAX)), 0);
    for (uint64_t i = 0; i < count; ++i) {
      Value(depth);
      lua_rawseti(m_L, -2, static_cast<int>(i + 1));
    }
  }

  void Map(uint64_t count, int depth) {
    Enter(count, 2, depth);
    lua_createtable(m_L, 0, static_cast<int>(std::min<uint64_t>(count, INT32_MAX)));
    for (uint64_t i = 0; i < count; ++i) {
      Value(depth);
      if (lua_isnil(m_L, -1) ||
          (lua_type(m_L, -1) == LUA_TNUMBER && std::isnan(lua_tonumber(m_L, -1)))) {
        throw UnpackError{"nil or NaN map key in input"};
      }
      Value(depth);
      lua_rawset(m_L, -3);
    }
  }

  lua_State* m_L;
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos;
};

// Pushes the next offset (-1 at the end) and then up to limit values (0: all) from offset.
int UnpackFrom(lua_State* L, const char* fn, const char* s, size_t len, size_t offset, size_t limit,
               bool pushOffset) {
  const int base = lua_gettop(L);
  if (pushOffset) lua_pushnil(L);  // replaced by the offset
  const char* failure = nullptr;
  {
    Unpacker unpacker(L, s, len, offset);
    try {
      size_t count = 0;
      while (!unpacker.AtEnd() && (limit == 0 || count < limit)) {
        if (!lua_checkstack(L, 8)) throw UnpackError{"too many values in input"};
        unpacker.Value(0);
        ++count;
      }
      if (pushOffset) {
        lua_pushnumber(L, unpacker.AtEnd() ? -1.0 : static_cast<double>(unpacker.Position()));
        lua_replace(L, base + 1);
      }
    } catch (const UnpackError& e) {
      failure = e.what;
    }
  }
  if (failure != nullptr) {
    lua_settop(L, base);
    ArgError(L, fn, 1, failure);
  }
  return lua_gettop(L) - base;
}

int Unpack(lua_State* L) {
  size_t len = 0;
  const char* s = CheckString(L, "unpack", 1, &len);
  return UnpackFrom(L, "unpack", s, len, 0, 0, false);
}

int UnpackOne(lua_State* L) {
  size_t len = 0;
  const char* s = CheckString(L, "unpack_one", 1, &len);
  const size_t offset = CheckCount(L, "unpack_one", 2, 0, 0, len, "offset out of range");
  return UnpackFrom(L, "unpack_one", s, len, offset, 1, true);
}

int UnpackLimit(lua_State* L) {
  size_t len = 0;
  const char* s = CheckString(L, "unpack_limit", 1, &len);
  if (lua_isnoneornil(L, 2)) ArgError(L, "unpack_limit", 2, "number expected");
  const size_t limit = CheckCount(L, "unpack_limit", 2, 0, 0, SIZE_MAX >> 12, "limit out of range");
  const size_t offset = CheckCount(L, "unpack_limit", 3, 0, 0, len, "offset out of range");
  return UnpackFrom(L, "unpack_limit", s, len, offset, limit, true);
}

constexpr luaL_Reg kFunctions[] = {
    {"pack", &Pack},
    {"unpack", &Unpack},
    {"unpack_one", &UnpackOne},
    {"unpack_limit", &UnpackLimit},
};

// The safe variant: the raising function (upvalue 1) under pcall; nil and the message on failure.
int SafeCall(lua_State* L) {
  const int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  if (lua_pcall(L, n, LUA_MULTRET, 0) != 0) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  return lua_gettop(L);
}

void SetInfo(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_setfield(L, -2, "_NAME");
}

}  // namespace

extern "C" {
int luaopen_cmsgpack(lua_State* L) {
  lua_createtable(L, 0, 6);
  for (const luaL_Reg& f : kFunctions) {
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
  SetInfo(L, "cmsgpack");
  return 1;
}

int luaopen_cmsgpack_safe(lua_State* L) {
  lua_createtable(L, 0, 6);
  for (const luaL_Reg& f : kFunctions) {
    lua_pushcfunction(L, f.func);
    lua_pushcclosure(L, &SafeCall, 1);
    lua_setfield(L, -2, f.name);
  }
  SetInfo(L, "cmsgpack.safe");
  return 1;
}
}
