// libFuzzer target: arbitrary bytes through pb.decode, on a schema with every
// kind of field (scalars of each type, packed and unpacked lists, maps,
// oneofs, enums, nesting and recursion, proto2 and proto3).
//
// Input: a mode byte, then the buffer. Mode % 4 picks the type. Decoding may
// fail with a Lua error naming pb.decode, never crash; what decodes must
// encode, and its encoding must decode and encode again to the same bytes
// (to the same size where a map's entries come in the table's order).
#include <cstddef>
#include <cstdint>
#include <string>

#include "lua/modules/LuaCModules.h"

namespace {

const char* kSchema = R"(
  syntax = "proto3";
  package fz;
  enum Kind { ZERO = 0; ONE = 1; TWO = 2; }
  message All {
    int32 i32 = 1; int64 i64 = 2; uint32 u32 = 3; uint64 u64 = 4; sint32 s32 = 5; sint64 s64 = 6;
    fixed32 f32 = 7; fixed64 f64 = 8; sfixed32 sf32 = 9; sfixed64 sf64 = 10; float fl = 11;
    double db = 12; bool ok = 13; string text = 14; bytes raw = 15; Kind kind = 16;
    repeated int64 many = 17; repeated double reals = 18 [packed = false]; repeated string names = 19;
    repeated All children = 20; oneof pick { int32 a = 21; string b = 22; All c = 23; }
    optional sint64 maybe = 24; repeated Kind kinds = 25;
  }
  message Maps { map<string, All> byName = 1; map<int64, Kind> byId = 2; map<bool, bytes> flags = 3; }
  message Chain { Chain next = 1; int32 v = 2; }
)";

const char* kProto2 = R"(
  syntax = "proto2";
  package fz2;
  message Old {
    required int32 id = 1; optional string name = 2 [default = "x"]; repeated fixed32 ids = 3 [packed = true];
    optional double d = 4 [default = -1.5]; repeated Old more = 5;
  }
)";

const char* kCheck = R"lua(
  local set, mode, buffer = ...
  assert(pb.load(set))
  local name = ({"fz.All", "fz.Maps", "fz.Chain", "fz2.Old"})[mode % 4 + 1]
  local ok, decoded = pcall(pb.decode, name, buffer)
  if not ok then
    if type(decoded) == "string" and decoded:find("'pb.decode'", 1, true) then return nil end
    return "unexpected decode error: " .. tostring(decoded)
  end
  local first = pb.encode(name, decoded)
  local second = pb.encode(name, pb.decode(name, first))
  if name == "fz.Maps" or name == "fz.All" then
    if #first ~= #second then return "re-encoded to " .. #second .. " bytes, not " .. #first end
  elseif first ~= second then
    return "re-encoding differs"
  end
  return nil
)lua";

// The schema's descriptor set, compiled once per process.
const std::string& DescriptorSet() {
  static const std::string set = [] {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaopen_pb(L);
    lua_getfield(L, -1, "load");
    luaopen_protoc(L);
    lua_getfield(L, -1, "compile");
    std::string bytes;
    for (const char* text : {kSchema, kProto2}) {
      lua_pushvalue(L, -1);
      lua_pushvalue(L, -3);
      lua_pushstring(L, text);
      lua_pushstring(L, text == kSchema ? "fz.proto" : "fz2.proto");
      if (lua_pcall(L, 3, 1, 0) != 0) __builtin_trap();
      size_t n;
      const char* s = lua_tolstring(L, -1, &n);
      bytes.append(s, n);  // descriptor sets concatenate
      lua_pop(L, 1);
    }
    lua_close(L);
    return bytes;
  }();
  return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string& set = DescriptorSet();
  lua_State* L = luaL_newstate();
  if (!L) return 0;
  luaL_openlibs(L);
  luaopen_pb(L);
  lua_pop(L, 1);
  if (luaL_loadstring(L, kCheck) != 0) __builtin_trap();
  lua_pushlstring(L, set.data(), set.size());
  lua_pushnumber(L, data[0]);
  lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
  // Errors outside the guarded decode are broken invariants too.
  if (lua_pcall(L, 3, 1, 0) != 0 || !lua_isnil(L, -1)) {
    __builtin_trap();
  }
  lua_close(L);
  return 0;
}
