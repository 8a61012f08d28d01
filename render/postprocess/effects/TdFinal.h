// TdFinal: the "Final" effect, the last of the stack's fixed list: presents
// the processed image (composed into the UI-camera host's target with
// pass 0 of its material, or straight to the screen), publishes it as the
// global "_ColorTex", and can keep a depth copy "_DepthTex" up to date
// through the command buffer "outputDepthCmd" after the opaque geometry.
// TdFinalRT holds the texture the host presented last.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Camera;
class CommandBuffer;
class Mesh;
}  // namespace engine

class TdFinal : public IPostProcess {
 public:
  using BoolHandle = std::function<bool()>;

  TdFinal() : IPostProcess("TdFinal") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // A quad named "quad_ui" over the camera's screen at that distance.
  static engine::Mesh* getMesh(engine::Camera* camera, float distance);

  // Global textures that receive the final image and the depth copy.
  std::string colorTexName = "_ColorTex";
  std::string depthTexName = "_DepthTex";
  bool outputColor = true;
  bool outputDepth = false;
  // While it answers true the stage does nothing.
  BoolHandle OnVideoHandle;

  engine::RenderTexture* depthTexture() const { return depthTex.Get(); }
  const std::shared_ptr<engine::CommandBuffer>& depthCommand() const { return outputDatehCmd; }

 private:
  // Tears the depth output down and, unless destroy, builds it at w x h.
  void initRT(int w, int h, bool destroy);

  bool lastOutputDepth = true;
  engine::Ref<engine::RenderTexture> depthTex;
  std::shared_ptr<engine::CommandBuffer> outputDatehCmd;
  engine::Ref<PostProcessHandle> para;
  engine::Ref<engine::Camera> m_cmdCamera;
  int colorTexId = 0;
};

// The texture the UI-camera host presented last.
class TdFinalRT {
 public:
  static TdFinalRT& instance();
  engine::Ref<engine::RenderTexture> finalRT;
};
