// The facade's static state, application control, update and event
// registration, the task registry and garbage collection.
#include <cstdio>
#include <cstdlib>

#include "boot/GameMain.h"
#include "boot/ModuleManager.h"
#include "core/PathHelper.h"
#include "core/TaskManager.h"
#include "devtools/LuaSnapshotHelper.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ResourceAssets.h"
#include "facade/LuaHelper.h"
#include "lua/LuaEventMgr.h"
#include "lua/LuaModule.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

using helper_detail::Require;

std::vector<std::string> LuaHelper::EmojiPatten{"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"};
std::map<std::string, engine::Stopwatch> LuaHelper::watchMap;
engine::Plane LuaHelper::plane(engine::Vector3(0.0f, 1.0f, 0.0f), engine::Vector3(0.0f, 0.0f, 0.0f));
engine::Plane LuaHelper::plane_2d(engine::Vector3(0.0f, 0.0f, 1.0f), engine::Vector3(0.0f, 0.0f, 0.0f));
int64_t LuaHelper::chat_test = 0;

std::function<void(int)> LuaHelper::ExitProcess = [](int status) {
  std::fflush(nullptr);
  std::_Exit(status);
};

namespace {

GameMain& Main() { return Require(GameMain::Instance(), "GameMain"); }

bool s_killPending = false;

// Clears the pending kill when the routine ends or is dropped unfinished
// (its host destroyed first), so that a later call is not ignored for ever.
struct KillPendingGuard {
  ~KillPendingGuard() { s_killPending = false; }
};

// Runs after the routines of the frame in which KillApplication was called,
// outside every Lua call.
engine::Routine KillAfterThisCall() {
  KillPendingGuard guard;
  co_yield nullptr;
  if (GameMain* main = GameMain::Instance()) main->Shutdown();
  // The process ends without the engine's quit: keep what the game stored
  // (the quality level, the graphics-API switch) for the next start.
  engine::PlayerPrefs::Save();
  try {
    if (LuaHelper::ExitProcess) LuaHelper::ExitProcess(0);
  } catch (...) {
    // Nothing is left to report to.
  }
}

}  // namespace

void LuaHelper::ReStartGame(bool force) { Main().ReStartGame(force); }

bool LuaHelper::IsKillPending() { return s_killPending; }

void LuaHelper::KillApplication() {
  GameMain& main = Main();
  if (s_killPending) return;
  s_killPending = true;
  engine::Debug::Log("LuaHelper: KillApplication requested");
  main.StartCoroutine(KillAfterThisCall());
}

void LuaHelper::RegisterFunc(int eventid, std::shared_ptr<LuaFunction> func) {
  LuaEventMgr::Instance().RegisterFunc(static_cast<LuaEventDefine>(eventid), std::move(func));
}

void LuaHelper::RegisterLuaUpdate(std::shared_ptr<LuaFunction> func) {
  ModuleManager::Instance().RegisterUpdate(std::move(func));
}

void LuaHelper::RegisterLuaLateUpdate(std::shared_ptr<LuaFunction> func) {
  ModuleManager::Instance().RegisterLateUpdate(std::move(func));
}

void LuaHelper::TaskManager_Clean() { TaskManager::Instance().Clean(); }

void LuaHelper::TaskManager_StopTask(int taskID) { TaskManager::Instance().StopTask(taskID); }

void LuaHelper::ShowLaunchTransitionView(bool bShow) {
  Require(UIModule::Instance(), "UIModule").ShowLaunchTransitionView(bShow);
}

void LuaHelper::UnloadUnusedAssets() {
  engine::ResourceAssets::UnloadUnusedAssets();
  engine::ResourceAssets::GarbageCollect();
}

void LuaHelper::Collectgarbage() { engine::ResourceAssets::GarbageCollect(); }

void LuaHelper::FullCollectgarbage() {
  LuaModule& lua = Require(LuaModule::Instance(), "LuaModule");
  lua.FullCollectgarbage();
  engine::ResourceAssets::GarbageCollect();
  lua.LuaGCCollect();
}

std::string LuaHelper::LuaSnapshotPath() { return PathHelper::PersistentDataPath() + "/snapshot"; }

void LuaHelper::UploadLuaSnapshot(int fileType, const Path& path, const std::string& note, const std::string& depend) {
  LuaSnapshotHelper::UploadFile(fileType, path.str(), note, depend);
}

}  // namespace Lumora::GameFramework
