/*
 * Keeps the modules in one ordered list and runs every lifecycle pass over it. After registration
 * and Init, IsAllInit has to be polled: its success sets m_bIsInit, which opens Update and turns
 * further Init calls into no-ops until UnInit clears it. StartGame sets m_bIsRunning, which the
 * Lua frame function needs as well. ShutDown empties the list but keeps the module objects, so raw
 * pointers held by a pass in progress stay valid.
 */
#include "boot/ModuleManager.h"

#include <fmt/format.h>

#include "assets/AssetModule.h"
#include "assets/AtlasModule.h"
#include "assets/CacheModule.h"
#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "core/ConfigData.h"
#include "core/GameConfig.h"
#include "core/ModuleBase.h"
#include "core/TimerModule.h"
#include "devtools/DebugModule.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "fx/sprite/RenderAnimModule.h"
#include "fx/vfx/VFXModule.h"
#include "lua/LuaModule.h"
#include "luabind/LuaFunction.h"
#include "net/chat/ChatModule.h"
#include "platform/notification/LocalNotificationModule.h"
#include "platform/sdk/SDKModule.h"
#include "platform/sound/SoundModule.h"
#include "ui/GooglePlayGamesPlatformManager.h"
#include "ui/InputModule.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {
namespace {

// One module's part of a pass. A failure is logged with the module and the
// pass and goes no further: the pass goes on with the next module.
template <typename F>
void Guarded(IModuleBase* module, const char* pass, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Debug::LogError(fmt::format("[Module] {} failed in {}: {}", module->GetName(), pass, e.what()));
  } catch (...) {
    engine::Debug::LogError(fmt::format("[Module] {} failed in {}", module->GetName(), pass));
  }
}

}  // namespace

ModuleManager::ModuleManager() { ModuleRegistry::RegistryChanged(); }

ModuleManager::~ModuleManager() { ModuleRegistry::RegistryChanged(); }

void ModuleManager::InstallLookup() {
  // The two kinds of lookup differ. With logMiss the search goes through Get, which compares
  // GetName, logs a miss and creates the registry if there is none. Without it the search compares
  // FullTypeName, stays silent and leaves a registry that does not exist uncreated.
  ModuleRegistry::Install([](std::string_view fullName, bool logMiss) -> IModuleBase* {
    if (logMiss) return Instance().Get(fullName);
    if (!Exists()) return nullptr;
    for (const auto& e : Instance().m_modules) {
      if (e.module->FullTypeName() == fullName) return e.module.get();
    }
    return nullptr;
  });
}

IModuleBase* ModuleManager::Get(std::string_view name) {
  for (auto& e : m_modules) {
    if (e.module->GetName() == name) return e.module.get();
  }
  engine::Debug::LogError(fmt::format("[Module获取失败] {}: 未被注册.", name));
  return nullptr;
}

// The order matters: the asset modules stand before UI, chat and Lua, so they are initialised
// earlier and taken down later. Call this once, as a second call would append every module again.
void ModuleManager::InitFullModules() {
  using Lumora::VFX::VFXModule;
  Add<SDKModule>(true);  // GameData.SDKEnable always reads true
  Add<DebugModule>(ConfigData::Instance().IsDeveloper());
  Add<TimerModule>(true);
  Add<AssetModule>(true, OnNewResources::ReInit);
  Add<CacheModule>(true);
  Add<LoadModule>(true, OnNewResources::ReInit);
  Add<ResourceModule>(true, OnNewResources::ReInit);
  Add<VFXModule>(true);
  Add<AtlasModule>(true, OnNewResources::ReInit);
  Add<SoundModule>(true, OnNewResources::ReInit);
  Add<UIModule>(true);
  Add<RenderAnimModule>(true);
  Add<ChatModule>(true);
  Add<LocalNotificationModule>(true);
  Add<LuaModule>(true);
  // Registered only in the editor or where a Google Play Games platform is valid; elsewhere a
  // lookup of InputModule finds nothing.
  Add<InputModule>(GameConfig::Platform() == PlatformType::Editor ||
                   GooglePlayGamesPlatformManager::instance().IsAnyValidPlatform());
  for (auto& e : m_modules) engine::Debug::LogFormat("[Module] registered {}", e.module->GetName());
}

// A reduced set in the same relative order as the full list, without SDK, UI, sound or Lua.
void ModuleManager::InitSampleModules() {
  Add<TimerModule>(true);
  Add<AssetModule>(true, OnNewResources::ReInit);
  Add<CacheModule>(true);
  Add<LoadModule>(true, OnNewResources::ReInit);
  Add<ResourceModule>(true, OnNewResources::ReInit);
  Add<Lumora::VFX::VFXModule>(true);
}

