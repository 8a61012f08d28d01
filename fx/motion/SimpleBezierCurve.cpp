#include "fx/motion/SimpleBezierCurve.h"

#include <cmath>

namespace Lumora::GameFramework {

using engine::Vector3;

void SimpleBezierCurve::Refresh() {
  const int n = static_cast<int>(m_Points.size());
  if (n <= 3) {
    m_TotalLength = 0.0f;
    m_PathPointCount = 0;
    m_SegmentCount = 0;
    AllocateArray(m_SegmentLengths, 0);
    AllocateArray(m_SegmentTimeDuration, 0);
    return;
  }
  m_PathPointCount = n / 3 + 1;
  m_SegmentCount = (n - 1) / 3;
  m_TotalLength = 0.0f;
  AllocateArray(m_SegmentLengths, m_SegmentCount);
  AllocateArray(m_SegmentTimeDuration, m_SegmentCount);
  for (int i = 0, s = 0; s < n - 3; ++i, s += 3) {
    const size_t at = static_cast<size_t>(s);
    const Vector3& p0 = m_Points[at];
    const float estimate = EstimateCurveLength(p0, m_Points[at + 1], m_Points[at + 2], m_Points[at + 3]);
    const float samples = std::ceil(estimate * static_cast<float>(m_EstimateAccuracy));
    float length = 0.0f;
    if (samples >= 2.0f) {
      const int m = static_cast<int>(samples);
      const float h = 1.0f / static_cast<float>(m);
      float t = 0.0f;
      Vector3 last = p0;
      for (int k = 1; k < m; ++k) {
        t += h;
        const Vector3 p = EvaluateSegment(i, t);
        length += Vector3::Distance(last, p);
        last = p;
      }
    }
    m_SegmentLengths[static_cast<size_t>(i)] = length;
    m_TotalLength += length;
  }
  for (int i = 0; i < m_SegmentCount; ++i) {
    m_SegmentTimeDuration[static_cast<size_t>(i)] =
        m_TotalLength > 0.0f ? m_SegmentLengths[static_cast<size_t>(i)] / m_TotalLength
                             : 1.0f / static_cast<float>(m_SegmentCount);
  }
}

Vector3 SimpleBezierCurve::FirstPathPoint() const { return GetPathPointOrDefaultAt(0); }

Vector3 SimpleBezierCurve::LastPathPoint() const {
  return m_PathPointCount > 0 ? GetPathPointOrDefaultAt(m_PathPointCount - 1) : Vector3::Zero();
}

Vector3 SimpleBezierCurve::EvaluateSegment(int index, float t) const {
  if (index < 0) return FirstPathPoint();
  if (index >= m_SegmentCount) return LastPathPoint();
  const int s = 3 * index;
  if (t <= 0.0f) return GetPointOrDefaultAt(s);
  if (t >= 1.0f) return GetPointOrDefaultAt(s + 3);
  const float u = 1.0f - t;
  const Vector3 p0 = GetPointOrDefaultAt(s);
  const Vector3 p1 = GetPointOrDefaultAt(s + 1);
  const Vector3 p2 = GetPointOrDefaultAt(s + 2);
  const Vector3 p3 = GetPointOrDefaultAt(s + 3);
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 SimpleBezierCurve::Evaluate(float t) const {
  if (t <= 0.0f) return FirstPathPoint();
  if (t >= 1.0f) return LastPathPoint();
  float r = t;
  for (int i = 0; i < m_SegmentCount; ++i) {
    const float d = m_SegmentTimeDuration[static_cast<size_t>(i)];
    if (d > 0.0f && r <= d) return EvaluateSegment(i, r / d);
    if (d > 0.0f) r -= d;
  }
  return LastPathPoint();
}

std::pair<int, float> SimpleBezierCurve::EvaluateIndexAndRate(float t) const {
  const int last = m_SegmentCount > 1 ? m_SegmentCount - 1 : 0;
  if (t <= 0.0f) return {0, 0.0f};
  if (t >= 1.0f || m_SegmentCount == 0) return {last, 1.0f};
  float r = t;
  for (int i = 0; i < m_SegmentCount; ++i) {
    const float d = m_SegmentTimeDuration[static_cast<size_t>(i)];
    if (d > 0.0f && r <= d) return {i, r / d};
    if (d > 0.0f) r -= d;
  }
  return {last, 1.0f};
}

void SimpleBezierCurve::EvaluateCurvePoints(std::vector<Vector3>& buffer, float accuracy) const {
  buffer.clear();
  const float count = std::ceil(m_TotalLength * accuracy);
  if (!(count > 0.0f)) return;
  const int m = static_cast<int>(count);
  const float h = 1.0f / static_cast<float>(m);
  float t = 0.0f;
  for (int k = 0; k < m; ++k) {
    buffer.push_back(Evaluate(t));
    t += h;
  }
}

void SimpleBezierCurve::ReplacePoints(const std::vector<Vector3>* points) {
  m_Points.clear();
  if (points) m_Points.insert(m_Points.end(), points->begin(), points->end());
}

void SimpleBezierCurve::GetPoints(std::vector<Vector3>& points) const {
  points.clear();
  points.insert(points.end(), m_Points.begin(), m_Points.end());
}

void SimpleBezierCurve::SetPointAt(int index, const Vector3& position) {
  if (index >= 0 && index < PointCount()) m_Points[static_cast<size_t>(index)] = position;
}

void SimpleBezierCurve::SetControlPointAt(int index, const Vector3& c1, const Vector3& c2) {
  const int a = 3 * index + 1;
  if (index < 0 || a + 1 >= PointCount()) return;
  m_Points[static_cast<size_t>(a)] = c1;
  m_Points[static_cast<size_t>(a + 1)] = c2;
}

bool SimpleBezierCurve::TryGetPointAt(int index, Vector3& position) const {
  if (index >= 0 && index < PointCount()) {
    position = m_Points[static_cast<size_t>(index)];
    return true;
  }
  position = Vector3::Zero();
  return false;
}

bool SimpleBezierCurve::TryGetControlPointAt(int index, Vector3& c1, Vector3& c2) const {
  const int a = 3 * index + 1;
  if (index >= 0 && a + 1 < PointCount()) {
    c1 = m_Points[static_cast<size_t>(a)];
    c2 = m_Points[static_cast<size_t>(a + 1)];
    return true;
  }
  c1 = Vector3::Zero();
  c2 = Vector3::Zero();
  return false;
}

Vector3 SimpleBezierCurve::GetPointOrDefaultAt(int index) const {
  return index >= 0 && index < PointCount() ? m_Points[static_cast<size_t>(index)] : Vector3::Zero();
}

float SimpleBezierCurve::GetSegmentLength(int index) const {
  return index >= 0 && index < m_SegmentCount ? m_SegmentLengths[static_cast<size_t>(index)] : 0.0f;
}

float SimpleBezierCurve::GetSegmentDuration(int index) const {
  return index >= 0 && index < m_SegmentCount ? m_SegmentTimeDuration[static_cast<size_t>(index)] : 0.0f;
}

float SimpleBezierCurve::EstimateCurveLength(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                             const Vector3& p3) {
  return Vector3::Distance(p0, p3) +
         0.5f * (Vector3::Distance(p0, p1) + Vector3::Distance(p1, p2) + Vector3::Distance(p2, p3));
}

}  // namespace Lumora::GameFramework
