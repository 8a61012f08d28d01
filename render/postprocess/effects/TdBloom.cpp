/*
 * Builds bloom from a chain of ever smaller textures and adds it to the image. Init and DoEnable
 * obtain the material, Update sends it the settings that changed, and OnRenderHandle runs the
 * passes. The m_ copies hold the values last sent, so they must be reset when the material is
 * replaced.
 */
#include "render/postprocess/effects/TdBloom.h"

#include "engine/Material.h"
#include "engine/Shader.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/TdRenderTextureManager.h"

using engine::RenderTexture;

void TdBloom::Init() {
  Title = "Bloom";
  Propertys = {"threshold", "softKnee", "radius", "intensity"};
  checkSupport();
}

const std::vector<PostProcessField>& TdBloom::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("threshold", &TdBloom::threshold),
      PostProcessField::Of("softKnee", &TdBloom::softKnee),
      PostProcessField::Of("radius", &TdBloom::radius),
      PostProcessField::Of("intensity", &TdBloom::intensity),
  };
  return kFields;
}

// Zeroed copies differ from any nonzero setting, so the next Update and render send those values
// again.
void TdBloom::ZeroCopies() {
  m_threshold = 0.0f;
  m_softKnee = 0.0f;
  m_radius = 0.0f;
  m_intensity = 0.0f;
}

void TdBloom::checkSupport() {
  if (PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable)) {
    ZeroCopies();
    m_burBuffer1 = {};
    m_burBuffer2 = {};
  }
}

void TdBloom::DoEnable(PostProcessHandle* /*handle*/) {
  checkSupport();
  rtformat = RenderTexture::SupportsRenderTextureFormat(engine::RenderTextureFormat::RGB111110Float)
                 ? engine::RenderTextureFormat::RGB111110Float
                 : engine::RenderTextureFormat::Default;
  // Reached with Default when the float format is missing; ARGB32 is the last resort.
  if (!RenderTexture::SupportsRenderTextureFormat(rtformat)) rtformat = engine::RenderTextureFormat::ARGB32;
  ZeroCopies();
}

void TdBloom::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
}

void TdBloom::Update() {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  if (threshold != m_threshold || softKnee != m_softKnee) {
    // The small addend keeps the division below finite when softKnee is 0. With the defaults 1.5
    // and 0.1 the knee is about 0.15 and _Curve about (1.35, 0.3, 1.67, 1.5).
    const float knee = threshold * softKnee + 0.00001f;
    material->SetVector("_Curve", {threshold - knee, 2.0f * knee, 0.25f / knee, threshold});
    m_threshold = threshold;
    m_softKnee = softKnee;
  }
  if (intensity != m_intensity) {
    material->SetFloat("_Intensity", IntensityValue(intensity));
    m_intensity = intensity;
  }
}

RenderTexture* TdBloom::Level(int w, int h, const char* name) {
  return TdRenderTextureManager::Instance().Get(w, h, 0, rtformat, engine::RenderTextureReadWrite::Linear,
                                                engine::FilterMode::Bilinear, engine::TextureWrapMode::Clamp, name);
}

void TdBloom::OnRenderHandle(RenderTexture*& source, RenderTexture*& target, RenderTexture*& /*depth*/,
                             int& count) {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  width = source->width() / 2;
  height = source->height() / 2;
  // Nothing to halve: the logarithm of zero has no level count.
  if (width < 1) return;
  if (radius != m_radius) {
    // For radius 2 and a 1920 wide source the half width is 960: L = 2 + 9.907 - 8 = 3.907, giving
    // 3 iterations and a sample scale of 1.407.
    const Chain chain = ChainFor(radius, width);
    m_iterations = chain.iterations;
    material->SetFloat("_SampleScale", chain.sampleScale);
    m_radius = radius;
  }
  TdRenderTextureManager& tracker = TdRenderTextureManager::Instance();
  RenderTexture* prefiltered = Level(width, height, "FactoryTempTexture");
  engine::Blits::Blit(source, prefiltered, material, 0);

  RenderTexture* last = prefiltered;
  for (int i = 0; i < m_iterations; ++i) {
    // Each level halves the one before, rounding down: 960 x 540 leads to 480 x 270, 240 x 135 and
    // 120 x 67.
    m_burBuffer1[i] = Level(last->width() / 2, last->height() / 2, "m_BlurBuffer1");
    engine::Blits::Blit(last, m_burBuffer1[i], material, 1);
    last = m_burBuffer1[i];
  }
  // Starts at the second smallest level because last already holds the smallest. Three iterations
  // enlarge to 240 and then 480 wide; a single one skips this loop.
  for (int i = m_iterations - 2; i >= 0; --i) {
    RenderTexture* base = m_burBuffer1[i];
    material->SetRenderTexture(baseTexID, base);
    m_burBuffer2[i] = Level(base->width(), base->height(), "m_BlurBuffer2");
    engine::Blits::Blit(last, m_burBuffer2[i], material, 2);
    last = m_burBuffer2[i];
  }
  // Replaces the last level's base with the full image, onto which pass 3 combines the bloom.
  material->SetRenderTexture(baseTexID, source);
  engine::Blits::Blit(last, target, material, 3);

  // Covers all slots, since the unused ones are null, and clears them so that no pointer to a
  // returned texture survives into the next render.
  for (int i = 0; i < m_maxIteration; ++i) {
    if (m_burBuffer1[i]) tracker.Release(m_burBuffer1[i]);
    if (m_burBuffer2[i]) tracker.Release(m_burBuffer2[i]);
    m_burBuffer1[i] = nullptr;
    m_burBuffer2[i] = nullptr;
  }
  tracker.Release(prefiltered);
  // Counted only after target was written; the early returns above leave both untouched.
  ++count;
}
