/*
 * Smooths edges in the image with one material pass, preceded by a luminance pass in Calculate
 * mode. Init and DoEnable both ensure the material, and OnRenderHandle sends it the changed
 * parameters before drawing. The last* fields mirror what the current material holds, so they must
 * be invalidated whenever that material is destroyed, which DoDisable does.
 */
#include "render/postprocess/effects/TdFXAA3.h"

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

void TdFXAA3::Init() {
  Title = "FXAA";
  Propertys = {"luminanceSource", "contrastThreshold", "relativeThreshold", "pointScale", "sharpness", "isMobile"};
  checkSupport();
}

const std::vector<PostProcessField>& TdFXAA3::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::OfEnum("luminanceSource", &TdFXAA3::luminanceSource,
                               {{"Alpha", 0}, {"Green", 1}, {"Calculate", 2}}),
      PostProcessField::Of("contrastThreshold", &TdFXAA3::contrastThreshold),
      PostProcessField::Of("relativeThreshold", &TdFXAA3::relativeThreshold),
      PostProcessField::Of("pointScale", &TdFXAA3::pointScale),
      PostProcessField::Of("sharpness", &TdFXAA3::sharpness),
      PostProcessField::Of("isMobile", &TdFXAA3::isMobile),
  };
  return kFields;
}

void TdFXAA3::checkSupport() { PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable); }

void TdFXAA3::DoEnable(PostProcessHandle* /*handle*/) { checkSupport(); }

void TdFXAA3::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
  // Moves each remembered value off the current one, for example 0.0312 to -0.0688, so the
  // comparisons in OnRenderHandle fail and the new material receives the full set.
  lastContrastThreshold = contrastThreshold - 0.1f;
  lastRelativeThreshold = relativeThreshold - 0.1f;
  lastSharpness = sharpness - 0.1f;
  lastPointScale = pointScale - 0.1f;
  lastIsMobile = !isMobile;
}

void TdFXAA3::OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                             engine::RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  // Takes last by reference so that the mirror field is updated together with the material.
  auto write = [material](const char* property, float value, float& last) {
    if (value == last) return;
    last = value;
    material->SetFloat(property, value);
  };
  write("_ContrastThreshold", contrastThreshold, lastContrastThreshold);
  write("_RelativeThreshold", relativeThreshold, lastRelativeThreshold);
  write("_PointScale", pointScale, lastPointScale);
  write("_Sharpness", sharpness, lastSharpness);
  if (isMobile != lastIsMobile) {
    lastIsMobile = isMobile;
    if (isMobile) {
      material->EnableKeyword("ISMOBILE");
    } else {
      material->DisableKeyword("ISMOBILE");
    }
  }
  switch (luminanceSource) {
    // Pass 0 writes into a temporary of the source's size, and pass 1 then reads that instead of
    // source. The green keyword is set in every mode on each call because, unlike the other
    // parameters, the mode has no remembered value.
    case LuminanceMode::Calculate: {
      material->DisableKeyword("LUMINANCE_GREEN");
      engine::RenderTexture* luma = engine::RenderTexture::GetTemporary(source->width(), source->height(), 0,
                                                                        engine::RenderTextureFormat::ARGB32);
      engine::Blits::Blit(source, luma, material, luminancePass);
      engine::Blits::Blit(luma, target, material, fxaaPass);
      engine::RenderTexture::ReleaseTemporary(luma);
      break;
    }
    case LuminanceMode::Green:
      material->EnableKeyword("LUMINANCE_GREEN");
      engine::Blits::Blit(source, target, material, fxaaPass);
      break;
    // Covers Alpha and also any number outside the enum.
    default:
      material->DisableKeyword("LUMINANCE_GREEN");
      engine::Blits::Blit(source, target, material, fxaaPass);
      break;
  }
  ++count;
}
