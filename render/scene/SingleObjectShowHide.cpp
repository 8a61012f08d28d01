/*
 * Switches a target between shown and hidden, by scale or by active state as showHideType says; a
 * missing target throws before anything changes.
 */
#include "render/scene/SingleObjectShowHide.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"

void SingleObjectShowHide::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("targetObj", targetObj);
  s.Field("showHideType", showHideType);
}

void SingleObjectShowHide::ShowHide(bool isShow) {
  engine::Transform* target = targetObj.Get();
  if (!target) throw engine::NullReferenceError("SingleObjectShowHide: targetObj is null or destroyed");
  if (showHideType == ShowHideType::Scale) {
    // Showing sets the scale to one, not to whatever it was before hiding.
    target->SetLocalScale(isShow ? engine::Vector3::One() : engine::Vector3::Zero());
  } else {
    target->gameObject()->SetActive(isShow);
  }
}
