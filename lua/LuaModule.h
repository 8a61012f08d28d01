// LuaModule: owner of the one Lua state of the process and its chunk loader.
//   Init       a new loader and state, the native Lua libraries, the bindings;
//              no script runs.
//   StartGame  the four script bundles, then the state's base script, the
//              globals ENGINE_EDITOR / DEVELOPMENT_BUILD, the per-frame
//              driver, the chunk "main" and the global function `main`.
//   UnInit     LUA_STOP, the event registry cleared, the state closed.
//              Reached from inside a call into the state (one of its event
//              handlers or its per-frame update calling what stops the
//              module), the stop is the same but the close waits: the state
//              is set aside, no longer the module's, and closed at the end
//              of the frame, once that call has returned.
// Also the Lua heap queries, the memory-diagnostic calls, source strings for
// the scheme presets and the quality-level event (8) for the scripts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/BuildEnums.h"
#include "core/ModuleBase.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "lua/LuaLoader.h"
#include "lua/ScriptBundleSource.h"
#include "luabind/Looper.h"
#include "luabind/State.h"

namespace engine {
class Engine;
}  // namespace engine

namespace Lumora::GameFramework {

class LuaModule : public ModuleBase<LuaModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.LuaModule")
 public:
  // The binding layer's two script bundles (its own base scripts) and the game's.
  static constexpr const char* kBindingPatchBundle = "scriptcorepatch";
  static constexpr const char* kGamePatchBundle = "luapatch";
  static constexpr const char* kBindingBundle = "scriptcore";
  static constexpr const char* kGameBundle = "luapackage";
  // The binding layer's socket switch (on by default): opens the socket preloads.
  static inline bool SocketSwitch = true;

  // Registers the exported native API into a fresh state (LuaBinder::Bind).
  // The export areas bind every layer, so they sit at the top and fill this
  // in when they register; without it a state gets no exported types.
  static inline void (*bindExports)(cobalt::lua::State& state) = nullptr;
  // The entry component's object, which hosts the per-frame driver; the
  // entry component sets it as it wakes. Without one (tools, tests) the
  // driver gets an object of its own.
  static void SetLooperHost(engine::GameObject* host) { ms_looperHost = host; }

  LuaModule();
  ~LuaModule() override;

  void Init() override;
  void UnInit() override;
  void StartGame() override;

  // Kilobytes of the Lua heap once `main` has started, else 0.
  int LuaGC();
  // One full collection; the collect call's result (0 without a state).
  int LuaGCCollect();
  // Releases the references of collected native objects, then collects.
  void FullCollectgarbage();
  void CaptureSnapshot();
  void CaptureLeaks();
  // Calls tableName.funcName() when state, table and function exist.
  void CallLua(const std::string& tableName, const std::string& funcName);
  // Runs Lua source; a failure is logged and rethrown (the state stays usable).
  void ExecuteStringCode(const std::string& stringCode);
  // Raises SCREEN_RESOLUTION_CHANGE; the quality setting-level event calls it.
  void OnQualityLevelChanged();

  static int LuaOpen_Socket_Core(lua_State* L);
  static int LuaOpen_Mime_Core(lua_State* L);

  // The four bundle names in slot order for a Lua architecture.
  static std::array<std::string, LuaLoader::kSlotCount> ScriptBundleNames(LuaArchType arch);

  // Null (or closed) outside Init..UnInit.
  cobalt::lua::State* State() const { return m_LuaState.get(); }
  bool IsStateOpen() const { return m_LuaState && m_LuaState->IsOpen(); }
  LuaLoader* Loader() const { return m_loader.get(); }
  cobalt::lua::Looper* Looper() const { return m_Loop.Get(); }
  bool IsLuaMainStart() const { return m_bIsLuaMainStart; }
  void SetBundleSource(std::shared_ptr<ScriptBundleSource> source) { m_bundleSource = std::move(source); }

 private:
  void StopLuaState();
  // Closes the state now, or sets it aside while a call into it runs.
  void CloseState(std::unique_ptr<cobalt::lua::State> state);
  // Closes the states set aside whose calls have returned; the frame-end
  // hook that does it goes once none is left.
  void CloseRetired();
  void UnhookRetired();
  void OpenLibs();
  void OpenLuaSocket();
  void OpenCJson();
  void OpenSproto();
  void OpenCrypt();
  void OpenBit32();
  void OpenSqlite3();
  void OpenCmsgpack();
  void OpenProtoc();  // require "protoc": .proto text into pb
  void OpenMathS();
  void OpenZbsDebugger(const std::string& ip);
  void Bind();

  static inline engine::Ref<engine::GameObject> ms_looperHost;
  bool InitLuaPath();
  void OnBundleLoaded(std::shared_ptr<engine::AssetBundle> bundle, int index);
  void StartLua();
  void LuaSymbols();
  void StartLooper();
  // False when the chunk defines no global main.
  bool LaunchMain();

  // Calls an open function under protection; logs a failure.
  void OpenDirect(lua_CFunction open, const char* name);
  // The library's module table stored in "_LOADED" under name.
  void OpenToLoaded(lua_CFunction open, const char* name);

  std::unique_ptr<cobalt::lua::State> m_LuaState;
  std::unique_ptr<LuaLoader> m_loader;
  engine::Ref<cobalt::lua::Looper> m_Loop;
  bool m_bIsLuaMainStart = false;
  std::shared_ptr<ScriptBundleSource> m_bundleSource;
  int m_qualityListener = 0;
  // Renewed by each start of the script bundles' loading: the bundle reports
  // of an earlier state (a restart while they were on their way), or of a
  // module that is gone, reach nobody.
  engine::Lifetime m_bundleLoads;
  // States stopped from inside their own calls, closed at a frame's end.
  std::vector<std::unique_ptr<cobalt::lua::State>> m_retired;
  engine::Engine* m_retireEngine = nullptr;  // whose frame-end hook m_retireHook is
  int m_retireHook = 0;
  // LUA_STOP is being raised: a stop reached from its handler is the same stop.
  bool m_stopping = false;
  engine::Lifetime m_lifetime;
};

}  // namespace Lumora::GameFramework
