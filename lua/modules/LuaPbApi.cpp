// The "pb" library's functions around encode / decode: loading, the type
// queries, defaults, hooks, options and the hex helpers.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "lua/modules/LuaPbState.h"

namespace lua_pb {

namespace {

[[noreturn]] void ArgError(lua_State* L, const char* fn, int arg, const char* what) {
  luaL_error(L, "bad argument #%d to 'pb.%s' (%s)", arg, fn, what);
  __builtin_unreachable();
}

const char* CheckString(lua_State* L, const char* fn, int arg, size_t* len = nullptr) {
  if (lua_type(L, arg) != LUA_TSTRING) {
    ArgError(L, fn, arg, lua_pushfstring(L, "string expected, got %s", luaL_typename(L, arg)));
  }
  return lua_tolstring(L, arg, len);
}

void PushName(lua_State* L, const Type& t) {
  lua_pushliteral(L, ".");
  lua_pushlstring(L, t.name.data(), t.name.size());
  lua_concat(L, 2);
}

int PushTypeInfo(lua_State* L, const Type& t) {
  PushName(L, t);
  lua_pushlstring(L, t.basename.data(), t.basename.size());
  lua_pushstring(L, t.kind == Type::kEnumType ? "enum" : t.kind == Type::kMapType ? "map" : "message");
  return 3;
}

// name, number, type, default, label, oneof name, oneof index: what pb.field and pb.fields give.
int PushFieldInfo(lua_State* L, State* s, const Type& t, const FieldDesc& f) {
  lua_pushlstring(L, f.name.data(), f.name.size());
  lua_pushnumber(L, f.number);
  if (f.sub != nullptr) PushName(L, *f.sub);
  else lua_pushstring(L, TypeNameOf(f.type));
  if (f.hasDefault) PushDefault(L, s, f);
  else lua_pushnil(L);
  lua_pushstring(L, f.packed ? "packed" : f.label == kRepeated ? "repeated" : f.label == kRequired ? "required" : "optional");
  if (f.oneof >= 0 && static_cast<size_t>(f.oneof) < t.oneofs.size() && !f.proto3Optional) {
    lua_pushlstring(L, t.oneofs[f.oneof].data(), t.oneofs[f.oneof].size());
    lua_pushnumber(L, f.oneof + 1);
    return 7;
  }
  return 5;
}

int LoadFile(lua_State* L) {
  const char* path = CheckString(L, "loadfile", 1);
  CheckNotBusy(L, "loadfile");
  std::ifstream in(path, std::ios::binary);
  if (!in) ArgError(L, "loadfile", 1, lua_pushfstring(L, "cannot open '%s'", path));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  const bool ok = LoadDescriptorSet(L, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &pos);
  lua_pushboolean(L, ok);
  lua_pushnumber(L, static_cast<double>(pos));
  return 2;
}

void Unref(lua_State* L, Type& t) {
  luaL_unref(L, LUA_REGISTRYINDEX, t.hookRef);
  luaL_unref(L, LUA_REGISTRYINDEX, t.defaultsRef);
  t.hookRef = t.defaultsRef = LUA_NOREF;
}

// pb.clear(): everything; pb.clear(type): that type; pb.clear(type, field): one field of it.
int Clear(lua_State* L) {
  CheckNotBusy(L, "clear");
  State* s = GetState(L);
  if (lua_isnoneornil(L, 1)) {
    for (auto& [name, t] : s->types) Unref(L, *t);
    s->types.clear();
    s->order.clear();
    return 0;
  }
  Type* t = CheckType(L, "clear", 1);
  if (lua_isnoneornil(L, 2)) {
    Unref(L, *t);
    const std::string name = t->name;
    s->types.erase(name);
    s->order.erase(std::remove(s->order.begin(), s->order.end(), name), s->order.end());
    s->Resolve();
    return 0;
  }
  size_t n;
  const char* field = CheckString(L, "clear", 2, &n);
  auto it = t->byName.find(std::string(field, n));
  if (it == t->byName.end()) return 0;
  t->fields.erase(t->fields.begin() + static_cast<std::ptrdiff_t>(it->second));
  t->byName.clear();
  for (size_t i = 0; i < t->fields.size(); ++i) t->byName[t->fields[i].name] = i;
  t->Finish();
  return 0;
}

int Type_(lua_State* L) {
  size_t n;
  const char* name = CheckString(L, "type", 1, &n);
  Type* t = GetState(L)->Find(std::string_view(name, n));
  if (t == nullptr) return 0;
  return PushTypeInfo(L, *t);
}

int TypesNext(lua_State* L) {
  State* s = GetState(L);
  size_t i = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(1)));
  while (i < s->order.size()) {
    Type* t = s->Find(s->order[i++]);
    if (t == nullptr) continue;
    lua_pushnumber(L, static_cast<double>(i));
    lua_replace(L, lua_upvalueindex(1));
    return PushTypeInfo(L, *t);
  }
  lua_pushnumber(L, static_cast<double>(i));
  lua_replace(L, lua_upvalueindex(1));
  return 0;
}

