/*
 * Carries pointer events from a raw image into the picture it shows, and world points the other
 * way. The three pointer methods differ only in the handler interface they give to Handle, which
 * tries PassEvent first and PassThroughEvent second. PassEvent depends on InnerScreenPoint, whose
 * false result counts as an unhandled event. Awake fetches the UI camera, rectangle and graphic,
 * while the scene camera and the raycasters have to be set by calls.
 */
#include "render/scene/RawImageClickController.h"

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void RawImageClickController::Transfer(engine::Serializer& s) {
  UIEventBase::Transfer(s);
  s.Field("m_EventPassThrough", m_EventPassThrough);
}

void RawImageClickController::Awake() {
  if (GameData* data = GameConfig::gameData.Get()) m_UICamera = data->UICamera.Get();
  // Null when the object has a plain transform; both mappings then give up early.
  m_RectTransform = dynamic_cast<engine::RectTransform*>(transform());
  m_Graphic = gameObject()->GetComponent<engine::Graphic>();
}

void RawImageClickController::RemoveGraphicsRaycaster(engine::GraphicRaycaster* raycaster) {
  auto it = std::find_if(m_GraphicsRaycasters.begin(), m_GraphicsRaycasters.end(),
                         [raycaster](const auto& ref) { return ref.Get() == raycaster; });
  if (it != m_GraphicsRaycasters.end()) m_GraphicsRaycasters.erase(it);
}

// Goes from pointer position to local point, to a 0..1 share of the rectangle, to scene camera
// pixels. The output is written only on success.
bool RawImageClickController::InnerScreenPoint(const engine::PointerEventData& data, engine::Vector2& point) const {
  const engine::Camera* scene = m_SceneCamera.Get();
  const engine::RectTransform* rect = m_RectTransform.Get();
  if (!scene || !rect) return false;
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, data.position, m_UICamera.Get(),
                                                                        local)) {
    return false;
  }
  const engine::Rect r = rect->rect();
  // Written as a negated test so that NaN is turned away along with zero and negative sizes,
  // before the divisions below.
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return false;
  // With r.x = -200 and a width of 400, a local x of 100 gives (100 + 200) / 400 = 0.75. Clamping
  // puts a point outside the rectangle on its nearest edge.
  const float u = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  const float v = std::clamp((local.y - r.y) / r.height, 0.0f, 1.0f);
  const engine::Vector3 screen = scene->ViewportToScreenPoint({u, v, 0.0f});
  point = engine::Vector2(screen.x, screen.y);
  return true;
}

engine::Vector2 RawImageClickController::WorldPositionToLocalPosition(const engine::Vector3& worldPosition) const {
  const engine::Camera* scene = m_SceneCamera.Get();
  const engine::RectTransform* rect = m_RectTransform.Get();
  if (!scene || !rect) return engine::Vector2::Zero();
  const engine::Rect r = rect->rect();
  if (!(r.width > 0.0f) || !(r.height > 0.0f)) return engine::Vector2::Zero();
  const engine::Vector3 p = scene->WorldToViewportPoint(worldPosition);
  // The inverse of the share computed in InnerScreenPoint: with r.x = -200 and a width of 400, a
  // viewport x of 0.25 gives -100. The depth in p is dropped.
  return engine::Vector2(r.x + p.x * r.width, r.y + p.y * r.height);
}

void RawImageClickController::OnPointerClick(engine::PointerEventData& eventData) {
  Handle<engine::IPointerClickHandler>(eventData, &engine::IPointerClickHandler::OnPointerClick);
}

void RawImageClickController::OnPointerDown(engine::PointerEventData& eventData) {
  Handle<engine::IPointerDownHandler>(eventData, &engine::IPointerDownHandler::OnPointerDown);
}

void RawImageClickController::OnPointerUp(engine::PointerEventData& eventData) {
  Handle<engine::IPointerUpHandler>(eventData, &engine::IPointerUpHandler::OnPointerUp);
}

}  // namespace Lumora::GameFramework
