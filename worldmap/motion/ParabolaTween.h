// ParabolaTween: throws its object in a ballistic arc from a start height to
// the ground on the scaled frame time: the height is SourceFlyHeight at the
// start, MaxFlyHeight at half the flight and 0 at its end, while it moves
// across at FlySpeed. It lands wherever the integrated movement stands when
// the height reaches 0; a throw with no flight time (start and end alike)
// lands at its first update. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Transform;
}

namespace Lumora::GameFramework {

class ParabolaTween : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ParabolaTween"; }
  void Transfer(engine::Serializer& s) override;

  void Run(float beginX, float beginZ, float endX, float endZ, std::function<void()> onTweeningCompleted);
  void Run(float beginX, float beginZ, float endX, float endZ, float flySpeed, float sourceFlyHeight,
           float maxFlyHeight, std::function<void()> onTweeningCompleted);
  // Drops the callback and stops.
  void Cleanup();
  bool IsTweening() const { return _isTweening; }

  float FlySpeed = 0.5f;  // horizontal units per second
  float SourceFlyHeight = 1.0f;
  float MaxFlyHeight = 2.0f;
  engine::Transform* _transform = nullptr;
  std::function<void()> _onTweeningCompleted;
  bool _isTweening = false;
  float _timePassed = 0.0f;
  float _horizontalFlySpeed = 0.0f;
  float _verticalFlySpeed = 0.0f;
  float _gravity = 0.0f;
  engine::Vector3 _sourceForward;
  bool IsRotation = true;

 protected:
  void Awake() override { _transform = transform(); }
  void Update() override;

 private:
  bool m_landAtOnce = false;
};

}  // namespace Lumora::GameFramework
