#include "ui/MainUI.h"

#include <memory>
#include <string>

#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "ui/InputManager.h"

namespace Lumora::GameFramework {

namespace {

// Keeps the UI camera over the screen so that one world unit at the canvas is
// one pixel and the canvas's world space is screen space, as an overlay's is:
// orthographic, half the screen high, centred on it, the plane distance back.
class UICameraFit final : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UICameraFit"; }
  void Fit() {
    auto* camera = gameObject()->GetComponent<engine::Camera>();
    if (!camera || !canvas) return;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    camera->SetOrthographicSize(h * 0.5f);
    transform()->SetPosition({w * 0.5f, h * 0.5f, -canvas->planeDistance()});
    transform()->SetRotation(engine::Quaternion::Identity());
  }
  engine::Ref<engine::Canvas> canvas;

 protected:
  // Before the canvas update pass places the canvas in front of the camera.
  void Update() override { Fit(); }
};

}  // namespace

void BuildMainUI(engine::GameObject* root, GameData* data) {
  // The UI camera: the main canvas stands in front of it, so that the main-UI
  // conversions go through a real camera.
  engine::GameObject* cameraGo = engine::GameObject::Create("UICamera", root->transform());
  auto* camera = cameraGo->AddComponent<engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetClearFlags(engine::CameraClearFlags::Depth);
  camera->SetDepth(10.0f);

  engine::GameObject* canvasGo =
      engine::GameObject::Create("MainUI", root->transform(), std::make_unique<engine::RectTransform>(), true);
  auto* canvas = canvasGo->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  auto* fit = cameraGo->AddComponent<UICameraFit>();
  fit->canvas = canvas;
  fit->Fit();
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
  data->UICamera = camera;
  data->MainUIScaler = scaler;
  data->MainUIRoot = rootRect;
  data->RootCache = cache->transform();
  engine::GameObject::Create("EventSystem", root->transform())->AddComponent<engine::EventSystem>();
  // The hot-key registry and the gesture driver whose events TouchListener hands to the scripts.
  root->AddComponent<InputManager>();
  root->AddComponent<engine::gesture::TouchGestures>();
}

}  // namespace Lumora::GameFramework
