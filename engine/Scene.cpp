/*
 * Keeps the objects of each scene and gives static access to the scenes of the running engine. A
 * scene owns its objects through m_objects, while m_roots only points at the root transforms, and
 * the two lists are updated by separate calls. Release and Adopt hand an object from one scene to
 * another and keep the slot stored in it equal to its index in m_objects. The manager calls hold
 * no state: they work on the engine that Engine::Current() returns. Loads and unloads share one
 * queue, m_pendingLoads, so a request made here changes no scene during the call.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

Scene::Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(m_roots.size());
  for (Transform* t : m_roots) out.push_back(t->gameObject());
  return out;
}

// Only the root's own hidden flag is tested; nothing is looked up among its children.
std::vector<GameObject*> Scene::HierarchyListing() const {
  std::vector<GameObject*> out;
  for (Transform* t : m_roots) {
    if (!t->gameObject()->IsHiddenInHierarchy()) out.push_back(t->gameObject());
  }
  return out;
}

// The slot is read before push_back, when size() is still the index the object will get. m_roots
// is left alone, so a caller adopting a root must also call AddRoot.
GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->m_scene = this;
  object->m_sceneSlot = m_objects.size();
  m_objects.push_back(std::move(object));
  return m_objects.back().get();
}

// Removes in constant time by filling the gap with the last object, so the order of m_objects
// isn't kept. With four objects, releasing slot 1 moves the one in slot 3 there and leaves three.
// The object must belong to this scene, as its stored slot is used unchecked.
std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  const size_t slot = object->m_sceneSlot;
  std::unique_ptr<GameObject> owned = std::move(m_objects[slot]);
  // When the released object was the last, its slot is already empty and the m_sceneSlot write
  // would go through a null pointer.
  if (slot + 1 != m_objects.size()) {
    m_objects[slot] = std::move(m_objects.back());
    m_objects[slot]->m_sceneSlot = slot;
  }
  m_objects.pop_back();
  owned->m_scene = nullptr;
  return owned;
}

void Scene::AddRoot(Transform* root) { m_roots.push_back(root); }

void Scene::RemoveRoot(Transform* root) { std::erase(m_roots, root); }

// Changes ownership only: parent links and both root lists stay as they are, so the caller must
// fix the roots. A subtree whose top is already in the target is skipped whole.
void Scene::MoveHierarchy(GameObject* object, Scene* target) {
  Scene* source = object->m_scene;
  if (source == target) return;
  target->Adopt(source->Release(object));
  for (Transform* child : object->transform()->Children()) MoveHierarchy(child->gameObject(), target);
}

void Scene::DestroyAll() {
  // Destruction runs callbacks that may change m_roots, so the first pass walks a copy. The second
  // loop ends only because destroying a root takes it out of m_roots.
  std::vector<Ref<GameObject>> roots;
  for (Transform* t : m_roots) roots.emplace_back(t->gameObject());
  for (auto& root : roots) Object::DestroyImmediate(root.Get());
  // Objects created by OnDestroy callbacks go too.
  while (!m_roots.empty()) Object::DestroyImmediate(m_roots.back()->gameObject());
}

// SceneManager: the static calls onto the running engine. Between engines
// they find nothing and change nothing.

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Debug::LogError(fmt::format("Scene '{}' couldn't be registered: no engine is running", name));
    return;
  }
  auto& builders = engine->m_sceneBuilders;
  for (auto& entry : builders) {
    if (entry.first == name) {
      // Replacing the builder in place keeps one entry per name.
      entry.second = std::move(builder);
      return;
    }
  }
  builders.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
  Engine* engine = Engine::Current();
  if (!engine) return false;
  for (auto& entry : engine->m_sceneBuilders) {
    if (entry.first == name) return true;
  }
  return false;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode, std::function<void(Scene&)> onLoaded) {
  // HasScene is also false when no engine runs, so past this check Engine::Current() can be used
  // without a test.
  if (!HasScene(name)) {
    Debug::LogError(fmt::format("Scene '{}' couldn't be loaded because it has not been registered", name));
    return false;
  }
  Engine::Current()->m_pendingLoads.push_back({std::string(name), mode, std::move(onLoaded), false});
  return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) return false;
  // The last field marks the entry as an unload; LoadScene passes false there.
  Engine::Current()->m_pendingLoads.push_back({std::string(name), LoadSceneMode::Additive, {}, true});
  return true;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current() ? Engine::Current()->m_activeScene : nullptr; }

// The scene of kept objects can't become active, nor can one that hasn't finished loading; a
// refusal leaves the active scene unchanged.
bool SceneManager::SetActiveScene(Scene* scene) {
  Engine* engine = Engine::Current();
  if (!engine || !scene || !scene->IsLoaded() || scene->IsDontDestroyOnLoad()) return false;
  engine->m_activeScene = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // If several scenes share the name, the first in the engine's list is returned.
  for (auto& scene : engine->m_scenes) {
    if (scene->Name() == name) return scene.get();
  }
  return nullptr;
}

int SceneManager::SceneCount() {
  Engine* engine = Engine::Current();
  return engine ? static_cast<int>(engine->m_scenes.size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto& scenes = engine->m_scenes;
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)].get();
}

int SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
  Engine* engine = Engine::Current();
  if (!engine) {
    Debug::LogError("SceneManager.AddSceneLoaded: no engine is running");
    return 0;
  }
  const int id = engine->m_nextListenerId++;
  engine->m_sceneLoaded.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
  if (Engine* engine = Engine::Current()) {
    std::erase_if(engine->m_sceneLoaded, [id](const auto& e) { return e.first == id; });
  }
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform()->Parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects");
    return;
  }
  Engine* engine = Engine::Current();
  if (!engine) return;
  Scene* target = engine->DontDestroyScene();
  // The source has to be read before the move, because Adopt rewrites the object's scene.
  Scene* source = object->scene();
  // A repeated call stops here, so the object isn't listed as a root twice.
  if (source == target) return;
  source->RemoveRoot(object->transform());
  Scene::MoveHierarchy(object, target);
  target->AddRoot(object->transform());
}

}  // namespace engine
