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

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->m_scene = this;
  object->m_sceneSlot = m_objects.size();
  m_objects.push_back(std::move(object));
  return m_objects.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  const size_t slot = object->m_sceneSlot;
  std::unique_ptr<GameObject> owned = std::move(m_objects[slot]);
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

void Scene::MoveHierarchy(GameObject* object, Scene* target) {
  Scene* source = object->m_scene;
  if (source == target) return;
  target->Adopt(source->Release(object));
  for (Transform* child : object->transform()->Children()) MoveHierarchy(child->gameObject(), target);
}

void Scene::DestroyAll() {
  std::vector<Ref<GameObject>> roots;
  for (Transform* t : m_roots) roots.emplace_back(t->gameObject());
  for (auto& root : roots) Object::DestroyImmediate(root.Get());
  // Objects created by OnDestroy callbacks go too.
  while (!m_roots.empty()) Object::DestroyImmediate(m_roots.back()->gameObject());
}

// SceneManager: the static calls onto the running engine.

namespace {
Engine& Current() { return *Engine::Current(); }
}  // namespace

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  auto& builders = Current().m_sceneBuilders;
  for (auto& entry : builders) {
    if (entry.first == name) {
      entry.second = std::move(builder);
      return;
    }
  }
  builders.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
  for (auto& entry : Current().m_sceneBuilders) {
    if (entry.first == name) return true;
  }
  return false;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode, std::function<void(Scene&)> onLoaded) {
  if (!HasScene(name)) {
    Debug::LogError(fmt::format("Scene '{}' couldn't be loaded because it has not been registered", name));
    return false;
  }
  Current().m_pendingLoads.push_back({std::string(name), mode, std::move(onLoaded), false});
  return true;
}

bool SceneManager::UnloadScene(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) return false;
  Current().m_pendingLoads.push_back({std::string(name), LoadSceneMode::Additive, {}, true});
  return true;
}

Scene* SceneManager::GetActiveScene() { return Engine::Current() ? Current().m_activeScene : nullptr; }

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->IsLoaded() || scene->IsDontDestroyOnLoad()) return false;
  Current().m_activeScene = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : Current().m_scenes) {
    if (scene->Name() == name) return scene.get();
  }
  return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(Current().m_scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = Current().m_scenes;
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)].get();
}

int SceneManager::AddSceneLoaded(SceneLoadedHandler handler) {
  const int id = Current().m_nextListenerId++;
  Current().m_sceneLoaded.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
  std::erase_if(Current().m_sceneLoaded, [id](const auto& e) { return e.first == id; });
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform()->Parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects");
    return;
  }
  Scene* target = Current().DontDestroyScene();
  Scene* source = object->scene();
  if (source == target) return;
  source->RemoveRoot(object->transform());
  Scene::MoveHierarchy(object, target);
  target->AddRoot(object->transform());
}

}  // namespace engine
