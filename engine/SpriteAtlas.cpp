#include "engine/SpriteAtlas.h"

#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, Texture2D* texture) : Asset(std::move(name)), m_texture(texture) {}

SpriteAtlas* SpriteAtlas::Create(std::string name, Texture2D* texture, const std::vector<SpriteInfo>& sprites) {
  SpriteAtlas* atlas = Asset::Create<SpriteAtlas>(std::move(name), texture);
  for (const SpriteInfo& info : sprites) {
    Sprite* sprite = Sprite::Create(texture, info.rect, info.pivot, info.pixelsPerUnit, info.border);
    if (!sprite) continue;
    sprite->SetName(info.name);
    bool replaced = false;
    for (Ref<Sprite>& existing : atlas->m_sprites) {
      if (existing && existing->Name() == info.name) {
        Object::DestroyImmediate(existing.Get());
        existing = sprite;
        replaced = true;
        break;
      }
    }
    if (!replaced) atlas->m_sprites.emplace_back(sprite);
  }
  return atlas;
}

Texture2D* SpriteAtlas::texture() const { return m_texture.Get(); }

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (const Ref<Sprite>& s : m_sprites) {
    if (s && s->Name() == name) return s.Get();
  }
  return nullptr;
}

std::vector<Sprite*> SpriteAtlas::GetSprites() const {
  std::vector<Sprite*> out;
  for (const Ref<Sprite>& s : m_sprites) {
    if (s) out.push_back(s.Get());
  }
  return out;
}

void SpriteAtlas::DestroyNow() {
  std::vector<Ref<Sprite>> sprites = std::move(m_sprites);
  for (Ref<Sprite>& s : sprites) Object::DestroyImmediate(s.Get());
  Asset::DestroyNow();
}

}  // namespace engine
