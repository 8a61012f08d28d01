// Gradient: a mesh effect that colours its graphic with evenly spaced colour
// stops, top to bottom (Vertical) or left to right (Horizontal).
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/ui/Graphic.h"

namespace Lumora::GameFramework {

class Gradient : public engine::BaseMeshEffect {
 public:
  enum class GradientDirect { Vertical = 0, Horizontal = 1 };
  static constexpr float MaxPrecent = 0.99999f;

  Gradient() = default;
  std::string TypeName() const override { return "Gradient"; }
  void Transfer(engine::Serializer& s) override;

  // Replaces the first two stops (when there are two) and rebuilds the vertices.
  void SetGradientColor(const engine::Color32& color1, const engine::Color32& color2);
  const std::vector<engine::Color32>& GetColor() const { return colors; }

  void ModifyMesh(engine::VertexHelper& vh) override;

  // The colour at a position 0..1 of the stops (capped just below 1).
  engine::Color32 ColorAt(float position) const;

  GradientDirect Direct = GradientDirect::Vertical;
  std::vector<engine::Color32> colors{engine::Color32(255, 255, 255, 255), engine::Color32(0, 0, 0, 255)};
  float step = 1.0f;
};

}  // namespace Lumora::GameFramework
