#include "engine/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <type_traits>

#include "engine/AnimationPhase.h"
#include "engine/Asset.h"
#include "engine/DebugDraw.h"
#include "engine/EngineComponents.h"
#include "engine/FixedStep.h"
#include "engine/GameObject.h"
#include "engine/GUI.h"
#include "engine/HierarchyEpoch.h"
#include "engine/Gizmos.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/JobSystem.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Mesh.h"
#include "engine/PlayableGraph.h"
#include "engine/PlayerPrefs.h"
#include "engine/RenderSettings.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/TouchScreenKeyboard.h"
#include "engine/TweenRunner.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/DiagnosticShaders.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

Engine* Engine::s_current = nullptr;

Engine::Engine(EngineOptions options) : m_options(std::move(options)) {
  if (s_current) {
    Debug::LogError("Engine: only one engine may run at a time");
    std::abort();
  }
  s_current = this;
  MainThread::Claim();
  RegisterEngineComponentTypes();
  m_clock = m_options.clock ? m_options.clock : std::make_shared<SteadyClock>();
  Time::s_state = Time::State{};
  Time::s_state.clock = m_clock.get();
  Time::s_state.clockOrigin = m_clock->Now();
  Application::SetPlatform(m_options.platform);
  m_screenWidth = m_options.screenWidth;
  m_screenHeight = m_options.screenHeight;
  Input::Reset();
  FixedStep::Reset();
  TouchScreenKeyboard::Install(nullptr);
  Graphics::BeginFrame();
  Shader::ClearGlobals();
  RenderTexture::ResetState();
  CameraRendering::ResetState();
  DiagnosticShaders::Register();
  RenderSettings::Reset();
  PlayableGraph::DestroyAll();
  Random::InitState(m_options.randomSeed);
  m_tweens = std::make_unique<TweenRunner>();
  m_audio = std::make_unique<HeadlessAudio>();
  if (m_options.usePreferences && !m_options.persistentDataPath.empty()) {
    m_prefs = std::make_unique<PrefsStore>(std::filesystem::path(m_options.persistentDataPath) / "prefs.db");
    PlayerPrefs::Bind(m_prefs.get());
  }
  m_dontDestroy.reset(new Scene("DontDestroyOnLoad", Scene::kDontDestroyOnLoadHandle));
  m_dontDestroy->m_loaded = true;
  m_activeScene = NewScene("Untitled");
  AddFrameEndHook([] { CameraRendering::RenderFrame(); }, "CameraRendering");
  GUIPass::Reset();
  Gizmos::Reset();
  AddFrameEndHook([] { GUIPass::Run(); }, "GUIPass");
}

Engine::~Engine() {
  // Tear-down without quit callbacks: objects are destroyed, preferences are not saved.
  // Jobs still running land first: their transforms are about to go.
  JobSystem::CompleteAll();
  // Tweens go first: their callbacks may hold what the objects' teardown frees.
  m_tweens.reset();
  m_routines.StopEverything();
  for (auto& scene : m_scenes) scene->DestroyAll();
  m_dontDestroy->DestroyAll();
  m_routines.StopEverything();
  m_scenes.clear();
  m_dontDestroy.reset();
  // Graphs the components did not destroy go with the engine.
  PlayableGraph::DestroyAll();
  Asset::DestroyAll();
  Graphics::BeginFrame();
  Mesh::DestroyAll();
  m_audio.reset();
  if (PlayerPrefs::Bound() == m_prefs.get()) PlayerPrefs::Bind(nullptr);
  m_prefs.reset();
  Time::s_state.clock = nullptr;
  s_current = nullptr;
}

Scene* Engine::NewScene(std::string name) {
  m_scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), m_nextSceneHandle++)));
  m_scenes.back()->m_loaded = true;
  return m_scenes.back().get();
}

Scene* Engine::CreationScene() { return m_buildingScene ? m_buildingScene : m_activeScene; }

