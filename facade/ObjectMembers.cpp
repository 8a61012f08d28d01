#include "facade/ObjectMembers.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework::LuaExport {

namespace {

using cobalt::lua::ArgumentError;
using cobalt::lua::ClassInfo;
using cobalt::lua::Registry;

// The scene object a lookup starts from: the object itself, or a component's.
engine::GameObject* HostOf(lua_State* L) {
  engine::Object* self = cobalt::lua::detail::ObjectAt<engine::Object>(L, 1);
  if (!self) throw ArgumentError("bad self (a live object expected; call with ':')");
  if (auto* go = dynamic_cast<engine::GameObject*>(self)) return go;
  if (auto* comp = dynamic_cast<engine::Component*>(self)) return comp->gameObject();
  throw ArgumentError("bad self (a scene object or component expected)");
}

struct TypeToken {
  ClassInfo* cls = nullptr;
  std::string name;
};

TypeToken TokenAt(lua_State* L, int index) {
  TypeToken t;
  t.cls = Registry::Of(L).ClassOfToken(L, index);
  if (lua_type(L, index) == LUA_TSTRING) t.name = lua_tostring(L, index);
  if (!t.cls && t.name.empty()) {
    throw ArgumentError(fmt::format("bad argument #{} (a class or a type name expected, got {})", index,
                                    cobalt::lua::detail::TypeNameAt(L, index)));
  }
  return t;
}

bool Matches(Registry& r, engine::Component* c, const TypeToken& t) {
  if (c->IsDestroying()) return false;
  if (t.cls) {
    if (t.cls->isInstance && t.cls->isInstance(c)) return true;
    ClassInfo* own = r.ClassOfObject(c);
    return own && own->IsA(t.cls);
  }
  return c->TypeName() == t.name;
}

engine::Component* FindOn(Registry& r, engine::GameObject* go, const TypeToken& t) {
  for (const auto& c : go->Components()) {
    if (Matches(r, c.get(), t)) return c.get();
  }
  return nullptr;
}

engine::Component* FindBelow(Registry& r, engine::GameObject* go, const TypeToken& t, bool includeInactive) {
  if (!includeInactive && !go->activeInHierarchy()) return nullptr;
  if (engine::Component* c = FindOn(r, go, t)) return c;
  for (engine::Transform* child : go->transform()->Children()) {
    if (engine::Component* c = FindBelow(r, child->gameObject(), t, includeInactive)) return c;
  }
  return nullptr;
}

void CollectBelow(Registry& r, engine::GameObject* go, const TypeToken& t, bool includeInactive,
                  std::vector<engine::Component*>& out) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (const auto& c : go->Components()) {
    if (Matches(r, c.get(), t)) out.push_back(c.get());
  }
  for (engine::Transform* child : go->transform()->Children()) {
    CollectBelow(r, child->gameObject(), t, includeInactive, out);
  }
}

int PushList(lua_State* L, const std::vector<engine::Component*>& list) {
  cobalt::lua::PushValue(L, list);
  return 1;
}

bool IncludeInactive(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }

}  // namespace

int GetComponentRaw(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    Registry& r = Registry::Of(L);
    cobalt::lua::PushValue<engine::Component*>(L, FindOn(r, HostOf(L), TokenAt(L, 2)));
    return 1;
  });
}

int GetComponentsRaw(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    Registry& r = Registry::Of(L);
    engine::GameObject* go = HostOf(L);
    const TypeToken t = TokenAt(L, 2);
    std::vector<engine::Component*> list;
    for (const auto& c : go->Components()) {
      if (Matches(r, c.get(), t)) list.push_back(c.get());
    }
    return PushList(L, list);
  });
}

int GetComponentInChildrenRaw(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    Registry& r = Registry::Of(L);
    cobalt::lua::PushValue<engine::Component*>(L, FindBelow(r, HostOf(L), TokenAt(L, 2), IncludeInactive(L, 3)));
    return 1;
  });
}

int GetComponentsInChildrenRaw(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    Registry& r = Registry::Of(L);
    std::vector<engine::Component*> list;
    CollectBelow(r, HostOf(L), TokenAt(L, 2), IncludeInactive(L, 3), list);
    return PushList(L, list);
  });
}

int GetComponentInParentRaw(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    Registry& r = Registry::Of(L);
    const TypeToken t = TokenAt(L, 2);
    engine::Component* found = nullptr;
    for (engine::Transform* tr = HostOf(L)->transform(); tr && !found; tr = tr->Parent()) {
      found = FindOn(r, tr->gameObject(), t);
    }
    cobalt::lua::PushValue<engine::Component*>(L, found);
    return 1;
  });
}

int AddComponentRaw(lua_State* L) {
  return cobalt::lua::detail::Protect(L, [L] {
    engine::GameObject* go = HostOf(L);
    const TypeToken t = TokenAt(L, 2);
    const engine::ComponentRegistry::TypeInfo* info = nullptr;
    if (t.cls && t.cls->HasNative()) info = engine::ComponentRegistry::Find(t.cls->nativeType);
    if (!info && !t.name.empty()) info = engine::ComponentRegistry::Find(t.name);
    if (!info || !info->add) {
      throw ArgumentError(fmt::format("{} cannot be added as a component", t.cls ? t.cls->fullName : t.name));
    }
    cobalt::lua::PushValue<engine::Component*>(L, info->add(*go));
    return 1;
  });
}

void DestroyObject(engine::Object* object, float delay) {
  if (object) engine::Object::Destroy(object, delay);
}

void DestroyObjectImmediate(engine::Object* object) {
  if (object) engine::Object::DestroyImmediate(object);
}

void KeepOnLoad(engine::Object* object) {
  if (auto* go = dynamic_cast<engine::GameObject*>(object)) {
    engine::SceneManager::DontDestroyOnLoad(go);
  } else if (auto* comp = dynamic_cast<engine::Component*>(object)) {
    engine::SceneManager::DontDestroyOnLoad(comp->gameObject());
  }
}

}  // namespace Lumora::GameFramework::LuaExport
