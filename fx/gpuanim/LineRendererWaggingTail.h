// LineRendererWaggingTail: waves a line like a tail, by a travelling curve
// (node i lags i steps behind node 0) and by an inertial follow force that
// builds up when the object moves and fades by a fixed amount per frame.
// Both write every node from the points the line had at creation. Each
// steps on its own clock through EffectSteps: at most eight steps a frame,
// none for a step under a tenth of a millisecond.
#pragma once

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class LineRendererWaggingTail : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LineRendererWaggingTail"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::LineRenderer> lineRenderer;
  bool isSelfWagging = false;
  engine::Vector3 waggingDir = engine::Vector3(1.0f, 0.0f, 0.0f);
  engine::AnimationCurve waggingCurve;
  engine::AnimationCurve waggingAttenCurve;
  float waggingOffset = 1.0f;
  int curveSegmentCount = 30;
  float updateTime = 0.02f;
  bool isFollowWagging = false;
  engine::Vector3 followPosForce = engine::Vector3(1.0f, 1.0f, 1.0f);
  engine::Vector3 followPosForceAtten = engine::Vector3(0.1f, 0.1f, 0.1f);
  engine::AnimationCurve followPosCurve;
  engine::AnimationCurve followPosAttenCurve;
  int followCurveSegmentCount = 30;
  float followUpdateTime = 0.02f;

  int waggingIndex = 0;
  int followWaggingIndex = 0;
  int lineRendererNodeCount = 0;
  std::vector<engine::Vector3> originPosArray;
  float lapseTime = 0.0f;
  float followLapseTime = 0.0f;
  float curveSegmentCountF = 0.0f;
  float followCurveSegmentCountF = 0.0f;
  float lineRendererNodeCountF = 0.0f;
  engine::Vector3 previousPosition;
  engine::Vector3 currentVelocity;
  engine::Vector3 curForce;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Lumora::GameFramework
