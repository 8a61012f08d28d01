#include "core/CoreLayer.h"

#include "core/ConfigData.h"
#include "core/DebugData.h"
#include "core/Debuger.h"
#include "core/DebugerDontUse.h"
#include "core/ExTimer.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/PrefsKeyDefine.h"
#include "core/ProcessState.h"
#include "core/TaskManager.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/WebSocket.h"
#include "engine/audio/Microphone.h"
#include "luabind/LuaDebuggerSwitch.h"
#include "luabind/StringPool.h"

namespace Lumora::GameFramework {

void RegisterCoreLayer() {
  // Registered bottom-up: Reset runs them from the last one back. The engine
  // and the binding library register nothing themselves; their state is here.
  ProcessState::AddReset("engine.HttpClient", [] { engine::HttpClient::ResetSettings(); });
  ProcessState::AddReset("engine.WebSocket", [] {
    engine::WebSocket::SetFactory(nullptr);
    engine::WebSocket::SetCaFile("");
  });
  ProcessState::AddReset("engine.Microphone", [] { engine::Microphone::Uninstall(); });
  // The filter only: listeners and the standard-error switch belong to whoever set them.
  ProcessState::AddReset("engine.Logger", [] { engine::Logger::SetFilter(engine::LogType::Log); });
  ProcessState::AddReset("LuaDebuggerSwitch", [] { LuaDebuggerSwitch = false; });
  ProcessState::AddReset("cobalt.lua.StringPool", [] { cobalt::lua::StringPool::Clear(); });
  ProcessState::AddReset("Debuger", [] { Debuger::LogLevel = Debuger::Level::LOG; });
  ProcessState::AddReset("DebugerDontUse",
                         [] { DontUse::DebugerDontUse::LogLevel = DontUse::DebugerDontUse::Level::LOG; });
  ProcessState::AddReset("DebugData", [] { DebugData::DestroyInstance(); });
  ProcessState::AddReset("PrefsKeyDefine", [] { PrefsKeyDefine::Reset(); });
  ProcessState::AddReset("GameConfig", [] { GameConfig::Reset(); });
  ProcessState::AddReset("ConfigData", [] { ConfigData::Reset(); });
  ProcessState::AddReset("Task", [] { Task::s_behaviour = nullptr; });
  ProcessState::AddReset("TaskManager", [] { TaskManager::DestroyInstance(); });
  ProcessState::AddReset("ExTimer", [] { ExTimer::ResetAfterTeardown(); });
  ProcessState::AddReset("Loom", [] {
    Loom::ResetAfterTeardown();
    Loom::maxThreads = Loom::kMaxThreads;
  });
}

}  // namespace Lumora::GameFramework
