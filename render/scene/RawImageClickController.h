// RawImageClickController: makes the world-space canvases inside a scene
// camera's picture, shown on a UI raw image, clickable. A click, press or
// release on the raw image is mapped through the UI camera into the raw
// image's rectangle, from there into the scene camera's screen, raycast
// against the canvases the scripts registered and given to the nearest hit
// that handles it. An unclaimed event goes on to the UI beneath the raw
// image when pass-through is on.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIEventBase.h"

namespace Lumora::GameFramework {

class RawImageClickController : public UIEventBase,
                                public engine::IPointerClickHandler,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
 public:
  std::string TypeName() const override { return "RawImageClickController"; }
  void Transfer(engine::Serializer& s) override;

  void SetCamera(engine::Camera* sceneCamera) { m_SceneCamera = sceneCamera; }
  // Appends (a raycaster may be added twice).
  void AddGraphicsRaycaster(engine::GraphicRaycaster* raycaster) { m_GraphicsRaycasters.emplace_back(raycaster); }
  // The first occurrence.
  void RemoveGraphicsRaycaster(engine::GraphicRaycaster* raycaster);
  void ClearGraphicsRaycasters() { m_GraphicsRaycasters.clear(); }
  // A world point seen by the scene camera, in the raw image's local space
  // (not clamped); (0, 0) without a scene camera or a usable rectangle.
  engine::Vector2 WorldPositionToLocalPosition(const engine::Vector3& worldPosition) const;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // The event as the scene camera sees it, to the nearest inner hit that
  // handles the kind; whether one did.
  template <typename Handler, typename Arg>
  bool PassEvent(engine::PointerEventData& data, engine::ExecuteEvents::Method<Handler, Arg> function);
  // The incoming event to the UI beneath the raw image.
  template <typename Handler, typename Arg>
  void PassThroughEvent(engine::PointerEventData& data, engine::ExecuteEvents::Method<Handler, Arg> function);

  bool m_EventPassThrough = false;
  engine::Ref<engine::Camera> m_UICamera;
  engine::Ref<engine::Camera> m_SceneCamera;
  engine::Ref<engine::RectTransform> m_RectTransform;
  engine::Ref<engine::Graphic> m_Graphic;
  std::vector<engine::Ref<engine::GraphicRaycaster>> m_GraphicsRaycasters;
  std::vector<engine::RaycastResult> m_Results;

 protected:
  void Awake() override;

 private:
  // The scene camera's screen point under the pointer; false when it cannot be mapped.
  bool InnerScreenPoint(const engine::PointerEventData& data, engine::Vector2& point) const;
  template <typename Handler, typename Arg>
  void Handle(engine::PointerEventData& data, engine::ExecuteEvents::Method<Handler, Arg> function) {
    if (!PassEvent<Handler>(data, function) && m_EventPassThrough) PassThroughEvent<Handler>(data, function);
  }
};

template <typename Handler, typename Arg>
bool RawImageClickController::PassEvent(engine::PointerEventData& data,
                                        engine::ExecuteEvents::Method<Handler, Arg> function) {
  engine::Vector2 point;
  if (!InnerScreenPoint(data, point)) return false;
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system) return false;
  // A new event: only the position is carried over.
  engine::PointerEventData inner(system);
  inner.position = point;
  inner.pressPosition = point;
  m_Results.clear();
  for (const auto& ref : m_GraphicsRaycasters) {
    if (engine::GraphicRaycaster* raycaster = ref.Get()) raycaster->Raycast(inner, m_Results);
  }
  std::sort(m_Results.begin(), m_Results.end(),
            [](const engine::RaycastResult& a, const engine::RaycastResult& b) { return a.distance < b.distance; });
  // A handler may change the list (a nested pass); walk a copy.
  const std::vector<engine::RaycastResult> hits = m_Results;
  for (const engine::RaycastResult& hit : hits) {
    if (engine::ExecuteEvents::Execute<Handler>(hit.gameObject.Get(), inner, function)) return true;
  }
  return false;
}

template <typename Handler, typename Arg>
void RawImageClickController::PassThroughEvent(engine::PointerEventData& data,
                                               engine::ExecuteEvents::Method<Handler, Arg> function) {
  engine::EventSystem* system = engine::EventSystem::current();
  if (!system) return;
  std::vector<engine::RaycastResult> hits;
  if (engine::Graphic* graphic = m_Graphic.Get()) {
    graphic->SetRaycastTarget(false);
    system->RaycastAll(data, hits);
    graphic->SetRaycastTarget(true);
  } else {
    system->RaycastAll(data, hits);
  }
  for (const engine::RaycastResult& hit : hits) {
    if (engine::ExecuteEvents::Execute<Handler>(hit.gameObject.Get(), data, function)) return;
  }
}

}  // namespace Lumora::GameFramework
