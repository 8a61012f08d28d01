/*
 * Lays out root canvases against the screen or a camera, and answers for nested canvases by
 * walking up to their root. Enabled canvases sit in one shared list, which OnEnable and OnDisable
 * maintain. Setters, OnEnable, Update and ForceUpdateCanvases lead to UpdateRootRect, which places
 * an overlay itself or hands over to PlaceBeforeCamera. Being a root is worked out from the
 * hierarchy on demand rather than stored, so it can change whenever a canvas above is enabled or
 * disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Holds raw pointers without owning them, in the order the canvases were enabled.
std::vector<Canvas*>& Active() {
  static std::vector<Canvas*> active;
  return active;
}

// The nearest enabled canvas strictly above the transform.
Canvas* EnabledCanvasAbove(const Transform* t) {
  for (const Transform* p = t ? t->Parent() : nullptr; p; p = p->Parent()) {
    for (const auto& c : p->gameObject()->Components()) {
      auto* canvas = dynamic_cast<Canvas*>(c.get());
      if (canvas && !canvas->IsDestroying() && canvas->isActiveAndEnabled()) return canvas;
    }
  }
  return nullptr;
}

}  // namespace

void Canvas::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("renderMode", m_renderMode);
  s.Field("worldCamera", m_worldCamera);
  s.Field("planeDistance", m_planeDistance);
  s.Field("sortingOrder", m_sortingOrder);
  s.Field("overrideSorting", m_overrideSorting);
  s.Field("pixelPerfect", m_pixelPerfect);
  s.Field("scaleFactor", m_scaleFactor);
  s.Field("referencePixelsPerUnit", m_referencePixelsPerUnit);
}

RenderMode Canvas::renderMode() const {
  const Canvas* root = rootCanvas();
  return root == this ? m_renderMode : root->m_renderMode;
}

// On a nested canvas the value is only stored: renderMode() goes on answering the root's until
// this canvas is a root itself. A disabled canvas is laid out later, in OnEnable.
void Canvas::SetRenderMode(RenderMode mode) {
  m_renderMode = mode;
  if (isActiveAndEnabled() && isRootCanvas()) UpdateRootRect();
}

Camera* Canvas::worldCamera() const {
  const Canvas* root = rootCanvas();
  return (root == this ? m_worldCamera : root->m_worldCamera).Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
  m_worldCamera = camera;
  if (isActiveAndEnabled() && isRootCanvas()) UpdateRootRect();
}

void Canvas::SetPlaneDistance(float distance) {
  m_planeDistance = distance;
  if (isActiveAndEnabled() && isRootCanvas()) UpdateRootRect();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(transform()) == nullptr; }

// Jumps from one enabled canvas to the next above, passing over disabled ones. The const_cast is
// there because a const canvas may be its own root.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  while (Canvas* above = EnabledCanvasAbove(root->transform())) root = above;
  return root;
}

// Climbs to the nearest canvas that overrides sorting, else to the root. A plain canvas below an
// overriding one of order 3, under a root of order 0, sorts at 3.
int Canvas::EffectiveSortingOrder() const {
  if (m_overrideSorting || isRootCanvas()) return m_sortingOrder;
  const Canvas* c = this;
  while (!c->m_overrideSorting) {
    Canvas* above = EnabledCanvasAbove(c->transform());
    if (!above) break;
    c = above;
  }
  return c->m_sortingOrder;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root == this ? m_scaleFactor : root->m_scaleFactor;
}

// A disabled root keeps the factor and applies it when enabled.
void Canvas::SetScaleFactor(float factor) {
  if (!isRootCanvas()) return;  // nested canvases follow their root
  m_scaleFactor = factor;
  if (isActiveAndEnabled()) UpdateRootRect();
}

float Canvas::referencePixelsPerUnit() const {
  const Canvas* root = rootCanvas();
  return root == this ? m_referencePixelsPerUnit : root->m_referencePixelsPerUnit;
}

// No new layout is needed, since UpdateRootRect does not use this value.
void Canvas::SetReferencePixelsPerUnit(float value) { m_referencePixelsPerUnit = value; }

// For an overlay on a 1920 x 1080 screen at scale 2, the rectangle becomes 960 x 540 units, scaled
// by 2 and centred at (960, 540).
void Canvas::UpdateRootRect() {
  if (m_renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Camera* camera = m_renderMode == RenderMode::ScreenSpaceCamera ? m_worldCamera.Get() : nullptr;
  if (camera) {
    PlaceBeforeCamera(rt, *camera);
    return;
  }
  const int width = Screen::Width();
  const int height = Screen::Height();
  const float scale = m_scaleFactor;
  // Update compares against these to notice a new screen size or scale factor.
  m_sizedWidth = width;
  m_sizedHeight = height;
  m_sizedScale = scale;
  // Parents (plain transforms) do not move an overlay canvas: it is placed in world space.
  const Vector3 parentScale = rt->Parent() ? rt->Parent()->LossyScale() : Vector3::One();
  // Dividing by the parent's scale cancels it: scale 2 under a parent of 4 needs a local 0.5. A
  // zero parent scale cannot be cancelled, so the value is kept undivided.
  auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
  const Vector3 localScale(div(scale, parentScale.x), div(scale, parentScale.y), div(scale, parentScale.z));
  if (!(rt->LocalScale() == localScale)) rt->SetLocalScale(localScale);
  if (!(rt->Rotation() == Quaternion::Identity())) rt->SetRotation(Quaternion::Identity());
  const Vector2 zero = Vector2::Zero();
  if (!(rt->anchorMin() == zero)) rt->SetAnchorMin(zero);
  if (!(rt->anchorMax() == zero)) rt->SetAnchorMax(zero);
  const Vector2 half(0.5f, 0.5f);
  if (!(rt->pivot() == half)) rt->SetPivot(half);
  // A scale factor of 0 falls back to the plain pixel size instead of dividing by zero.
  const Vector2 size = scale == 0.0f ? Vector2(static_cast<float>(width), static_cast<float>(height))
                                     : Vector2(width / scale, height / scale);
  if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
  const Vector3 centre(width * 0.5f, height * 0.5f, 0.0f);
  // Position comes last so that the comparison sees any shift caused by the anchor, pivot and size
  // writes above.
  if (!(rt->Position() == centre)) {
    rt->SetPosition(centre);
    rt->ForceUpdateRectTransforms();
  }
}

// An orthographic size of 5 over 1000 pixels gives 10 / 1000 = 0.01 world units per pixel; with
// scale factor 2 a canvas unit is 0.02 world units, or two pixels.
void Canvas::PlaceBeforeCamera(RectTransform* rt, const Camera& camera) {
  const Rect pixels = camera.pixelRect();
  const float scale = m_scaleFactor;
  m_sizedWidth = static_cast<int>(pixels.width);
  m_sizedHeight = static_cast<int>(pixels.height);
  m_sizedScale = scale;
  const float d = m_planeDistance;
  // World units one screen pixel covers at the plane.
  const float viewHeight = camera.orthographic()
                               ? 2.0f * camera.orthographicSize()
                               : 2.0f * d * std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
  // An empty camera view gives scale 0 rather than a division by zero.
  const float perPixel = pixels.height > 0.0f ? viewHeight / pixels.height : 0.0f;
  const float worldScale = perPixel * scale;
  const Vector3 parentScale = rt->Parent() ? rt->Parent()->LossyScale() : Vector3::One();
  auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
  const Vector3 localScale(div(worldScale, parentScale.x), div(worldScale, parentScale.y),
                           div(worldScale, parentScale.z));
  if (!(rt->LocalScale() == localScale)) rt->SetLocalScale(localScale);
  const Quaternion rotation = camera.transform()->Rotation();
  if (!(rt->Rotation() == rotation)) rt->SetRotation(rotation);
  const Vector2 zero = Vector2::Zero();
  if (!(rt->anchorMin() == zero)) rt->SetAnchorMin(zero);
  if (!(rt->anchorMax() == zero)) rt->SetAnchorMax(zero);
  const Vector2 half(0.5f, 0.5f);
  if (!(rt->pivot() == half)) rt->SetPivot(half);
  const Vector2 size = scale == 0.0f ? pixels.Size() : pixels.Size() / scale;
  if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
  // The view's centre pixel, taken at the plane distance as its depth.
  const Vector3 centre = camera.ScreenToWorldPoint(Vector3(pixels.Center().x, pixels.Center().y, d));
  if (!(rt->Position() == centre)) {
    rt->SetPosition(centre);
    rt->ForceUpdateRectTransforms();
  }
}

// A missing RectTransform is only logged: the canvas is still listed, and UpdateRootRect returns
// early for it.
void Canvas::OnEnable() {
  if (!rectTransform()) {
    Debug::LogError(fmt::format("Canvas on '{}' needs a RectTransform", gameObject()->Name()));
  }
  Active().push_back(this);
  if (isRootCanvas()) UpdateRootRect();
}

// The list does not own its canvases, so a disabled one must leave it before it is destroyed.
void Canvas::OnDisable() { std::erase(Active(), this); }

void Canvas::Update() {
  // A camera may move or zoom at any time; placing compares before it writes.
  if (m_renderMode == RenderMode::ScreenSpaceCamera && m_worldCamera && isRootCanvas()) {
    UpdateRootRect();
    return;
  }
  // The sized values start at -1, so a canvas not yet laid out calls UpdateRootRect here; nested
  // and world-space ones return from it at once.
  if (m_sizedWidth != Screen::Width() || m_sizedHeight != Screen::Height() || m_sizedScale != m_scaleFactor) {
    UpdateRootRect();
  }
}

void Canvas::ForceUpdateCanvases() {
  // Walks a copy, because a canvas enabled or disabled during the loop changes the shared list and
  // would invalidate its iterators.
  const std::vector<Canvas*> canvases = Active();
  for (Canvas* c : canvases) {
    if (!c->isRootCanvas()) continue;
    std::vector<CanvasScaler*> scalers;
    c->gameObject()->GetComponents(scalers);
    // Scalers run first because the scale factor they set decides the rectangle's size.
    for (CanvasScaler* scaler : scalers) {
      if (scaler->isActiveAndEnabled()) scaler->Handle();
    }
    c->UpdateRootRect();
    // Also reaches world-space roots, which UpdateRootRect leaves alone.
    if (RectTransform* rt = c->rectTransform()) rt->ForceUpdateRectTransforms();
  }
}

// This is the live list, not a snapshot: copy it before doing anything that may enable or disable
// a canvas.
const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Active(); }

// One event shared by all canvases, created on first use.
UIEvent<>& Canvas::willRenderCanvases() {
  static UIEvent<> event;
  return event;
}

}  // namespace engine
