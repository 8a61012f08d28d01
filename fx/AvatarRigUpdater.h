// The bone computation of avatars. For now the process-wide switch of its
// parallel job system, which the tuning asset sets; the updater itself comes
// with the animation subsystem.
#pragma once

namespace Lumora::GameFramework {

class AvatarRigUpdater {
 public:
  // An avatar computes its bones in parallel only while this and its own switch are set.
  static inline bool GlobalEnableJobSystem = true;
};

}  // namespace Lumora::GameFramework
