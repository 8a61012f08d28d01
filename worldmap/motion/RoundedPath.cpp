#include "worldmap/motion/RoundedPath.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/render/MeshFilter.h"
#include "core/DataAssetView.h"

namespace Lumora::GameFramework {

using engine::Vector2;
using engine::Vector3;

namespace {

// Degrees between two vectors; 0 when either is (near) zero.
float AngleBetween(const Vector3& a, const Vector3& b) {
  const float denominator = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(std::clamp(Vector3::Dot(a, b) / denominator, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

void RoundedPath::Transfer(engine::Serializer& s) {
  engine::Ref<engine::DataAsset> asset;
  if (s.IsWriting()) asset = DataAssetView<RoundedPathConfig>::SourceOf(m_config.Get());
  s.Field("m_config", asset);
  if (s.IsReading() && asset.Get()) m_config = RoundedPathConfig::FromDataAsset(asset.Get());
  s.Field("m_unitAngle", m_unitAngle);
  s.Field("m_lineWidth", m_lineWidth);
}

void RoundedPath::Awake() {
  auto* mesh = new engine::Mesh("RoundedPath");
  m_mesh = mesh;
  gameObject()->GetOrAddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
}

void RoundedPath::OnDestroy() {
  if (engine::Mesh* mesh = m_mesh.Get()) engine::Object::DestroyImmediate(mesh);
  m_mesh.Reset();
}

const RoundedPath::LineData* RoundedPath::Line(int32_t id) const {
  auto it = m_lineDic.find(id);
  return it == m_lineDic.end() ? nullptr : &it->second;
}

Vector3 RoundedPath::GetNormal(const Vector3& vec, const Vector3& up) { return Vector3::Cross(vec, up).Normalized(); }

Vector3 RoundedPath::GetCenterDirAndTwoVector(const Vector3& edge1, const Vector3& edge2, float width, Vector3& v1,
                                              Vector3& v2) {
  const Vector3 dp = edge1.Normalized();
  const Vector3 dn = edge2.Normalized();
  v1 = dp;
  v2 = dn;
  const Vector3 b = (dp + dn).Normalized();
  const float c = Vector3::Dot(b, dp);
  if (c == 0.0f) return Vector3::Zero();
  const Vector3 dir = b * (width / c);
  v1 = dp * width - dir;
  v2 = dn * width - dir;
  return dir;
}

int RoundedPath::GetNubByTwoVector(const Vector3& dir, const Vector3& v1, const Vector3& v2, float unitAngle) {
  if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f) return 0;
  // No step size, or one so fine that a corner's steps would hold the frame: no arc.
  if (!(unitAngle >= kMinUnitAngle)) return 0;
  return engine::Mathf::CeilToInt(AngleBetween(v1, v2) / unitAngle);
}

void RoundedPath::Clear() {
  m_ids.clear();
  m_lineDic.clear();
  m_points.clear();
}

void RoundedPath::SetPath(const std::vector<int32_t>& ids, bool isForward, const engine::Color& color, float speed,
                          bool notMesh) {
  RoundedPathConfig* config = m_config.Get();
  if (!config) return;
  m_color = engine::Color(color.r, color.g, color.b, speed);
  std::unordered_set<int32_t> seen;
  for (int32_t id : ids) {
    const RoundedPathConfig::RoundedLine* line = config->GetLineById(id);
    const char* fault = !line ? "is not in the config"
                        : !seen.insert(id).second ? "is listed twice"
                        : line->m_points.empty() ? "has no points"
                                                 : nullptr;
    if (fault) {
      Debuger::LogError(fmt::format("RoundedPath.SetPath: line {} {}; the path is left empty", id, fault));
      Clear();
      RefreshMesh(true);
      return;
    }
  }
  RefreshData(ids, isForward);
  RefreshMesh(notMesh);
}

void RoundedPath::AppendPoint(const RoundedPathConfig::RoundedPoint& point, LineData& line) {
  m_points.push_back(PointData{point.m_width, point.m_pos, {}, {}, {}});
  const size_t index = m_points.size() - 1;
  if (index >= 2) {
    PointData& corner = m_points[index - 1];
    corner.dir = GetCenterDirAndTwoVector(m_points[index - 2].pos - corner.pos, point.m_pos - corner.pos, corner.width,
                                          corner.v1, corner.v2);
  }
  const float distance =
      line.ids.empty() ? 0.0f : Vector3::Distance(m_points[static_cast<size_t>(line.ids.back())].pos, point.m_pos);
  line.ids.push_back(static_cast<int32_t>(index));
  line.distances.push_back(distance);
  line.length += distance;
}

void RoundedPath::RefreshData(const std::vector<int32_t>& ids, bool isForward) {
  Clear();
  for (size_t i = 0; i < ids.size(); ++i) {
    const RoundedPathConfig::RoundedLine* line = m_config->GetLineById(ids[i]);
    const auto& points = line->m_points;
    const int count = static_cast<int>(points.size());
    LineData data;
    bool forward = isForward;
    if (i > 0) {
      const int32_t junction = static_cast<int32_t>(m_points.size()) - 1;
      data.ids.push_back(junction);
      data.distances.push_back(0.0f);
      forward = (points.front().m_pos - m_points[static_cast<size_t>(junction)].pos).SqrMagnitude() < 9.9999994e-11f;
    }
    if (forward) {
      for (int j = i == 0 ? 0 : 1; j < count; ++j) AppendPoint(points[static_cast<size_t>(j)], data);
    } else {
      // The skipped last point is taken to be the junction.
      for (int j = i == 0 ? count - 1 : count - 2; j >= 0; --j) AppendPoint(points[static_cast<size_t>(j)], data);
    }
    m_ids.push_back(line->m_id);
    m_lineDic[line->m_id] = std::move(data);
  }
}

void RoundedPath::RefreshMesh(bool notMesh) {
  engine::Mesh* mesh = m_mesh.Get();
  if (!mesh) return;
  mesh->Clear();
  if (notMesh || m_points.size() < 2) return;

  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<int> triangles;
  const auto section = [&](const Vector3& centre, const Vector3& offset, float s) {
    vertices.push_back(centre + offset);
    uvs.emplace_back(s, 1.0f);
    vertices.push_back(centre - offset);
    uvs.emplace_back(s, 0.0f);
    const int n = static_cast<int>(vertices.size());
    if (n >= 4) triangles.insert(triangles.end(), {n - 4, n - 3, n - 2, n - 3, n - 1, n - 2});
  };

  const Vector3 up = Vector3::Up();
  const size_t count = m_points.size();
  Vector3 prev = m_points[0].pos;
  float s = 0.0f;
  section(prev, -m_lineWidth * GetNormal(m_points[1].pos - prev, up), s);
  for (size_t k = 1; k + 1 < count; ++k) {
    const PointData& p = m_points[k];
    const int steps = GetNubByTwoVector(p.dir, p.v1, p.v2, m_unitAngle);
    if (steps < 2) {
      s += Vector3::Distance(p.pos, prev);
      section(p.pos, -m_lineWidth * GetNormal(p.pos - prev, up), s);
      prev = p.pos;
      continue;
    }
    const float sign = GetNormal(p.pos - prev, p.dir).y >= 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i <= steps; ++i) {
      const Vector3 v = Vector3::Slerp(p.v1, p.v2, static_cast<float>(i) / static_cast<float>(steps));
      const Vector3 centre = p.pos + p.dir + v;
      s += Vector3::Distance(centre, prev);
      section(centre, sign * m_lineWidth * v.Normalized(), s);
      prev = centre;
    }
  }
  const Vector3 last = m_points.back().pos;
  s += Vector3::Distance(last, prev);
  section(last, -m_lineWidth * GetNormal(last - prev, up), s);

  const size_t vertexCount = vertices.size();
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(std::move(uvs));
  mesh->SetColors(std::vector<engine::Color>(vertexCount, m_color));
  mesh->SetTriangles(std::move(triangles));
}

void RoundedPath::Recolour() {
  if (engine::Mesh* mesh = m_mesh.Get()) {
    mesh->SetColors(std::vector<engine::Color>(static_cast<size_t>(mesh->vertexCount()), m_color));
  }
}

void RoundedPath::SetColor(const engine::Color& color) {
  m_color = engine::Color(color.r, color.g, color.b, m_color.a);
  Recolour();
}

void RoundedPath::SetSpeed(float speed) {
  m_color.a = speed;
  Recolour();
}

Vector3 RoundedPath::GetPosAndDir(int32_t id, float lerp, Vector3& dir) const {
  dir = Vector3::Forward();
  auto it = m_lineDic.find(id);
  if (it == m_lineDic.end() || it->second.ids.size() < 2) return Vector3::Zero();
  const LineData& line = it->second;
  const size_t entries = line.ids.size();
  const float dist = line.length * lerp;
  // The first entry whose end is not before dist; past the end (rounding,
  // a fraction above 1) the last one.
  size_t k = 1;
  float c = 0.0f;
  float d = line.distances[1];
  while (dist > d && k + 1 < entries) {
    c = d;
    ++k;
    d = c + line.distances[k];
  }
  const PointData& a = m_points[static_cast<size_t>(line.ids[k - 1])];
  const PointData& b = m_points[static_cast<size_t>(line.ids[k])];
  const float e = dist - c;
  const bool firstLine = !m_ids.empty() && id == m_ids.front();
  const bool lastLine = !m_ids.empty() && id == m_ids.back();
  const Vector3 up = Vector3::Up();
  if (e < a.width && !(firstLine && k == 1) && a.dir.SqrMagnitude() > 0.0f) {
    const Vector3 v = Vector3::Slerp(a.v1, a.v2, 0.5f + 0.5f * e / a.width);
    const float sign = GetNormal(b.pos - a.pos, a.dir).y >= 0.0f ? -1.0f : 1.0f;
    dir = GetNormal(sign * v, up);
    return a.pos + a.dir + v;
  }
  if (e >= a.width && b.width > d - dist && !(lastLine && k == entries - 1) && b.dir.SqrMagnitude() > 0.0f) {
    const Vector3 v = Vector3::Slerp(b.v1, b.v2, 0.5f * (1.0f - (d - dist) / b.width));
    const float sign = GetNormal(b.pos - a.pos, b.dir).y >= 0.0f ? -1.0f : 1.0f;
    dir = GetNormal(sign * v, up);
    return b.pos + b.dir + v;
  }
  dir = (b.pos - a.pos).Normalized();
  const float segment = line.distances[k];
  const float t = segment > 0.0f ? engine::Mathf::Clamp01(e / segment) : 0.0f;
  return a.pos + (b.pos - a.pos) * t;
}

std::vector<Vector3> RoundedPath::GetLinePoints(const std::vector<RoundedPathConfig::RoundedPoint>& points,
                                                float unitAngle) {
  std::vector<Vector3> result;
  if (points.empty()) return result;
  if (points.size() == 1) return {points[0].m_pos, points[0].m_pos};
  result.push_back(points.front().m_pos);
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const Vector3& corner = points[i].m_pos;
    Vector3 v1;
    Vector3 v2;
    const Vector3 dir =
        GetCenterDirAndTwoVector(points[i - 1].m_pos - corner, points[i + 1].m_pos - corner, points[i].m_width, v1, v2);
    const int steps = GetNubByTwoVector(dir, v1, v2, unitAngle);
    if (steps < 2) {
      result.push_back(corner);
      continue;
    }
    for (int j = 0; j <= steps; ++j) {
      result.push_back(corner + dir + Vector3::Slerp(v1, v2, static_cast<float>(j) / static_cast<float>(steps)));
    }
  }
  result.push_back(points.back().m_pos);
  return result;
}

std::vector<Vector3> RoundedPath::GetLinePoints(const RoundedPathConfig::RoundedLine& line, float unitAngle) {
  return GetLinePoints(line.m_points, unitAngle);
}

}  // namespace Lumora::GameFramework
