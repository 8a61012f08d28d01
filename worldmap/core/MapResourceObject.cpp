/*
 * Combines the requested visibility, the hide scale and the alpha fade of a pooled map object.
 * Scale and visibility may be set before the instance arrives; OnLoaded then applies them and
 * finds the renderer to fade. From there Update moves the alpha each frame, and a fade-out
 * deactivates the object only at its end.
 */
#include "worldmap/core/MapResourceObject.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {
namespace {

engine::Vector3 Times(const engine::Vector3& a, const engine::Vector3& b) {
  return engine::Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
}

}  // namespace

void MapResourceObject::Init(const engine::Vector3& initScale, float hideScale, bool ignoreScale, float fadeSpeed) {
  m_initScale = initScale;
  m_hideScale = hideScale;
  m_ignoreScale = ignoreScale;
  m_fadeSpeed = fadeSpeed;
  Reference = 1;
}

void MapResourceObject::SetItemScale(float scale) {
  // Zooming only affects an object that SetActive asked to show. With hide scale 2, scale 1.9
  // shows it and 2 hides it; a hide scale of 0 never hides.
  if (m_itemVisible && m_hideScale > 0.0f && Reference > 0) DoSetActive(scale < m_hideScale);
  m_itemScale = scale;
  if (IsActive() && !m_ignoreScale) SetLocalScale(m_initScale * scale);
}

void MapResourceObject::SetActive(bool active) {
  m_itemVisible = active;
  DoSetActive(active);
}

void MapResourceObject::DoSetActive(bool active) {
  if (IsActive()) {
    if (active) {
      // Reverses from the current alpha, so the sprite does not jump.
      if (m_status == FadeStatus::FadeOut) m_status = FadeStatus::FadeIn;
      return;
    }
    // Without a renderer no fade could ever finish, so the object is hidden at once.
    if (!m_renderer.Get()) {
      m_status = FadeStatus::None;
      ResourceObject::SetActive(false);
    } else if (m_status == FadeStatus::None || m_status == FadeStatus::FadeIn) {
      // Stays active until the fade ends.
      m_status = FadeStatus::FadeOut;
    }
    return;
  }
  if (active) {
    m_status = FadeStatus::FadeIn;
    ResourceObject::SetActive(true);
  }
}

void MapResourceObject::Update() {
  engine::SpriteRenderer* renderer = m_renderer.Get();
  // A FadeIn begun before loading waits here until the renderer is known.
  if (m_status == FadeStatus::None || !renderer) return;
  engine::Color color = renderer->color();
  float a = color.a;
  if (m_status == FadeStatus::FadeOut) {
    // Speed 15 at 60 frames per second changes alpha by about 0.25 a frame, a fade of some four
    // frames.
    a -= m_fadeSpeed * engine::Time::DeltaTime();
    if (a <= 0.0f) {
      m_status = FadeStatus::None;
      ResourceObject::SetActive(false);
      a = 0.0f;
    }
  } else {
    a += m_fadeSpeed * engine::Time::DeltaTime();
    if (a >= 1.0f) {
      m_status = FadeStatus::None;
      a = 1.0f;
    }
  }
  color.a = a;
  renderer->SetColor(color);
}

void MapResourceObject::OnLoaded(engine::GameObject* go) {
  if (!go) {
    // The request is over; the handle stays without instance.
    m_key = 0;
    return;
  }
  m_originScale = go->transform()->LocalScale();
  // Init's scale is relative to the prefab's own scale.
  m_initScale = Times(m_originScale, m_initScale);
  // The remembered scale is what the base applies to the instance.
  if (!m_ignoreScale) {
    SetItemScale(m_itemScale);
    if (!IsActive()) m_scale = m_initScale * m_itemScale;
  } else {
    m_scale = m_initScale;
  }
  if (m_fadeSpeed > 0.0f) {
    m_renderer = go->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (engine::SpriteRenderer* renderer = m_renderer.Get()) {
      engine::Color color = renderer->color();
      color.a = 0.0f;
      renderer->SetColor(color);
    }
  }
  ResourceObject::OnLoaded(go);
}

void MapResourceObject::Unload() {
  // The pooled instance gets its prefab scale back; otherwise the next OnLoaded would multiply a
  // leftover scale.
  if (engine::GameObject* go = m_item.Get()) go->transform()->SetLocalScale(m_originScale);
  m_renderer = nullptr;
  ResourceObject::Unload();
}

}  // namespace Lumora::GameFramework
