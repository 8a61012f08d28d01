/*
 * Builds scene objects, keeps each one's effective active flag in step with its ancestors, and
 * takes whole hierarchies apart in a fixed order. The scene owns the objects and each object owns
 * its components, the transform first. An object is effectively active when its own flag and its
 * parent's effective flag are both set, so RefreshActive works from the top down and starts or
 * stops behaviours on the way. Those callbacks may change the component and child lists, so the
 * loops around them walk snapshots of Refs.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/HierarchyEpoch.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Create(std::move(name), parent, std::unique_ptr<Transform>(new Transform()), true);
}

GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform,
                               bool activeSelf) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Debug::LogError("GameObject.Create: no engine is running");
    return nullptr;
  }
  // A parent decides the scene, but a running engine is required even then.
  Scene* scene = parent ? parent->gameObject()->scene() : engine->CreationScene();
  GameObject* go = scene->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  go->m_activeSelf = activeSelf;
  // Attached before any other component, so the transform takes slot 0, the place ReplaceTransform
  // preserves and DestroyNow frees last.
  go->m_transform = static_cast<Transform*>(go->Attach(std::move(transform)));
  if (parent) {
    go->m_transform->m_parent = parent;
    parent->AttachChild(go->m_transform, parent->ChildCount());
    go->m_activeInHierarchy = activeSelf && parent->gameObject()->activeInHierarchy();
  } else {
    scene->AddRoot(go->m_transform);
    go->m_activeInHierarchy = activeSelf;
  }
  return go;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  Transform* old = m_transform;
  Transform* next = transform.get();
  next->m_gameObject = this;
  next->m_localPosition = old->m_localPosition;
  next->m_localRotation = old->m_localRotation;
  next->m_localScale = old->m_localScale;
  next->m_parent = old->m_parent;
  auto& siblings = old->m_parent ? old->m_parent->m_children : m_scene->MutableRootTransforms();
  // Overwriting the entry in place keeps the sibling index; a root's entry sits in the scene's
  // list instead of a parent's.
  std::replace(siblings.begin(), siblings.end(), old, next);
  next->m_children = std::move(old->m_children);
  old->m_children.clear();
  old->m_parent = nullptr;
  for (Transform* child : next->m_children) {
    child->m_parent = next;
    // Cached world matrices were built on the old transform.
    child->m_dirty = false;
    child->MarkDirty();
  }
  // The transform stays the first component: teardown frees it last.
  auto slot = std::find_if(m_components.begin(), m_components.end(),
                           [old](const std::unique_ptr<Component>& c) { return c.get() == old; });
  // The old transform lives in this local until the function returns, when m_transform and the
  // sibling list already point at its successor.
  std::unique_ptr<Component> retired = std::exchange(*slot, std::move(transform));
  m_transform = next;
  HierarchyEpoch::Bump();
  return next;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;  // between engines there is nothing to find
  // For "a/b/c" the root name is "a" and root->Find gets "b/c". Without a slash, substr(0, npos)
  // yields the whole string.
  const size_t slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  // The extra last round covers the engine's DontDestroyScene, so the loaded scenes win when a
  // name occurs in both.
  for (int i = 0; i < SceneManager::SceneCount() + 1; ++i) {
    Scene* scene = i < SceneManager::SceneCount() ? SceneManager::GetSceneAt(i) : engine->DontDestroyScene();
    for (Transform* root : scene->RootTransforms()) {
      GameObject* go = root->gameObject();
      if (go->IsDestroying()) continue;
      if (slash == std::string_view::npos) {
        if (go->Name() == rootName && go->activeInHierarchy()) return go;
        continue;
      }
      if (go->Name() != rootName) continue;
      // An inactive match does not end the search: a later root of the same name may still lead to
      // an active object.
      if (Transform* t = root->Find(nameOrPath.substr(slash + 1)); t && t->gameObject()->activeInHierarchy()) {
        return t->gameObject();
      }
    }
  }
  return nullptr;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError(
        fmt::format("SetLayer: layer {} of '{}' is not in 0..31; it keeps layer {}", layer, Name(), m_layer));
    return;
  }
  m_layer = layer;
}

void GameObject::SetActive(bool active) {
  // Under an inactive parent the new flag is only remembered: RefreshActive finds the effective
  // state unchanged, and the flag counts once the parent becomes active.
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  RefreshActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  component->m_gameObject = this;
  Component* c = component.get();
  m_components.push_back(std::move(component));
  HierarchyEpoch::Bump();
  // A behaviour added to an active object is activated before Attach returns, so its owner pointer
  // and its place in the list are set first. One added while the object is being destroyed is
  // stored but not started.
  if (auto* b = dynamic_cast<Behaviour*>(c); b && m_activeInHierarchy && !IsDestroying()) b->Activate();
  return c;
}

void GameObject::DetachAndDelete(Component* component) {
  for (auto it = m_components.begin(); it != m_components.end(); ++it) {
    if (it->get() == component) {
      // Moved to a local so that the destructor runs after the list has closed the gap and the
      // epoch has moved.
      std::unique_ptr<Component> owned = std::move(*it);
      m_components.erase(it);
      HierarchyEpoch::Bump();
      return;  // owned goes out of scope here
    }
  }
}

void GameObject::RefreshActive() {
  const Transform* parent = m_transform->Parent();
  const bool active = m_activeSelf && (!parent || parent->gameObject()->m_activeInHierarchy);
  // Descendants depend on this object only through its effective flag, so an unchanged flag ends
  // the walk here. Example: a child with its own flag off stays off when its parent is switched
  // on, and its subtree is not visited.
  if (active == m_activeInHierarchy) return;
  // Stored before the callbacks and the recursion, because each child reads its parent's flag from
  // here.
  m_activeInHierarchy = active;
  HierarchyEpoch::Bump();
  if (active) {
    OnBecameActive();
  } else {
    OnBecameInactive();
  }
  // Children may be removed by callbacks; walk a snapshot of live ones.
  std::vector<Ref<Transform>> children(m_transform->Children().begin(), m_transform->Children().end());
  for (auto& child : children) {
    if (Transform* t = child.Get()) t->gameObject()->RefreshActive();
  }
}

namespace {
// Callbacks can add or remove components, which would invalidate iterators into the live vector.
// The Refs read as null for behaviours destroyed meanwhile.
std::vector<Ref<Behaviour>> BehavioursOf(const std::vector<std::unique_ptr<Component>>& components) {
  std::vector<Ref<Behaviour>> out;
  for (const auto& c : components) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b);
  }
  return out;
}
}  // namespace

void GameObject::OnBecameActive() {
  for (auto& ref : BehavioursOf(m_components)) {
    Behaviour* b = ref.Get();
    // The flag is read again on each round: an earlier behaviour's activation may have switched
    // this object off, and the remaining ones must then stay inactive.
    if (!b || b->IsDestroying() || !m_activeInHierarchy) continue;
    b->Activate();
  }
}

void GameObject::OnBecameInactive() {
  for (auto& ref : BehavioursOf(m_components)) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    b->Deactivate();
    // Deactivating an object stops the routines of its behaviours.
    b->StopAllCoroutines();
  }
}

// Flags the whole subtree without running callbacks, so that during teardown GetComponent and Find
// already skip everything that is about to go.
void GameObject::MarkDestroying() {
  for (auto& c : m_components) c->SetDestroyingFlag();
  SetDestroyingFlag();
  HierarchyEpoch::Bump();
  for (Transform* child : m_transform->Children()) child->gameObject()->MarkDestroying();
}

void GameObject::RunOnDestroy() {
  for (auto& ref : BehavioursOf(m_components)) {
    if (Behaviour* b = ref.Get()) b->TearDown();
  }
  std::vector<Ref<Transform>> children(m_transform->Children().begin(), m_transform->Children().end());
  for (auto& child : children) {
    if (Transform* t = child.Get()) t->gameObject()->RunOnDestroy();
  }
}

void GameObject::DestroyNow() {
  MarkDestroying();
  // Disable callbacks first (whole hierarchy), then destroy callbacks.
  if (m_activeInHierarchy) {
    // Clearing the own flag makes RefreshActive compute false whatever the parent's state, which
    // sends the deactivation through the subtree.
    m_activeSelf = false;
    RefreshActive();
  }
  RunOnDestroy();
  // Unlinked only after the callbacks, which can therefore still reach the parent.
  Transform* parent = m_transform->Parent();
  if (parent) {
    parent->DetachChild(m_transform);
  } else if (m_scene) {
    m_scene->RemoveRoot(m_transform);
  }
  // Free the hierarchy, deepest objects first; the scene owns each of them.
  std::vector<GameObject*> order;
  // Lists each parent before its descendants, so the reverse walk frees children first. Example: A
  // with children B and C, and D under C, gives A, C, D, B and is freed as B, D, C, A.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    order.push_back(go);
    for (Transform* child : go->m_transform->Children()) stack.push_back(child->gameObject());
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* go = *it;
    // Release hands over ownership, and this local keeps the object alive until its components are
    // gone.
    std::unique_ptr<GameObject> owned = go->m_scene->Release(go);
    // Components go before the object; the transform last, since others read it.
    while (go->m_components.size() > 1) go->m_components.pop_back();
    go->m_components.clear();
    go->m_transform = nullptr;
  }
}

}  // namespace engine
