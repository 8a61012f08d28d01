/*
 * Ties a post-process manager to the graphics quality settings. Start notes which effects are on,
 * applies the current row through Refresh and then listens for quality changes, each of which runs
 * Refresh again. OnDestroy ends the listening.
 */
#include "render/postprocess/CameraPostController.h"

#include "assets/config/GameSettingData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/quality/QualityHelper.h"

namespace Lumora::GameFramework {

void CameraPostController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("AlwaysEnable", AlwaysEnable);
}

void CameraPostController::Start() {
  m_manager = gameObject()->GetComponent<PostProcessManager>();
  PostProcessManager* manager = m_manager.Get();
  if (!manager) return;
  // The manager has added its effects and applied its preset by now.
  for (const auto& e : manager->EffectList) {
    // Effects that are off now are not collected, so a later switch to on leaves them off. The one
    // titled "Final" is left out, so its flag does not follow the quality.
    if (IPostProcess* p = e.Get(); p && p->Enable && p->Title != "Final") m_effects.push_back(p);
  }
  Refresh();
  const engine::Ref<CameraPostController> self(this);
  m_listenerId = QualityHelper::onPostprocessChanged.AddListener([self] {
    if (CameraPostController* c = self.Get()) c->Refresh();
  });
}

void CameraPostController::OnDestroy() {
  // The id is still 0 when Start found no manager and returned before listening.
  if (m_listenerId != 0) QualityHelper::onPostprocessChanged.RemoveListener(m_listenerId);
  m_listenerId = 0;
}

void CameraPostController::SetEffectsEnable(bool enable) {
  for (const auto& e : m_effects) {
    if (IPostProcess* p = e.Get()) p->Enable = enable;
  }
}

void CameraPostController::Refresh() {
  PostProcessManager* manager = m_manager.Get();
  if (!manager) return;
  GameSettingData& settings = GameSettingData::Instance();
  const QualityData row = settings.GetQualityData();
  // Acting on a difference alone keeps a refresh that changes nothing here from overwriting effect
  // flags set elsewhere. The flags are raised before the manager goes on and lowered after it goes
  // off, so they are set during both switches.
  if (!AlwaysEnable && manager->enabled() != row.EnablePostprocess) {
    if (row.EnablePostprocess) {
      SetEffectsEnable(true);
      manager->SetEnabled(true);
    } else {
      manager->SetEnabled(false);
      SetEffectsEnable(false);
    }
  }
  int width = 0;
  int height = 0;
  settings.GetResolutionSize(row, width, height);
  // Starting from the current resolution fills the struct's other members; the scaled size then
  // replaces width and height.
  engine::Resolution resolution = engine::Screen::CurrentResolution();
  resolution.width = width;
  resolution.height = height;
  manager->SetPostResolution(resolution);
}

}  // namespace Lumora::GameFramework
