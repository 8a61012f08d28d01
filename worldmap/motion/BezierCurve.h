// BezierCurve: a chain of cubic segments (anchor, handle, handle, anchor, ...)
// whose anchors carry per-anchor attributes, flattened by Refresh into a
// polyline of curve points with cumulative length ratios: the arc-length
// table that lets movers travel at uniform speed by ratio. Segment s uses
// control points 3s .. 3s + 3, the last taken modulo the point count, so a
// curve of 3n control points closes onto point 0. Once flattened a curve is
// shared read-only; every reader keeps its own search cursor. Main thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DataRecord.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class BezierCurve {
 public:
  // How the authoring tool keeps handles in line; not read at run time.
  enum class ControlMode : int32_t { Aligned = 0, Mirrored = 1, Free = 2, Automatic = 3 };

  // One control point. Only anchors are read for the attributes after Position.
  struct Point {
    engine::Vector3 Position;
    float Angle = 0.0f;  // roll, degrees
    float Speed = 1.0f;  // speed multiplier
    int32_t State = -1;  // animation index at this anchor, -1 none
    std::string CueName;
    bool IsScaling = false;
    float ScalingDuration = 0.0f;  // seconds
    engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
    void Transfer(engine::Serializer& s);
  };

  // One point of the flattened polyline.
  struct CurvePoint {
    engine::Vector3 Position;
    float Angle = 0.0f;
    float Speed = 0.0f;
    int32_t AnchorIndex = 0;  // 3 x the segment it was sampled from
    float Ratio = 0.0f;       // cumulative length / total length
  };

  static constexpr int accuracy = 10;             // samples per unit of estimated segment length
  static constexpr float maxAngleError = 0.3f;    // degrees
  static constexpr float minVertexDst = 0.1f;     // units of length

  // Four points at (0, 0, 0), (1, 0, 0.5), (3, 0, -0.5) and (4, 0, 0).
  BezierCurve();

  bool Loop = false;
  ControlMode Mode = ControlMode::Automatic;
  float AutoControlLength = 0.3f;
  // The initial capacity of the curve-point table; Refresh sets the real count.
  int32_t CurvePointCount = 0;
  std::vector<Point> Points;

  void Transfer(engine::Serializer& s);

  int PointCount() const { return static_cast<int>(Points.size()); }
  int SegmentCount() const { return PointCount() / 3; }
  float Length() const { return m_length; }
  bool IsFlattened() const { return m_flattened; }

  const Point& GetPoint(int index) const { return Points[static_cast<size_t>(index)]; }
  // Refreshes first when the table does not exist yet.
  const CurvePoint& GetCurvePoint(int index);
  // The point at a length ratio, searching forward from the caller's cursor
  // (from 0 when the ratio went backwards). Between two points the result is
  // interpolated, with the first one's anchor and Ratio 0.
  CurvePoint GetCurvePointRatio(int& index, float ratio);
  // 0 outside the segments.
  float GetSegmentLength(int index) const;
  // The curve points [begin, end] of a segment; false (both -1) outside the segments.
  bool GetSegmentRange(int segment, int& begin, int& end) const;
  void Refresh();
  // The index clamped to the segments first.
  void GetPointInSegment(int segmentIndex, Point& p0, Point& p1, Point& p2, Point& p3) const;
  int LoopIndex(int i) const;

  static float EstimateCurveLength(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                   const engine::Vector3& p3);
  // t clamped to [0, 1].
  static engine::Vector3 EvaluateCurve(const engine::Vector3& p0, const engine::Vector3& p1,
                                       const engine::Vector3& p2, const engine::Vector3& p3, float t);
  static float EvaluateCurve(float a1, float c1, float c2, float a2, float t);
  // Degrees at b between a and c; 0 when either side is (near) zero.
  static float MinAngle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);

  // A new array of count elements holding the first min(count, old size).
  template <typename T>
  static void AllocCurvePoints(std::vector<T>& points, int count) {
    std::vector<T> fresh(static_cast<size_t>(count < 0 ? 0 : count));
    const size_t keep = std::min(fresh.size(), points.size());
    for (size_t i = 0; i < keep; ++i) fresh[i] = points[i];
    points.swap(fresh);
  }

  const std::vector<CurvePoint>& CurvePoints() const { return m_curvePoints; }

 private:
  std::vector<CurvePoint> m_curvePoints;
  std::vector<int32_t> m_segmentIndexList;
  std::vector<float> m_segmentLengths;
  float m_length = 0.0f;
  bool m_flattened = false;
};

}  // namespace Lumora::GameFramework
