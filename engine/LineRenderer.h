// LineRenderer: a polyline drawn as a strip of a given width, data only: its
// positions, start and end widths and how the strip is aligned (facing the
// view, or lying in the object's local plane).
#pragma once

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

enum class LineAlignment { View = 0, TransformZ = 1 };

class LineRenderer : public Renderer {
 public:
  std::string TypeName() const override { return "LineRenderer"; }
  void Transfer(Serializer& s) override;

  float startWidth() const { return m_startWidth; }
  void SetStartWidth(float width) { m_startWidth = width; }
  float endWidth() const { return m_endWidth; }
  void SetEndWidth(float width) { m_endWidth = width; }
  LineAlignment alignment() const { return m_alignment; }
  void SetAlignment(LineAlignment alignment) { m_alignment = alignment; }
  bool useWorldSpace() const { return m_useWorldSpace; }
  void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }

  int positionCount() const { return static_cast<int>(m_positions.size()); }
  // New positions are at the origin; fewer drop the last ones.
  void SetPositionCount(int count) { m_positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
  // Out of range: ignored (a read gives the origin).
  void SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) m_positions[static_cast<size_t>(index)] = position;
  }
  Vector3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_positions[static_cast<size_t>(index)] : Vector3();
  }
  void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
  const std::vector<Vector3>& positions() const { return m_positions; }

 private:
  float m_startWidth = 1.0f;
  float m_endWidth = 1.0f;
  LineAlignment m_alignment = LineAlignment::View;
  bool m_useWorldSpace = true;
  std::vector<Vector3> m_positions;
};

}  // namespace engine
