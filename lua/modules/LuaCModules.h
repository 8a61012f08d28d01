// Open functions of the native Lua C modules the host links in: the Debian
// ones (cjson, LPeg, LuaSocket's cores, bit32), our own (struct, sqlite3,
// sproto.core, cmsgpack, crypt, pb), and the modules this build does not carry,
// which only raise errors).
#pragma once

#include "luabind/LuaApi.h"

extern "C" {
// Debian's lua-cjson, lua-lpeg, lua-socket, lua-bit32 (built for Lua 5.1).
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
int luaopen_bit32(lua_State* L);

// Ours: struct.pack / unpack / size, sqlite3 over libsqlite3, the sproto
// protocol core (schemas, encode / decode, the zero-packing), cmsgpack (with
// its safe variant) on our MessagePack format, crypt on OpenSSL, and pb, the
// protocol-buffer messages of loaded descriptor sets (opened into the globals).
int luaopen_struct(lua_State* L);
int luaopen_lsqlite3(lua_State* L);
int luaopen_sproto_core(lua_State* L);
int luaopen_cmsgpack(lua_State* L);
int luaopen_cmsgpack_safe(lua_State* L);
int luaopen_crypt(lua_State* L);
int luaopen_pb(lua_State* L);
// protoc: .proto text through libprotobuf's compiler into pb.
int luaopen_protoc(lua_State* L);

// Not carried by this build: found by `require`, every function raises
// "<module>.<function> is not available in this build".
int luaopen_mathS(lua_State* L);
}
