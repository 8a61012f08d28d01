// Fuzzes the saved-table writer (LuaHelper::LuaTableSource) with tables built
// from arbitrary bytes: keys and texts of any bytes, any doubles, booleans,
// values of other types that are skipped. The source must load in a fresh
// Lua state and give back every written entry equal (NaN as NaN).
//
// Input: records of a tag byte and its payload. Tag % 8: 0 starts a new
// element; 1..3 a key (text of n bytes, a double, a boolean) for the next
// value; 4..7 a value (text, double, boolean, a nested table).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "facade/LuaHelper.h"
#include "luabind/LuaApi.h"

namespace {

[[noreturn]] void FailSavedTable() { __builtin_trap(); }

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Text() {
    size_t n = Byte() % 24;
    if (n > size - at) n = size - at;
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  }
  double Number() {
    uint8_t bytes[8] = {};
    for (uint8_t& b : bytes) b = Byte();
    double d = 0;
    std::memcpy(&d, bytes, sizeof d);
    return d;
  }
};

// A key waiting for its value.
struct Key {
  int kind = 0;  // 0 none, 1 text, 2 number, 3 boolean
  std::string text;
  double number = 0;
  bool flag = false;
  void Push(lua_State* L) const {
    if (kind == 1) lua_pushlstring(L, text.data(), text.size());
    if (kind == 2) lua_pushnumber(L, number);
    if (kind == 3) lua_pushboolean(L, flag);
  }
};

Key ReadKey(Reader& r, uint8_t tag) {
  Key k;
  k.kind = tag;
  if (tag == 1) k.text = r.Text();
  if (tag == 2) {
    k.number = r.Number();
    if (std::isnan(k.number)) k.kind = 0;  // not a key Lua takes
  }
  if (tag == 3) k.flag = r.Byte() & 1;
  return k;
}

void PushValue(lua_State* L, Reader& r, uint8_t tag) {
  switch (tag) {
    case 4: {
      const std::string s = r.Text();
      lua_pushlstring(L, s.data(), s.size());
      break;
    }
    case 5: lua_pushnumber(L, r.Number()); break;
    case 6: lua_pushboolean(L, r.Byte() & 1); break;
    default: lua_newtable(L); break;
  }
}

bool Same(lua_State* L, int a, int b) {
  if (lua_type(L, a) != lua_type(L, b)) return false;
  if (lua_type(L, a) == LUA_TNUMBER) {
    const double x = lua_tonumber(L, a), y = lua_tonumber(L, b);
    return (std::isnan(x) && std::isnan(y)) || x == y;
  }
  return lua_rawequal(L, a, b) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lua_State* L = luaL_newstate();
  if (!L) return 0;
  Reader r{data, size};
  lua_newtable(L);  // 1: the saved table
  int elements = 0;
  Key key;
  while (r.More() && elements <= 16) {
    const uint8_t tag = r.Byte() % 8;
    if (tag == 0 || elements == 0) {
      lua_newtable(L);
      lua_rawseti(L, 1, ++elements);
      if (tag == 0) continue;
    }
    if (tag <= 3) {
      key = ReadKey(r, tag);
      continue;
    }
    lua_rawgeti(L, 1, elements);
    if (key.kind != 0) {
      key.Push(L);
      PushValue(L, r, tag);
      lua_rawset(L, -3);
    } else {
      PushValue(L, r, tag);  // a value without a key is read and dropped
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    key = Key();
  }
  lua_settop(L, 1);

  const std::string source = Lumora::GameFramework::LuaHelper::LuaTableSource(L, 1, "saved");
  if (luaL_loadbuffer(L, source.data(), source.size(), "=saved") != 0) FailSavedTable();
  if (lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1)) FailSavedTable();
  const int back = lua_gettop(L);
  for (int k = 1; k <= elements; ++k) {
    lua_rawgeti(L, 1, k);
    lua_rawgeti(L, back, k);
    const int original = lua_gettop(L) - 1, loaded = lua_gettop(L);
    if (!lua_istable(L, loaded)) FailSavedTable();
    lua_pushnil(L);
    while (lua_next(L, original) != 0) {
      const int t = lua_type(L, -1);
      if (t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TBOOLEAN) {
        lua_pushvalue(L, -2);
        lua_rawget(L, loaded);
        if (!Same(L, -1, -2)) FailSavedTable();
        lua_pop(L, 1);
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 2);
  }
  lua_close(L);
  return 0;
}
