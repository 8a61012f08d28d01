/*
 * Records where an object has been and turns the record into a camera-facing strip. LateUpdate
 * drops expired points and then lays a new one through AddPosition; BakeMesh only reads the
 * points. Positions and times sit in two vectors matched by index, so whatever adds or removes
 * points must change both alike.
 */
#include "engine/TrailRenderer.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void TrailRenderer::Transfer(Serializer& s) {
  Renderer::Transfer(s);
  s.Field("emitting", m_emitting);
  s.Field("time", m_time);
  s.Field("startWidth", m_startWidth);
  s.Field("endWidth", m_endWidth);
  s.Field("startColor", m_startColor);
  s.Field("endColor", m_endColor);
}

void TrailRenderer::AddPosition(const Vector3& point) {
  m_points.push_back(point);
  m_times.push_back(Time::GameTimeAsDouble());
}

void TrailRenderer::Clear() {
  m_points.clear();
  m_times.clear();
  ++m_clearCount;
}

void TrailRenderer::LateUpdate() {
  const double now = Time::GameTimeAsDouble();
  // Points laid later have later times, so the expired ones are at the front and the scan can stop
  // at the first that is young enough.
  size_t expired = 0;
  while (expired < m_times.size() && now - m_times[expired] > static_cast<double>(m_time)) ++expired;
  if (expired > 0) {
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(expired));
    m_times.erase(m_times.begin(), m_times.begin() + static_cast<std::ptrdiff_t>(expired));
  }
  // Expiry has already run, so a trail that stops emitting still fades away.
  if (!m_emitting) return;
  const Vector3 position = transform()->Position();
  if (m_points.empty() || !(m_points.back() == position)) AddPosition(position);
}

void TrailRenderer::BakeMesh(Mesh* mesh, const Camera* camera, bool useTransform) const {
  if (!mesh) return;
  mesh->Clear();
  const size_t n = m_points.size();
  // This also keeps n - 1 below from being zero, as a divisor, or wrapping around.
  if (n < 2 || !camera) return;
  const Vector3 eye = camera->transform()->Position();
  const Vector3 forward = camera->transform()->Forward();
  const Vector3 origin = useTransform ? Vector3::Zero() : transform()->Position();
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  vertices.reserve(2 * n);
  colors.reserve(2 * n);
  uv.reserve(2 * n);
  triangles.reserve(6 * (n - 1));
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = m_points[i];
    // The direction runs from the previous point to the next, which smooths corners; an end point
    // uses itself for the missing neighbour. With three points the middle one takes p2 - p0, the
    // first p1 - p0.
    const Vector3 along = m_points[i + 1 < n ? i + 1 : i] - m_points[i > 0 ? i - 1 : i];
    // Index 0 is the oldest point: it takes the end width and colour.
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const float width = m_endWidth + (m_startWidth - m_endWidth) * t;
    const Color color = Color::Lerp(m_endColor, m_startColor, t);
    const Vector3 half = StripHalfSide(along, p, width * 0.5f, eye, forward, camera->orthographic());
    vertices.push_back(p + half - origin);
    vertices.push_back(p - half - origin);
    colors.push_back(color);
    colors.push_back(color);
    uv.emplace_back(t, 0.0f);
    uv.emplace_back(t, 1.0f);
    if (i + 1 < n) {
      // Point i owns vertices 2i and 2i + 1, so segment 1 has a = 2 and gives triangles 2, 3, 4
      // and 4, 3, 5.
      const int a = static_cast<int>(2 * i);
      triangles.insert(triangles.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetUVs(std::move(uv));
  mesh->SetTriangles(std::move(triangles), 0);
  mesh->RecalculateBounds();
}

}  // namespace engine
