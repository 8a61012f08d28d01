#include "worldmap/motion/MarchDistanceSensor.h"

#include <fmt/format.h>

#include <exception>

#include "assets/config/GameSettingData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void MarchDistanceSensor::Awake() {
  _cacheTransform = transform();
  m_coTime = GameSettingData::Instance().MarchDistanceCheckTime;
}

void MarchDistanceSensor::OnDestroy() {
  _isMonitoring = false;
  // Also a timer stopped but not yet taken out: the list must not keep a
  // node that is about to die.
  ExTimer::Remove(static_cast<ICoTimer*>(this), true);
}

bool MarchDistanceSensor::InRange() const {
  const engine::Transform* target = _targetTransform.Get();
  if (!target || !_cacheTransform) return true;
  const engine::Vector3 a = _cacheTransform->Position();
  const engine::Vector3 b = target->Position();
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz <= _sqrMonitoringDistance;
}

bool MarchDistanceSensor::StartMonitoring(engine::Transform* targetTransform, float monitoringDistance) {
  _targetTransform = targetTransform;
  _sqrMonitoringDistance = monitoringDistance * monitoringDistance;
  _isMonitoring = true;
  _isInMonitoringState = InRange();
  ExTimer::Add(static_cast<ICoTimer*>(this));
  return _isInMonitoringState;
}

void MarchDistanceSensor::StopMonitoring() {
  _isMonitoring = false;
  ExTimer::Remove(static_cast<ICoTimer*>(this), false);
}

void MarchDistanceSensor::OnCoTimer(float) {
  if (!_isMonitoring || !_targetTransform.Get()) return;
  const bool inRange = InRange();
  if (inRange == _isInMonitoringState) return;
  _isInMonitoringState = inRange;
  if (!_triggerMonitorEvent) return;
  // The timer pass would swallow a failure silently: it is logged here.
  try {
    auto callback = _triggerMonitorEvent;
    callback(inRange);
  } catch (const std::exception& e) {
    engine::Debug::LogException(fmt::format("MarchDistanceSensor ({}): {}", gameObject() ? gameObject()->Name() : "",
                                            e.what()));
  }
}

}  // namespace Lumora::GameFramework