int Types(lua_State* L) {
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, &TypesNext, 1);
  return 1;
}

Type* FindOrNil(lua_State* L, const char* fn) {
  size_t n;
  const char* name = CheckString(L, fn, 1, &n);
  return GetState(L)->Find(std::string_view(name, n));
}

int Field(lua_State* L) {
  Type* t = FindOrNil(L, "field");
  if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER) {
    ArgError(L, "field", 2, lua_pushfstring(L, "string or number expected, got %s", luaL_typename(L, 2)));
  }
  if (t == nullptr) return 0;
  if (t->kind == Type::kEnumType) {
    for (const auto& [name, number] : t->enumOrder) {
      if (lua_type(L, 2) == LUA_TNUMBER ? number == lua_tonumber(L, 2) : name == lua_tostring(L, 2)) {
        lua_pushlstring(L, name.data(), name.size());
        lua_pushnumber(L, number);
        lua_pushliteral(L, "enum");
        return 3;
      }
    }
    return 0;
  }
  const FieldDesc* f = nullptr;
  if (lua_type(L, 2) == LUA_TNUMBER) {
    f = t->FieldByNumber(static_cast<int32_t>(lua_tonumber(L, 2)));
  } else {
    auto it = t->byName.find(lua_tostring(L, 2));
    if (it != t->byName.end()) f = &t->fields[it->second];
  }
  return f == nullptr ? 0 : PushFieldInfo(L, GetState(L), *t, *f);
}

int FieldsNext(lua_State* L) {
  Type* t = GetState(L)->Find(lua_tostring(L, lua_upvalueindex(1)));
  size_t i = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(2)));
  if (t == nullptr) return 0;
  lua_pushnumber(L, static_cast<double>(i + 1));
  lua_replace(L, lua_upvalueindex(2));
  if (t->kind == Type::kEnumType) {
    if (i >= t->enumOrder.size()) return 0;
    lua_pushlstring(L, t->enumOrder[i].first.data(), t->enumOrder[i].first.size());
    lua_pushnumber(L, t->enumOrder[i].second);
    lua_pushliteral(L, "enum");
    return 3;
  }
  if (i >= t->fields.size()) return 0;
  return PushFieldInfo(L, GetState(L), *t, t->fields[t->sorted[i]]);
}

int Fields(lua_State* L) {
  Type* t = FindOrNil(L, "fields");
  if (t == nullptr) {
    lua_pushstring(L, "");
  } else {
    lua_pushlstring(L, t->name.data(), t->name.size());
  }
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, &FieldsNext, 2);
  return 1;
}

// pb.enum(type, name) gives the number; pb.enum(type, number) the name.
int Enum(lua_State* L) {
  Type* t = CheckType(L, "enum", 1);
  if (t->kind != Type::kEnumType) ArgError(L, "enum", 1, "enum type expected");
  if (lua_type(L, 2) == LUA_TNUMBER) {
    auto it = t->enumByNumber.find(static_cast<int32_t>(lua_tonumber(L, 2)));
    if (it == t->enumByNumber.end()) return 0;
    lua_pushlstring(L, it->second.data(), it->second.size());
    return 1;
  }
  size_t n;
  const char* name = CheckString(L, "enum", 2, &n);
  auto it = t->enumByName.find(std::string(name, n));
  if (it == t->enumByName.end()) return 0;
  lua_pushnumber(L, it->second);
  return 1;
}

