#include "fx/gpuanim/LineRendererWaggingTail.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "fx/EffectSteps.h"

namespace Lumora::GameFramework {

using engine::Vector3;

namespace {

float Fade(float v, float atten) {
  const float m = std::max(0.0f, std::fabs(v) - atten);
  return v < 0.0f ? -m : m;
}

}  // namespace

void LineRendererWaggingTail::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("lineRenderer", lineRenderer);
  s.Field("isSelfWagging", isSelfWagging);
  s.Field("waggingDir", waggingDir);
  s.Field("waggingCurve", waggingCurve);
  s.Field("waggingAttenCurve", waggingAttenCurve);
  s.Field("waggingOffset", waggingOffset);
  s.Field("curveSegmentCount", curveSegmentCount);
  s.Field("updateTime", updateTime);
  s.Field("isFollowWagging", isFollowWagging);
  s.Field("followPosForce", followPosForce);
  s.Field("followPosForceAtten", followPosForceAtten);
  s.Field("followPosCurve", followPosCurve);
  s.Field("followPosAttenCurve", followPosAttenCurve);
  s.Field("followCurveSegmentCount", followCurveSegmentCount);
  s.Field("followUpdateTime", followUpdateTime);
}

void LineRendererWaggingTail::Awake() {
  if (!lineRenderer.Get()) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  waggingIndex = followWaggingIndex = 0;
  lapseTime = followLapseTime = 0.0f;
  const engine::LineRenderer* line = lineRenderer.Get();
  originPosArray = line ? line->positions() : std::vector<Vector3>();
  lineRendererNodeCount = static_cast<int>(originPosArray.size());
  curveSegmentCountF = static_cast<float>(curveSegmentCount);
  followCurveSegmentCountF = static_cast<float>(followCurveSegmentCount);
  lineRendererNodeCountF = static_cast<float>(lineRendererNodeCount);
  previousPosition = transform()->Position();
  followPosForceAtten = Vector3(std::fabs(followPosForceAtten.x), std::fabs(followPosForceAtten.y),
                                std::fabs(followPosForceAtten.z));
  curForce = Vector3::Zero();
}

void LineRendererWaggingTail::Update() {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line || lineRendererNodeCount == 0) return;
  const float dt = engine::Time::DeltaTime();
  const int n = std::min(lineRendererNodeCount, line->positionCount());
  if (isSelfWagging) {
    if (const int steps = EffectSteps::Take(lapseTime, dt, updateTime); steps > 0 && curveSegmentCount > 0) {
      waggingIndex += steps;
      for (int i = 0; i < n; ++i) {
        const float phase =
            static_cast<float>(std::max(0, waggingIndex - i) % curveSegmentCount) / curveSegmentCountF;
        const float amp = waggingAttenCurve.Evaluate(static_cast<float>(i) / lineRendererNodeCountF);
        line->SetPosition(i, originPosArray[static_cast<size_t>(i)] +
                                 waggingDir * (waggingCurve.Evaluate(phase) * amp * waggingOffset));
      }
    }
  }
  if (isFollowWagging) {
    if (const int steps = EffectSteps::Take(followLapseTime, dt, followUpdateTime);
        steps > 0 && followCurveSegmentCount > 0) {
      followWaggingIndex += steps;
      const Vector3 p = transform()->Position();
      curForce = curForce + (p - previousPosition);
      previousPosition = p;
      curForce = Vector3(Fade(curForce.x, followPosForceAtten.x), Fade(curForce.y, followPosForceAtten.y),
                         Fade(curForce.z, followPosForceAtten.z));
      const Vector3 force = Vector3::Scale(curForce, followPosForce);
      for (int i = 0; i < n; ++i) {
        const float phase = static_cast<float>(std::max(0, followWaggingIndex - i) % followCurveSegmentCount) /
                            followCurveSegmentCountF;
        const float amp = followPosAttenCurve.Evaluate(static_cast<float>(i) / lineRendererNodeCountF);
        line->SetPosition(i, originPosArray[static_cast<size_t>(i)] + force * (followPosCurve.Evaluate(phase) * amp));
      }
    }
  }
}

}  // namespace Lumora::GameFramework
