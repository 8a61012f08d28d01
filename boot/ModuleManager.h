// The ordered module registry. Registration order is the order of Init,
// StartGame and the frame passes; the reverse order that of UnInit and
// Dispose. Every pass calls each module on its own: a module that throws is
// logged with the pass and the others are still called. A pass walks the
// list by index: a module's call may reach a script that shuts the registry
// down (the entry component destroyed), and the pass then ends there. The
// registry owns its modules for the life of the process.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IModuleBase.h"
#include "core/ModuleBase.h"
#include "core/Singleton.h"

namespace Lumora::GameFramework {

class LuaFunction;

// Whether a module sets up again when a launch brings new resources.
enum class OnNewResources { Keep, ReInit };

class ModuleManager : public Singleton<ModuleManager> {
 public:
  ModuleManager();
  ~ModuleManager();

  // Makes this registry the one that ModuleBase<T>::Instance and
  // FindRegisteredModule search (created on first use, as Instance is).
  static void InstallLookup();

  // Creates and appends a T when enable is true; no check for duplicates.
  template <typename T>
  void Add(bool enable, OnNewResources onNewResources = OnNewResources::Keep) {
    if (enable) m_modules.push_back({std::make_unique<T>(), onNewResources == OnNewResources::ReInit});
  }
  // The first module of that name, in registration order; logs a miss.
  IModuleBase* Get(std::string_view name);
  template <typename T>
  T* Get();

  void InitFullModules();
  void InitSampleModules();

  // Names the first module not ready; once all are, enables Update.
  bool IsAllInit(std::string& unInitName);
  void Init();
  void UnInit();
  void StartGame();
  void Update();
  void UpdateInLaunch();
  // UnInit, then Dispose, each from the last module to the first, then an
  // empty registry. Runs once: a ShutDown reached while it runs (the entry
  // component destroyed on the way) or after it finds nothing to do.
  void ShutDown();
  // After a launch installed new resources: Init again, without UnInit
  // first, on the modules added with OnNewResources::ReInit, in registration
  // order.
  void ReInitForNewResources();

  void RegisterUpdate(std::shared_ptr<LuaFunction> func);
  void RegisterLateUpdate(std::shared_ptr<LuaFunction> func);

  size_t Count() const { return m_modules.size(); }
  IModuleBase* At(size_t index) const { return m_modules[index].module.get(); }
  bool ReInitsOnNewResources(size_t index) const { return m_modules[index].reInitOnNewResources; }
  bool IsRunning() const { return m_bIsRunning; }
  bool IsAllReady() const { return m_bIsInit; }

 private:
  struct Entry {
    std::unique_ptr<IModuleBase> module;
    bool reInitOnNewResources = false;
  };

  std::vector<Entry> m_modules;
  // Modules taken out by ShutDown stay alive: their cached Instance pointers
  // remain valid for the life of the process.
  std::vector<std::unique_ptr<IModuleBase>> m_shutDown;
  std::shared_ptr<LuaFunction> m_luaUpdate;
  std::shared_ptr<LuaFunction> m_luaLateUpdate;
  bool m_bIsRunning = false;
  bool m_bIsInit = false;
  bool m_inShutDown = false;
};

template <typename T>
T* ModuleManager::Get() {
  IModuleBase* module = Get(T::kFullName);
  if (!module) return nullptr;
  T* typed = dynamic_cast<T*>(module);
  if (!typed) LogModuleOfAnotherType(T::kFullName);
  return typed;
}

}  // namespace Lumora::GameFramework
