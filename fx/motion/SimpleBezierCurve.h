// SimpleBezierCurve: a piecewise cubic Bezier path. Points alternate path
// and control points: 3i is path point i, 3i + 1 and 3i + 2 are the control
// points of segment i, 3i + 3 is path point i + 1 (k segments: 3k + 1
// points; trailing points beyond that belong to no segment). Refresh
// measures each segment and gives it the share of the normalised time that
// its length has of the whole, so Evaluate(t) moves at an even pace.
//
// Lengths are sampled ceil(estimate * accuracy) times per segment; the chord
// from the last sample to the segment's end is not counted, and a segment of
// fewer than 2 samples measures 0 (a curve of length 0 shares its time
// equally). The derived arrays only grow, so a refresh after the first
// allocates nothing unless the curve gained segments; only the first
// SegmentCount entries count. Evaluation allocates nothing.
#pragma once

#include <utility>
#include <vector>

#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SimpleBezierCurve {
 public:
  void Refresh();

  float TotalLength() const { return m_TotalLength; }
  int SegmentCount() const { return m_SegmentCount; }
  int PathPointCount() const { return m_PathPointCount; }
  int PointCount() const { return static_cast<int>(m_Points.size()); }
  // Point 0 and the last path point (zero when absent).
  engine::Vector3 FirstPathPoint() const;
  engine::Vector3 LastPathPoint() const;

  engine::Vector3 Evaluate(float t) const;
  engine::Vector3 EvaluateSegment(int index, float t) const;
  // (segment, rate within it) for normalised time t.
  std::pair<int, float> EvaluateIndexAndRate(float t) const;
  // Clears the list and fills it with ceil(TotalLength * accuracy) positions
  // from t = 0 on, the end point left out.
  void EvaluateCurvePoints(std::vector<engine::Vector3>& buffer, float accuracy) const;

  // Neither refreshes.
  void ReplacePoints(const std::vector<engine::Vector3>* points);
  void ReplacePoints(const std::vector<engine::Vector3>& points) { ReplacePoints(&points); }
  void GetPoints(std::vector<engine::Vector3>& points) const;

  void SetPointAt(int index, const engine::Vector3& position);
  void SetPathPointAt(int index, const engine::Vector3& position) { SetPointAt(3 * index, position); }
  void SetControlPointAt(int index, const engine::Vector3& c1, const engine::Vector3& c2);
  bool TryGetPointAt(int index, engine::Vector3& position) const;
  bool TryGetPathPointAt(int index, engine::Vector3& position) const { return TryGetPointAt(3 * index, position); }
  bool TryGetControlPointAt(int index, engine::Vector3& c1, engine::Vector3& c2) const;
  engine::Vector3 GetPointOrDefaultAt(int index) const;
  engine::Vector3 GetPathPointOrDefaultAt(int index) const { return GetPointOrDefaultAt(3 * index); }

  float GetSegmentLength(int index) const;
  float GetSegmentDuration(int index) const;

  static float EstimateCurveLength(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                   const engine::Vector3& p3);

  // Replaces the array only when it is shorter than count.
  template <typename T>
  static void AllocateArray(std::vector<T>& array, int count) {
    if (static_cast<int>(array.size()) < count) array.resize(static_cast<size_t>(count));
  }

  std::vector<engine::Vector3> m_Points;
  int m_EstimateAccuracy = 10;
  int m_PathPointCount = 0;
  int m_SegmentCount = 0;
  std::vector<float> m_SegmentLengths;
  std::vector<float> m_SegmentTimeDuration;
  float m_TotalLength = 0.0f;
};

}  // namespace Lumora::GameFramework
