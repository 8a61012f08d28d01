// Renders a UI canvas through a camera into a texture of the canvas scaler's
// reference resolution, shown as the main texture of a skinned mesh.
#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"

namespace Lumora::GameFramework {

class ArenaPosterCamera : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ArenaPosterCamera"; }
  void Transfer(engine::Serializer& s) override;
  engine::RenderTexture* Texture() const { return m_texture.Get(); }

  engine::Ref<engine::Camera> Cam;
  engine::Ref<engine::SkinnedMeshRenderer> Smr;
  engine::Ref<engine::Canvas> Can;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RenderTexture> m_texture;
};

}  // namespace Lumora::GameFramework
