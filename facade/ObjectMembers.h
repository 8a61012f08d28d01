// Members that every exported engine-object type shares: the object's name
// and id and the object statics (Destroy, DestroyImmediate,
// DontDestroyOnLoad), and for objects and components the component lookups
// by type (a class table such as engine.Transform, or a type name).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

// Raw members (lua_CFunctions): self at 1, the type token at 2.
int GetComponentRaw(lua_State* L);
int GetComponentsRaw(lua_State* L);
int GetComponentInChildrenRaw(lua_State* L);
int GetComponentsInChildrenRaw(lua_State* L);
int GetComponentInParentRaw(lua_State* L);
int AddComponentRaw(lua_State* L);

void DestroyObject(engine::Object* object, float delay);
void DestroyObjectImmediate(engine::Object* object);
void KeepOnLoad(engine::Object* object);

template <typename Builder>
void BindObjectMembers(Builder& c) {
  c.template Property<[](engine::Object& o) -> const std::string& { return o.Name(); },
                      [](engine::Object& o, const std::string& name) { o.SetName(name); }>("name")
      .template SelfMethod<[](engine::Object& o) { return o.InstanceId(); }>("GetInstanceID")
      .template Method<&DestroyObject>("Destroy", cobalt::lua::Defaults(0.0f))
      .template Method<&DestroyObjectImmediate>("DestroyImmediate")
      .template Method<&KeepOnLoad>("DontDestroyOnLoad");
}

template <typename Builder>
void BindComponentLookups(Builder& c) {
  c.Raw("GetComponent", &GetComponentRaw)
      .Raw("GetComponents", &GetComponentsRaw)
      .Raw("GetComponentInChildren", &GetComponentInChildrenRaw)
      .Raw("GetComponentsInChildren", &GetComponentsInChildrenRaw)
      .Raw("GetComponentInParent", &GetComponentInParentRaw);
}

template <typename Builder>
void BindComponentMembers(Builder& c) {
  c.template Getter<&engine::Component::gameObject>("gameObject")
      .template Getter<&engine::Component::transform>("transform")
      .template Getter<[](engine::Component& comp) -> std::string {
        return comp.gameObject() ? comp.gameObject()->tag() : std::string();
      }>("tag")
      .template SelfMethod<[](engine::Component& comp, const std::string& tag) {
        return comp.gameObject() && comp.gameObject()->CompareTag(tag);
      }>("CompareTag");
  BindObjectMembers(c);
  // A component's name is its object's: the last registration of a name wins.
  c.template Property<[](engine::Component& comp) -> std::string {
                        return comp.gameObject() ? comp.gameObject()->Name() : std::string();
                      },
                      [](engine::Component& comp, const std::string& name) {
                        if (comp.gameObject()) comp.gameObject()->SetName(name);
                      }>("name");
  BindComponentLookups(c);
}

}  // namespace Lumora::GameFramework::LuaExport
