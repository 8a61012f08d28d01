#include "fx/gpuanim/FixedLengthTrailEffect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void FixedLengthTrailEffect::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("lineRenderer", lineRenderer);
  s.Field("isUseStartLength", isUseStartLength);
  s.Field("fixedLength", fixedLength);
  s.Field("minLength", minLength);
}

void FixedLengthTrailEffect::Awake() {
  if (!lineRenderer.Get()) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  engine::LineRenderer* line = lineRenderer.Get();
  positions.clear();
  curLength = 0.0f;
  const int n = line ? line->positionCount() : 0;
  for (int i = n - 1; i >= 1; --i) {
    positions.push_back(line->GetPosition(i));
    curLength += Vector3::Distance(line->GetPosition(i), line->GetPosition(i - 1));
  }
  positions.push_back(n > 1 ? line->GetPosition(0) : Vector3::Zero());
  if (isUseStartLength) fixedLength = curLength;
  prePos = transform()->Position();
  // A spacing that is not positive would ask for endless points: keep the two ends.
  lineRendererPosCount = minLength > 0.0f ? static_cast<int>(std::ceil(fixedLength / minLength)) : 2;
  if (lineRendererPosCount < 2) lineRendererPosCount = 2;
  if (line) line->SetPositionCount(lineRendererPosCount);
  minLengthPower = minLength * minLength;
}

void FixedLengthTrailEffect::Update() {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  curPos = transform()->Position();
  line->SetPosition(0, curPos);
  if ((curPos - prePos).SqrMagnitude() < minLengthPower) return;
  // The reference follows the last rebuild, so the line keeps up with slow motion.
  prePos = curPos;
  float sum = 0.0f;
  float spacing = 0.0f;
  int next = 1;
  Vector3 last = Vector3::Zero();
  for (int k = static_cast<int>(positions.size()) - 1; k >= 1; --k) {
    const float d = Vector3::Distance(positions[static_cast<size_t>(k)], positions[static_cast<size_t>(k - 1)]);
    sum += d;
    spacing += d;
    last = positions[static_cast<size_t>(k - 1)];
    bool place = sum >= fixedLength;
    if (!place && spacing >= minLength) {
      place = true;
      spacing = 0.0f;
    }
    if (!place) continue;
    if (next >= lineRendererPosCount) {
      positions.erase(positions.begin());
      break;
    }
    line->SetPosition(next++, last);
  }
  for (int i = next; i < lineRendererPosCount; ++i) line->SetPosition(i, last);
  positions.push_back(curPos);
}

}  // namespace Lumora::GameFramework
