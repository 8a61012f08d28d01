/*
 * Renders an image's texture through a chain of blits into a texture this component owns, and
 * shows that through a raw image. Start finds the image, prepares the child and the material, then
 * forces the first Refresh. Update calls Refresh each frame, which returns early unless a watched
 * value has changed. The result texture lives until the next redraw or OnDestroy.
 */
#include "render/postprocess/UIBlur.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::RenderTexture;

void UIBlur::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_lerp", m_lerp);
  s.Field("m_blueSize", m_blueSize);
  s.Field("m_rawImg", m_rawImg);
}

void UIBlur::Start() {
  m_img = gameObject()->GetComponent<engine::Image>();
  engine::Image* image = m_img.Get();
  if (!image) return;
  if (!m_rawImg) {
    engine::GameObject* child = engine::GameObject::Create("UIBlur", transform(),
                                                           std::make_unique<engine::RectTransform>(), true);
    auto* rect = static_cast<engine::RectTransform*>(child->transform());
    // Anchors at the corners with a zero size delta stretch the child over the whole parent rect,
    // and being first sibling puts it behind the other children.
    rect->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    rect->SetAsFirstSibling();
    rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    m_rawImg = child->AddComponent<engine::RawImage>();
    image->SetEnabled(false);
  }
  if (!m_mat) {
    // Without the shader there is nothing to render with: the blur stays idle.
    if (engine::Shader* shader = PostProcessHandle::LoadShader("UI/Blur")) m_mat = engine::Material::Create(shader);
  }
  // Forced because the remembered values start at 0, as do the settings: an unforced call with
  // both at 0 would draw nothing.
  Refresh(true);
}

void UIBlur::Refresh(bool force) {
  engine::Image* image = m_img.Get();
  engine::RawImage* raw = m_rawImg.Get();
  if (!image || !raw || !m_mat) return;
  // Only these two values are watched. After another change, such as a new sprite or rect size,
  // Refresh(true) redraws.
  if (!force && m_lerp == m_lastLerp && m_blueSize == m_lastBlueSize) return;
  m_lastLerp = m_lerp;
  m_lastBlueSize = m_blueSize;
  const float t = std::clamp(m_lerp, 0.0f, 1.0f);
  // Runs from 1 at no blur to 0.5 at full blur. A 200 x 100 rect with m_lerp 0.5 keeps 0.75, so
  // the result is 150 x 75 and d2, scaled once more, 112 x 56.
  const float keep = 1.0f - t / 2.0f;
  // A replaced result is shown by nothing any more: it goes with its storage.
  if (RenderTexture* old = m_rt.Get()) engine::Object::DestroyImmediate(old);
  m_rt.Reset();
  const engine::RectTransform* rect = static_cast<const engine::RectTransform*>(transform());
  const engine::Rect r = rect ? rect->rect() : engine::Rect{};
  const int w = static_cast<int>(r.width * keep);
  const int h = static_cast<int>(r.height * keep);
  RenderTexture* result = RenderTexture::New(w, h, 0);
  result->SetFilterMode(engine::FilterMode::Bilinear);
  m_rt = result;
  raw->SetRenderTexture(result);
  engine::Material* material = m_mat.Get();
  engine::Vector4 uv(0.0f, 0.0f, 1.0f, 1.0f);
  // A sprite may fill just part of its texture; without one the whole 0 to 1 range is used.
  if (const engine::Sprite* sprite = image->sprite()) uv = sprite->outerUV();
  material->SetVector("_SpriteUV", uv);
  material->SetFloat("_BlurSize", m_blueSize * t);
  // The intermediates come from the pool and go back at once.
  RenderTexture* d1 = RenderTexture::GetTemporary(w, h, 0);
  RenderTexture* d2 = RenderTexture::GetTemporary(static_cast<int>(keep * static_cast<float>(w)),
                                                  static_cast<int>(keep * static_cast<float>(h)), 0);
  d1->SetFilterMode(engine::FilterMode::Bilinear);
  d2->SetFilterMode(engine::FilterMode::Bilinear);
  // Pass 0 gets the image's texture through the material, as its blit names no source.
  material->SetTexture("_MainTex", image->mainTexture());
  engine::Blits::Blit(static_cast<engine::RenderTexture*>(nullptr), d1, material, 0);
  engine::Blits::Blit(d1, d2, material, 1);
  // d1 is free to be written again once d2 holds its content, so two intermediates serve four
  // blits and none reads its own target.
  engine::Blits::Blit(d2, d1, material, 2);
  engine::Blits::Blit(d1, result, material, 2);
  RenderTexture::ReleaseTemporary(d1);
  RenderTexture::ReleaseTemporary(d2);
}

void UIBlur::OnDestroy() {
  // The result came from New, not from the pool, so it is destroyed here and not released.
  if (RenderTexture* rt = m_rt.Get()) engine::Object::DestroyImmediate(rt);
  m_rt.Reset();
}
