/*
 * Sends the controller a forced request with zero transition time on each enable; an unset
 * controller or unknown name leaves playback as it was.
 */
#include "fx/avatar/CustomAnimatorControllerOnEnablePlay.h"

namespace Lumora::GameFramework {

void CustomAnimatorControllerOnEnablePlay::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("controller", controller);
  s.Field("animationName", animationName);
}

void CustomAnimatorControllerOnEnablePlay::OnEnable() {
  if (CustomAnimatorController* c = controller.Get()) c->ForcePlay(animationName, 0.0f, false);
}

}  // namespace Lumora::GameFramework
