// The renderers that the lighting components write: mesh, skinned and other
// renderers and sprite renderers (which are not engine Renderers here). One
// block is read from a renderer, changed and written back, so renderers keep
// sharing their materials.
#pragma once

#include "engine/Component.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework::LightingRenderer {

// The object's renderer or sprite renderer; null without one.
engine::Behaviour* Find(engine::GameObject* object);
// False (block untouched) when it is neither kind.
bool Read(engine::Behaviour* renderer, engine::MaterialPropertyBlock& block);
void Write(engine::Behaviour* renderer, const engine::MaterialPropertyBlock& block);
// Mesh and skinned mesh renderers take the single-light properties.
bool IsMeshOrSkinned(const engine::Behaviour* renderer);

}  // namespace Lumora::GameFramework::LightingRenderer
