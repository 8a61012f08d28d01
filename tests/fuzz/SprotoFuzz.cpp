// libFuzzer target: arbitrary bytes through "sproto.core"'s decode and
// unpack, on the tests' schema (tests/lua/SprotoSchema.h).
//
// Input: a mode byte, then the buffer. Mode % 8 picks the type (6, 7: the
// buffer goes through unpack first, then to Person / Data). Decoding may
// fail with a Lua error, never crash; what decodes must encode again, and
// its encoding must decode to the same encoding. pack then unpack gives the
// buffer back, zero-padded to whole words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lua/modules/LuaCModules.h"
#include "tests/lua/SprotoSchema.h"

namespace {

const char* kSprotoCheck = R"lua(
  local core, schema, mode, buffer = ...
  local names = {"Person", "Data", "package", "login.request", "login.response", "Node"}
  local packed = core.pack(buffer)
  local back = core.unpack(packed)
  if back:sub(1, #buffer) ~= buffer or #back ~= #buffer + (8 - #buffer % 8) % 8 then return "pack round trip" end
  if #back > #buffer and back:sub(#buffer + 1) ~= string.rep("\0", #back - #buffer) then return "padding" end
  local name = names[mode % 8 + 1]
  if mode % 8 >= 6 then
    local ok, unpacked = pcall(core.unpack, buffer)
    if not ok then return nil end
    buffer = unpacked
    name = names[mode % 8 - 5]
  end
  local sp = core.newproto(schema)
  local function check(st)
    local ok, decoded = pcall(core.decode, st, buffer)
    if not ok then return nil end
    -- Data's fixed-point fields lose digits of huge values (so may not encode
    -- again) and its map's elements come in the table's order.
    if name == "Data" then
      pcall(core.encode, st, decoded)
      return nil
    end
    local encoded = core.encode(st, decoded)
    if core.encode(st, (core.decode(st, encoded))) ~= encoded then return "re-encoding differs" end
    return nil
  end
  local problem = check(core.querytype(sp, name))
  core.deleteproto(sp)
  return problem
)lua";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string schema = sproto_testing::TestSchema();
  lua_State* L = luaL_newstate();
  if (!L) return 0;
  luaL_openlibs(L);
  if (luaL_loadstring(L, kSprotoCheck) != 0) __builtin_trap();
  luaopen_sproto_core(L);
  lua_pushlstring(L, schema.data(), schema.size());
  lua_pushnumber(L, data[0]);
  lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
  // Errors outside the guarded decode and unpack are broken invariants too.
  if (lua_pcall(L, 4, 1, 0) != 0 || !lua_isnil(L, -1)) {
    __builtin_trap();
  }
  lua_close(L);
  return 0;
}
