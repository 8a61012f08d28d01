#include "worldmap/motion/ParabolaTween.h"

#include <cmath>

#include "engine/Quaternion.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

using engine::Vector3;

void ParabolaTween::Transfer(engine::Serializer& s) {
  s.Field("FlySpeed", FlySpeed);
  s.Field("SourceFlyHeight", SourceFlyHeight);
  s.Field("MaxFlyHeight", MaxFlyHeight);
  s.Field("IsRotation", IsRotation);
}

void ParabolaTween::Run(float beginX, float beginZ, float endX, float endZ, float flySpeed, float sourceFlyHeight,
                        float maxFlyHeight, std::function<void()> onTweeningCompleted) {
  FlySpeed = flySpeed;
  SourceFlyHeight = sourceFlyHeight;
  MaxFlyHeight = maxFlyHeight;
  Run(beginX, beginZ, endX, endZ, std::move(onTweeningCompleted));
}

void ParabolaTween::Run(float beginX, float beginZ, float endX, float endZ,
                        std::function<void()> onTweeningCompleted) {
  _onTweeningCompleted = std::move(onTweeningCompleted);
  _transform->SetLocalPosition(Vector3(beginX, SourceFlyHeight, beginZ));
  const Vector3 across(endX - beginX, 0.0f, endZ - beginZ);
  _sourceForward = across.Normalized();
  if (IsRotation && _sourceForward.SqrMagnitude() > 0.0f) {
    _transform->SetLocalRotation(engine::Quaternion::LookRotation(_sourceForward));
  }
  const float distance = across.Magnitude();
  const float flyTime = distance / FlySpeed;
  const float h0 = SourceFlyHeight;
  const float hm = MaxFlyHeight;
  // Start and end alike (or no speed across) leave no flight time to fill.
  m_landAtOnce = !(flyTime > 0.0f) || !std::isfinite(flyTime);
  _verticalFlySpeed = m_landAtOnce ? 0.0f : (4.0f * hm - 3.0f * h0) / flyTime;
  _gravity = m_landAtOnce ? 0.0f : 4.0f * (2.0f * hm - h0) / (flyTime * flyTime);
  _horizontalFlySpeed = FlySpeed;
  _timePassed = 0.0f;
  _isTweening = true;
}

void ParabolaTween::Cleanup() {
  _onTweeningCompleted = nullptr;
  _isTweening = false;
}

void ParabolaTween::Update() {
  if (!_isTweening) return;
  const float dt = engine::Time::DeltaTime();
  _timePassed += dt;
  const Vector3 from = _transform->LocalPosition();
  float height = SourceFlyHeight + _verticalFlySpeed * _timePassed - _gravity * _timePassed * _timePassed / 2.0f;
  if (height < 0.0f || m_landAtOnce) height = 0.0f;
  Vector3 to = from;
  if (!m_landAtOnce) to += _sourceForward * (_horizontalFlySpeed * dt);
  to.y = height;
  _transform->SetLocalPosition(to);
  const Vector3 moved = to - from;
  if (IsRotation && moved.SqrMagnitude() > 0.0f) _transform->SetLocalRotation(engine::Quaternion::LookRotation(moved));
  if (height > 0.0f) return;
  _isTweening = false;
  auto callback = std::move(_onTweeningCompleted);
  _onTweeningCompleted = nullptr;
  if (callback) callback();
}

}  // namespace Lumora::GameFramework
