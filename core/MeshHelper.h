// Triangles of the last quad of a growing mesh, and the even-odd
// point-in-polygon test.
#pragma once

#include <span>
#include <vector>

#include "engine/Vector.h"

namespace Lumora::GameFramework {

class MeshHelper {
 public:
  // count is the number of vertices so far, the last four forming a quad: appends
  // count-4, count-2, count-3, count-3, count-2, count-1.
  static void AddTriangle(std::vector<int>& triangles, int count);
  // Even-odd rule over the closed polygon; a point on a bottom edge counts as inside,
  // on a top edge as outside.
  static bool IsInPolygon(std::span<const engine::Vector2> points, float x, float y);
};

}  // namespace Lumora::GameFramework
