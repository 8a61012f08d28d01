#include "fx/sprite/LineRendererVerletTail.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "fx/EffectSteps.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void LineRendererVerletTail::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("lineRenderer", lineRenderer);
  s.Field("isPlaying", isPlaying);
  s.Field("force", force);
  s.Field("rigidity", rigidity);
  s.Field("customFixedDeltaTime", customFixedDeltaTime);
}

void LineRendererVerletTail::Initialization() {
  if (!lineRenderer.Get()) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  nodes.clear();
  segments.clear();
  const engine::LineRenderer* lr = lineRenderer.Get();
  if (!lr) return;
  for (const Vector3& p : lr->positions()) nodes.push_back({p, p, false});
  if (nodes.empty()) return;
  nodes.front().locked = true;
  segments.reserve(nodes.size() - 1);
  for (size_t i = 0; i + 1 < nodes.size(); ++i)
    segments.push_back({&nodes[i], &nodes[i + 1], Vector3::Distance(nodes[i].position, nodes[i + 1].position)});
}

void LineRendererVerletTail::Update() {
  if (!isPlaying) return;
  const int steps = EffectSteps::Take(accumulatedTime, engine::Time::DeltaTime(), customFixedDeltaTime);
  for (int i = 0; i < steps; ++i) Simulation();
  Rendering();
}

void LineRendererVerletTail::CustomFixedUpdate() {
  if (EffectSteps::Runs(customFixedDeltaTime)) Simulation();
  Rendering();
}

void LineRendererVerletTail::Simulation() {
  if (nodes.empty()) return;
  const float dt = customFixedDeltaTime;
  const engine::Transform* t = transform();
  for (Node& node : nodes) {
    if (node.locked) continue;
    const Vector3 p = t->InverseTransformPoint(node.position);
    const Vector3 o = t->InverseTransformPoint(node.oldPosition);
    const Vector3 next = p + (p - o) + force * (dt * dt);
    node.position = t->TransformPoint(next);
    node.oldPosition = t->TransformPoint(p);
  }
  for (int pass = 0; pass < rigidity; ++pass) {
    for (Segment& s : segments) {
      const Vector3 v = s.nodeB->position - s.nodeA->position;
      const float sq = v.SqrMagnitude();
      if (sq < 1e-10f) continue;
      const float length = std::sqrt(sq);
      const float k = 0.5f * (length - s.length) / length;
      if (!s.nodeA->locked) s.nodeA->position = s.nodeA->position + v * k;
      if (!s.nodeB->locked) s.nodeB->position = s.nodeB->position - v * k;
    }
  }
  nodes.front().position = nodes.front().oldPosition = t->Position();
}

void LineRendererVerletTail::Rendering() {
  engine::LineRenderer* lr = lineRenderer.Get();
  if (!lr) return;
  const int n = std::min(lr->positionCount(), static_cast<int>(nodes.size()));
  for (int i = 0; i < n; ++i) lr->SetPosition(i, nodes[static_cast<size_t>(i)].position);
}

}  // namespace Lumora::GameFramework
