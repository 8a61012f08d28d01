// RingbufferFootSteps: stamps footprints as particles behind a moving
// object, alternating right and left of its path, once it has moved more
// than the footprint distance. A timeline of switch times (whole seconds
// from the first frame) pauses and resumes the footprints; each switch index
// may bring its own start colour.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ParticleSystem.h"
#include "engine/Vector.h"

class RingbufferFootSteps : public engine::Behaviour {
 public:
  // The distance in force while footprints are paused.
  static constexpr float kPausedDelta = 999999.0f;

  std::string TypeName() const override { return "RingbufferFootSteps"; }
  void Transfer(engine::Serializer& s) override;

  // One footprint when the object has moved far enough (animation events call it too).
  void FootPrint();

  engine::Ref<engine::ParticleSystem> system;
  engine::Vector3 lastEmit;
  float delta = 1.0f;
  float logic_delta = 1.0f;
  float gap = 0.5f;
  int dir = 1;
  std::vector<int> timelineEvent;
  std::vector<bool> timelineStatus;
  float curFrame = 0.0f;
  int frameIndex = 0;
  engine::ParticleSystem::EmitParams ep;
  std::vector<engine::Color32> customColors;

 protected:
  void Start() override;
  void Update() override;
};
