/*
 * Collects world-space lines from registered drawing functions. A pass clears the old lines, then
 * calls each drawer with a fresh colour and matrix, which DrawLine reads at the moment of the
 * call.
 */
#include "engine/Gizmos.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

struct Drawer {
  int id = 0;
  std::function<void()> draw;
};

struct GizmoState {
  std::vector<Drawer> drawers;
  int nextId = 1;
  std::vector<GizmoLine> lines;
};

GizmoState& State() {
  static GizmoState state;
  return state;
}

}  // namespace

Color Gizmos::color{1.0f, 1.0f, 1.0f, 1.0f};
Matrix4x4 Gizmos::matrix = Matrix4x4::Identity();

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
  // Both ends are transformed now, so later changes to the matrix leave recorded lines alone.
  State().lines.push_back({matrix.MultiplyPoint3x4(from), matrix.MultiplyPoint3x4(to), color});
}

int Gizmos::AddDrawer(std::function<void()> onDrawGizmos) {
  GizmoState& s = State();
  const int id = s.nextId++;
  s.drawers.push_back({id, std::move(onDrawGizmos)});
  return id;
}

void Gizmos::RemoveDrawer(int id) {
  std::erase_if(State().drawers, [id](const Drawer& d) { return d.id == id; });
}

void Gizmos::RunDrawPass() {
  GizmoState& s = State();
  s.lines.clear();
  // Drawers may add or remove drawers while running, so the loop walks a copy; one added during a
  // pass first draws in the next.
  const std::vector<Drawer> drawers = s.drawers;
  for (const Drawer& d : drawers) {
    // The copy can still hold a drawer that an earlier one has just removed, so the live list
    // decides.
    const bool present = std::any_of(s.drawers.begin(), s.drawers.end(), [&](const Drawer& x) { return x.id == d.id; });
    if (!present || !d.draw) continue;
    color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    matrix = Matrix4x4::Identity();
    try {
      d.draw();
    } catch (const std::exception& e) {
      Debug::LogException(std::string("OnDrawGizmos: ") + e.what());
    }
  }
  color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  matrix = Matrix4x4::Identity();
}

const std::vector<GizmoLine>& Gizmos::Lines() { return State().lines; }

void Gizmos::Reset() {
  State() = GizmoState{};
  color = Color(1.0f, 1.0f, 1.0f, 1.0f);
  matrix = Matrix4x4::Identity();
}

}  // namespace engine
