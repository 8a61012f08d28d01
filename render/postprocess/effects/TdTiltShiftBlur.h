// TdTiltShiftBlur: the "TiltShiftBlur" effect of the stack's fixed list:
// blurs the strips above and below a sharp horizontal band, drawn on an
// eight-vertex band mesh by a command buffer after the transparent geometry,
// straight on the stack's colour texture ("_CurrentActive", pass 1 twice).
// Outside play a preview blits pass 0 through a kept temporary. The band
// mesh follows m_area and m_offset as they are when it is built: at Init and
// at the first enable after a disable.
#pragma once

#include <memory>

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Camera;
class CommandBuffer;
class Mesh;
class Shader;
struct RenderTargetIdentifier;
}  // namespace engine

class TdTiltShiftBlur : public IPostProcess {
 public:
  TdTiltShiftBlur() : IPostProcess("TdTiltShiftBlur") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // Builds the band mesh for a band of half height area around offset.
  static engine::Mesh* BuildBandMesh(float area, float offset);

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdTiltShiftBlur";

  float m_area = 0.5f;
  float m_pow = 1.0f;
  float m_offset = 0.0f;
  float m_blueSize = 0.0f;

  engine::Material* material() const { return m_curMat.Get(); }
  engine::Mesh* mesh() const { return m_mesh.Get(); }
  const std::shared_ptr<engine::CommandBuffer>& commandBuffer() const { return m_cmd; }

 private:
  void checkSupport();
  void AddCommandBuffer();
  void RemoveCommandBuffer();
  void BlitStencil(engine::CommandBuffer& buffer, engine::RenderTexture* color, engine::RenderTexture* target,
                   engine::RenderTexture* depthStencil, int pass);

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  engine::Ref<engine::RenderTexture> m_tempRt;
  std::shared_ptr<engine::CommandBuffer> m_cmd;
  engine::Ref<engine::Camera> m_cmdCamera;
  engine::Ref<engine::Mesh> m_mesh;
  PostProcessHandle* m_para = nullptr;
};
