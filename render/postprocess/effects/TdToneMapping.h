// TdToneMapping: the "ToneMapping" effect of the stack's fixed list: one of
// two tone curves (keywords "ACES" and "HABLE") with an optional sharpen
// ("SHARPEN_ON"), shader "Hidden/PostProcess/TdTonemapping", pass 0. Every
// enable makes a new material and marks every cached value stale so that
// the first update writes all of them.
#pragma once

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
}

class TdToneMapping : public IPostProcess {
 public:
  enum class ToneMapping { ACES = 0, HABLE = 1 };

  TdToneMapping() : IPostProcess("TdToneMapping") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  // The material goes at the end of the frame.
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdTonemapping";

  float Lum = 1.0f;
  bool UseSharpness = false;
  float Sharpness = 0.2f;
  ToneMapping Type = ToneMapping::ACES;

  engine::Material* material() const { return m_curMat.Get(); }

  // "_CentralFactor" and "_SideFactor" of a sharpness.
  static float CentralFactor(float sharpness) { return sharpness * 3.2f + 1.0f; }
  static float SideFactor(float sharpness) { return sharpness * 0.8f; }

 private:
  void checkSupport();

  float lastLum = 0.0f;
  float lastSharpness = 0.0f;
  bool lastUseSharpness = false;
  ToneMapping lastType = ToneMapping::HABLE;
  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
};
