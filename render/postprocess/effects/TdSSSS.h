// TdSSSS: the "SSSS" effect of the stack's fixed list: screen-space
// subsurface scattering with a 5-tap separable kernel, blurring the stack's
// colour texture in place (through its second texture) where the stencil
// marks it, in a command buffer before the transparent geometry; shader
// "Hidden/PostProcess/TdSSSS". Parameters reach the material once per
// enable. CalculateKernel and the full-screen quad serve the 25-tap variant
// too.
#pragma once

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Camera;
class CommandBuffer;
class Mesh;
}  // namespace engine

class TdSSSS : public IPostProcess {
 public:
  TdSSSS() : IPostProcess("TdSSSS") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void Update() override {}
  void OnRenderHandle(engine::RenderTexture*& /*source*/, engine::RenderTexture*& /*target*/,
                      engine::RenderTexture*& /*depth*/, int& /*count*/) override {}
  const std::vector<PostProcessField>& Fields() const override;

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdSSSS";
  static constexpr int PickSample = 5;

  // The colour's RGB divided by its length; (0, 0, 0) at a length of 0.00001 or less.
  static engine::Vector3 NormalizedColor(const engine::Color& color);
  // The kernel of n taps (x, y, z the weights per channel, w the offset),
  // centre first, in single precision.
  static std::vector<engine::Vector4> CalculateKernel(int n, const engine::Vector3& strength,
                                                      const engine::Vector3& falloff);
  // The quad (-1, -1) to (1, 1) as one four-sided face.
  static engine::Mesh* MakeQuad();
  // Whether two colours differ by the squared-sum rule of cached colours.
  static bool ColorChanged(const engine::Color& a, const engine::Color& b);

  float SubsurfaceScaler = 1.0f;
  int Stencil = 128;
  engine::Color SubsurfaceColor{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Color SubsurfaceFalloff{1.0f, 0.0f, 0.0f, 0.0f};

  engine::Material* material() const { return m_curMat.Get(); }
  const std::vector<engine::Vector4>& kernel() const { return KernelArray; }
  const std::shared_ptr<engine::CommandBuffer>& commandBuffer() const { return SubsurfaceBuffer; }

 private:
  void checkSupport();
  void updateSubsurface();
  void clearSubsurfaceBuffer();
  void BlitStencil(engine::RenderTexture* color, engine::RenderTexture* target, engine::RenderTexture* depthStencil,
                   int pass);

  float lastSubsurfaceScaler = 0.0f;
  engine::Color lastSubsurfaceColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color lastSubsurfaceFalloff{0.0f, 0.0f, 0.0f, 0.0f};
  int lastStencil = 0;
  PostProcessHandle* para = nullptr;
  std::shared_ptr<engine::CommandBuffer> SubsurfaceBuffer;
  engine::Ref<engine::Camera> m_bufferCamera;
  engine::Ref<engine::Material> m_curMat;
  std::vector<engine::Vector4> KernelArray;
  engine::Ref<engine::Mesh> m_mesh;
};
