#include "ui/MainUI.h"

#include <memory>

#include "core/GameData.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

void BuildMainUI(engine::GameObject* root, GameData* data) {
  engine::GameObject* canvasGo =
      engine::GameObject::Create("MainUI", root->transform(), std::make_unique<engine::RectTransform>(), true);
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({640.0f, 1136.0f});
  canvasGo->AddComponent<engine::GraphicRaycaster>();

  engine::GameObject* uiRoot =
      engine::GameObject::Create("UIRoot", canvasGo->transform(), std::make_unique<engine::RectTransform>(), true);
  auto* rootRect = static_cast<engine::RectTransform*>(uiRoot->transform());
  rootRect->SetAnchorMin({0.0f, 0.0f});
  rootRect->SetAnchorMax({1.0f, 1.0f});
  rootRect->SetSizeDelta({0.0f, 0.0f});

  engine::GameObject* cache = engine::GameObject::Create("RootCache", root->transform());
  cache->SetActive(false);

  data->MainUI = canvas;
  data->MainUIScaler = scaler;
  data->MainUIRoot = rootRect;
  data->RootCache = cache->transform();
  engine::GameObject::Create("EventSystem", root->transform())->AddComponent<engine::EventSystem>();
}

}  // namespace Lumora::GameFramework
