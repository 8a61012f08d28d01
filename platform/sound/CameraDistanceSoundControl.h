// CameraDistanceSoundControl: turns a camera's distance (its orthographic
// size, or its object's local z) into a control value for the middleware,
// after all updates of each frame. Param: x near distance, y far distance,
// z value at near, w value at far. Moves under 0.1 are ignored.
#pragma once

#include <functional>
#include <vector>

#include "assets/config/GameSettingData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class Camera;
class Serializer;
}  // namespace engine

namespace Lumora::GameFramework {

class CameraDistanceSoundControl : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CameraDistanceSoundControl"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Camera> TargetCamera;
  engine::Vector4 Param;
  std::vector<SoundDistanceControlData> Controls;  // empty: the game settings' list

  // Whether the game's entry component runs; filled by the start-up.
  static inline std::function<bool()> gameRunning;

  float Value() const { return m_value; }
  // value = z + t (w - z), t = (distance - x) / (y - x) clamped to 0..1.
  static float Evaluate(const engine::Vector4& param, float distance);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float m_value = 0;
};

}  // namespace Lumora::GameFramework
