// Snow: a full-screen snow image effect on its camera. The four controls
// follow one shared copy (the Change* values) every frame, so the scripts
// steer every playing Snow at once; the material is made from the shader on
// the first rendered frame and destroyed when the effect is disabled.
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Vector.h"

namespace engine {
class RenderTexture;
}

class Snow : public engine::Behaviour {
 public:
  static constexpr float kDefaultThreshold = 0.94f;
  static constexpr float kDefaultSize = 90.0f;
  static constexpr float kDefaultSpeed = 1.0f;
  static constexpr float kDefaultGradient = 0.01f;

  std::string TypeName() const override { return "Snow"; }
  void Transfer(engine::Serializer& s) override;

  // The four controls into the shared values (the editor runs it on an edit).
  void OnValidate();
  // The image step: the source through the material's passes into the destination.
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination);

  engine::Ref<engine::Shader> SCShader;
  float TimeX = 1.0f;
  engine::Vector4 ScreenResolution;
  engine::Ref<engine::Material> SCMaterial;
  float Threshold = kDefaultThreshold;
  float Size = kDefaultSize;
  float Speed = kDefaultSpeed;
  float Gradient = kDefaultGradient;

  static float ChangeThreshold;
  static float ChangeSize;
  static float ChangeSpeed;
  static float ChangeGradient;
  // The shared values as a new process has them.
  static void ResetStatics();

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Material* EnsureMaterial();

  engine::Ref<engine::Camera> m_camera;
  int m_imageStepId = 0;
};
