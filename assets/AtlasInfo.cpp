#include "assets/AtlasInfo.h"

#include "engine/AssetBundle.h"
#include "engine/BundleAssets.h"
#include "engine/Sprite.h"
#include "engine/Utf.h"

namespace Lumora::GameFramework {

void AtlasInfo::Clear() {
  // The base too: a pooled entry must not carry the count or free-list key of its last use.
  CacheObject::Clear();
  m_sprites.clear();
  m_assetBundle.reset();
}

void AtlasInfo::AddSprite(engine::Sprite* sprite) {
  if (sprite) m_sprites[sprite->Name()] = engine::Ref<engine::Sprite>(sprite);
}

void AtlasInfo::AddSprites(const std::vector<engine::Sprite*>& sprites) {
  for (engine::Sprite* sprite : sprites) AddSprite(sprite);
}

bool AtlasInfo::Contains(const std::string& spriteName) const { return m_sprites.count(spriteName) != 0; }

bool AtlasInfo::GetSprite(const std::string& name, engine::Sprite*& sprite) {
  sprite = nullptr;
  auto it = m_sprites.find(name);
  if (it == m_sprites.end()) return false;
  if (engine::Sprite* stored = it->second.Get()) {
    sprite = stored;
    return true;
  }
  if (!m_assetBundle) return true;
  engine::Sprite* loaded =
      engine::BundleAssets::LoadAsset<engine::Sprite>(m_assetBundle, engine::ToLowerInvariant(name));
  if (!loaded) return false;
  it->second = engine::Ref<engine::Sprite>(loaded);
  sprite = loaded;
  return true;
}

void AtlasInfo::SetAssetBundle(std::shared_ptr<engine::AssetBundle> ab, const std::vector<std::string>& spriteNames) {
  m_assetBundle = std::move(ab);
  for (const std::string& name : spriteNames) m_sprites[name] = engine::Ref<engine::Sprite>();
}

size_t AtlasInfo::LoadedSpriteCount() const {
  size_t n = 0;
  for (const auto& [name, sprite] : m_sprites) n += sprite.Get() ? 1 : 0;
  return n;
}

}  // namespace Lumora::GameFramework
