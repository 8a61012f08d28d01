// CreateScreenShadowMap: drives the camera that renders shadow casters into
// a half-screen texture published as "_ScreenShadowMap", blurred in its
// image step with "UI/Blur" (passes 1 and 2) and, with m_heightLerp, less
// the higher its object stands (full at m_heightRange.x, none from .y on).
// A missing blur shader turns the blur off for the component's life.
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Vector.h"
#include "engine/render/RenderTexture.h"

class CreateScreenShadowMap : public engine::Behaviour {
 public:
  static constexpr const char* kBlurShader = "UI/Blur";

  std::string TypeName() const override { return "CreateScreenShadowMap"; }
  void Transfer(engine::Serializer& s) override;

  // The instance whose texture is published.
  static CreateScreenShadowMap* Instance();
  static void ResetStatics();

  void SetGlobalTexture();
  // The blur size at a height: m_blueSize, scaled by the height fade when on.
  float BlurSizeAt(float height) const;

  engine::Ref<engine::Camera> m_camera;
  engine::Ref<engine::RenderTexture> m_rt;
  engine::Ref<engine::Material> m_mat;
  bool m_blue = false;
  float m_blueSize = 0.0f;
  bool m_heightLerp = false;
  engine::Vector2 m_heightRange{0.0f, 100.0f};
  engine::Ref<engine::Camera> m_sceneCamera;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination);
  int m_imageStepId = 0;
  engine::Ref<engine::Camera> m_stepCamera;
};
