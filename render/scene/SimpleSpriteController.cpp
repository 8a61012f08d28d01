/*
 * Swaps the sprite on one renderer; both SetSprite overloads end in Show, which does nothing
 * without a renderer.
 */
#include "render/scene/SimpleSpriteController.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"

void SimpleSpriteController::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("spriteRenderer", spriteRenderer);
  s.Field("sprites", sprites);
}

// A renderer assigned beforehand is kept; only an empty reference is filled from the own object.
void SimpleSpriteController::Awake() {
  if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void SimpleSpriteController::Show(engine::Sprite* sprite) {
  if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->SetSprite(sprite);
}

void SimpleSpriteController::SetSprite(int index) {
  if (index < 0 || index >= static_cast<int>(sprites.size())) return;
  // An empty slot within the range passes null on to the renderer, whereas the search by name
  // skips empty slots.
  Show(sprites[static_cast<size_t>(index)].Get());
}

void SimpleSpriteController::SetSprite(const std::string& name) {
  for (const auto& sprite : sprites) {
    if (sprite && sprite->Name() == name) Show(sprite.Get());
  }
}
