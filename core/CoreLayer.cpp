#include "core/CoreLayer.h"

#include "core/ConfigData.h"
#include "core/ExTimer.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/PrefsKeyDefine.h"
#include "core/ProcessState.h"
#include "core/TaskManager.h"
#include "engine/HttpClient.h"

namespace Lumora::GameFramework {

void RegisterCoreLayer() {
  // Registered bottom-up: Reset runs them from the last one back.
  ProcessState::AddReset("engine.HttpClient", [] { engine::HttpClient::ResetSettings(); });
  ProcessState::AddReset("PrefsKeyDefine", [] { PrefsKeyDefine::Reset(); });
  ProcessState::AddReset("GameConfig", [] { GameConfig::Reset(); });
  ProcessState::AddReset("ConfigData", [] { ConfigData::Reset(); });
  ProcessState::AddReset("Task", [] { Task::s_behaviour = nullptr; });
  ProcessState::AddReset("TaskManager", [] { TaskManager::DestroyInstance(); });
  ProcessState::AddReset("ExTimer", [] { ExTimer::ResetAfterTeardown(); });
  ProcessState::AddReset("Loom", [] { Loom::ResetAfterTeardown(); });
}

}  // namespace Lumora::GameFramework
