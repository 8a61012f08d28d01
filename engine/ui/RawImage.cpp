#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::SetTexture(Texture2D* texture) {
  if (m_texture.Get() == texture) return;
  m_texture = texture;
  SetMaterialDirty();
}

Texture2D* RawImage::mainTexture() const {
  Texture2D* t = m_texture.Get();
  return t ? t : Texture2D::whiteTexture();
}

}  // namespace engine
