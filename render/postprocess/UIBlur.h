// UIBlur: beside an image, shows a blurred, downsampled copy of the image's
// sprite through a raw-image child (made when none is set; the image is
// then switched off), rendered with "UI/Blur" passes 0 to 2 on its first
// frame and again whenever m_lerp or m_blueSize changes.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Material;
class RawImage;
class RenderTexture;
}  // namespace engine

class UIBlur : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIBlur"; }
  void Transfer(engine::Serializer& s) override;

  // Blur amount, used clamped to 0..1, and strength.
  float m_lerp = 0.0f;
  float m_blueSize = 0.0f;
  engine::Ref<engine::RawImage> m_rawImg;

  engine::RenderTexture* result() const { return m_rt.Get(); }
  engine::Material* material() const { return m_mat.Get(); }
  void Refresh(bool force);

 protected:
  void Start() override;
  void Update() override { Refresh(false); }
  void OnDestroy() override;

 private:
  float m_lastLerp = 0.0f;
  float m_lastBlueSize = 0.0f;
  engine::Ref<engine::Material> m_mat;
  engine::Ref<engine::RenderTexture> m_rt;
  engine::Ref<engine::Image> m_img;
};
