#include "boot/launch/NewLaunchTransitionPanel.h"

#include "boot/launch/NewLaunchBg.h"
#include "boot/launch/NewLaunchPanel.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdk/SDKHelper.h"
#include "ui/UIModule.h"

namespace Lumora::GameFramework {

namespace {

void SetActive(engine::Component* c, bool active) {
  if (c && c->gameObject()) c->gameObject()->SetActive(active);
}

engine::Routine ShowAfter(float seconds, engine::Ref<engine::RectTransform> panel) {
  co_yield engine::WaitForSeconds{seconds};
  SetActive(panel.Get(), true);
}

}  // namespace

void NewLaunchTransitionPanel::DoLoaded() {
  ViewBase::DoLoaded();
  m_NetWaitPanel = GetWidget<engine::RectTransform>("NetWaitPanel");
  m_LoginLogoParent = GetWidget<engine::RectTransform>("LoginLogoParent");
  m_ObjTWLimit = GetWidget<engine::RectTransform>("m_ObjTWLimit");
}

void NewLaunchTransitionPanel::DoOpen() {
  ViewBase::DoOpen();
  SetActive(m_NetWaitPanel.Get(), false);
  LaunchBackground::Instantiate(m_LoginLogoParent.Get(), GameConfig::CountryCode);
  if (engine::RectTransform* limit = m_ObjTWLimit.Get()) {
    SetActive(limit, IsTWRegion(GameConfig::Language, SDKHelper::GetCountry()));
  }
  StopAllCoroutines();
  StartCoroutine(ShowAfter(kNetWaitDelay, m_NetWaitPanel));
}

void NewLaunchTransitionPanel::DoClose() {
  ViewBase::DoClose();
  StopAllCoroutines();
  SetActive(m_NetWaitPanel.Get(), false);
}

void NewLaunchTransitionPanel::AddViewInner() {
  UIModule* ui = UIModule::Instance();
  if (!ui) return;
  GameData* data = GameConfig::gameData.Get();
  engine::RectTransform* root = data ? data->MainUIRoot.Get() : nullptr;
  ui->AddViewInner(this, root ? root->gameObject() : nullptr);
}

}  // namespace Lumora::GameFramework
