// RawImage: a graphic that draws a whole texture (no sprite, no atlas);
// without one it draws the shared white texture.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  std::string TypeName() const override { return "RawImage"; }

  Texture2D* texture() const { return m_texture.Get(); }
  // Marks the material dirty when the texture changes.
  void SetTexture(Texture2D* texture);
  Texture2D* mainTexture() const override;

 private:
  Ref<Texture2D> m_texture;
};

}  // namespace engine
