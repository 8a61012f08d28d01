// LineRendererVerletTail: a tail anchored at its own object that swings
// under a force given in the object's local space, one node per point of its
// line renderer, stepped at a fixed time on the plain frame time.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class LineRendererVerletTail : public engine::Behaviour {
 public:
  struct Node {
    engine::Vector3 position;
    engine::Vector3 oldPosition;
    bool locked = false;
  };
  struct Segment {
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
    float length = 0.0f;
  };

  std::string TypeName() const override { return "LineRendererVerletTail"; }
  void Transfer(engine::Serializer& s) override;

  void Initialization();
  // One step (when the step time runs steps: EffectSteps), then the line is written.
  void CustomFixedUpdate();
  void Simulation();
  void Rendering();
  const std::vector<Node>& GetNodes() const { return nodes; }

  engine::Ref<engine::LineRenderer> lineRenderer;
  bool isPlaying = true;
  engine::Vector3 force = engine::Vector3(0.0f, 0.0f, 30.0f);
  int rigidity = 10;
  float customFixedDeltaTime = 0.02f;
  float accumulatedTime = 0.0f;

 protected:
  void Start() override { Initialization(); }
  void Update() override;

 private:
  std::vector<Node> nodes;
  std::vector<Segment> segments;
};

}  // namespace Lumora::GameFramework
