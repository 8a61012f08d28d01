// SkinAutoLayout: lays its children out on a grid, maxCountPerLine to a
// line (0 or less: all on one line).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SkinAutoLayout : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SkinAutoLayout"; }
  void Transfer(engine::Serializer& s) override;

  // Child i at startPosition + step * column + lineOffset * line.
  void ApplyLayout();
  void ApplyLayoutInEditor() { ApplyLayout(); }
  // The child's place in the grid.
  static engine::Vector3 PositionOf(int index, const engine::Vector3& start, const engine::Vector3& step,
                                    int maxCountPerLine, const engine::Vector3& lineOffset);

  engine::Vector3 startPosition = engine::Vector3::Zero();
  engine::Vector3 step = engine::Vector3(1.0f, 0.0f, 0.0f);
  int maxCountPerLine = 5;
  engine::Vector3 lineOffset = engine::Vector3(0.0f, 0.0f, 1.0f);
};

}  // namespace Lumora::GameFramework
