// Scene objects: a name, an active flag, a transform and the components
// attached to it. Objects are owned by their scene; hold them elsewhere
// through Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  // A new active object at the root of the active scene.
  static GameObject* Create(std::string name = "New Game Object");
  // The same, under parent (which decides its scene).
  static GameObject* Create(std::string name, Transform* parent);
  // With a transform of another kind (a UI rectangle), active or not. An
  // inactive object gets no life-cycle calls until it is activated.
  static GameObject* Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform,
                            bool activeSelf);

  // The first active object of that name in the loaded scenes; "a/b/c" walks
  // down from a root object named "a".
  static GameObject* Find(std::string_view nameOrPath);

  Transform* transform() const { return m_transform; }
  // Swaps the transform for one of another kind (a plain one for a UI
  // rectangle): the new one takes over the parent, the sibling place, the
  // children and the local position, rotation and scale. The old transform
  // is destroyed, so references to it read as null. Returns the new one.
  Transform* ReplaceTransform(std::unique_ptr<Transform> transform);
  Scene* scene() const { return m_scene; }

  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }
  void SetActive(bool active);

  int layer() const { return m_layer; }
  // 0..31; any other layer is logged and not set.
  void SetLayer(int layer);
  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  // A hidden object is left out of its scene's hierarchy listing (Scene::HierarchyListing);
  // it lives and runs as any other.
  void SetHiddenInHierarchy(bool hidden) {
    const int flags = static_cast<int>(hideFlags());
    const int bit = static_cast<int>(HideFlags::HideInHierarchy);
    SetHideFlags(static_cast<HideFlags>(hidden ? flags | bit : flags & ~bit));
  }
  bool IsHiddenInHierarchy() const {
    return (static_cast<int>(hideFlags()) & static_cast<int>(HideFlags::HideInHierarchy)) != 0;
  }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetOrAddComponent();
  template <typename T>
  void GetComponents(std::vector<T*>& out) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  ~GameObject() override;

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Component;

  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  void DetachAndDelete(Component* component);
  // Re-evaluates activeInHierarchy for this object and its descendants.
  void RefreshActive();
  void OnBecameActive();
  void OnBecameInactive();
  void MarkDestroying();
  void RunOnDestroy();

  Transform* m_transform = nullptr;
  Scene* m_scene = nullptr;
  size_t m_sceneSlot = 0;
  std::vector<std::unique_ptr<Component>> m_components;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
  return static_cast<T*>(Attach(std::move(component)));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : m_components) {
    if (c->IsDestroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetOrAddComponent() {
  if (T* existing = GetComponent<T>()) return existing;
  return AddComponent<T>();
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : m_components) {
    if (c->IsDestroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

}  // namespace engine

#include "engine/Transform.h"

namespace engine {

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : m_transform->Children()) {
    if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !m_activeInHierarchy) return;
  GetComponents<T>(out);
  for (Transform* child : m_transform->Children()) {
    child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = m_transform; t; t = t->Parent()) {
    if (T* found = t->gameObject()->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <typename T>
T* Component::GetComponentInParent() const {
  return m_gameObject ? m_gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
