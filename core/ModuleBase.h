// Base of every module. Instance is resolved once through the registry by
// the class's full name and stays valid until the process state is reset
// (core/ProcessState.h), which replaces the registry: each class registers
// there, on its first lookup, the clear of its resolved module.
#pragma once

#include <fmt/format.h>

#include <string>

#include "core/IModuleBase.h"
#include "core/ModuleRegistry.h"
#include "core/ProcessState.h"

namespace Lumora::GameFramework {

template <typename T>
class ModuleBase : public IModuleBase {
 public:
  // Null (after the registry's miss message) when T is not registered.
  static T* Instance();

  const std::string& GetName() override {
    if (m_Name.empty()) m_Name = std::string(FullTypeName());
    return m_Name;
  }
  bool IsInit() override { return m_bInit; }
  void Init() override { m_bInit = true; }
  void UnInit() override { m_bInit = false; }
  void StartGame() override {}
  void Update(float) override {}
  void UpdateInLaunch(float) override {}
  void Dispose() override {}

 protected:
  std::string m_Name;
  bool m_bInit = false;

 private:
  static inline T* m_Instance = nullptr;
};

// Logs a registered module whose class is not the one asked for.
void LogModuleOfAnotherType(std::string_view fullName);

template <typename T>
T* ModuleBase<T>::Instance() {
  if (!m_Instance) {
    // Named by the cache's address too: test classes may share a full name.
    [[maybe_unused]] static const bool clearRegistered = [] {
      ProcessState::AddReset(fmt::format("{} Instance {}", T::kFullName, fmt::ptr(&m_Instance)),
                             [] { m_Instance = nullptr; });
      return true;
    }();
    IModuleBase* module = ModuleRegistry::Find(T::kFullName, true);
    m_Instance = dynamic_cast<T*>(module);
    if (module && !m_Instance) LogModuleOfAnotherType(T::kFullName);
  }
  return m_Instance;
}

}  // namespace Lumora::GameFramework
