// TdDistortion: the "Distortion" effect of the stack's fixed list: reduced
// copies of the image grabbed by command buffers on the handle's main
// camera after the opaque ("_GrabOpaque") and after the transparent
// geometry ("_GrabTexture"), and a redraw of the registered distortion
// renderers after the second grab ("DistortionCmd_Renders"). It draws
// nothing in the effect chain.
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Camera;
class CommandBuffer;
class Renderer;
}  // namespace engine

class TdDistortion : public IPostProcess {
 public:
  TdDistortion() : IPostProcess("TdDistortion") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void Update() override;
  void OnRenderHandle(engine::RenderTexture*& /*source*/, engine::RenderTexture*& /*target*/,
                      engine::RenderTexture*& /*depth*/, int& /*count*/) override {}
  const std::vector<PostProcessField>& Fields() const override;

  void AddRenderer(engine::Renderer* renderer);
  void RemoveRenderer(engine::Renderer* renderer);

  static inline const std::string _DistortionAlpha = "_GrabTexture";
  static inline const std::string _DistortionOpaque = "_GrabOpaque";

  engine::RenderTexture* distortionOpaqueTexture = nullptr;
  engine::RenderTexture* distortionAlphaTexture = nullptr;
  bool distortionOpaque = false;
  bool distortionAlpha = true;
  float sampleOpaqueScale = 0.2f;
  float sampleAlphaScale = 0.3f;

  const std::vector<engine::Ref<engine::Renderer>>& renderList() const { return m_renderList; }
  const std::shared_ptr<engine::CommandBuffer>& redrawBuffer() const { return m_rtCmd; }

 private:
  engine::Camera* Camera() const;
  void addDistortionOpaque(bool build);
  void addDistortionApha(bool build);
  void DrawRenderList();
  engine::RenderTexture* MakeGrab(float scale, const std::string& name) const;

  bool lastDistortionOpaque = false;
  bool lastDistortionAlpha = false;
  std::shared_ptr<engine::CommandBuffer> m_distortionAlphaCmd;
  std::shared_ptr<engine::CommandBuffer> m_distortionOpaqueCmd;
  std::shared_ptr<engine::CommandBuffer> m_rtCmd;
  std::vector<engine::Ref<engine::Renderer>> m_renderList;
  bool m_hasList = false;
  int _DistortionAlphaID = 0;
  int _DistortionOpaqueID = 0;
  PostProcessHandle* para = nullptr;
};
