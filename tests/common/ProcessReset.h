// Every process-wide state the client keeps, reset as a new process finds it:
// for tests and benchmarks that boot the whole client more than once.
#pragma once

#include "assets/AssetBundleMgr.h"
#include "assets/AssetHelper.h"
#include "assets/AssetsCorrupt.h"
#include "assets/CDNConfig.h"
#include "assets/CDNRetryData.h"
#include "assets/DownloadScheduler.h"
#include "assets/HotUpdateManifestSignature.h"
#include "assets/KyrSecure.h"
#include "assets/LoadScheduler.h"
#include "core/ConfigData.h"
#include "core/ExTimer.h"
#include "core/GameConfig.h"
#include "core/GameSettingData.h"
#include "core/HotFixConfig.h"
#include "core/LaunchLanguage.h"
#include "core/LaunchManager.h"
#include "core/LaunchPrefabData.h"
#include "core/LoginLogoData.h"
#include "core/Loom.h"
#include "core/ModuleManager.h"
#include "core/PrefsKeyDefine.h"
#include "core/TaskManager.h"
#include "core/launch/AssemblyPatch.h"
#include "engine/HttpClient.h"
#include "lua/LuaEventMgr.h"

namespace testing_support {

inline void ResetClientProcess() {
  using namespace Lumora::GameFramework;
  LaunchManager::DestroyInstance();
  DownloadScheduler::DestroyInstance();
  LoadScheduler::DestroyInstance();
  AssetBundleMgr::DestroyInstance();
  AssetsCorrupt::Clear(false);
  AssetHelper::ClearAssetCache();
  Loom::ResetAfterTeardown();
  ExTimer::ResetAfterTeardown();
  ModuleManager::DestroyInstance();
  TaskManager::DestroyInstance();
  LuaEventMgr::DestroyInstance();
  Task::s_behaviour = nullptr;
  ConfigData::Reset();
  GameConfig::Reset();
  HotFixConfig::Reset();
  CDNConfig::Reset();
  CDNRetryData::Reset();
  HotUpdateManifestSignature::Reset();
  GameSettingData::Reset();
  PrefsKeyDefine::Reset();
  AssemblyPatch::Reset();
  LaunchLanguage::Clear();
  LoginLogoData::Reset();
  LaunchPrefabData::Reset();
  Security::KyrSecure::Reset();
  engine::HttpClient::ResetSettings();
}

}  // namespace testing_support
