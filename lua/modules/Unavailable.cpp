// Modules the scripts may `require` that this build does not carry. Each is
// a table whose every field is a function raising a clear error, so a script
// fails where it first uses one, with the name in the message.
#include "lua/modules/LuaCModules.h"

namespace {

int RaiseUnavailable(lua_State* L) {
  return luaL_error(L, "%s is not available in this build", lua_tostring(L, lua_upvalueindex(1)));
}

// __index(t, key): a function that raises, named "<module>.<key>".
int IndexUnavailable(lua_State* L) {
  lua_getfield(L, lua_upvalueindex(1), "name");
  lua_pushliteral(L, ".");
  lua_pushvalue(L, 2);
  lua_concat(L, 3);
  lua_pushcclosure(L, &RaiseUnavailable, 1);
  return 1;
}

int OpenUnavailable(lua_State* L, const char* name) {
  lua_newtable(L);                // the module
  lua_createtable(L, 0, 2);       // its metatable
  lua_pushstring(L, name);
  lua_setfield(L, -2, "name");
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, &IndexUnavailable, 1);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  return 1;
}

}  // namespace

extern "C" {
int luaopen_mathS(lua_State* L) { return OpenUnavailable(L, "mathS"); }
}
