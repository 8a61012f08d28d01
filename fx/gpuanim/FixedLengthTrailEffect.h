// FixedLengthTrailEffect: a line of fixed length that follows its object,
// rebuilt from the path history at a minimum spacing whenever the object has
// moved at least minLength from the last rebuilt position.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class FixedLengthTrailEffect : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "FixedLengthTrailEffect"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::LineRenderer> lineRenderer;
  bool isUseStartLength = true;
  float fixedLength = 1.0f;
  float minLength = 0.01f;
  // Oldest first.
  std::vector<engine::Vector3> positions;
  engine::Vector3 curPos;
  engine::Vector3 prePos;
  float curLength = 0.0f;
  float minLengthPower = 0.0f;
  int lineRendererPosCount = 0;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Lumora::GameFramework
