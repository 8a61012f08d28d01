#include "fx/sprite/RenderObject.h"

#include "engine/GameObject.h"

namespace Lumora::GameFramework {

void RenderObject::Dispose() {
  if (engine::GameObject* go = gameObject()) engine::Object::Destroy(go);
}

void RenderObject::DoFade(bool visible) {
  if (engine::GameObject* go = gameObject()) go->SetActive(visible);
  if (m_onFadeComplete) m_onFadeComplete(visible);
}

void RenderObject::Fade(bool visible, FadeCompleteHandler onComplete) {
  m_onFadeComplete = std::move(onComplete);
  DoFade(visible);
}

}  // namespace Lumora::GameFramework
