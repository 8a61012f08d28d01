#include "fx/gpuanim/GPUAnimatorController.h"

#include <stdexcept>

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

bool GPUAnimatorController::isGlobalPause = false;
float GPUAnimatorController::globalSpeed = 1.0f;

void GPUAnimatorController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("animator", animator);
  s.Field("isIgnoreGlobalPause", isIgnoreGlobalPause);
  s.Field("speed", speed);
}

void GPUAnimatorController::Awake() {
  if (!animator) animator = GetComponent<GPUAnimator>();
  if (GPUAnimator* target = animator.Get()) {
    // Through a copy: the script may clear or replace it, or destroy this controller.
    target->SetClipPlayEndCallback(m_lifetime.Guard([this](const std::string& clip) {
      if (const auto call = onClipPlayEnd) call(clip);
    }));
  }
}

GPUAnimator* GPUAnimatorController::Target() const { return animator.Get(); }

void GPUAnimatorController::Update() {
  GPUAnimator* target = Target();
  if (!target) return;
  const bool inPause = !isIgnoreGlobalPause && isGlobalPause;
  if (inPause != m_isInPause) {
    m_isInPause = inPause;
    if (inPause) {
      target->Pause();
    } else {
      target->Resume();
    }
  }
  if (!m_isInPause && myGlobalSpeed != globalSpeed) {
    myGlobalSpeed = globalSpeed;
    target->GlobalSpeed = speed * globalSpeed;
  }
}

void GPUAnimatorController::SetSpeed(float value) {
  speed = value;
  if (GPUAnimator* target = Target()) target->GlobalSpeed = speed * globalSpeed;
}

void GPUAnimatorController::Play(const std::string& animName, float fadeTime, bool isNormalizeTime) {
  GPUAnimator* target = Target();
  if (!target) throw std::runtime_error("GPUAnimatorController " + gameObject()->Name() + " has no animator");
  target->Play(animName, fadeTime, isNormalizeTime ? FadeTimeType::NormalizedTime : FadeTimeType::Time);
}

void GPUAnimatorController::Pause() {
  if (GPUAnimator* target = Target()) target->Pause();
}

void GPUAnimatorController::Stop() {
  if (GPUAnimator* target = Target()) target->Stop();
}

void GPUAnimatorController::GetNodePosition(const std::string& nodeName, float& x, float& y, float& z) const {
  GPUAnimator* target = Target();
  if (!target) {
    const engine::Vector3 p = transform()->Position();
    x = p.x, y = p.y, z = p.z;
    return;
  }
  engine::Vector3 position;
  engine::Quaternion rotation;
  target->GetVfxMatrixCurClipAndTime(nodeName, position, rotation);
  x = position.x, y = position.y, z = position.z;
}

}  // namespace Lumora::GameFramework
