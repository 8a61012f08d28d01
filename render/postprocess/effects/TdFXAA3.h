// TdFXAA3: the "FXAA" effect of the stack's fixed list: fast approximate
// anti-aliasing with shader "Hidden/PostProcess/TdFXAA3" (pass 0 luma,
// pass 1 anti-aliasing). Parameters reach the material only when they
// changed; stopping the effect marks them stale so that the next material
// gets all of them.
#pragma once

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
}

class TdFXAA3 : public IPostProcess {
 public:
  enum class LuminanceMode { Alpha = 0, Green = 1, Calculate = 2 };

  TdFXAA3() : IPostProcess("TdFXAA3") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  // Destroys the material and marks every parameter stale; the switch stays.
  void DoDisable() override;
  void Update() override {}
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdFXAA3";

  LuminanceMode luminanceSource = LuminanceMode::Green;
  static constexpr int luminancePass = 0;
  static constexpr int fxaaPass = 1;
  float contrastThreshold = 0.0312f;
  float relativeThreshold = 0.063f;
  float pointScale = 1.0f;
  float sharpness = 1.3f;
  bool isMobile = true;

  engine::Material* material() const { return m_curMat.Get(); }

 private:
  // Loads the shader; switches the effect off without image effects or a
  // usable shader, else makes the material of a switched-on effect.
  void checkSupport();

  float lastContrastThreshold = 0.0f;
  float lastRelativeThreshold = 0.0f;
  float lastSharpness = 0.0f;
  float lastPointScale = 0.0f;
  bool lastIsMobile = false;
  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
};
