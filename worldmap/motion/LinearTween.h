// LinearTween: flies its object in a straight line over a fixed time on the
// scaled frame time, then calls the scripts' callback once. A flight of no
// time arrives at its first update. Main thread.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {
class Transform;
}

namespace Lumora::GameFramework {

class LinearTween : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LinearTween"; }

  // Faces along end - begin, puts the object at begin (local) and starts.
  void Run(float beginX, float beginY, float beginZ, float endX, float endY, float endZ, float flyTime,
           std::function<void()> onTweeningCompleted);
  // Drops the callback and stops.
  void Cleanup();
  bool IsTweening() const { return _isTweening; }

  bool _isTweening = false;
  engine::Transform* _transform = nullptr;
  std::function<void()> _onTweeningCompleted;
  float _timePassed = 0.0f;
  float _flyTime = 0.0f;
  engine::Vector3 _sourcePos;
  engine::Vector3 _targetPos;

 protected:
  void Awake() override { _transform = transform(); }
  void Update() override;
};

}  // namespace Lumora::GameFramework
