// ISpriteSetter: the contract of anything that shows a sprite by name and
// holds one reference on the atlas of the sprite it shows. The atlas module
// hands sprites to setters through it; setters reach the atlas module only
// through SpriteSetterHelper's hooks.
//
// A setter is created not awake: a name set before its creation callback
// becomes the pending name and is applied when it wakes. Afterwards it shows
// either no sprite (no atlas held) or one sprite (one reference on that
// sprite's atlas), given back when it shows another sprite or is destroyed.
// Main thread.
#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace Lumora::GameFramework {

class ISpriteSetter {
 public:
  virtual ~ISpriteSetter() = default;

  // The setter's component has been created (its creation callback ran).
  virtual bool IsAwake() const = 0;
  // The pending name: set before the setter woke, or waiting for its atlas's
  // download; empty when none.
  virtual const std::string& SpriteNameForDownload() const = 0;
  virtual void SetSpriteNameForDownload(const std::string& spriteName) = 0;
  // The setter's object name and its parent's (empty without a parent), for diagnostics.
  virtual void GetName(std::string& selfName, std::string& parentName) const = 0;
  // Shows the sprite (or none) and remembers the atlas name, giving back the
  // reference on the atlas it remembered before. An empty name holds nothing.
  virtual void SetSprite(engine::Sprite* sp, const std::string& atlasName) = 0;
  // Asks for a sprite by name.
  virtual void SetSpriteName(const std::string& spriteName) = 0;
};

}  // namespace Lumora::GameFramework
