// TdSeparableSubsurfaceScatter: the 25-tap variant of the subsurface
// scattering, recorded after the opaque geometry, with its kernel rebuilt
// whenever its colours change while it runs; shader
// "Post/TdSeparableSubsurfaceScatter". Not in the manager's list: it runs
// when a handle's effect list holds it.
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
class Shader;
}  // namespace engine

class TdSeparableSubsurfaceScatter : public IPostProcess {
 public:
  TdSeparableSubsurfaceScatter();
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& /*source*/, engine::RenderTexture*& /*target*/,
                      engine::RenderTexture*& /*depth*/, int& /*count*/) override {}
  const std::vector<PostProcessField>& Fields() const override;

  static constexpr const char* kShaderName = "Post/TdSeparableSubsurfaceScatter";
  static constexpr int kSamples = 25;

  float subsurfaceScaler = 0.25f;
  engine::Color subsurfaceColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color subsurfaceFalloff{0.0f, 0.0f, 0.0f, 0.0f};

  engine::Material* material() const { return m_curMat.Get(); }
  const std::vector<engine::Vector4>& kernel() const { return KernelArray; }
  const std::shared_ptr<engine::CommandBuffer>& commandBuffer() const { return SubsurfaceBuffer; }

 private:
  void checkSupport();
  void addSubsurface(bool build);
  void blitStencil(engine::RenderTexture* color, engine::RenderTexture* target, engine::RenderTexture* depthStencil,
                   int pass);
  void blitSRT(engine::RenderTexture* source, engine::RenderTexture* destination, int pass);

  engine::Ref<engine::Mesh> m_mesh;
  std::shared_ptr<engine::CommandBuffer> SubsurfaceBuffer;
  engine::Ref<engine::Camera> m_bufferCamera;
  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  std::vector<engine::Vector4> KernelArray;
  int sceneColorID = 0;
  int kernel_ = 0;
  int scaler = 0;
  int mainTexId = 0;
  engine::Color lastSubsurfaceColor{0.0f, 0.0f, 0.0f, 0.0f};
  engine::Color lastSubsurfaceFalloff{0.0f, 0.0f, 0.0f, 0.0f};
  float lastSubsurfaceScaler = 0.0f;
  PostProcessHandle* para = nullptr;
};
