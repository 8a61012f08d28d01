// Scenes: named sets of root objects, built by registered builder functions
// (bundled scene files come with the asset layer), loaded singly or
// additively, and completed on the next frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& Name() const { return m_name; }
  bool IsLoaded() const { return m_loaded; }
  int Handle() const { return m_handle; }
  // The scene that holds objects kept across scene loads.
  bool IsDontDestroyOnLoad() const { return m_handle == kDontDestroyOnLoadHandle; }

  const std::vector<Transform*>& RootTransforms() const { return m_roots; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // The root objects a hierarchy view lists: those not hidden from it.
  std::vector<GameObject*> HierarchyListing() const;
  size_t ObjectCount() const { return m_objects.size(); }

  ~Scene();

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  static constexpr int kDontDestroyOnLoadHandle = -1;

  Scene(std::string name, int handle);
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(Transform* root);
  void RemoveRoot(Transform* root);
  std::vector<Transform*>& MutableRootTransforms() { return m_roots; }
  // Moves an object and all its descendants into another scene.
  static void MoveHierarchy(GameObject* object, Scene* target);
  // Destroys every object now (scene unload, engine shut-down).
  void DestroyAll();

  std::string m_name;
  int m_handle = 0;
  bool m_loaded = false;
  std::vector<std::unique_ptr<GameObject>> m_objects;
  std::vector<Transform*> m_roots;
};

using SceneBuilder = std::function<void(Scene& scene)>;
using SceneLoadedHandler = std::function<void(Scene& scene, LoadSceneMode mode)>;

// The engine's scene manager calls. Loads complete on the next frame.
class SceneManager {
 public:
  // Registers how a scene is built. A later registration of the same name replaces it.
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  // Queues the load; false (and an error line) when no scene of that name exists.
  // onLoaded runs once the scene is built, before the sceneLoaded listeners.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single,
                        std::function<void(Scene&)> onLoaded = {});
  static bool UnloadScene(std::string_view name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  static int SceneCount();  // loaded scenes, not counting the kept-objects scene
  static Scene* GetSceneAt(int index);
  // Listeners for every completed load; returns an id for RemoveSceneLoaded.
  static int AddSceneLoaded(SceneLoadedHandler handler);
  static void RemoveSceneLoaded(int id);
  // Keeps a root object (and its children) across single scene loads.
  static void DontDestroyOnLoad(GameObject* object);
};

}  // namespace engine
