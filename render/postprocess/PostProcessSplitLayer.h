// PostProcessSplitLayer: beside a post-process handle, after the effects it
// renders a mask of the objects of splitLayerMask (occluded by the rest of
// the scene) into the pooled "_SplitMaskRT" through a hidden camera that
// never renders by itself, and hands it to splitOutputMaterial as "_MaskTex".
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
class Shader;
}  // namespace engine

class PostProcessHandle;

class PostProcessSplitLayer : public engine::Behaviour {
 public:
  static constexpr const char* SplitOutputShaderName = "UI/Custom/PostProcessMaskOutput";
  static constexpr const char* SplitMaskShaderName = "Td/PostProcess/TdSplitMask";
  static constexpr const char* SplitDepthOnlyShaderName = "Td/PostProcess/TdSplitDepthOnly";

  std::string TypeName() const override { return "PostProcessSplitLayer"; }
  void Transfer(engine::Serializer& s) override;

  // Layers whose objects form the mask; empty switches the work off.
  int splitLayerMask = 0;
  engine::Ref<engine::Material> splitOutputMaterial;
  // Layers left out of the main camera's layers for the occlusion pass.
  int excludeOcclusionMask = 0;

  engine::Camera* maskCamera() const { return m_maskCamera.Get(); }
  engine::RenderTexture* maskRT() const { return m_maskRT.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AfterMainRender();
  bool EnsureShaders();
  void EnsureMaskTexture();
  void ReleaseMaskTexture();

  engine::Ref<PostProcessHandle> postHandle;
  engine::Ref<engine::Camera> m_maskCamera;
  engine::Ref<engine::RenderTexture> m_maskRT;
  engine::Ref<engine::Shader> maskShader;
  engine::Ref<engine::Shader> depthOnlyShader;
  int m_afterRenderId = 0;
};