// pb.defaults(type): a table of the type's scalar defaults; pb.defaults(type, table) sets it,
// pb.defaults(type, nil) drops it. Either way the table before is returned.
int Defaults(lua_State* L) {
  Type* t = CheckType(L, "defaults", 1);
  State* s = GetState(L);
  const bool setting = lua_gettop(L) >= 2;
  if (setting && !lua_isnil(L, 2) && !lua_istable(L, 2)) {
    ArgError(L, "defaults", 2, lua_pushfstring(L, "table expected, got %s", luaL_typename(L, 2)));
  }
  if (t->defaultsRef == LUA_NOREF) {
    lua_newtable(L);
    for (const auto& f : t->fields) {
      if (f.label == kRepeated || f.type == kMessage || f.type == kGroup) continue;
      lua_pushlstring(L, f.name.data(), f.name.size());
      PushDefault(L, s, f);
      lua_rawset(L, -3);
    }
  } else {
    lua_rawgeti(L, LUA_REGISTRYINDEX, t->defaultsRef);
  }
  if (setting) {
    luaL_unref(L, LUA_REGISTRYINDEX, t->defaultsRef);
    t->defaultsRef = LUA_NOREF;
    if (lua_istable(L, 2)) {
      lua_pushvalue(L, 2);
      t->defaultsRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
  }
  return 1;
}

// pb.hook(type[, fn]): the function decode calls with each decoded message of the type
// (when the "enable_hooks" option is on); with fn (or nil) it replaces it. Returns the one before.
int Hook(lua_State* L) {
  Type* t = CheckType(L, "hook", 1);
  const bool setting = lua_gettop(L) >= 2;
  if (setting && !lua_isnil(L, 2) && !lua_isfunction(L, 2)) {
    ArgError(L, "hook", 2, lua_pushfstring(L, "function expected, got %s", luaL_typename(L, 2)));
  }
  if (t->hookRef == LUA_NOREF) lua_pushnil(L);
  else lua_rawgeti(L, LUA_REGISTRYINDEX, t->hookRef);
  if (setting) {
    luaL_unref(L, LUA_REGISTRYINDEX, t->hookRef);
    t->hookRef = LUA_NOREF;
    if (lua_isfunction(L, 2)) {
      lua_pushvalue(L, 2);
      t->hookRef = luaL_ref(L, LUA_REGISTRYINDEX);
    }
  }
  return 1;
}

int Option(lua_State* L) {
  const char* name = CheckString(L, "option", 1);
  State* s = GetState(L);
  struct Setting { const char* name; void (*apply)(State*); };
  static const Setting kSettings[] = {
      {"enum_as_name", [](State* st) { st->enumAsName = true; }},
      {"enum_as_value", [](State* st) { st->enumAsName = false; }},
      {"int64_as_number", [](State* st) { st->int64Mode = State::kInt64Number; }},
      {"int64_as_string", [](State* st) { st->int64Mode = State::kInt64String; }},
      {"int64_as_hexstring", [](State* st) { st->int64Mode = State::kInt64Hex; }},
      {"auto_default_values", [](State* st) { st->defaults = State::kAutoDefaults; }},
      {"no_default_values", [](State* st) { st->defaults = State::kNoDefaults; }},
      {"use_default_values", [](State* st) { st->defaults = State::kUseDefaults; }},
      {"enable_hooks", [](State* st) { st->enableHooks = true; }},
      {"disable_hooks", [](State* st) { st->enableHooks = false; }},
  };
  for (const auto& setting : kSettings) {
    if (std::strcmp(setting.name, name) == 0) {
      setting.apply(s);
      return 0;
    }
  }
  ArgError(L, "option", 1, lua_pushfstring(L, "unknown option '%s'", name));
}

int ToHex(lua_State* L) {
  size_t n;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(CheckString(L, "tohex", 1, &n));
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (size_t i = 0; i < n; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, i + 1 < n ? "%02X " : "%02X", s[i]);
    luaL_addstring(&b, hex);
  }
  luaL_pushresult(&b);
  return 1;
}

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits, two to a byte; spaces and other separators between bytes are skipped.
int FromHex(lua_State* L) {
  size_t n;
  const char* s = CheckString(L, "fromhex", 1, &n);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  int high = -1;
  for (size_t i = 0; i < n; ++i) {
    const int v = Nibble(s[i]);
    if (v < 0) {
      if (high >= 0) ArgError(L, "fromhex", 1, "odd number of hex digits");
      continue;
    }
    if (high < 0) {
      high = v;
    } else {
      luaL_addchar(&b, static_cast<char>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) ArgError(L, "fromhex", 1, "odd number of hex digits");
  luaL_pushresult(&b);
  return 1;
}

}  // namespace

void RegisterApi(lua_State* L) {
  static const luaL_Reg kFunctions[] = {
      {"load", &Load},       {"loadfile", &LoadFile}, {"encode", &Encode}, {"decode", &Decode},
      {"clear", &Clear},     {"types", &Types},       {"type", &Type_},    {"fields", &Fields},
      {"field", &Field},     {"enum", &Enum},         {"defaults", &Defaults}, {"hook", &Hook},
      {"option", &Option},   {"tohex", &ToHex},       {"fromhex", &FromHex}, {nullptr, nullptr},
  };
  for (const luaL_Reg* r = kFunctions; r->name != nullptr; ++r) {
    lua_pushcfunction(L, r->func);
    lua_setfield(L, -2, r->name);
  }
}

}  // namespace lua_pb
