#include "engine/DebugDraw.h"

namespace engine {
namespace {

std::vector<DebugDraw::Shape>& Shapes() {
  static std::vector<DebugDraw::Shape> shapes;
  return shapes;
}

}  // namespace

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
  Shapes().push_back({Kind::Line, from, to, 0.0f, color});
}

void DebugDraw::WireCube(const Vector3& center, const Vector3& size, const Color& color) {
  Shapes().push_back({Kind::WireCube, center, size, 0.0f, color});
}

void DebugDraw::WireSphere(const Vector3& center, float radius, const Color& color) {
  Shapes().push_back({Kind::WireSphere, center, Vector3::Zero(), radius, color});
}

void DebugDraw::Sphere(const Vector3& center, float radius, const Color& color) {
  Shapes().push_back({Kind::Sphere, center, Vector3::Zero(), radius, color});
}

const std::vector<DebugDraw::Shape>& DebugDraw::Records() { return Shapes(); }

void DebugDraw::BeginFrame() { Shapes().clear(); }

}  // namespace engine
