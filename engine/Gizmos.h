// Gizmo lines of the editor-draw pass. Components register a drawing function
// (their OnDrawGizmos); the pass runs when the editor draws, which a headless
// engine never does by itself: tools and tests call Gizmos::RunDrawPass, then
// read the lines, in world space. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector.h"

namespace engine {

struct GizmoLine {
  Vector3 from;
  Vector3 to;
  Color color;
};

class Gizmos {
 public:
  // Reset to white and identity before each drawing function.
  static Color color;
  static Matrix4x4 matrix;

  // A line from and to points of `matrix`'s space, in `color`.
  static void DrawLine(const Vector3& from, const Vector3& to);

  // Returns an id for RemoveDrawer.
  static int AddDrawer(std::function<void()> onDrawGizmos);
  static void RemoveDrawer(int id);
  // Forgets the last pass's lines and calls every drawing function in the order added.
  static void RunDrawPass();
  static const std::vector<GizmoLine>& Lines();
  // No drawers and no lines (tests).
  static void Reset();
};

}  // namespace engine
