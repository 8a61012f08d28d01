#include "platform/sound/CameraDistanceSoundControl.h"

#include <algorithm>
#include <cmath>

#include "core/RegisteredModule.h"
#include "engine/Camera.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "platform/sound/SoundModule.h"

namespace Lumora::GameFramework {

void CameraDistanceSoundControl::Transfer(engine::Serializer& s) {
  s.Field("TargetCamera", TargetCamera);
  s.Field("Param", Param);
  s.Field("Controls", Controls);
}

float CameraDistanceSoundControl::Evaluate(const engine::Vector4& param, float distance) {
  const float t = std::clamp((distance - param.x) / (param.y - param.x), 0.0f, 1.0f);
  return param.z + t * (param.w - param.z);
}

void CameraDistanceSoundControl::Start() {
  if (!gameRunning || !gameRunning()) SetEnabled(false);
}

void CameraDistanceSoundControl::LateUpdate() {
  engine::Camera* camera = TargetCamera.Get();
  if (!camera) return;
  const float distance = camera->orthographic() ? camera->orthographicSize() : transform()->LocalPosition().z;
  if (std::fabs(distance - m_value) < 0.1f) return;
  m_value = distance;
  if (std::fabs(Param.y - Param.x) <= 0.01f) return;
  const float value = Evaluate(Param, distance);
  SoundModule* sounds = FindRegisteredModule<SoundModule>();
  if (!sounds) return;
  if (Controls.empty()) {
    sounds->SetDistanceControl(value);
    return;
  }
  for (const SoundDistanceControlData& pair : Controls) sounds->SetCategoryControl(pair.category, pair.control, value);
}

}  // namespace Lumora::GameFramework
