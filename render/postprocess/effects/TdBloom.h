// TdBloom: the "Bloom" effect of the stack's fixed list: a prefiltered,
// repeatedly halved and re-enlarged copy of the image combined onto it,
// with shader "Hidden/PostProcess/TdBloom" (pass 0 prefilter, 1 halving,
// 2 enlarging, 3 combine). Level textures are borrowed from the stack's
// tracker within one render; the level count follows radius only.
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Renderer;
class Shader;
}  // namespace engine

class TdBloom : public IPostProcess {
 public:
  TdBloom() : IPostProcess("TdBloom") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  // Destroys the material; the switch stays.
  void DoDisable() override;
  void ReSize(const engine::Resolution& /*resolution*/) override {}
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // Registration of renderers for the bloom; it changes no image.
  void AddRenderer(engine::Renderer* /*renderer*/) {}
  void RemoveRenderer(engine::Renderer* /*renderer*/) {}

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdBloom";
  static inline const std::string baseTexID = "_BaseTex";
  static constexpr int m_maxIteration = 8;

  // Half the source size, set at every render.
  int width = 0;
  int height = 0;
  engine::RenderTextureFormat rtformat = engine::RenderTextureFormat::Default;
  // The brightness above which pixels bloom (the scripts set it).
  float threshold = 1.5f;
  float softKnee = 0.1f;
  // The spread, in halvings.
  float radius = 2.0f;
  float intensity = 0.5f;

  engine::Material* material() const { return m_curMat.Get(); }
  int iterations() const { return m_iterations; }

  struct Chain {
    int iterations = 0;
    float sampleScale = 0.0f;
  };
  // The downsample chain for a half-size width: L = radius + log2(width) - 8
  // (the logarithm in double, the sum in single precision), truncated and
  // kept to 1..8; the sample scale is what the truncation dropped plus 0.5.
  static Chain ChainFor(float radius, int halfWidth) {
    const float l = radius + static_cast<float>(std::log2(static_cast<double>(halfWidth))) - 8.0f;
    const int li = static_cast<int>(l);
    Chain c;
    c.iterations = li > 8 ? 8 : (li < 1 ? 1 : li);
    c.sampleScale = l + 0.5f - static_cast<float>(li);
    return c;
  }
  // "_Intensity": e^(intensity x ln 2) - 1, so 0 gives 0 and 1 gives 1.
  static float IntensityValue(float intensity) { return std::exp(intensity * 0.6931472f) - 1.0f; }

 private:
  void checkSupport();
  void ZeroCopies();
  engine::RenderTexture* Level(int w, int h, const char* name);

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  float m_threshold = 0.0f;
  float m_softKnee = 0.0f;
  float m_radius = 0.0f;
  float m_intensity = 0.0f;
  int m_iterations = 0;
  std::array<engine::RenderTexture*, m_maxIteration> m_burBuffer1{};
  std::array<engine::RenderTexture*, m_maxIteration> m_burBuffer2{};
};
