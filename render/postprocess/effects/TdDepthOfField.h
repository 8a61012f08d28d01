// TdDepthOfField: the "DepthOfField" effect of the stack's fixed list: a
// two-direction blur of the image ("Dof_temp1", "Dof_temp2", pass 0) blended
// back by depth around a focal distance (pass 1), shader
// "Hidden/PostProcess/TdDepthOfField". Its strength eases from
// aniDefaultValue to aniValue over aniTime seconds after every enable; a
// target object is redrawn with its own materials before the image effects.
#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "render/postprocess/IPostProcess.h"

namespace engine {
class Camera;
class CommandBuffer;
class GameObject;
class Renderer;
class Shader;
}  // namespace engine

class TdDepthOfField : public IPostProcess {
 public:
  TdDepthOfField() : IPostProcess("TdDepthOfField") {}
  void Init() override;
  void DoEnable(PostProcessHandle* handle) override;
  void DoDisable() override;
  void OnRenderHandle(engine::RenderTexture*& source, engine::RenderTexture*& target, engine::RenderTexture*& depth,
                      int& count) override;
  const std::vector<PostProcessField>& Fields() const override;

  // A world distance from the camera as a fraction of its depth range:
  // (distance - near) / (far - near) on the view axis; 0 without a camera.
  static float FocalDistance01(const engine::Camera* camera, float distance);

  static constexpr const char* kShaderName = "Hidden/PostProcess/TdDepthOfField";

  float focalDistance = 0.5f;
  float nearBlurScale = 0.0f;
  float farBlurScale = 2500.0f;
  float downScale = 1.2f;
  float offset = 1.0f;
  engine::GameObject* target = nullptr;
  float aniTime = 1.3f;
  float aniDefaultValue = 1.0f;
  float aniValue = 1.5f;

  engine::Material* material() const { return m_curMat.Get(); }
  float easedValue() const { return m_aniValue; }
  float easingSpeed() const { return m_aniSpeed; }
  const std::shared_ptr<engine::CommandBuffer>& commandBuffer() const { return cmd; }

 private:
  void checkSupport();
  engine::Camera* Camera() const;

  engine::Ref<engine::Shader> m_curShader;
  engine::Ref<engine::Material> m_curMat;
  std::vector<engine::Renderer*> m_targetRenderer;
  std::shared_ptr<engine::CommandBuffer> cmd;
  engine::Ref<engine::Camera> m_cmdCamera;
  float m_aniValue = 1.0f;
  float m_aniTime = 0.0f;
  float m_aniSpeed = 0.0f;
  PostProcessHandle* para = nullptr;
};