// Stops at the first module that is not ready, so the reported name can change from poll to poll.
// An empty registry counts as ready.
bool ModuleManager::IsAllInit(std::string& unInitName) {
  unInitName.clear();
  for (auto& e : m_modules) {
    if (!e.module->IsInit()) {
      unInitName = e.module->GetName();
      return false;
    }
  }
  if (!m_bIsInit) {
    std::string names;
    for (auto& e : m_modules) {
      const std::string& full = e.module->GetName();
      // Keeps the part after the last dot: "A.B.Timer" gives "Timer". Without a dot, rfind returns
      // npos, npos + 1 wraps to 0 and the whole name stays.
      names += (names.empty() ? "" : ", ") + full.substr(full.rfind('.') + 1);
    }
    engine::Debug::LogFormat("Modules ready: all {} ({})", m_modules.size(), names);
  }
  m_bIsInit = true;
  return true;
}

void ModuleManager::Init() {
  // The flag is set by IsAllInit, not here, so a second Init before the modules are ready calls
  // each of them again.
  if (m_bIsInit) return;
  for (size_t i = 0; i < m_modules.size(); ++i) {
    IModuleBase* m = m_modules[i].module.get();
    engine::Debug::LogFormat("[Module] Init {}", m->GetName());
    Guarded(m, "Init", [&] { m->Init(); });
  }
}

void ModuleManager::UnInit() {
  m_bIsRunning = false;
  m_bIsInit = false;
  // Both functions are let go before the modules are taken down; scripts have to register theirs
  // again after the next Init.
  m_luaUpdate = nullptr;
  m_luaLateUpdate = nullptr;
  // Counts down and addresses i - 1. The second condition ends the pass if a call has emptied the
  // list: with five modules, i goes from 5 to 4, and 4 <= 0 fails.
  for (size_t i = m_modules.size(); i > 0 && i <= m_modules.size(); --i) {
    IModuleBase* m = m_modules[i - 1].module.get();
    Guarded(m, "UnInit", [&] { m->UnInit(); });
  }
}

void ModuleManager::StartGame() {
  m_bIsRunning = true;
  engine::Debug::Log("[Module] StartGame");
  for (size_t i = 0; i < m_modules.size(); ++i) {
    IModuleBase* m = m_modules[i].module.get();
    Guarded(m, "StartGame", [&] { m->StartGame(); });
  }
}

void ModuleManager::Update() {
  if (!m_bIsInit) return;
  for (size_t i = 0; i < m_modules.size(); ++i) {
    IModuleBase* m = m_modules[i].module.get();
    Guarded(m, "Update", [&] { m->Update(engine::Time::DeltaTime()); });
  }
  // Tested after the module pass, so an UnInit reached from a module's Update also prevents the
  // Lua call in the same frame.
  if (m_bIsRunning && IsLive(m_luaUpdate)) {
    // A copy: the update may register its successor from inside itself.
    const std::shared_ptr<LuaFunction> update = m_luaUpdate;
    update->Call(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
  }
}

// Unlike Update, this has no readiness check and can run before the first Init, while the launch
// scene loads. A module's UpdateInLaunch has to cope with that.
void ModuleManager::UpdateInLaunch() {
  const float dt = engine::Time::DeltaTime();
  for (size_t i = 0; i < m_modules.size(); ++i) {
    IModuleBase* m = m_modules[i].module.get();
    Guarded(m, "UpdateInLaunch", [&] { m->UpdateInLaunch(dt); });
  }
}

void ModuleManager::ReInitForNewResources() {
  for (size_t i = 0; i < m_modules.size(); ++i) {
    if (!m_modules[i].reInitOnNewResources) continue;
    IModuleBase* m = m_modules[i].module.get();
    // Calls the module's Init directly, past the m_bIsInit test in ModuleManager::Init. A failure
    // is logged under "ReInit".
    Guarded(m, "ReInit", [&] { m->Init(); });
  }
}

void ModuleManager::ShutDown() {
  if (m_inShutDown) return;
  m_inShutDown = true;
  // Every module is uninitialised before the first is disposed, so none meets an already disposed
  // one during UnInit. Iterators hold here because a nested ShutDown returns at the guard above
  // and cannot clear the list.
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) {
    IModuleBase* m = it->module.get();
    engine::Debug::LogFormat("[Module] UnInit {}", m->GetName());
    Guarded(m, "UnInit", [&] { m->UnInit(); });
  }
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) {
    IModuleBase* m = it->module.get();
    engine::Debug::LogFormat("[Module] Dispose {}", m->GetName());
    Guarded(m, "Dispose", [&] { m->Dispose(); });
  }
  for (auto& e : m_modules) m_shutDown.push_back(std::move(e.module));
  m_modules.clear();
  m_inShutDown = false;
}

void ModuleManager::RegisterUpdate(std::shared_ptr<LuaFunction> func) { m_luaUpdate = std::move(func); }

void ModuleManager::RegisterLateUpdate(std::shared_ptr<LuaFunction> func) { m_luaLateUpdate = std::move(func); }

}  // namespace Lumora::GameFramework
