// RawImage: a graphic that shows a whole texture over its rectangle, through
// a UV rectangle (a width above 1 repeats the texture along x).
#pragma once

#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  RawImage() = default;
  std::string TypeName() const override { return "RawImage"; }
  void Transfer(Serializer& s) override;

  // Not owned: the image only refers to it (a replaced texture is left to
  // whoever made it). Setting it marks the material dirty.
  Texture2D* texture() const { return m_texture.Get(); }
  void SetTexture(Texture2D* texture);
  // The part of the texture shown, in texture coordinates; (0, 0, 1, 1) by
  // default. Setting it marks the vertices dirty.
  const Rect& uvRect() const { return m_uvRect; }
  void SetUVRect(const Rect& rect);

  // The texture; the white texture without one.
  Texture2D* mainTexture() const override;
  // Sizes the rectangle to the texture's pixels (anchors collapsed to anchorMin).
  void SetNativeSize();
  // A render texture shown instead of the texture (not owned either);
  // setting one (null included) marks the material dirty.
  RenderTexture* renderTexture() const { return m_renderTexture.Get(); }
  void SetRenderTexture(RenderTexture* texture);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Texture2D> m_texture;
  Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  Ref<RenderTexture> m_renderTexture;
};

}  // namespace engine
