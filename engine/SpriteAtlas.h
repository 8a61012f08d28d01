// SpriteAtlas: named sprites over one texture. The atlas owns its sprites
// (destroying it destroys them); the texture stays with whoever loaded it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

class Sprite;
class Texture2D;

class SpriteAtlas final : public Asset {
 public:
  struct SpriteInfo {
    std::string name;
    Rect rect;  // texture pixels
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Vector4 border;
  };

  // Entries that Sprite::Create refuses are logged and left out; a later
  // entry of the same name replaces an earlier one.
  static SpriteAtlas* Create(std::string name, Texture2D* texture, const std::vector<SpriteInfo>& sprites);

  Texture2D* texture() const;
  int spriteCount() const { return static_cast<int>(m_sprites.size()); }
  // The atlas's own sprite of that name (the same object every time); null when absent.
  Sprite* GetSprite(std::string_view name) const;
  // Every sprite, in the order of the entries.
  std::vector<Sprite*> GetSprites() const;

 protected:
  void DestroyNow() override;

 private:
  friend class Asset;
  SpriteAtlas(std::string name, Texture2D* texture);

  Ref<Texture2D> m_texture;
  std::vector<Ref<Sprite>> m_sprites;
};

}  // namespace engine
