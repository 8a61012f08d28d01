/*
 * Gives two unrelated renderer kinds one interface: Find returns either as a Behaviour, and Read
 * and Write cast it back to reach its property block.
 */
#include "render/lights/LightingRenderer.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework::LightingRenderer {

engine::Behaviour* Find(engine::GameObject* object) {
  if (!object) return nullptr;
  // An object with both kinds yields its Renderer; the sprite renderer is the fallback.
  if (auto* r = object->GetComponent<engine::Renderer>()) return r;
  return object->GetComponent<engine::SpriteRenderer>();
}

// A dynamic_cast of null gives null, so a null result from Find makes this return false and makes
// Write do nothing.
bool Read(engine::Behaviour* renderer, engine::MaterialPropertyBlock& block) {
  if (auto* r = dynamic_cast<engine::Renderer*>(renderer)) {
    r->GetPropertyBlock(block);
    return true;
  }
  if (auto* s = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
    s->GetPropertyBlock(block);
    return true;
  }
  return false;
}

void Write(engine::Behaviour* renderer, const engine::MaterialPropertyBlock& block) {
  if (auto* r = dynamic_cast<engine::Renderer*>(renderer)) {
    r->SetPropertyBlock(block);
  } else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(renderer)) {
    s->SetPropertyBlock(block);
  }
}

bool IsMeshOrSkinned(const engine::Behaviour* renderer) {
  // Renderers of other kinds give false here, although Read and Write accept them.
  return dynamic_cast<const engine::MeshRenderer*>(renderer) ||
         dynamic_cast<const engine::SkinnedMeshRenderer*>(renderer);
}

}  // namespace Lumora::GameFramework::LightingRenderer
