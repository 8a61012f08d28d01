// TdGodRay: the "GodRay" effect of the stack's fixed list: light shafts from
// a light's screen position (the centre without one), built from a
// thresholded (pass 0), downsampled and radially blurred (pass 1) copy of
// the image and blended back (pass 2); shader "Td/PostProcess/TdGodRay".
#pragma once

#include "engine/Color.h"
#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Shader;
class Transform;
}  // namespace engine

class TdGodRay : public IPostProcess {
 public:
  TdGodRay() : IPostProcess("TdGodRay") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // As TdDepthOfField::FocalDistance01, seen from the handle's main camera.
  float focalDistance01(float distance) const;

  static constexpr const char* kShaderName = "Td/PostProcess/TdGodRay";

  engine::Color ColorThreshold{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Transform* Light = nullptr;
  float LightRadius = 2.0f;
  float LightPowFactor = 3.0f;
  float LightDistance = 50.0f;
  engine::Color LightColor{1.0f, 1.0f, 1.0f, 1.0f};
  float LightFactor = 0.5f;
  float SamplerScale = 1.0f;
  int BlurIteration = 2;
  int DownSample = 1;

  engine::Material* material() const { return m_curMat.Get(); }

 private:
  void checkSupport();

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  PostProcessHandle* para = nullptr;
};
