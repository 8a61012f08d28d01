// TdRadialBlur: the "RadialBlur" effect of the stack's fixed list: one
// full-screen blit with every pass of shader "Hidden/PostProcess/TdRadialBlur"
// ("_BlurStrength", "_SampleStrength").
#pragma once

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
}

class TdRadialBlur : public IPostProcess {
 public:
  TdRadialBlur() : IPostProcess("TdRadialBlur") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdRadialBlur";

  // Public settings, exposed through Fields; a change takes effect at the next Update that finds a
  // material.
  float blurStrength = 0.12f;
  float sampleStrength = 3.0f;

  // Null once DoDisable has destroyed the material, so callers must check it.
  engine::Material* material() const { return m_curMat.Get(); }

 private:
  void checkSupport();

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  // The strengths last sent to the material. They are compared exactly with the public values, and
  // checkSupport sets them to zero to force a new upload.
  float m_blurStrength = 0.0f;
  float m_sampleStrength = 0.0f;
};
