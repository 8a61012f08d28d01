/*
 * On disable, makes the object inactive in itself unless it is being destroyed.
 */
#include "render/scene/EffectHideMark.h"

#include "engine/GameObject.h"

void EffectHideMark::OnDisable() {
  engine::GameObject* go = gameObject();
  if (go && go->activeSelf() && !go->IsDestroying()) go->SetActive(false);
}
