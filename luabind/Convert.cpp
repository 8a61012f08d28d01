/*
 * Builds the error messages and the physics-hit tables that the conversion templates share. The
 * Throw and Rethrow helpers word a failure as an ArgumentError or BadArgument, taking the expected
 * name from the registry slot and the actual one from the value on the stack. Guard catches such
 * exceptions and has PushErrorMessage turn them into the value that lua_error raises. Both hit
 * types go through one pair of templates, which differ only in collider and vector type.
 */
#include "luabind/Convert.h"

#include <fmt/format.h>

#include "engine/Physics.h"
#include "engine/Transform.h"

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
  // The type test comes first because lua_tostring gives null for a key such as a table or
  // boolean, and fmt cannot format a null char pointer. Numeric keys also show as "?".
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

// Looks up the class bound to the dynamic type, then climbs its bases until it meets base. With C
// deriving from B and B from A, asking for A succeeds only if C and B both have toBase; otherwise
// the result is null and the caller falls back to the declared type.
ClassInfo* DerivedClassOf(Registry& r, std::type_index dynamicType, const ClassInfo* base) {
  ClassInfo* own = r.ByNativeType(dynamicType);
  if (!own || (own->kind != ClassKind::Reference && own->kind != ClassKind::Value)) return nullptr;
  if (!base) return own;
  // Only a chain of native bases lets the box be read back as the base.
  for (const ClassInfo* c = own; c; c = c->base) {
    if (c == base) return own;
    if (!c->toBase) break;
  }
  return nullptr;
}

// Leaves exactly one string on the stack, which Guard then raises.
void PushErrorMessage(lua_State* L, const std::exception& e) {
  if (const auto* lua = dynamic_cast<const LuaException*>(&e)) {
    // A nested Lua failure carries its own traceback on, inside the message.
    const std::string text = lua->Describe();
    lua_pushlstring(L, text.data(), text.size());
    return;
  }
  // Level 1 is the caller of the running function; the prefix is empty when that is not a Lua
  // function, so the concat still has two strings.
  luaL_where(L, 1);
  lua_pushstring(L, e.what());
  lua_concat(L, 2);
}

}  // namespace cobalt::lua::detail

namespace cobalt::lua {

namespace {

// The shared fields of both hits; the collider is a handle, nil for none.
template <typename C, typename V>
void PushHit(lua_State* L, C* collider, const V& point, float distance) {
  lua_createtable(L, 0, 4);
  Registry& r = Registry::Of(L);
  r.PushObject(L, collider);
  lua_setfield(L, -2, "collider");
  // A miss has no collider to ask for its transform.
  r.PushObject(L, collider ? collider->transform() : nullptr);
  lua_setfield(L, -2, "transform");
  Marshal<V>::Push(L, point);
  lua_setfield(L, -2, "point");
  detail::SetField(L, "distance", distance);
}

template <typename H, typename C, typename V>
H GetHit(lua_State* L, int index, const char* type) {
  if (!lua_istable(L, index)) detail::ThrowExpected(L, index, type);
  // The pushes below would shift a relative index: -1 would name the collider after the first
  // lua_getfield.
  index = detail::AbsIndex(L, index);
  H hit;
  lua_getfield(L, index, "collider");
  // Nil or a destroyed collider reads as null; a value of another type throws. The table's
  // transform field is not read back.
  hit.collider = detail::ObjectAt<C>(L, -1);
  lua_getfield(L, index, "point");
  if (lua_istable(L, -1)) hit.point = Marshal<V>::Get(L, -1);
  lua_pop(L, 2);
  hit.distance = detail::GetFloatField(L, index, "distance");
  return hit;
}

}  // namespace

void Marshal<engine::RaycastHit>::Push(lua_State* L, const engine::RaycastHit& hit) {
  PushHit(L, hit.collider, hit.point, hit.distance);
}

engine::RaycastHit Marshal<engine::RaycastHit>::Get(lua_State* L, int index) {
  return GetHit<engine::RaycastHit, engine::Collider, engine::Vector3>(L, index, "RaycastHit");
}

void Marshal<engine::RaycastHit2D>::Push(lua_State* L, const engine::RaycastHit2D& hit) {
  PushHit(L, hit.collider, hit.point, hit.distance);
}

engine::RaycastHit2D Marshal<engine::RaycastHit2D>::Get(lua_State* L, int index) {
  return GetHit<engine::RaycastHit2D, engine::Collider2D, engine::Vector2>(L, index, "RaycastHit2D");
}

}  // namespace cobalt::lua
