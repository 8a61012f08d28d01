/*
 * Draws light shafts in three stages: pass 0 extracts an image around the light's viewport
 * position into a reduced texture, pass 1 blurs it repeatedly, and pass 2 combines it with the
 * source. DoEnable stores the handle that supplies the camera and ensures the material; DoDisable
 * destroys that material, so a new enable is needed before drawing resumes. Without a material
 * OnRenderHandle returns early and leaves both target and count alone.
 */
#include "render/postprocess/effects/TdGodRay.h"

#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"
#include "render/postprocess/TdRenderTextureManager.h"
#include "render/postprocess/effects/TdDepthOfField.h"

using engine::RenderTexture;

void TdGodRay::Init() {
  Title = "GodRay";
  Propertys = {"ColorThreshold", "Light",       "LightRadius",  "LightPowFactor", "LightDistance",
               "LightColor",     "LightFactor", "SamplerScale", "BlurIteration",  "DownSample"};
  checkSupport();
}

const std::vector<PostProcessField>& TdGodRay::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("ColorThreshold", &TdGodRay::ColorThreshold),
      PostProcessField::Of("Light", &TdGodRay::Light),
      PostProcessField::Of("LightRadius", &TdGodRay::LightRadius),
      PostProcessField::Of("LightPowFactor", &TdGodRay::LightPowFactor),
      PostProcessField::Of("LightDistance", &TdGodRay::LightDistance),
      PostProcessField::Of("LightColor", &TdGodRay::LightColor),
      PostProcessField::Of("LightFactor", &TdGodRay::LightFactor),
      PostProcessField::Of("SamplerScale", &TdGodRay::SamplerScale),
      PostProcessField::Of("BlurIteration", &TdGodRay::BlurIteration),
      PostProcessField::Of("DownSample", &TdGodRay::DownSample),
  };
  return kFields;
}

void TdGodRay::checkSupport() { PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable); }

void TdGodRay::DoEnable(PostProcessHandle* handle) {
  para = handle;
  checkSupport();
}

void TdGodRay::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
}

// Shares the depth-of-field conversion, so LightDistance is a world distance here and reaches the
// shader as a fraction of the camera's depth range, or 0 without a camera.
float TdGodRay::focalDistance01(float distance) const {
  return TdDepthOfField::FocalDistance01(para ? para->MainCamera() : nullptr, distance);
}

void TdGodRay::OnRenderHandle(RenderTexture*& source, RenderTexture*& target, RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  // The mask keeps the shift between 0 and 31, since shifting a 32-bit int further is undefined. A
  // DownSample of 2 turns 1920 x 1080 into 480 x 270, and 33 acts like 1.
  const unsigned shift = static_cast<unsigned>(DownSample) & 31u;
  const int w = source->width() >> shift;
  const int h = source->height() >> shift;
  TdRenderTextureManager& tracker = TdRenderTextureManager::Instance();
  RenderTexture* a = tracker.Get(w, h, 0, source->format(), engine::RenderTextureReadWrite::Linear,
                                 engine::FilterMode::Bilinear, engine::TextureWrapMode::Clamp, "FactoryTempTexture");
  RenderTexture* b = tracker.Get(w, h, 0, source->format(), engine::RenderTextureReadWrite::Linear,
                                 engine::FilterMode::Bilinear, engine::TextureWrapMode::Clamp, "FactoryTempTexture");
  // The middle of the viewport stands in when there is no light or no camera.
  engine::Vector3 p(0.5f, 0.5f, 0.0f);
  engine::Camera* camera = para ? para->MainCamera() : nullptr;
  if (Light && camera) p = camera->WorldToViewportPoint(Light->Position());
  const engine::Vector4 lightPos(p.x, p.y, p.z, 0.0f);
  material->SetColor("_ColorThreshold", ColorThreshold);
  material->SetVector("_ViewPortLightPos", lightPos);
  material->SetFloat("_LightDistance", focalDistance01(LightDistance));
  material->SetFloat("_LightRadius", LightRadius);
  material->SetFloat("_PowFactor", LightPowFactor);
  engine::Blits::Blit(source, a, material, 0);
  material->SetVector("_ViewPortLightPos", lightPos);
  material->SetFloat("_LightRadius", LightRadius);
  const float s = SamplerScale / static_cast<float>(source->width());
  // Each round blurs from a to b and back, so the result is in a for any number of rounds; with
  // zero rounds a keeps the output of pass 0. The offsets widen steadily: s and 2s in the first
  // round, 3s and 4s in the second. As s is based on the source width, the reach relative to the
  // image does not depend on DownSample.
  for (int i = 0; i < BlurIteration; ++i) {
    const float o1 = s * static_cast<float>(2 * i + 1);
    material->SetVector("_offsets", engine::Vector4(o1, o1, 0.0f, 0.0f));
    engine::Blits::Blit(a, b, material, 1);
    const float o2 = s * static_cast<float>(2 * i + 2);
    material->SetVector("_offsets", engine::Vector4(o2, o2, 0.0f, 0.0f));
    engine::Blits::Blit(b, a, material, 1);
  }
  material->SetRenderTexture("_BlurTex", a);
  material->SetColor("_LightColor", LightColor);
  material->SetFloat("_LightFactor", LightFactor);
  engine::Blits::Blit(source, target, material, 2);
  // Both textures are held until here because pass 2 still samples a through _BlurTex.
  tracker.Release(a);
  tracker.Release(b);
  ++count;
}
