// Makes a camera draw into a one-channel render texture of the screen's size
// (scaled) while enabled, published as a global shader texture when named.
// The size is taken at each enable; the texture goes at each disable.
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/render/RenderTexture.h"

namespace Lumora::GameFramework {

class DrawToRenderTexture : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DrawToRenderTexture"; }
  void Transfer(engine::Serializer& s) override;

  // round(scale × screen size), halves to even.
  static int ScaledSize(float scale, int screenSize);
  engine::RenderTexture* Texture() const { return m_texture.Get(); }

  engine::Ref<engine::Camera> targetCamera;
  std::string globalTextureName;
  float textureScale = 1.0f;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindCamera();

  engine::Ref<engine::RenderTexture> m_texture;
};

}  // namespace Lumora::GameFramework
