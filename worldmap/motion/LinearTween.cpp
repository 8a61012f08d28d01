#include "worldmap/motion/LinearTween.h"

#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void LinearTween::Run(float beginX, float beginY, float beginZ, float endX, float endY, float endZ, float flyTime,
                      std::function<void()> onTweeningCompleted) {
  _sourcePos = engine::Vector3(beginX, beginY, beginZ);
  _targetPos = engine::Vector3(endX, endY, endZ);
  _flyTime = flyTime;
  _onTweeningCompleted = std::move(onTweeningCompleted);
  const engine::Vector3 along = _targetPos - _sourcePos;
  if (along.SqrMagnitude() > 0.0f) _transform->SetLocalRotation(engine::Quaternion::LookRotation(along));
  _timePassed = 0.0f;
  _transform->SetLocalPosition(_sourcePos);
  _isTweening = true;
}

void LinearTween::Cleanup() {
  _onTweeningCompleted = nullptr;
  _isTweening = false;
}

void LinearTween::Update() {
  if (!_isTweening) return;
  _timePassed += engine::Time::DeltaTime();
  // No flight time means arrival, also in a frame of no time.
  const float t = _flyTime > 0.0f ? engine::Mathf::Clamp01(_timePassed / _flyTime) : 1.0f;
  _transform->SetLocalPosition(_sourcePos + (_targetPos - _sourcePos) * t);
  if (_timePassed < _flyTime) return;
  _isTweening = false;
  auto callback = std::move(_onTweeningCompleted);
  _onTweeningCompleted = nullptr;
  if (callback) callback();
}

}  // namespace Lumora::GameFramework
