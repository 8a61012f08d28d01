// SimpleSpriteController: switches a sprite renderer's sprite by index or by
// name among its list.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

class SimpleSpriteController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SimpleSpriteController"; }
  void Transfer(engine::Serializer& s) override;

  // Nothing for an index outside the list.
  void SetSprite(int index);
  // Every sprite of that name in turn, so the last match stays; nothing without one.
  void SetSprite(const std::string& name);

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::vector<engine::Ref<engine::Sprite>> sprites;

 protected:
  void Awake() override;

 private:
  void Show(engine::Sprite* sprite);
};
