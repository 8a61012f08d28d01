// SpriteSetter: the component that shows a sprite by name on a sprite
// renderer or a UI image of its own object (the renderer first), through the
// atlas module's hooks. It holds at most one atlas reference, the one taken
// for the sprite it shows, and gives it back when it shows another sprite or
// is destroyed. A name set before it wakes is applied when it wakes.
// Main thread.
#pragma once

#include <array>
#include <string>

#include "assets/ISpriteSetter.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class SpriteSetter : public engine::Behaviour, public ISpriteSetter {
 public:
  // Finds a component of one kind on an object; null when it has none.
  using ComponentFinder = engine::Component* (*)(const engine::GameObject& go);
  // The kinds of target searched, in this order: the sprite renderer, the UI image.
  static const std::array<ComponentFinder, 2> ComponentTypes;

  SpriteSetter() = default;
  std::string TypeName() const override { return "SpriteSetter"; }
  void Transfer(engine::Serializer& s) override;

  // The component that shows the sprite: set in data, else found on first use.
  engine::Ref<engine::Component> Target;

  bool IsAwake() const override { return m_isAwake; }
  const std::string& SpriteNameForDownload() const override { return m_spriteNameForDownload; }
  void SetSpriteNameForDownload(const std::string& spriteName) override { m_spriteNameForDownload = spriteName; }
  void GetName(std::string& selfName, std::string& parentName) const override;
  // Puts the sprite on a sprite renderer or UI image target (other targets are
  // left alone), then holds the atlas, with or without a target.
  void SetSprite(engine::Sprite* sp, const std::string& atlasName) override;
  // Nothing without a target.
  void SetSpriteName(const std::string& spriteName) override;

  // True when Target is set, looking it up on the own object first when it is not.
  bool FindTarget();
  // Gives back the atlas held so far, then holds this one (empty: none).
  void SetAtlasName(const std::string& atlasName);
  const std::string& AtlasName() const { return m_atlasName; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string m_atlasName;
  bool m_isAwake = false;
  std::string m_spriteNameForDownload;
};

}  // namespace Lumora::GameFramework
