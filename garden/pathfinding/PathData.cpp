/*
 * Builds a request and measures its resulting walk; the first length found is kept, so the points
 * and begin position must be final before GetPathLength is called.
 */
#include "garden/pathfinding/PathData.h"

#include <cmath>

PathData::PathData(int sx, int sz, int tx, int tz, bool fix, int id, std::shared_ptr<const EmptyData> empty)
    : startX(sx), startZ(sz), targetX(tx), targetZ(tz), isFix(fix), searchID(id), emptyData(std::move(empty)) {}

float PathData::GetPathLength() {
  if (pathLength >= 0.0f) return pathLength;
  if (mPaths.empty()) return -1.0f;
  double sum = 0.0;
  double px = beginX, pz = beginZ;
  for (const engine::Vector3& p : mPaths) {
    // Height is ignored: from (0, 0), the x, z points (3, 4) and (3, 10) give 5 + 6 = 11.
    const double dx = static_cast<double>(p.x) - px;
    const double dz = static_cast<double>(p.z) - pz;
    sum += std::sqrt(dx * dx + dz * dz);
    px = p.x;
    pz = p.z;
  }
  pathLength = static_cast<float>(sum);
  return pathLength;
}
