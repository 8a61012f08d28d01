// LineRendererVerletKusarigama: a chain of a fixed number of nodes between a
// hand (start object) and a weighted head (end object), simulated with Verlet
// steps of a fixed length and drawn by a line renderer. How many nodes hang
// free follows from the hand-head distance: nodes 0 .. curEndNodeIndex stay
// on the head, the last node on the hand. Follows TimeController's pause and
// time scale.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class LineRendererVerletKusarigama : public engine::Behaviour {
 public:
  struct Node {
    engine::Vector3 position;
    engine::Vector3 prePosition;
    bool locked = false;
  };
  struct Segment {
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
  };

  std::string TypeName() const override { return "LineRendererVerletKusarigama"; }
  void Transfer(engine::Serializer& s) override;

  // Builds the nodes once (at least 2) and gives the line that many points.
  void Initialization();
  void ComputePos(float deltaTime);
  void ApplyPos();
  void UpdateAcceleration();
  // Fixed from now on: no recomputation before the steps.
  void SetAcceleration(const engine::Vector3& a);
  void SetStartNode(engine::Transform* startNode) { startNodeObj = startNode; }
  // Null outside 0 .. count - 1.
  const Segment* GetSegment(int index) const;
  const std::vector<Segment>& GetSegments() const { return segments; }
  const std::vector<Node>& GetNodes() const { return nodes; }

  engine::Ref<engine::LineRenderer> lineRenderer;
  bool isUseFixedAcceleration = false;
  engine::Vector3 acceleration;
  bool isAccelerationChange = false;
  float forceStrength = 30.0f;
  int rigidity = 10;
  float segmentLength = 1.0f;
  float segmentLengthMax = 2.0f;
  int maxNodeCount = 10;
  engine::Ref<engine::Transform> startNodeObj;
  engine::Ref<engine::Transform> endNodeObj;
  float updateTime = 0.02f;
  int curEndNodeIndex = 0;
  float lapseTime = 0.0f;

 protected:
  void Start() override { Initialization(); }
  void Update() override;

 private:
  engine::Vector3 HandPosition() const;
  engine::Vector3 HeadPosition() const;

  std::vector<Node> nodes;
  std::vector<Segment> segments;
};

// Turns its object along the chain's last segment (from the hand node toward
// the next one), after all updates of each frame.
class KusarigamaHeadController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "KusarigamaHeadController"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<LineRendererVerletKusarigama> kusarigama;
  bool isValid = false;

 protected:
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Lumora::GameFramework
