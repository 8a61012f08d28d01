// Shadow and Outline: mesh effects that draw the graphic's triangles again,
// offset and in their effect colour, under the original ones. A shadow draws
// one copy at its distance, an outline four (the corners of its distance).
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Shadow : public BaseMeshEffect {
 public:
  Shadow() = default;
  std::string TypeName() const override { return "Shadow"; }
  // "effectColor": [r, g, b, a], "effectDistance": [x, y].
  void Transfer(Serializer& s) override;

  const Color& effectColor() const { return m_effectColor; }
  // Marks the graphic's vertices dirty when the colour changes.
  void SetEffectColor(const Color& color);
  const Vector2& effectDistance() const { return m_effectDistance; }
  void SetEffectDistance(const Vector2& distance);

  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // Copies of the stream offset by these, in order, before the stream itself.
  virtual std::vector<Vector2> Offsets() const { return {m_effectDistance}; }

 private:
  Color m_effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 m_effectDistance{1.0f, -1.0f};
};

class Outline : public Shadow {
 public:
  Outline() = default;
  std::string TypeName() const override { return "Outline"; }

 protected:
  std::vector<Vector2> Offsets() const override;
};

}  // namespace engine
