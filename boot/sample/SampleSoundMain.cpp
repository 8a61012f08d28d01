#include "boot/sample/SampleSoundMain.h"

#include <string>

#include "assets/AssetModule.h"
#include "assets/CacheModule.h"
#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "boot/ModuleManager.h"
#include "boot/sample/SampleBoot.h"
#include "core/GameData.h"
#include "core/TaskManager.h"
#include "core/TimerModule.h"
#include "engine/DebugConsole.h"
#include "engine/GameObject.h"
#include "platform/sound/SoundModule.h"

namespace Lumora::GameFramework {

void SampleSoundMain::Awake() {
  s_instance = this;
  sample::PrepareSampleObject(*gameObject(), gameData);
}

void SampleSoundMain::Start() {
  TaskManager::Instance().Init(this);
  m_moduleMgr = &ModuleManager::Instance();
  m_moduleMgr->Add<TimerModule>(true);
  m_moduleMgr->Add<AssetModule>(true);
  m_moduleMgr->Add<CacheModule>(true);
  m_moduleMgr->Add<LoadModule>(true);
  m_moduleMgr->Add<ResourceModule>(true);
  m_moduleMgr->Add<SoundModule>(true);
  m_moduleMgr->Init();
  StartCoroutine(InitFramework());
}

engine::Routine SampleSoundMain::InitFramework() {
  std::string notReady;
  while (!m_moduleMgr->IsAllInit(notReady)) co_yield nullptr;
  m_moduleMgr->StartGame();
  m_started = true;
  engine::DebugConsole::Start();
}

void SampleSoundMain::Update() {
  if (m_moduleMgr) m_moduleMgr->Update();
}

void SampleSoundMain::OnDestroy() {
  if (m_moduleMgr) m_moduleMgr->ShutDown();
  if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace Lumora::GameFramework
