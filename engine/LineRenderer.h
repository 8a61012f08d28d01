// LineRenderer: a polyline drawn through its points as a strip, data only.
// The points are in world space unless useWorldSpace is off; a point count
// change keeps the leading points and adds new ones at the origin. The strip
// faces the view or lies in the object's local plane.
#pragma once

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

enum class LineAlignment { View = 0, TransformZ = 1 };

class LineRenderer : public Renderer {
 public:
  LineRenderer() = default;
  std::string TypeName() const override { return "LineRenderer"; }
  // Data: "positions" (a list of points), "useWorldSpace", "startWidth", "endWidth", "alignment".
  void Transfer(Serializer& s) override;

  int positionCount() const { return static_cast<int>(m_positions.size()); }
  // A negative count means none.
  void SetPositionCount(int count);
  // The origin outside 0 .. positionCount - 1.
  Vector3 GetPosition(int index) const;
  // Ignored outside 0 .. positionCount - 1.
  void SetPosition(int index, const Vector3& position);
  // Replaces every point (the count follows the list).
  void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
  const std::vector<Vector3>& positions() const { return m_positions; }
  // How often SetPositionCount changed the count (tests).
  int positionCountWrites() const { return m_countWrites; }

  bool useWorldSpace() const { return m_useWorldSpace; }
  void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
  float startWidth() const { return m_startWidth; }
  void SetStartWidth(float width) { m_startWidth = width; }
  float endWidth() const { return m_endWidth; }
  void SetEndWidth(float width) { m_endWidth = width; }
  LineAlignment alignment() const { return m_alignment; }
  void SetAlignment(LineAlignment alignment) { m_alignment = alignment; }

 private:
  std::vector<Vector3> m_positions;
  int m_countWrites = 0;
  bool m_useWorldSpace = true;
  float m_startWidth = 1.0f;
  float m_endWidth = 1.0f;
  LineAlignment m_alignment = LineAlignment::View;
};

}  // namespace engine
