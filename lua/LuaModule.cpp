#include "lua/LuaModule.h"

#include <fmt/format.h>

#include <filesystem>

#include "assets/config/QualityLevelState.h"
#include "core/ConfigData.h"
#include "core/FileHelper.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lua/LuaEventMgr.h"
#include "lua/modules/LuaCModules.h"
#include "luabind/DelegateFactory.h"
#include "luabind/LuaDebuggerSwitch.h"

namespace Lumora::GameFramework {

using cobalt::lua::LuaException;

LuaModule::LuaModule() : m_bundleSource(ScriptBundleSource::Default()) {
  m_qualityListener = QualityLevelState::onSettingLevelChanged.AddListener([this] { OnQualityLevelChanged(); });
}

LuaModule::~LuaModule() {
  QualityLevelState::onSettingLevelChanged.RemoveListener(m_qualityListener);
  UnhookRetired();
}

namespace {

// Whether a call into the state is running on this thread: Lua frames on
// its main thread or its call thread (a native call from its scripts sits on
// top of them; a coroutine it runs is resumed from one of them).
bool IsRunning(const cobalt::lua::State& state) {
  const cobalt::lua::AnchorPtr& anchor = state.Anchor();
  if (!anchor || !anchor->L) return false;
  if (anchor->callThreadBusy) return true;
  lua_Debug frame;
  for (lua_State* L : {anchor->L, anchor->callThread}) {
    if (L && lua_getstack(L, 0, &frame) != 0) return true;
  }
  return false;
}

}  // namespace

std::array<std::string, LuaLoader::kSlotCount> LuaModule::ScriptBundleNames(LuaArchType arch) {
  return {FileHelper::ConvertArchName(arch, kBindingPatchBundle), FileHelper::ConvertArchName(arch, kGamePatchBundle),
          FileHelper::ConvertArchName(arch, kBindingBundle), FileHelper::ConvertArchName(arch, kGameBundle)};
}

// ---------------------------------------------------------------------------
// Life cycle

void LuaModule::Init() {
  if (m_stopping) {
    // The state being stopped is still the module's until its LUA_STOP returns.
    engine::Debug::LogError("[LuaModule] Init refused: called from a LUA_STOP handler while the state is stopping");
    return;
  }
  StopLuaState();
  CloseRetired();
  m_bInit = false;
  // The loader first: the state reads through whichever reader is current.
  m_loader = std::make_unique<LuaLoader>();
  m_LuaState = std::make_unique<cobalt::lua::State>();
  OpenLibs();
  lua_settop(m_LuaState->L(), 0);
  Bind();
  m_bInit = true;
}

void LuaModule::UnInit() {
  // m_bInit stays: IsInit answers true until the next Init.
  m_bIsLuaMainStart = false;
  StopLuaState();
  LuaEventMgr::Instance().RemoveAllListeners();
}

void LuaModule::StopLuaState() {
  if (!IsStateOpen() || m_stopping) return;
  m_stopping = true;
  LuaEventMgr::Instance().CallFunc(LuaEventDefine::LUA_STOP);
  m_stopping = false;
  LuaEventMgr::Instance().RemoveAllListeners();
  m_loader.reset();
  CloseState(std::move(m_LuaState));
  if (auto* loop = m_Loop.Get()) loop->SetEnabled(false);
}

void LuaModule::CloseState(std::unique_ptr<cobalt::lua::State> state) {
  if (!state) return;
  if (!IsRunning(*state)) {
    state->Dispose();
    return;
  }
  // Closing it now would free the VM under the call that is running in it.
  engine::Debug::Log("[LuaModule] stopped from inside a Lua call: the state closes at the end of the frame");
  m_retired.push_back(std::move(state));
  engine::Engine* engine = engine::Engine::Current();
  if (engine != m_retireEngine) m_retireHook = 0;  // that engine's hooks went with it
  if (engine && m_retireHook == 0) {
    m_retireEngine = engine;
    m_retireHook = engine->AddFrameEndHook(m_lifetime.Guard([this] { CloseRetired(); }), "LuaModule");
  }
}

void LuaModule::CloseRetired() {
  std::erase_if(m_retired, [](const std::unique_ptr<cobalt::lua::State>& state) {
    if (IsRunning(*state)) return false;
    state->Dispose();
    return true;
  });
  if (m_retired.empty()) UnhookRetired();
}

void LuaModule::UnhookRetired() {
  if (m_retireHook != 0 && m_retireEngine && engine::Engine::Current() == m_retireEngine) {
    m_retireEngine->RemoveFrameEndHook(m_retireHook);
  }
  m_retireHook = 0;
  m_retireEngine = nullptr;
}

void LuaModule::StartGame() {
  ModuleBase<LuaModule>::StartGame();
  if (InitLuaPath()) StartLua();
}

// ---------------------------------------------------------------------------
// Native libraries

void LuaModule::OpenDirect(lua_CFunction open, const char* name) {
  lua_State* L = m_LuaState->L();
  lua_pushcfunction(L, open);
  if (lua_pcall(L, 0, 0, 0) != 0) {
    engine::Debug::LogError(fmt::format("[LuaModule] cannot open {}: {}", name, lua_tostring(L, -1)));
    lua_pop(L, 1);
  }
}

void LuaModule::OpenToLoaded(lua_CFunction open, const char* name) {
  lua_State* L = m_LuaState->L();
  const int top = lua_gettop(L);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_pushcfunction(L, open);
  if (lua_pcall(L, 0, 1, 0) != 0) {
    engine::Debug::LogError(fmt::format("[LuaModule] cannot open {}: {}", name, lua_tostring(L, -1)));
  } else {
    lua_setfield(L, -2, name);
  }
  lua_settop(L, top);
}

void LuaModule::OpenLibs() {
  OpenDirect(&luaopen_pb, "pb");
  OpenDirect(&luaopen_struct, "struct");
  OpenDirect(&luaopen_lpeg, "lpeg");
  if (SocketSwitch) OpenLuaSocket();
  OpenCJson();
  OpenSproto();
  OpenCrypt();
  OpenBit32();
  OpenSqlite3();
  OpenCmsgpack();
  OpenProtoc();
  OpenMathS();
  if (LuaDebuggerSwitch) OpenZbsDebugger("localhost");
}

void LuaModule::OpenLuaSocket() {
  SocketSwitch = true;
  lua_State* L = m_LuaState->L();
  const int top = lua_gettop(L);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "preload");
  lua_pushcfunction(L, &LuaModule::LuaOpen_Socket_Core);
  lua_setfield(L, -2, "socket.core");
  lua_pushcfunction(L, &LuaModule::LuaOpen_Mime_Core);
  lua_setfield(L, -2, "mime.core");
  lua_settop(L, top);
}

