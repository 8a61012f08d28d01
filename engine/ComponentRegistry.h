// Component types by name, so that templates, scenes and clones can create
// them. Every component type that data may name is registered once at start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/Component.h"

namespace engine {

class GameObject;
class Transform;

class ComponentRegistry {
 public:
  struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Adds a new component of the type to the object.
    std::function<Component*(GameObject&)> add;
    // Transform kinds: makes the object's transform instead.
    std::function<std::unique_ptr<Transform>()> makeTransform;
  };

  // T needs a constructor without arguments. The name is what data writes.
  template <typename T>
  static void Register(std::string name);
  template <typename T>
  static void RegisterTransform(std::string name);

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(const std::type_index& type);

 private:
  static void Add(TypeInfo info);
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <typename T>
void ComponentRegistry::Register(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(T);
  info.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
  Add(std::move(info));
}

template <typename T>
void ComponentRegistry::RegisterTransform(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(T);
  info.makeTransform = [] { return std::unique_ptr<Transform>(new T()); };
  Add(std::move(info));
}

}  // namespace engine
