// TdGrabTexture: grabs a full-size copy of the camera's image after the sky
// into the temporary "_TdGrabOpaque" for later materials. Not in the
// manager's list: it runs when a handle's effect list holds it. It draws
// nothing in the effect chain.
#pragma once

#include <memory>

#include "engine/Object.h"
#include "engine/render/RenderTexture.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Camera;
class CommandBuffer;
}  // namespace engine

class TdGrabTexture : public IPostProcess {
 public:
  TdGrabTexture() : IPostProcess("TdGrabTexture") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void OnRenderHandle(engine::RenderTexture*& /*source*/, engine::RenderTexture*& /*target*/,
                      engine::RenderTexture*& /*depth*/, int& /*count*/) override {}

  void AddOpaqueCmd();
  void RemoveOpaqueCmd();
  void AddTransparentCmd();
  void RemoveTransparentCmd();

  // Half float, else packed 11-11-10, else the default; 8-bit RGBA when the
  // choice is not supported either.
  static engine::RenderTextureFormat OpaqueFormat();

  const std::shared_ptr<engine::CommandBuffer>& opaqueBuffer() const { return opaqueCmdBuffer; }

 private:
  engine::Camera* Camera() const;

  std::shared_ptr<engine::CommandBuffer> opaqueCmdBuffer;
  std::shared_ptr<engine::CommandBuffer> transparentCmdBuffer;
  engine::Ref<engine::Camera> m_opaqueCamera;
  engine::Ref<engine::Camera> m_transparentCamera;
  int opaqueCopyID = 0;
  int transparentCopyID = 0;
  PostProcessHandle* para = nullptr;
};