void Engine::Tick(float dt) {
  if (m_hasQuit) return;
  m_clock->OnTick(dt);
  Time::State& t = Time::s_state;
  t.unscaledDeltaTime = dt;
  t.deltaTime = dt * t.timeScale;
  t.gameTime += t.deltaTime;
  t.unscaledTime += dt;
  ++t.frameCount;

  Graphics::BeginFrame();
  Blits::BeginFrame();
  CommandBuffer::BeginFrame();
  DebugDraw::BeginFrame();
  Shader::SetGlobalVector("_Time", Vector4(t.gameTime / 20.0f, t.gameTime, t.gameTime * 2.0f, t.gameTime * 3.0f));
  Input::BeginFrame();
  RunPendingLoads();
  RunStarts();
  FixedStep::Advance(t.deltaTime);
  RunPass(m_update, false);
  m_tweens->Step(t.deltaTime, t.unscaledDeltaTime);
  m_routines.Step();
  // Animators and legacy animations advance and send their events; then the
  // transform jobs still running land their writes.
  AnimationPhase::Run(t.deltaTime);
  JobSystem::CompleteAll();
  RunPass(m_lateUpdate, true);
  RunPendingDestroys();
  CanvasUpdateRegistry::PerformUpdate();
  RunFrameEndHooks();
  m_routines.StepEndOfFrame();
}

// --- behaviours -------------------------------------------------------------

void Engine::QueueStart(Behaviour* b) {
  if (b->m_startQueued) return;
  b->m_startQueued = true;
  m_startQueue.emplace_back(b);
}

void Engine::RunStarts() {
  // Behaviours added by a Start start in the same frame.
  while (!m_startQueue.empty()) {
    std::vector<Ref<Behaviour>> queue;
    queue.swap(m_startQueue);
    for (auto& ref : queue) {
      Behaviour* b = ref.Get();
      if (!b) continue;
      b->m_startQueued = false;
      if (b->m_started || !b->m_onEnableCalled || b->IsDestroying()) continue;
      b->m_started = true;
      b->Invoke("Start", [b] { b->Start(); });
      if (ref.Get() && b->m_onEnableCalled) AddToPasses(b);
    }
  }
}

void Engine::AddToPasses(Behaviour* b) {
  const auto entry = reinterpret_cast<uintptr_t>(b);
  if ((b->m_callbacks & kCallbackUpdate) && b->m_updateSlot < 0) {
    b->m_updateSlot = static_cast<int32_t>(m_update.items.size());
    m_update.items.push_back(entry);
  }
  if ((b->m_callbacks & kCallbackLateUpdate) && b->m_lateUpdateSlot < 0) {
    b->m_lateUpdateSlot = static_cast<int32_t>(m_lateUpdate.items.size());
    m_lateUpdate.items.push_back(entry);
  }
}

void Engine::RemoveFromPasses(Behaviour* b) {
  if (b->m_updateSlot >= 0) {
    m_update.items[static_cast<size_t>(b->m_updateSlot)] = kHole;
    ++m_update.holes;
    b->m_updateSlot = -1;
  }
  if (b->m_lateUpdateSlot >= 0) {
    uintptr_t& entry = m_lateUpdate.items[static_cast<size_t>(b->m_lateUpdateSlot)];
    if (entry & kIdleEntry) --m_lateUpdate.idle;
    entry = kHole;
    ++m_lateUpdate.holes;
    b->m_lateUpdateSlot = -1;
  }
}

void Engine::SetLateUpdateIdle(Behaviour* b, bool idle) {
  if (!b || b->m_lateUpdateSlot < 0) return;
  uintptr_t& entry = m_lateUpdate.items[static_cast<size_t>(b->m_lateUpdateSlot)];
  if (((entry & kIdleEntry) != 0) == idle) return;
  entry = reinterpret_cast<uintptr_t>(b) | (idle ? kIdleEntry : 0);
  if (idle) {
    ++m_lateUpdate.idle;
  } else {
    --m_lateUpdate.idle;
  }
}

