/*
 * Blurs the image with one blit per frame and uploads its two strengths only when they change.
 * Update compares the public values with copies of what the material last received, and
 * OnRenderHandle draws with whatever was uploaded.
 */
#include "render/postprocess/effects/TdRadialBlur.h"

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/PostProcessHandle.h"

void TdRadialBlur::Init() {
  Title = "RadialBlur";
  Propertys = {"blurStrength", "sampleStrength"};
  checkSupport();
}

const std::vector<PostProcessField>& TdRadialBlur::Fields() const {
  static const std::vector<PostProcessField> kFields = {
      PostProcessField::Of("blurStrength", &TdRadialBlur::blurStrength),
      PostProcessField::Of("sampleStrength", &TdRadialBlur::sampleStrength),
  };
  return kFields;
}

void TdRadialBlur::checkSupport() {
  if (PostProcessHandle::EnsureEffectMaterial(kShaderName, m_curShader, m_curMat, Enable)) {
    // Zeroed copies make the next Update see a difference: with the defaults 0.12 and 3.0 it
    // writes both properties to the material.
    m_blurStrength = 0.0f;
    m_sampleStrength = 0.0f;
  }
}

void TdRadialBlur::DoEnable(PostProcessHandle* /*handle*/) { checkSupport(); }

void TdRadialBlur::DoDisable() {
  if (engine::Material* material = m_curMat.Get()) engine::Object::DestroyImmediate(material);
  m_curMat.Reset();
}

void TdRadialBlur::Update() {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  // A change in either value uploads both, which keeps the two copies in step with the material.
  if (blurStrength != m_blurStrength || sampleStrength != m_sampleStrength) {
    m_blurStrength = blurStrength;
    m_sampleStrength = sampleStrength;
    material->SetFloat("_BlurStrength", blurStrength);
    material->SetFloat("_SampleStrength", sampleStrength);
  }
}

void TdRadialBlur::OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target,
                                  engine::RenderTexture*& /*depth*/, int& count) {
  engine::Material* material = m_curMat.Get();
  if (!material) return;
  engine::Blits::Blit(source, target, material, -1);
  // Counted only after a blit; the early return leaves count and both textures alone.
  ++count;
}
