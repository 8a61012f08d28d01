// TrailRenderer: the points a trail would draw, recorded as its object
// moves (one per frame in which the object's world position changed, while
// emitting), each with the time it was laid. A point older than time()
// seconds of game time drops off in the next late update. Clear drops them
// all; clearCount() says how often that was asked. BakeMesh turns the points
// into a strip that faces a camera.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

class Camera;
class Mesh;

class TrailRenderer : public Renderer {
 public:
  TrailRenderer() = default;
  std::string TypeName() const override { return "TrailRenderer"; }
  void Transfer(Serializer& s) override;

  bool emitting() const { return m_emitting; }
  void SetEmitting(bool emitting) { m_emitting = emitting; }
  // The lifetime of a point in seconds.
  float time() const { return m_time; }
  void SetTime(float time) { m_time = time; }
  // The strip's width at the newest point and at the oldest one (world units).
  float startWidth() const { return m_startWidth; }
  void SetStartWidth(float width) { m_startWidth = width; }
  float endWidth() const { return m_endWidth; }
  void SetEndWidth(float width) { m_endWidth = width; }
  // The colours at the newest and at the oldest point.
  const Color& startColor() const { return m_startColor; }
  void SetStartColor(const Color& color) { m_startColor = color; }
  const Color& endColor() const { return m_endColor; }
  void SetEndColor(const Color& color) { m_endColor = color; }

  int positionCount() const { return static_cast<int>(m_points.size()); }
  // Oldest first, in world space.
  const std::vector<Vector3>& points() const { return m_points; }
  // Moves point index (ignored outside 0 .. positionCount - 1).
  void SetPosition(int index, const Vector3& point) {
    if (index >= 0 && index < positionCount()) m_points[static_cast<size_t>(index)] = point;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_points[static_cast<size_t>(index)] : Vector3::Zero();
  }
  // Lays a point now (game time).
  void AddPosition(const Vector3& point);
  void Clear();
  int clearCount() const { return m_clearCount; }

  // Replaces the mesh's contents with the trail as a strip facing `camera`:
  // two vertices per point (point ± half the width across the trail, as the
  // camera sees it), colours and widths blended from start (newest) to end
  // (oldest) by the point's place along the trail, u along the trail and v
  // 0 / 1 across it, two triangles per segment. With useTransform the
  // vertices are in world space, else relative to the renderer's position.
  // Fewer than two points, or no camera, leave the mesh empty.
  void BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform = false) const;

  // Half a strip's width across it at `point`, where it runs along `along`,
  // as a camera at `eye` sees it (looking along `forward` when orthographic);
  // zero where the strip runs straight at the camera. Particle trails bake
  // their strips with it too.
  static Vector3 StripHalfSide(const Vector3& along, const Vector3& point, float halfWidth, const Vector3& eye,
                               const Vector3& forward, bool orthographic) {
    const Vector3 side = Vector3::Cross(along, orthographic ? -forward : eye - point);
    const float len = side.Magnitude();
    return len > 1e-6f ? side * (halfWidth / len) : Vector3::Zero();
  }

 protected:
  void LateUpdate() override;

 private:
  bool m_emitting = true;
  float m_time = 5.0f;
  float m_startWidth = 1.0f;
  float m_endWidth = 1.0f;
  Color m_startColor = Color::White();
  Color m_endColor = Color::White();
  int m_clearCount = 0;
  std::vector<Vector3> m_points;
  std::vector<double> m_times;  // when each point was laid, game time
};

}  // namespace engine
