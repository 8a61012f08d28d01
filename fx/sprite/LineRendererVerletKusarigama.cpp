#include "fx/sprite/LineRendererVerletKusarigama.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "fx/EffectSteps.h"
#include "fx/vfx/TrailResets.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void LineRendererVerletKusarigama::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("lineRenderer", lineRenderer);
  s.Field("isUseFixedAcceleration", isUseFixedAcceleration);
  s.Field("acceleration", acceleration);
  s.Field("isAccelerationChange", isAccelerationChange);
  s.Field("forceStrength", forceStrength);
  s.Field("rigidity", rigidity);
  s.Field("segmentLength", segmentLength);
  s.Field("segmentLengthMax", segmentLengthMax);
  s.Field("maxNodeCount", maxNodeCount);
  s.Field("startNodeObj", startNodeObj);
  s.Field("endNodeObj", endNodeObj);
  s.Field("updateTime", updateTime);
}

Vector3 LineRendererVerletKusarigama::HandPosition() const {
  const engine::Transform* t = startNodeObj.Get();
  return t ? t->Position() : Vector3::Zero();
}

Vector3 LineRendererVerletKusarigama::HeadPosition() const {
  const engine::Transform* t = endNodeObj.Get();
  return t ? t->Position() : Vector3::Zero();
}

void LineRendererVerletKusarigama::Initialization() {
  if (!lineRenderer.Get()) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  lapseTime = 0.0f;
  // A chain needs both ends.
  maxNodeCount = std::max(2, maxNodeCount);
  const Vector3 p = HandPosition();
  if (engine::LineRenderer* lr = lineRenderer.Get()) {
    lr->SetPositionCount(maxNodeCount);
    for (int i = 0; i < maxNodeCount; ++i) lr->SetPosition(i, p);
  }
  nodes.assign(static_cast<size_t>(maxNodeCount), Node{p, p, false});
  segments.clear();
  segments.reserve(nodes.size() - 1);
  for (size_t i = 0; i + 1 < nodes.size(); ++i) segments.push_back({&nodes[i], &nodes[i + 1]});
  if (!isUseFixedAcceleration) UpdateAcceleration();
}

void LineRendererVerletKusarigama::UpdateAcceleration() {
  const Vector3 d = HeadPosition() - HandPosition();
  const float m = d.Magnitude();
  acceleration = m < 1e-5f ? Vector3::Zero() : d / m * forceStrength;
}

void LineRendererVerletKusarigama::SetAcceleration(const Vector3& a) {
  acceleration = a;
  isUseFixedAcceleration = true;
  isAccelerationChange = false;
}

const LineRendererVerletKusarigama::Segment* LineRendererVerletKusarigama::GetSegment(int index) const {
  if (index < 0 || index >= static_cast<int>(segments.size())) return nullptr;
  return &segments[static_cast<size_t>(index)];
}

void LineRendererVerletKusarigama::Update() {
  if (TimeController::isGlobalPause || nodes.empty()) return;
  // A step time that runs no step (0, or below the minimum); the line still follows the nodes.
  if (!EffectSteps::Runs(updateTime)) {
    ApplyPos();
    return;
  }
  const int steps =
      EffectSteps::Take(lapseTime, engine::Time::DeltaTime() * TimeController::globalTimeScale, updateTime);
  for (int i = 0; i < steps; ++i) ComputePos(updateTime);
  if (steps > 0) ApplyPos();
}

void LineRendererVerletKusarigama::ComputePos(float dt) {
  if (nodes.empty()) return;
  if (isAccelerationChange && !isUseFixedAcceleration) UpdateAcceleration();
  const Vector3 hand = HandPosition();
  const Vector3 head = HeadPosition();
  const float d = Vector3::Distance(head, hand);
  const int n = static_cast<int>(nodes.size());
  // More spans than nodes pay them all out: so does a longest segment of 1e-10, whose count
  // would not fit an int, and a distance that is not a number.
  const float spans = segmentLengthMax > 0.0f ? std::ceil(d / segmentLengthMax) : static_cast<float>(n);
  const int paid = spans < static_cast<float>(n) ? static_cast<int>(spans) : n;
  curEndNodeIndex = std::max(n - paid - 1, 0);
  for (int i = n - 1; i >= 0; --i) {
    Node& node = nodes[static_cast<size_t>(i)];
    if (i < n - 1 && i > curEndNodeIndex) {
      const Vector3 next = node.position * 2.0f - node.prePosition + acceleration * (dt * dt);
      node.prePosition = node.position;
      node.position = next;
      node.locked = false;
    } else {
      node.locked = true;
      node.position = node.prePosition = (i == n - 1) ? hand : head;
    }
  }
  for (int pass = 0; pass < rigidity; ++pass) {
    for (Segment& s : segments) {
      const Vector3 v = s.nodeB->position - s.nodeA->position;
      const float sq = v.SqrMagnitude();
      if (sq < 1e-10f) continue;
      const float length = std::sqrt(sq);
      const float k = 0.5f * (length - segmentLength) / length;
      if (!s.nodeA->locked) s.nodeA->position = s.nodeA->position + v * k;
      if (!s.nodeB->locked) s.nodeB->position = s.nodeB->position - v * k;
    }
  }
}

void LineRendererVerletKusarigama::ApplyPos() {
  engine::LineRenderer* lr = lineRenderer.Get();
  if (!lr) return;
  const int n = std::min(lr->positionCount(), static_cast<int>(nodes.size()));
  for (int i = 0; i < n; ++i) lr->SetPosition(i, nodes[static_cast<size_t>(i)].position);
}

// --- KusarigamaHeadController -------------------------------------------------------

void KusarigamaHeadController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("kusarigama", kusarigama);
}

void KusarigamaHeadController::Awake() {
  if (!kusarigama.Get()) kusarigama = gameObject()->GetComponent<LineRendererVerletKusarigama>();
  isValid = kusarigama.Get() != nullptr;
}

void KusarigamaHeadController::LateUpdate() {
  if (!isValid) return;
  const LineRendererVerletKusarigama* chain = kusarigama.Get();
  if (!chain || chain->GetSegments().empty()) return;
  const auto& last = chain->GetSegments().back();
  const Vector3 d = last.nodeA->position - last.nodeB->position;
  const float m = d.Magnitude();
  transform()->SetForward(m < 1e-5f ? Vector3::Zero() : d / m);
}

}  // namespace Lumora::GameFramework
