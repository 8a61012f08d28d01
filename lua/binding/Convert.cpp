#include "lua/binding/Convert.h"

#include <fmt/format.h>

namespace cobalt::lua::detail {

namespace {

std::string GotName(lua_State* L, int index) {
  BoxHeader* h = ToBox(L, index);
  return h && h->cls ? h->cls->fullName : std::string(TypeNameAt(L, index));
}

}  // namespace

std::string LabelOfSlot(lua_State* L, int slot) {
  if (Registry* r = Registry::Find(L)) {
    if (ClassInfo* c = r->BySlot(slot)) return c->fullName;
  }
  return "native value";
}

void ThrowWrongBox(lua_State* L, int index, const std::string& expected) {
  throw ArgumentError(fmt::format("{} expected, got {}", expected, GotName(L, index)));
}

void ThrowWrongType(lua_State* L, int index, int slot) { ThrowWrongBox(L, index, LabelOfSlot(L, slot)); }

void RethrowArgument(int index, const ArgumentError& e) { throw BadArgument(index, e.what()); }

void RethrowValue(lua_State* L, const std::string& detail) {
  const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
  throw ArgumentError(fmt::format("bad value for {}.{} ({})", ClassNameAt(L, 1), key, detail));
}

void ThrowOwnerDestroyed(lua_State* L, int slot) {
  throw ArgumentError(fmt::format("the owner of this {} has been destroyed", LabelOfSlot(L, slot)));
}

void ThrowBadSelf(lua_State* L, int index, int slot) {
  throw ArgumentError(
      fmt::format("bad self ({} expected, got {}; call with ':')", LabelOfSlot(L, slot), GotName(L, index)));
}

void ThrowSelfDestroyed(const BoxHeader* box) {
  if (box->kind == BoxKind::Shared) throw ArgumentError("the owner of this value has been destroyed");
  throw ArgumentError(fmt::format("the {} has been destroyed", box->cls ? box->cls->fullName : "object"));
}

void ThrowNilArgument(lua_State* L, int index, int slot) {
  throw BadArgument(index, fmt::format("{} expected, got nil", LabelOfSlot(L, slot)));
}

void PushErrorMessage(lua_State* L, const std::exception& e) {
  if (const auto* lua = dynamic_cast<const LuaException*>(&e)) {
    // A nested Lua failure carries its own traceback on, inside the message.
    const std::string text = lua->Describe();
    lua_pushlstring(L, text.data(), text.size());
    return;
  }
  luaL_where(L, 1);
  lua_pushstring(L, e.what());
  lua_concat(L, 2);
}

}  // namespace cobalt::lua::detail
