/*
 * Keeps a blurred, reduced copy of another image's render texture on screen. Start fetches the raw
 * image and builds the material; from then on each Update asks Blur for a new pooled texture,
 * hands back the one held in renderBuffer and shows the new one. OnDestroy returns the last.
 */
#include "render/postprocess/BlurTexture.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "render/postprocess/PostProcessHandle.h"

using engine::RenderTexture;

void BlurTexture::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("sourceImg", sourceImg);
  s.Field("BlurShaderName", BlurShaderName);
  s.Field("DownSampleNum", DownSampleNum);
  s.Field("BlurSize", BlurSize);
}

void BlurTexture::Start() {
  m_rawimage = gameObject()->GetComponent<engine::RawImage>();
  BlurShader = PostProcessHandle::LoadShader(BlurShaderName);
  if (engine::Shader* shader = BlurShader.Get()) {
    engine::Material* material = engine::Material::Create(shader);
    material->SetHideFlags(engine::HideFlags::DontSave);
    BlurMaterial = material;
  }
}

// The new result is taken while the old one is still held, so the pool cannot hand out the texture
// on display as the blur's target. Without a source texture or material the last result stays up.
void BlurTexture::Update() {
  engine::RawImage* source = sourceImg.Get();
  RenderTexture* shown = source ? source->renderTexture() : nullptr;
  if (!shown || !BlurMaterial) return;
  RenderTexture* blurred = Blur(shown);
  if (RenderTexture* previous = renderBuffer.Get()) RenderTexture::ReleaseTemporary(previous);
  renderBuffer = blurred;
  if (engine::RawImage* own = m_rawimage.Get()) own->SetRenderTexture(blurred);
}

RenderTexture* BlurTexture::Blur(RenderTexture* source) {
  // With DownSampleNum 3 a 1920 x 1080 source gives 640 x 360; 0 would otherwise divide by zero.
  const int divisor = std::max(1, DownSampleNum);
  const int w = source->width() / divisor;
  const int h = source->height() / divisor;
  RenderTexture* current = RenderTexture::GetTemporary(w, h, 0, source->format());
  current->SetFilterMode(engine::FilterMode::Bilinear);
  engine::Blits::Blit(source, current);
  engine::Material* material = BlurMaterial.Get();
  for (int k = 0; k < 2; ++k) {
    // The second round samples wider: a BlurSize of 1 gives 1, then 2.
    material->SetFloat("_blurSize", BlurSize + static_cast<float>(k));
    RenderTexture* next = RenderTexture::GetTemporary(w, h, 0, source->format());
    next->SetFilterMode(engine::FilterMode::Bilinear);
    engine::Blits::Blit(current, next, material, 0);
    // Each round frees its input, so one texture is left and the caller must release it.
    RenderTexture::ReleaseTemporary(current);
    current = next;
  }
  return current;
}

void BlurTexture::OnDestroy() {
  if (RenderTexture* rt = renderBuffer.Get()) RenderTexture::ReleaseTemporary(rt);
  renderBuffer.Reset();
  if (engine::RawImage* own = m_rawimage.Get()) own->SetRenderTexture(nullptr);
}
