#include "boot/sample/SampleMain.h"

#include <string>

#include "assets/config/GameSettingData.h"
#include "boot/ModuleManager.h"
#include "boot/sample/SampleBoot.h"
#include "core/GameData.h"
#include "core/TaskManager.h"
#include "engine/DebugConsole.h"
#include "engine/GameObject.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {

void SampleMain::Awake() {
  s_instance = this;
  sample::PrepareSampleObject(*gameObject(), gameData);
}

void SampleMain::Start() {
  TaskManager::Instance().Init(this);
  m_moduleMgr = &ModuleManager::Instance();
  m_moduleMgr->InitSampleModules();
  m_moduleMgr->Init();
  // One check only: a module not ready now keeps the frame updates off.
  std::string notReady;
  m_moduleMgr->IsAllInit(notReady);
  QualityHelper::InitQuality();
  GameSettingData::Instance().Apply();
  engine::DebugConsole::Start();
}

void SampleMain::Update() {
  if (m_moduleMgr) m_moduleMgr->Update();
}

void SampleMain::OnDestroy() {
  if (m_moduleMgr) m_moduleMgr->ShutDown();
  if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace Lumora::GameFramework
