// MarchDistanceSensor: every CoTime seconds (GameSettingData's
// MarchDistanceCheckTime) compares the x/z distance between its object and a
// target with a radius and reports when the target enters or leaves it. It
// ticks as a time timer of ExTimer while monitoring. Main thread.
#pragma once

#include <functional>
#include <string>

#include "core/ExTimer.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace Lumora::GameFramework {

class MarchDistanceSensor : public engine::Behaviour, public ICoTimer {
 public:
  std::string TypeName() const override { return "MarchDistanceSensor"; }

  void Init(std::function<void(bool)> triggerMonitorEvent) { _triggerMonitorEvent = std::move(triggerMonitorEvent); }
  // Starts watching target (a missing one counts as in range); returns
  // whether it is in range now, which becomes the state.
  bool StartMonitoring(engine::Transform* targetTransform, float monitoringDistance);
  // The timer is taken out at its next pass.
  void StopMonitoring();

  bool IsMonitoring() const { return _isMonitoring; }
  bool State() const { return _isInMonitoringState; }

  float CoTime() const override { return m_coTime; }
  void OnCoTimer(float dt) override;
  std::string ToString() const override { return "MarchDistanceSensor"; }

  engine::Transform* _cacheTransform = nullptr;
  engine::Ref<engine::Transform> _targetTransform;
  bool _isMonitoring = false;
  bool _isInMonitoringState = true;
  float _sqrMonitoringDistance = 0.0f;
  std::function<void(bool)> _triggerMonitorEvent;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool InRange() const;
  float m_coTime = 0.1f;
};

}  // namespace Lumora::GameFramework