void Engine::RunPass(PassList& list, bool late) {
  const size_t count = list.items.size();  // behaviours added during the pass run next frame
  m_inPass = true;
  // One loop per pass, so that neither tests which pass it is per behaviour.
  auto run = [&list, count](auto lateTag) {
    constexpr bool kLate = decltype(lateTag)::value;
    constexpr uint32_t kBit = kLate ? kCallbackLateUpdate : kCallbackUpdate;
    // Holes and idle behaviours are passed over without touching them.
    auto one = [&list](size_t i) {
      const uintptr_t entry = list.items[i];
      if (entry & kIdleEntry) return;
      auto* b = reinterpret_cast<Behaviour*>(entry);
      if constexpr (kLate) {
        b->Invoke("LateUpdate", [b] { b->LateUpdate(); });
      } else {
        b->Invoke("Update", [b] { b->Update(); });
      }
      // The callback may have destroyed b (its slot is then a hole) or made it idle.
      if (list.items[i] != entry) return;
      if (!(b->m_callbacks & kBit)) {
        list.items[i] = kHole;
        ++list.holes;
        (kLate ? b->m_lateUpdateSlot : b->m_updateSlot) = -1;
      }
    };
    // Behaviours live apart in memory: fetch ahead of the calls, the first
    // lines of each (its header, the behaviour's fields and what follows).
    constexpr size_t kAhead = 8;
    size_t i = 0;
    for (; i + kAhead < count; ++i) {
      const char* ahead = reinterpret_cast<const char*>(list.items[i + kAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      one(i);
    }
    for (; i < count; ++i) one(i);
  };
  // A pass of only idle behaviours and holes has nothing to call.
  if (list.idle + list.holes < count) {
    if (late) {
      run(std::true_type{});
    } else {
      run(std::false_type{});
    }
  }
  m_inPass = false;
  if (list.holes > 0 && list.holes * 4 >= list.items.size()) Compact(list, late);
}

void Engine::Compact(PassList& list, bool late) {
  size_t out = 0;
  for (size_t i = 0; i < list.items.size(); ++i) {
    const uintptr_t entry = list.items[i];
    if (entry == kHole) continue;
    auto* b = reinterpret_cast<Behaviour*>(entry & ~kIdleEntry);
    list.items[out] = entry;
    (late ? b->m_lateUpdateSlot : b->m_updateSlot) = static_cast<int32_t>(out);
    ++out;
  }
  list.items.resize(out);
  list.holes = 0;
}

void Engine::ForEachBehaviour(const char* what, const std::function<void(Behaviour*)>& fn) {
  std::vector<Ref<Behaviour>> all;
  auto collect = [&all](Scene& scene) {
    std::vector<Transform*> stack(scene.RootTransforms().rbegin(), scene.RootTransforms().rend());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      for (auto& c : t->gameObject()->Components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.emplace_back(b);
      }
      for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
  };
  for (auto& scene : m_scenes) collect(*scene);
  collect(*m_dontDestroy);
  for (auto& ref : all) {
    Behaviour* b = ref.Get();
    if (b && b->m_onEnableCalled && !b->IsDestroying()) b->Invoke(what, [&] { fn(b); });
  }
}

// --- application callbacks --------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
  ForEachBehaviour("OnApplicationPause", [paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachBehaviour("OnApplicationFocus", [focused](Behaviour* b) { b->OnApplicationFocus(focused); });
}

void Engine::SendLowMemory() {
  ForEachBehaviour("OnLowMemory", [](Behaviour* b) { b->OnLowMemory(); });
}

void Engine::Quit() {
  if (m_hasQuit) return;
  m_hasQuit = true;
  ForEachBehaviour("OnApplicationQuit", [](Behaviour* b) { b->OnApplicationQuit(); });
  for (auto& scene : m_scenes) scene->DestroyAll();
  m_dontDestroy->DestroyAll();
  m_routines.StopEverything();
  m_isPlaying = false;
  if (m_prefs) m_prefs->Save();
}

int Engine::AddFrameEndHook(std::function<void()> hook, std::string owner) {
  const int id = m_nextListenerId++;
  auto entry = std::make_shared<FrameEndHook>();
  entry->id = id;
  entry->owner = owner.empty() ? fmt::format("frame-end hook {}", id) : std::move(owner);
  entry->run = std::move(hook);
  m_frameEndHooks.push_back(std::move(entry));
  return id;
}

void Engine::RemoveFrameEndHook(int id) {
  for (const auto& e : m_frameEndHooks) {
    if (e->id == id) e->removed = true;
  }
  // The pass walks the list by index; it drops the removed ones when it ends.
  if (!m_inFrameEndHooks) std::erase_if(m_frameEndHooks, [](const auto& e) { return e->removed; });
}

void Engine::RunFrameEndHooks() {
  if (m_frameEndHooks.empty() || m_inFrameEndHooks) return;
  // Hooks added meanwhile are past `count` and run from the next frame.
  const size_t count = m_frameEndHooks.size();
  m_inFrameEndHooks = true;
  for (size_t i = 0; i < count; ++i) {
    // Held while it runs: the hook may remove itself, or add and move the list.
    const std::shared_ptr<FrameEndHook> hook = m_frameEndHooks[i];
    if (hook->removed || !hook->run) continue;
    try {
      hook->run();
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, fmt::format("{}: {}", hook->owner, e.what()));
    } catch (...) {
      Logger::Write(LogType::Exception, fmt::format("{}: unknown exception", hook->owner));
    }
  }
  m_inFrameEndHooks = false;
  std::erase_if(m_frameEndHooks, [](const auto& e) { return e->removed; });
}

// --- destruction ------------------------------------------------------------

void Engine::ScheduleDestroy(Object* object, float delay) {
  if (delay <= 0.0f) {
    object->SetDestroyingFlag();
    HierarchyEpoch::Bump();
    m_pendingDestroy.push_back({object, object->Id(), -std::numeric_limits<double>::infinity()});
  } else {
    m_pendingDestroy.push_back({object, object->Id(), Time::GameTimeAsDouble() + delay});
  }
}

void Engine::RunPendingDestroys() {
  // OnDestroy callbacks may destroy more; those go in the same frame.
  for (int round = 0; round < 16 && !m_pendingDestroy.empty(); ++round) {
    const double now = Time::GameTimeAsDouble();
    std::vector<PendingDestroy> due;
    std::erase_if(m_pendingDestroy, [&](const PendingDestroy& p) {
      if (p.dueTime > now) return false;
      due.push_back(p);
      return true;
    });
    if (due.empty()) break;
    for (auto& p : due) {
      if (ObjectTable::IsAlive(p.id)) Object::DestroyImmediate(p.object);
    }
  }
}

// --- scenes -----------------------------------------------------------------

void Engine::UnloadNow(Scene* scene) {
  scene->DestroyAll();
  scene->m_loaded = false;
  if (m_activeScene == scene) m_activeScene = nullptr;
  std::erase_if(m_scenes, [scene](const auto& s) { return s.get() == scene; });
  if (!m_activeScene && !m_scenes.empty()) m_activeScene = m_scenes.front().get();
}

void Engine::RunPendingLoads() {
  if (m_pendingLoads.empty()) return;
  std::vector<PendingLoad> loads;
  loads.swap(m_pendingLoads);
  for (auto& load : loads) {
    if (load.unload) {
      if (Scene* scene = SceneManager::GetSceneByName(load.name)) UnloadNow(scene);
      continue;
    }
    auto it = std::find_if(m_sceneBuilders.begin(), m_sceneBuilders.end(),
                           [&](const auto& e) { return e.first == load.name; });
    if (it == m_sceneBuilders.end()) continue;
    SceneBuilder builder = it->second;  // the builder may register scenes
    if (load.mode == LoadSceneMode::Single) {
      while (!m_scenes.empty()) UnloadNow(m_scenes.back().get());
      Time::s_state.levelLoadTime = Time::s_state.gameTime;
    }
    Scene* scene = NewScene(load.name);
    if (load.mode == LoadSceneMode::Single || !m_activeScene) m_activeScene = scene;
    Scene* previousBuilding = m_buildingScene;
    m_buildingScene = scene;
    try {
      builder(*scene);
    } catch (const std::exception& e) {
      Logger::Write(LogType::Exception, fmt::format("Building scene '{}': {}", load.name, e.what()));
    } catch (...) {
      Logger::Write(LogType::Exception, fmt::format("Building scene '{}': unknown exception", load.name));
    }
    m_buildingScene = previousBuilding;
    auto guarded = [&load](const std::string& what, auto&& call) {
      try {
        call();
      } catch (const std::exception& e) {
        Logger::Write(LogType::Exception, fmt::format("Scene '{}' {}: {}", load.name, what, e.what()));
      } catch (...) {
        Logger::Write(LogType::Exception, fmt::format("Scene '{}' {}: unknown exception", load.name, what));
      }
    };
    if (load.onLoaded) guarded("loaded callback", [&] { load.onLoaded(*scene); });
    // Listeners added meanwhile hear the next load; one removed by an
    // earlier listener is not called (its owner may be gone).
    std::vector<int> ids;
    for (const auto& l : m_sceneLoaded) ids.push_back(l.first);
    for (const int id : ids) {
      auto entry =
          std::find_if(m_sceneLoaded.begin(), m_sceneLoaded.end(), [id](const auto& l) { return l.first == id; });
      if (entry == m_sceneLoaded.end() || !entry->second) continue;
      const SceneLoadedHandler handler = entry->second;  // the listener may remove itself
      guarded(fmt::format("loaded listener {}", id), [&] { handler(*scene, load.mode); });
    }
  }
}

}  // namespace engine