int LuaModule::LuaOpen_Socket_Core(lua_State* L) { return luaopen_socket_core(L); }
int LuaModule::LuaOpen_Mime_Core(lua_State* L) { return luaopen_mime_core(L); }

void LuaModule::OpenCJson() {
  OpenToLoaded(&luaopen_cjson, "cjson");
  OpenToLoaded(&luaopen_cjson_safe, "cjson.safe");
}
void LuaModule::OpenSproto() { OpenToLoaded(&luaopen_sproto_core, "sproto.core"); }
void LuaModule::OpenCrypt() { OpenToLoaded(&luaopen_crypt, "crypt"); }
void LuaModule::OpenBit32() { OpenToLoaded(&luaopen_bit32, "bit32"); }
void LuaModule::OpenSqlite3() { OpenToLoaded(&luaopen_lsqlite3, "sqlite3"); }
void LuaModule::OpenCmsgpack() {
  OpenToLoaded(&luaopen_cmsgpack, "cmsgpack");
  OpenToLoaded(&luaopen_cmsgpack_safe, "cmsgpack.safe");
}
void LuaModule::OpenProtoc() { OpenToLoaded(&luaopen_protoc, "protoc"); }
void LuaModule::OpenMathS() { OpenToLoaded(&luaopen_mathS, "mathS"); }

void LuaModule::OpenZbsDebugger(const std::string& ip) {
  const std::string folder =
      fmt::format("{}/{}/Lua", engine::Application::PersistentDataPath(), "Android") + "/mobdebug/";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  if (!SocketSwitch) OpenLuaSocket();
  if (!folder.empty()) m_LuaState->AddSearchPath(folder);
  try {
    m_LuaState->DoString(fmt::format("DebugServerIp = '{}'", ip));
  } catch (const LuaException& e) {
    engine::Debug::LogError(fmt::format("[LuaModule] debugger set-up failed: {}", e.Describe()));
  }
}

void LuaModule::Bind() {
  if (bindExports) bindExports(*m_LuaState);
  cobalt::lua::DelegateFactory::Init();
}

// ---------------------------------------------------------------------------
// Start

