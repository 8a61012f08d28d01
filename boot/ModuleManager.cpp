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
#include "fx/RenderAnimModule.h"
#include "fx/VFXModule.h"
#include "lua/LuaModule.h"
#include "lua/binding/LuaFunction.h"
#include "net/chat/ChatModule.h"
#include "platform/LocalNotificationModule.h"
#include "platform/SDKModule.h"
#include "platform/SoundModule.h"
#include "ui/GooglePlayGamesPlatformManager.h"
#include "ui/InputModule.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {
namespace {

// A failing module leaves the pass; its name goes to the log first.
template <typename F>
void Guarded(IModuleBase* module, const char* pass, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Debug::LogError(fmt::format("[Module] {} failed in {}: {}", module->GetName(), pass, e.what()));
    throw;
  } catch (...) {
    engine::Debug::LogError(fmt::format("[Module] {} failed in {}", module->GetName(), pass));
    throw;
  }
}

}  // namespace

ModuleManager::ModuleManager() { ModuleRegistry::RegistryChanged(); }

ModuleManager::~ModuleManager() { ModuleRegistry::RegistryChanged(); }

void ModuleManager::InstallLookup() {
  ModuleRegistry::Install([](std::string_view fullName, bool logMiss) -> IModuleBase* {
    if (logMiss) return Instance().Get(fullName);
    if (!Exists()) return nullptr;
    for (const auto& m : Instance().m_modules) {
      if (m->FullTypeName() == fullName) return m.get();
    }
    return nullptr;
  });
}

IModuleBase* ModuleManager::Get(std::string_view name) {
  for (auto& m : m_modules) {
    if (m->GetName() == name) return m.get();
  }
  engine::Debug::LogError(fmt::format("[Module获取失败] {}: 未被注册.", name));
  return nullptr;
}

void ModuleManager::InitFullModules() {
  using Lumora::VFX::VFXModule;
  Add<SDKModule>(true);  // GameData.SDKEnable always reads true
  Add<DebugModule>(ConfigData::Instance().IsDeveloper());
  Add<TimerModule>(true);
  Add<AssetModule>(true);
  Add<CacheModule>(true);
  Add<LoadModule>(true);
  Add<ResourceModule>(true);
  Add<VFXModule>(true);
  Add<AtlasModule>(true);
  Add<SoundModule>(true);
  Add<UIModule>(true);
  Add<RenderAnimModule>(true);
  Add<ChatModule>(true);
  Add<LocalNotificationModule>(true);
  Add<LuaModule>(true);
  Add<InputModule>(GameConfig::Platform() == PlatformType::Editor ||
                   GooglePlayGamesPlatformManager::instance().IsAnyValidPlatform());
  for (auto& m : m_modules) engine::Debug::LogFormat("[Module] registered {}", m->GetName());
}

void ModuleManager::InitSampleModules() {
  Add<TimerModule>(true);
  Add<AssetModule>(true);
  Add<CacheModule>(true);
  Add<LoadModule>(true);
  Add<ResourceModule>(true);
  Add<Lumora::VFX::VFXModule>(true);
}

bool ModuleManager::IsAllInit(std::string& unInitName) {
  unInitName.clear();
  for (auto& m : m_modules) {
    if (!m->IsInit()) {
      unInitName = m->GetName();
      return false;
    }
  }
  if (!m_bIsInit) {
    std::string names;
    for (auto& m : m_modules) {
      const std::string& full = m->GetName();
      names += (names.empty() ? "" : ", ") + full.substr(full.rfind('.') + 1);
    }
    engine::Debug::LogFormat("Modules ready: all {} ({})", m_modules.size(), names);
  }
  m_bIsInit = true;
  return true;
}

void ModuleManager::Init() {
  if (m_bIsInit) return;
  for (auto& m : m_modules) {
    engine::Debug::LogFormat("[Module] Init {}", m->GetName());
    Guarded(m.get(), "Init", [&] { m->Init(); });
  }
}

void ModuleManager::UnInit() {
  m_bIsRunning = false;
  m_bIsInit = false;
  m_luaUpdate = nullptr;
  m_luaLateUpdate = nullptr;
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) {
    IModuleBase* m = it->get();
    Guarded(m, "UnInit", [&] { m->UnInit(); });
  }
}

void ModuleManager::StartGame() {
  m_bIsRunning = true;
  engine::Debug::Log("[Module] StartGame");
  for (auto& m : m_modules) {
    Guarded(m.get(), "StartGame", [&] { m->StartGame(); });
  }
}

void ModuleManager::Update() {
  if (!m_bIsInit) return;
  for (auto& m : m_modules) {
    Guarded(m.get(), "Update", [&] { m->Update(engine::Time::DeltaTime()); });
  }
  if (m_bIsRunning && IsLive(m_luaUpdate)) {
    // A copy: the update may register its successor from inside itself.
    const std::shared_ptr<LuaFunction> update = m_luaUpdate;
    update->Call(engine::Time::DeltaTime(), engine::Time::UnscaledDeltaTime());
  }
}

void ModuleManager::UpdateInLaunch() {
  const float dt = engine::Time::DeltaTime();
  for (auto& m : m_modules) {
    Guarded(m.get(), "UpdateInLaunch", [&] { m->UpdateInLaunch(dt); });
  }
}

void ModuleManager::ShutDown() {
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) {
    IModuleBase* m = it->get();
    engine::Debug::LogFormat("[Module] UnInit {}", m->GetName());
    Guarded(m, "UnInit", [&] { m->UnInit(); });
  }
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it) {
    IModuleBase* m = it->get();
    engine::Debug::LogFormat("[Module] Dispose {}", m->GetName());
    Guarded(m, "Dispose", [&] { m->Dispose(); });
  }
  for (auto& m : m_modules) m_shutDown.push_back(std::move(m));
  m_modules.clear();
}

void ModuleManager::RegisterUpdate(std::shared_ptr<LuaFunction> func) { m_luaUpdate = std::move(func); }

void ModuleManager::RegisterLateUpdate(std::shared_ptr<LuaFunction> func) { m_luaLateUpdate = std::move(func); }

}  // namespace Lumora::GameFramework
