// What the rig updater ticks 30 times a second: the bone-texture rigs and
// the sprite avatars.
#pragma once

namespace Lumora::GameFramework {

class IAvatarRig {
 public:
  virtual ~IAvatarRig() = default;
  // dt: seconds since the target's previous tick.
  virtual void OnUpdate(float dt) = 0;
};

// The shader property names of the rigs and sprite avatars.
struct AvatarRigDefine {
  static constexpr const char* OFFSET = "_Offset";
  static constexpr const char* FRAME = "_Frame";
  static constexpr const char* TIME = "_Time";
};

}  // namespace Lumora::GameFramework
