// Graphic: the base of everything a canvas shows (images, texts). It has a
// colour, takes part in pointer raycasts while raycastTarget is set, and fills
// a vertex list in its rectangle's space when asked.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture2D;

// Components that narrow where a graphic at or below them can be hit.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint) const = 0;
};

class Graphic : public Behaviour {
 public:
  std::string TypeName() const override { return "Graphic"; }
  void Transfer(Serializer& s) override;

  const Color& color() const { return m_color; }
  virtual void SetColor(const Color& color) { m_color = color; }
  bool raycastTarget() const { return m_raycastTarget; }
  virtual void SetRaycastTarget(bool value) { m_raycastTarget = value; }

  // Null when the object has a plain transform.
  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above the graphic.
  Canvas* canvas() const;
  // What the graphic samples; the shared white texture by default.
  virtual Texture2D* mainTexture() const;

  // Whether a point inside the rectangle hits: every enabled raycast filter on
  // the object and above it (up to a canvas that sorts on its own) must agree.
  virtual bool Raycast(const Vector2& screenPoint) const;

  // The graphic's vertices, built now.
  void PopulateMesh(VertexHelper& vh) const;

 protected:
  Graphic() = default;
  // The default: the rectangle as one quad in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& vh) const;

 private:
  Color m_color = Color::White();
  bool m_raycastTarget = true;
};

}  // namespace engine
