// The headless engine: owns the scenes, the frame loop, routines, input,
// time and stored preferences. One Tick per frame, in a fixed order:
// input, scene loads, starts, updates, tweens, routines, the animation phase,
// the transform-job sync point, late updates, end-of-frame destruction, the
// canvas update pass, draw submission.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class AudioMiddleware;
class Behaviour;
class GameObject;
class Object;
class PrefsStore;
class Scene;
class TweenRunner;

struct EngineOptions {
  // Writable storage; the preference store lives here as "prefs.db".
  std::string persistentDataPath;
  // Read-only packaged content.
  std::string packagedPath;
  // Real time source; null means the steady clock.
  std::shared_ptr<Clock> clock;
  RuntimePlatform platform = RuntimePlatform::Android;
  int screenWidth = 1920;
  int screenHeight = 1080;
  float screenDpi = 326.0f;
  // Tests that don't need preferences skip the store file.
  bool usePreferences = true;
  // The process-wide random source starts from this seed.
  uint32_t randomSeed = RandomSource::kDefaultSeed;
  // Above 0: the target frame rate, whatever the game sets (a rate given on
  // the command line wins over the stored one).
  int fixedFrameRate = 0;
  // A development build: the development-only tools (memory snapshots) run.
  bool developmentBuild = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process, or null between engines.
  static Engine* Current() { return s_current; }

  // One frame of dt seconds (unscaled). A scripted clock advances by dt first.
  void Tick(float dt);

  // Application callbacks, delivered to every live behaviour.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendLowMemory();
  // Quit callbacks, then every object disabled and destroyed (kept ones
  // too), then preferences saved. Runs once; later calls do nothing.
  void Quit();
  bool HasQuit() const { return m_hasQuit; }
  // Application::Quit() sets this; the main loop then calls Quit().
  bool QuitRequested() const { return m_quitRequested; }

  const EngineOptions& Options() const { return m_options; }
  RoutineRunner& Routines() { return m_routines; }
  // The tweens of this engine (see TweenPackage); null once the engine is being torn down.
  TweenRunner* Tweens() { return m_tweens.get(); }
  PrefsStore* Prefs() { return m_prefs.get(); }
  const Clock& GetClock() const { return *m_clock; }
  // The audio middleware of this engine (headless); it outlives every object.
  AudioMiddleware* Audio() { return m_audio.get(); }

  // Hooks run at the end of every frame, after destruction (draw submission,
  // recorders), in the order added. A hook may add or remove hooks: one added
  // runs from the next frame, one removed is not called again, itself
  // included. An exception from a hook is logged with its owner and ends only
  // that hook. Returns an id for RemoveFrameEndHook.
  int AddFrameEndHook(std::function<void()> hook, std::string owner = {});
  void RemoveFrameEndHook(int id);

  // For a behaviour about itself: while idle, its LateUpdate is not called,
  // but it keeps its place in the late pass, so that leaving idle (at any
  // time, even inside the pass) calls it again in the same order as before.
  // Ignored for a behaviour not in the pass (disabled, or not yet started);
  // one that joins the pass again joins it busy.
  void SetLateUpdateIdle(Behaviour* b, bool idle);

 private:
  friend class Object;
  friend class GameObject;
  friend class Behaviour;
  friend class Component;
  friend class Scene;
  friend class SceneManager;
  friend class Application;
  friend class Screen;

  struct PendingDestroy {
    Object* object;
    ObjectId id;
    double dueTime;
  };
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::function<void(Scene&)> onLoaded;
    bool unload = false;
  };
  // A pass entry is a behaviour's address. One with kIdleEntry set is passed
  // over: an idle behaviour's, or a hole (kIdleEntry alone).
  static constexpr uintptr_t kIdleEntry = 1;
  static constexpr uintptr_t kHole = kIdleEntry;
  struct PassList {
    std::vector<uintptr_t> items;
    size_t holes = 0;
    size_t idle = 0;  // entries of idle behaviours
  };
  // Shared so that a frame's pass keeps a hook alive while it runs, even
  // when the hook removes itself.
  struct FrameEndHook {
    int id = 0;
    std::string owner;
    std::function<void()> run;
    bool removed = false;
  };

  void ScheduleDestroy(Object* object, float delay);
  void RunPendingDestroys();
  void RunFrameEndHooks();

  // Behaviour bookkeeping.
  void QueueStart(Behaviour* b);
  void RunStarts();
  void AddToPasses(Behaviour* b);
  void RemoveFromPasses(Behaviour* b);
  void RunPass(PassList& list, bool late);
  void Compact(PassList& list, bool late);
  // Every enabled behaviour on an active object, in scene order.
  void ForEachBehaviour(const char* what, const std::function<void(Behaviour*)>& fn);

  // Scenes.
  Scene* CreationScene();
  Scene* DontDestroyScene() { return m_dontDestroy.get(); }
  void RunPendingLoads();
  void UnloadNow(Scene* scene);
  Scene* NewScene(std::string name);

  static Engine* s_current;

  EngineOptions m_options;
  std::shared_ptr<Clock> m_clock;
  std::unique_ptr<PrefsStore> m_prefs;
  RoutineRunner m_routines;
  std::unique_ptr<TweenRunner> m_tweens;
  std::unique_ptr<AudioMiddleware> m_audio;

  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_dontDestroy;
  Scene* m_activeScene = nullptr;
  Scene* m_buildingScene = nullptr;
  int m_nextSceneHandle = 1;
  std::vector<PendingLoad> m_pendingLoads;
  std::vector<std::pair<std::string, SceneBuilder>> m_sceneBuilders;
  std::vector<std::pair<int, SceneLoadedHandler>> m_sceneLoaded;
  int m_nextListenerId = 1;

  std::vector<Ref<Behaviour>> m_startQueue;
  PassList m_update;
  PassList m_lateUpdate;
  bool m_inPass = false;

  std::vector<PendingDestroy> m_pendingDestroy;
  std::vector<std::shared_ptr<FrameEndHook>> m_frameEndHooks;
  bool m_inFrameEndHooks = false;  // removals only mark until the pass ends

  // Application state.
  int m_targetFrameRate = -1;
  int m_sleepTimeout = -2;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  bool m_fullScreen = true;
  Resolution m_appliedResolution;
  Resolution m_currentResolution;  // width 0: the size the engine started with
  int m_setResolutionCount = 0;
  bool m_quitRequested = false;
  bool m_hasQuit = false;
  bool m_isPlaying = true;
};

}  // namespace engine
