// The debug-draw record: wire boxes, spheres, wire spheres and lines with their
// colour, as scene-view helpers would draw them. Nothing is shown; the
// record holds this frame's shapes and is emptied as each frame begins.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {

class DebugDraw {
 public:
  enum class Kind { Line, WireCube, WireSphere, Sphere };
  // Line: from a to b. WireCube: centre a, size b. WireSphere, Sphere: centre a, radius.
  struct Shape {
    Kind kind = Kind::Line;
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
    Color color = Color::White();
  };

  static void Line(const Vector3& from, const Vector3& to, const Color& color);
  static void WireCube(const Vector3& center, const Vector3& size, const Color& color);
  static void WireSphere(const Vector3& center, float radius, const Color& color);
  static void Sphere(const Vector3& center, float radius, const Color& color);

  static const std::vector<Shape>& Records();
  static void BeginFrame();
};

}  // namespace engine
