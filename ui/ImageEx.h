// ImageEx: the image control every screen uses instead of the engine's UI
// image. For now the part the atlas module needs: pictures set by sprite
// name (ISpriteSetter), holding one reference on the atlas of the sprite it
// shows, and the atlas module's fallback texture while it has no sprite. The
// rest of the control comes with the UI work. Main thread.
#pragma once

#include <string>

#include "assets/ISpriteSetter.h"
#include "engine/ui/Image.h"

namespace Lumora::GameFramework {

class ImageEx : public engine::Image, public ISpriteSetter {
 public:
  ImageEx() = default;
  std::string TypeName() const override { return "ImageEx"; }
  void Transfer(engine::Serializer& s) override;

  // The sprite name shown when the control is created; setting it does not change the picture.
  const std::string& SpriteName() const { return m_SpriteName; }
  void SetSpriteNameProperty(std::string spriteName) { m_SpriteName = std::move(spriteName); }
  const std::string& AtlasName() const { return m_atlasName; }

  // Shows the sprite and gives back the atlas held so far (atlas name "").
  void SetSprite(engine::Sprite* sprite) override;

  bool IsAwake() const override { return m_isAwake; }
  const std::string& SpriteNameForDownload() const override { return m_spriteNameForDownload; }
  void SetSpriteNameForDownload(const std::string& spriteName) override { m_spriteNameForDownload = spriteName; }
  void GetName(std::string& selfName, std::string& parentName) const override;
  // Shows the sprite unless it is shown already, gives back the atlas held so far and holds atlasName.
  void SetSprite(engine::Sprite* sp, const std::string& atlasName) override;
  void SetSpriteName(const std::string& spriteName) override;

  // The sprite's texture; without one the atlas module's fallback texture
  // for this image, else the engine's white texture.
  engine::Texture2D* mainTexture() const override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string m_atlasName;
  std::string m_SpriteName;
  bool m_isAwake = false;
  std::string m_spriteNameForDownload;
};

}  // namespace Lumora::GameFramework
