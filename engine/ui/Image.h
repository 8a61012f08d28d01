// Image: a graphic that shows a sprite over its rectangle: stretched
// (simple, optionally keeping the sprite's aspect ratio), nine-sliced,
// tiled or partly filled. Without a sprite it is a plain quad in its colour.
#pragma once

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic, public ICanvasRaycastFilter {
 public:
  // Sliced: nine cells, borders scaled down to fit, the centre optional.
  // Tiled: the inner area repeated in sprite-sized tiles inside the borders.
  // Filled: the part the fill method, origin, direction and amount give.
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  // Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom,
  // 1 top; Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right,
  // 3 bottom-right; Radial180 the side 0 bottom, 1 left, 2 top, 3 right;
  // Radial360 where the sweep starts: 0 bottom, 1 right, 2 top, 3 left.
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Image() = default;
  std::string TypeName() const override { return "Image"; }
  void Transfer(Serializer& s) override;

  // Setters mark the vertices dirty when the value changes (a new sprite also the material).
  Sprite* sprite() const { return m_sprite.Get(); }
  virtual void SetSprite(Sprite* sprite);
  // A sprite shown in place of sprite() while set (sprite() itself is kept);
  // reading it gives the sprite shown.
  Sprite* overrideSprite() const { return activeSprite(); }
  void SetOverrideSprite(Sprite* sprite);
  // The sprite drawn, measured and hit-tested.
  Sprite* activeSprite() const { return m_overrideSprite ? m_overrideSprite.Get() : m_sprite.Get(); }
  Type type() const { return m_type; }
  void SetType(Type type);
  bool preserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool value);
  // Whether a sliced image draws its middle cell.
  bool fillCenter() const { return m_fillCenter; }
  void SetFillCenter(bool value);
  // How much of a filled image shows, clamped to 0..1.
  float fillAmount() const { return m_fillAmount; }
  void SetFillAmount(float value);
  FillMethod fillMethod() const { return m_fillMethod; }
  void SetFillMethod(FillMethod value);
  int fillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int value);
  bool fillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool value);

  // The sprite's texture; the white texture without a sprite.
  Texture2D* mainTexture() const override;
  // Sprite pixels per canvas unit: the sprite's pixels-per-unit over the canvas's reference.
  float pixelsPerUnit() const;
  // The sprite's size in canvas units; 0 without a sprite.
  float preferredWidth() const;
  float preferredHeight() const;
  // Points whose sprite alpha (a bilinear sample) is below it do not hit; 0 lets every point hit.
  float alphaHitTestMinimumThreshold() const { return m_alphaHitTestMinimumThreshold; }
  void SetAlphaHitTestMinimumThreshold(float value) { m_alphaHitTestMinimumThreshold = value; }
  // The alpha test: with a threshold above 0, the sprite's alpha under the
  // point (the sprite stretched over its rectangle) must reach it; a texture
  // that is not readable logs an error and lets the point hit.
  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
  // Sizes the rectangle to the sprite (anchors collapsed to anchorMin).
  void SetNativeSize();
  // Borders (left, bottom, right, top) scaled down together on an axis
  // where the two of them do not fit the rectangle.
  static Vector4 GetAdjustedBorders(Vector4 border, const Rect& rect);

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void GenerateSimpleSprite(VertexHelper& vh, bool preserveAspect);
  // r with one side shrunk to the ratio of size (both positive; r not
  // empty); the pivot stays where it was.
  static Rect FitToRatio(Rect r, Vector2 size, Vector2 pivot);
  void GenerateSlicedSprite(VertexHelper& vh);
  void GenerateTiledSprite(VertexHelper& vh);
  void GenerateFilledSprite(VertexHelper& vh, bool preserveAspect);
  // The rectangle a simple or filled sprite covers, as (xMin, yMin, xMax,
  // yMax): the control's rectangle less the sprite's padding (scaled from
  // sprite pixels, sizes rounded half to even), fitted to the sprite's ratio
  // with preserveAspect. The whole rectangle without a sprite.
  Vector4 GetDrawingDimensions(bool preserveAspect) const;

 private:
  Ref<Sprite> m_sprite;
  Ref<Sprite> m_overrideSprite;
  Type m_type = Type::Simple;
  bool m_preserveAspect = false;
  bool m_fillCenter = true;
  float m_fillAmount = 1.0f;
  FillMethod m_fillMethod = FillMethod::Radial360;
  int m_fillOrigin = 0;
  bool m_fillClockwise = true;
  float m_alphaHitTestMinimumThreshold = 0.0f;
};

}  // namespace engine
