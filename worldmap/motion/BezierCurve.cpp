/*
 * Refresh samples each cubic segment finely, keeps the points where the path bends enough, and
 * gives each a ratio of travelled length. Ratio lookups then interpolate between neighbouring
 * points. The getters for curve points flatten only if that has never happened, so after a change
 * to Points the caller must run Refresh itself.
 */
#include "worldmap/motion/BezierCurve.h"

#include <cmath>

#include "engine/Mathf.h"

namespace Lumora::GameFramework {

using engine::Vector3;

namespace {
// At 2^20 steps every partial sum of the increment is exact in a float, so t still lands on 1.
constexpr int kMaxDivisions = 1 << 20;
}  // namespace

void BezierCurve::Point::Transfer(engine::Serializer& s) {
  s.Field("Position", Position);
  s.Field("Angle", Angle);
  s.Field("Speed", Speed);
  s.Field("State", State);
  s.Field("CueName", CueName);
  s.Field("IsScaling", IsScaling);
  s.Field("ScalingDuration", ScalingDuration);
  s.Field("Scale", Scale);
}

BezierCurve::BezierCurve() {
  Points.resize(4);
  Points[0].Position = Vector3(0.0f, 0.0f, 0.0f);
  Points[1].Position = Vector3(1.0f, 0.0f, 0.5f);
  Points[2].Position = Vector3(3.0f, 0.0f, -0.5f);
  Points[3].Position = Vector3(4.0f, 0.0f, 0.0f);
}

void BezierCurve::Transfer(engine::Serializer& s) {
  s.Field("Loop", Loop);
  s.Field("Mode", Mode);
  s.Field("AutoControlLength", AutoControlLength);
  s.Field("CurvePointCount", CurvePointCount);
  s.Field("Points", Points);
}

// The index must lie inside the flattened table.
const BezierCurve::CurvePoint& BezierCurve::GetCurvePoint(int index) {
  if (!m_flattened) Refresh();
  return m_curvePoints[static_cast<size_t>(index)];
}

// The cursor makes steady forward movement cheap, since the search resumes where it last stopped.
// With ratios 0, 0.25 and 1, a ratio of 0.4 stops at point 1 and blends by (0.4 - 0.25) / 0.75 =
// 0.2. Ratios at or beyond either end return before the cursor is touched.
BezierCurve::CurvePoint BezierCurve::GetCurvePointRatio(int& index, float ratio) {
  if (!m_flattened) Refresh();
  const int count = static_cast<int>(m_curvePoints.size());
  if (count == 0) return {};
  if (!(ratio > 0.0f)) return m_curvePoints.front();  // NaN too
  if (ratio >= 1.0f) return m_curvePoints.back();
  int d = index;
  // A cursor that is out of range or already past the ratio restarts at 0, because the loop below
  // only moves forward.
  if (d < 0 || d >= count || m_curvePoints[static_cast<size_t>(d)].Ratio > ratio) d = 0;
  while (d + 1 < count && m_curvePoints[static_cast<size_t>(d + 1)].Ratio <= ratio) ++d;
  index = d;
  const CurvePoint& a = m_curvePoints[static_cast<size_t>(d)];
  CurvePoint out;
  out.AnchorIndex = a.AnchorIndex;
  if (d + 1 >= count) {
    out.Position = a.Position;
    out.Angle = a.Angle;
    out.Speed = a.Speed;
    return out;
  }
  const CurvePoint& b = m_curvePoints[static_cast<size_t>(d + 1)];
  const float span = b.Ratio - a.Ratio;
  const float u = span > 0.0f ? engine::Mathf::Clamp01((ratio - a.Ratio) / span) : 0.0f;
  out.Position = Vector3::LerpUnclamped(a.Position, b.Position, u);
  out.Angle = a.Angle + (b.Angle - a.Angle) * u;
  out.Speed = a.Speed + (b.Speed - a.Speed) * u;
  return out;
}

float BezierCurve::GetSegmentLength(int index) const {
  if (index < 0 || index >= static_cast<int>(m_segmentLengths.size())) return 0.0f;
  return m_segmentLengths[static_cast<size_t>(index)];
}

bool BezierCurve::GetSegmentRange(int segment, int& begin, int& end) const {
  // The list has one entry more than there are segments, since each range also reads the next
  // entry; before the first Refresh it is empty and this returns false.
  if (segment < 0 || segment + 1 >= static_cast<int>(m_segmentIndexList.size())) {
    begin = end = -1;
    return false;
  }
  begin = m_segmentIndexList[static_cast<size_t>(segment)];
  end = m_segmentIndexList[static_cast<size_t>(segment + 1)];
  return true;
}

// Points must not be empty. With 6 points, segment 1 reads 3, 4, 5 and 6, and the last wraps to 0;
// with 7 points it ends on point 6.
void BezierCurve::GetPointInSegment(int segmentIndex, Point& p0, Point& p1, Point& p2, Point& p3) const {
  const int s = std::clamp(segmentIndex, 0, std::max(0, SegmentCount() - 1));
  p0 = Points[static_cast<size_t>(LoopIndex(3 * s))];
  p1 = Points[static_cast<size_t>(LoopIndex(3 * s + 1))];
  p2 = Points[static_cast<size_t>(LoopIndex(3 * s + 2))];
  p3 = Points[static_cast<size_t>(LoopIndex(3 * s + 3))];
}

int BezierCurve::LoopIndex(int i) const {
  const int n = PointCount();
  if (n == 0) return 0;
  // In C++ the remainder keeps the sign of i, hence the second wrap: for n = 6, -8 gives -2 and
  // then 4.
  return ((i + n) % n + n) % n;
}

float BezierCurve::EstimateCurveLength(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
  const float chord = Vector3::Distance(p0, p3);
  const float net = Vector3::Distance(p0, p1) + Vector3::Distance(p1, p2) + Vector3::Distance(p2, p3);
  return chord + net / 2.0f;
}

Vector3 BezierCurve::EvaluateCurve(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                   float t) {
  // Refresh looks one step ahead, past 1 at the end of a segment; the clamp turns that into the
  // end point.
  t = engine::Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

float BezierCurve::EvaluateCurve(float a1, float c1, float c2, float a2, float t) {
  t = engine::Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return u * u * u * a1 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * a2;
}

// A straight run gives 180, so Refresh takes 180 minus this as the bend. Coincident points give 0,
// which therefore counts as the largest bend.
float BezierCurve::MinAngle(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 u = a - b;
  const Vector3 v = c - b;
  const float denominator = std::sqrt(u.SqrMagnitude() * v.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  return std::acos(std::clamp(Vector3::Dot(u, v) / denominator, -1.0f, 1.0f)) * 57.29578f;
}

void BezierCurve::Refresh() {
  // A stored capacity of 0 (or a damaged negative one) starts the table at 4.
  if (CurvePointCount <= 0) CurvePointCount = 4;
  const int segments = SegmentCount();
  m_segmentLengths.assign(static_cast<size_t>(segments), 0.0f);
  m_segmentIndexList.assign(static_cast<size_t>(segments + 1), 0);
  AllocCurvePoints(m_curvePoints, CurvePointCount);
  std::vector<float> cumulative;
  AllocCurvePoints(cumulative, CurvePointCount);
  // Set before the early return, so an empty curve is not flattened again on every read.
  m_flattened = true;
  if (Points.empty()) {
    m_curvePoints.clear();
    CurvePointCount = 0;
    m_length = 0.0f;
    return;
  }

  const Point& first = Points.front();
  m_curvePoints[0] = CurvePoint{first.Position, first.Angle, first.Speed, 0, 0.0f};
  cumulative[0] = 0.0f;
  int n = 1;
  float total = 0.0f;
  float sinceLast = 0.0f;
  Vector3 previous = first.Position;
  Vector3 lastAdded = first.Position;

  for (int s = 0; s < segments; ++s) {
    // A segment begins at the last point kept so far, which it shares with the one before.
    m_segmentIndexList[static_cast<size_t>(s)] = n - 1;
    float segmentLength = 0.0f;
    Point p0, p1, p2, p3;
    GetPointInSegment(s, p0, p1, p2, p3);
    // A segment of millions of units would step t below the float spacing
    // near 1, where repeated addition stops growing: such a segment (no
    // authored curve comes near it) is sampled at the most steps that still
    // reach its end. A non-finite estimate gives none.
    const int divisions = std::min(
        engine::Mathf::CeilToInt(EstimateCurveLength(p0.Position, p1.Position, p2.Position, p3.Position) *
                                 static_cast<float>(accuracy)),
        kMaxDivisions);
    // Control points that all coincide estimate to 0 and add neither points nor length.
    if (divisions > 0) {
      const float increment = 1.0f / static_cast<float>(divisions);
      const bool finalSegment = s == segments - 1;
      for (float t = increment; t <= 1.0f; t += increment) {
        // Only the final segment is forced to keep its end. Setting t to 1 makes this pass the
        // last and hits the end exactly despite rounding in the repeated addition.
        const bool last = t + increment > 1.0f && finalSegment;
        if (last) t = 1.0f;
        const Vector3 p = EvaluateCurve(p0.Position, p1.Position, p2.Position, p3.Position, t);
        const Vector3 q = EvaluateCurve(p0.Position, p1.Position, p2.Position, p3.Position, t + increment);
        // The angle from the previous sample catches a sharp turn; the one from the last kept
        // point catches a slow bend built up over many samples.
        const float error =
            std::max(180.0f - MinAngle(previous, p, q), 180.0f - MinAngle(lastAdded, p, q));
        if ((error > maxAngleError && sinceLast >= minVertexDst) || last) {
          // Both arrays double together, 4 to 8 to 16, so an index means the same point in each.
          if (n >= static_cast<int>(m_curvePoints.size())) {
            CurvePointCount = static_cast<int32_t>(m_curvePoints.size()) * 2;
            AllocCurvePoints(m_curvePoints, CurvePointCount);
            AllocCurvePoints(cumulative, CurvePointCount);
          }
          CurvePoint& point = m_curvePoints[static_cast<size_t>(n)];
          point.Position = p;
          // Repeating each end value as its own handle eases between anchors with no slope at
          // either: from 0 to 40, t = 0.25 gives 6.25, not 10.
          point.Angle = EvaluateCurve(p0.Angle, p0.Angle, p3.Angle, p3.Angle, t);
          point.Speed = EvaluateCurve(p0.Speed, p0.Speed, p3.Speed, p3.Speed, t);
          point.AnchorIndex = 3 * s;
          // Length is measured between kept points, so the ratios match the polyline that readers
          // interpolate along.
          const float d = Vector3::Distance(lastAdded, p);
          total += d;
          segmentLength += d;
          cumulative[static_cast<size_t>(n)] = total;
          ++n;
          lastAdded = p;
          sinceLast = 0.0f;
        } else {
          sinceLast += Vector3::Distance(p, previous);
        }
        previous = p;
      }
    }
    m_segmentLengths[static_cast<size_t>(s)] = segmentLength;
  }

  m_segmentIndexList[static_cast<size_t>(segments)] = n;
  if (n != static_cast<int>(m_curvePoints.size())) {
    AllocCurvePoints(m_curvePoints, n);
    AllocCurvePoints(cumulative, n);
    CurvePointCount = n;
  }
  m_length = total;
  // A curve of length 0 has no meaningful ratios: all 0 but the end's 1.
  for (int i = 0; i < n; ++i) {
    // Kept lengths of 0, 2 and 8 become ratios 0, 0.25 and 1.
    m_curvePoints[static_cast<size_t>(i)].Ratio =
        total > 0.0f ? engine::Mathf::Clamp01(cumulative[static_cast<size_t>(i)] / total) : (i == n - 1 ? 1.0f : 0.0f);
  }
}

}  // namespace Lumora::GameFramework
