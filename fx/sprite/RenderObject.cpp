#include "fx/sprite/RenderObject.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void RenderObject::Dispose() {
  if (engine::GameObject* go = gameObject()) engine::Object::Destroy(go);
}

void RenderObject::DoFade(bool visible) {
  // The switch runs the object's enable and disable scripts, which may
  // destroy this component: the fade then ends without a report. The report
  // is called through a copy, as it may clear or replace itself.
  const engine::Ref<RenderObject> self(this);
  if (engine::GameObject* go = gameObject()) go->SetActive(visible);
  if (!self) return;
  if (const auto call = m_onFadeComplete) call(visible);
}

void RenderObject::Fade(bool visible, FadeCompleteHandler onComplete) {
  m_onFadeComplete = std::move(onComplete);
  DoFade(visible);
}

}  // namespace Lumora::GameFramework
