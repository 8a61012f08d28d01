/*
 * Computes grid places from a child's index and writes them as local positions. ApplyLayout runs
 * only when called, so children added later stay where they are until the next call.
 */
#include "render/scene/SkinAutoLayout.h"

#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void SkinAutoLayout::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("startPosition", startPosition);
  s.Field("step", step);
  s.Field("maxCountPerLine", maxCountPerLine);
  s.Field("lineOffset", lineOffset);
}

engine::Vector3 SkinAutoLayout::PositionOf(int index, const engine::Vector3& start, const engine::Vector3& step,
                                           int maxCountPerLine, const engine::Vector3& lineOffset) {
  int column = index;
  int line = 0;
  // A negative count means nothing sensible: it counts as 0, one line.
  if (maxCountPerLine > 0) {
    column = index % maxCountPerLine;
    line = index / maxCountPerLine;
  }
  return start + step * static_cast<float>(column) + lineOffset * static_cast<float>(line);
}

void SkinAutoLayout::ApplyLayout() {
  engine::Transform* t = transform();
  // Active state is not tested, so a hidden child also takes up a place.
  for (int i = 0; i < t->ChildCount(); ++i) {
    t->GetChild(i)->SetLocalPosition(PositionOf(i, startPosition, step, maxCountPerLine, lineOffset));
  }
}

}  // namespace Lumora::GameFramework
