#include "fx/gpuanim/GPUAnimPlayer.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"

namespace Lumora::GameFramework {

void GPUAnimPlayer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("fadeTime", fadeTime);
  s.Field("ClipName1", ClipName1);
  s.Field("ClipName2", ClipName2);
  s.Field("ClipName3", ClipName3);
  s.Field("ClipName4", ClipName4);
  s.Field("ClipName5", ClipName5);
  s.Field("ClipName6", ClipName6);
}

void GPUAnimPlayer::Awake() {
  // Inactive ones too: the children are not active yet while their parent wakes.
  gAnimator = GetComponentInChildren<GPUAnimator>(true);
  animator = GetComponentInChildren<engine::Animator>(true);
}

void GPUAnimPlayer::PlayClip(const std::string& clip) {
  if (GPUAnimator* g = gAnimator.Get()) {
    g->Play(clip, fadeTime, FadeTimeType::NormalizedTime);
  } else if (engine::Animator* a = animator.Get()) {
    a->CrossFade(clip, fadeTime);
  }
}

void GPUAnimPlayer::Update() {
  const std::array<const std::string*, 6> clips{&ClipName1, &ClipName2, &ClipName3,
                                                &ClipName4, &ClipName5, &ClipName6};
  for (int i = 0; i < 6; ++i) {
    const auto key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + i);
    if (engine::Input::GetKeyUp(key)) PlayClip(*clips[static_cast<size_t>(i)]);
  }
  if (GPUAnimator* g = gAnimator.Get()) {
    engine::Vector3 position;
    engine::Quaternion rotation;
    g->GetVfxMatrixCurClipAndTime("v_fire", position, rotation);
    engine::Debug::Log(fmt::format("v_fire of {}: ({:.3f}, {:.3f}, {:.3f})", g->CurAnimName, position.x, position.y,
                            position.z));
  }
}

}  // namespace Lumora::GameFramework