bool LuaModule::InitLuaPath() {
  m_bundleLoads.Renew();
  if (!m_loader) return false;
  if (!m_loader->BundleMode()) {
    const std::string data = engine::Application::StreamingAssetsPath();
    m_LuaState->AddSearchPath(data + "/Lua");
    m_LuaState->AddSearchPath(data + "/ScriptCore");
    return true;
  }
  const LuaArchType arch = ConfigData::Instance().LuaArch();
  m_loader->Init();
  const auto names = ScriptBundleNames(arch);
  auto source = m_bundleSource;
  for (int slot = 0; slot < LuaLoader::kSlotCount; ++slot) {
    // Slots 0 and 1 are hot-update patches: only when delivered.
    if (slot < 2 && !source->IsPatchExist(names[slot])) {
      OnBundleLoaded(nullptr, slot);
      continue;
    }
    source->LoadBundle(names[slot], m_bundleLoads.Guard([this, slot](std::shared_ptr<engine::AssetBundle> bundle) {
      OnBundleLoaded(std::move(bundle), slot);
    }));
  }
  return false;
}

void LuaModule::OnBundleLoaded(std::shared_ptr<engine::AssetBundle> bundle, int index) {
  if (!m_loader) return;
  m_loader->AddLuaBundle(std::move(bundle), index);
  if (!m_loader->IsInitFinish()) return;
  // A load callback: whatever the scripts do, nothing is thrown from here.
  try {
    StartLua();
  } catch (const std::exception& e) {
    engine::Debug::LogError(fmt::format("[LuaModule] start failed: {}", e.what()));
  }
}

void LuaModule::StartLua() {
  if (!IsStateOpen()) return;
  m_LuaState->Start();
  LuaSymbols();
  StartLooper();
  try {
    if (!LaunchMain()) return;
  } catch (const LuaException& e) {
    engine::Debug::LogError(fmt::format("[LuaModule] main failed: {}", e.Describe()));
    return;
  }
  m_bIsLuaMainStart = true;
}

void LuaModule::LuaSymbols() {
  m_LuaState->SetGlobal("ENGINE_EDITOR", false);
  m_LuaState->SetGlobal("DEVELOPMENT_BUILD", engine::Application::IsDevelopmentBuild());
}

void LuaModule::StartLooper() {
  if (!m_Loop) {
    engine::GameObject* host = ms_looperHost.Get();
    if (!host) {
      // Hosts without the entry component (tools, tests) get an object of their own.
      host = engine::GameObject::Create("~LuaLooper");
      engine::SceneManager::DontDestroyOnLoad(host);
    }
    m_Loop = host->AddComponent<cobalt::lua::Looper>();
  }
  m_Loop->SetEnabled(true);
  m_Loop->SetState(m_LuaState.get());
}

bool LuaModule::LaunchMain() {
  m_LuaState->DoFile("main");
  // Without a global main the lookup has logged the miss; the start ends
  // there, with the driver running and LuaGC still answering 0.
  std::shared_ptr<cobalt::lua::Function> main = m_LuaState->GetFunction("main");
  if (!main) return false;
  main->Call();
  main->Dispose();
  return true;
}

// ---------------------------------------------------------------------------
// Queries and diagnostics

int LuaModule::LuaGC() { return m_bIsLuaMainStart && IsStateOpen() ? m_LuaState->MemoryKb() : 0; }

int LuaModule::LuaGCCollect() { return IsStateOpen() ? m_LuaState->Collect() : 0; }

void LuaModule::FullCollectgarbage() {
  if (!IsStateOpen()) return;
  m_LuaState->ReleaseCollected();
  m_LuaState->Collect();
}

void LuaModule::CaptureSnapshot() { CallLua("MeTools", "CaptureSnapshot"); }

void LuaModule::CaptureLeaks() { CallLua("MeTools", "CaptureLeaks"); }

void LuaModule::CallLua(const std::string& tableName, const std::string& funcName) {
  if (!IsStateOpen()) return;
  std::shared_ptr<cobalt::lua::Table> table = m_LuaState->GetTable(tableName);
  if (!table) return;
  auto func = table->Get<std::shared_ptr<cobalt::lua::Function>>(funcName);
  if (!func) return;
  // Reached from engine messages: a script failure is logged, not thrown.
  try {
    func->Call();
  } catch (const LuaException& e) {
    engine::Debug::LogError(fmt::format("[LuaModule] {}.{} failed: {}", tableName, funcName, e.Describe()));
  }
  func->Dispose();
}

void LuaModule::ExecuteStringCode(const std::string& stringCode) {
  try {
    if (!m_LuaState) throw LuaException("the Lua state is closed");
    m_LuaState->DoString(stringCode);
  } catch (const LuaException& e) {
    engine::Debug::LogError("Execute lua code failed: " + std::string(e.what()) + "\nStack Trace: " + e.Traceback());
    throw;
  }
}

void LuaModule::OnQualityLevelChanged() { LuaEventMgr::Instance().CallFunc(LuaEventDefine::SCREEN_RESOLUTION_CHANGE); }

}  // namespace Lumora::GameFramework
