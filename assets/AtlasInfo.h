// AtlasInfo: the atlas module's cache entry of one atlas (its Name is the
// atlas name): the atlas's sprites by name, and for an atlas that is not
// loaded whole the bundle kept open to load its sprites one by one. The
// sprites belong to the bundle they came from; the entry only refers to them.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/CacheObject.h"
#include "engine/Object.h"

namespace engine {
class AssetBundle;
class Sprite;
}  // namespace engine

namespace Lumora::GameFramework {

class AtlasInfo final : public CacheObject {
 public:
  // The sprites and the bundle go, with the base fields.
  void Clear() override;

  // Stores the sprite under its own name, replacing.
  void AddSprite(engine::Sprite* sprite);
  void AddSprites(const std::vector<engine::Sprite*>& sprites);
  // The name is listed (loaded or not).
  bool Contains(const std::string& spriteName) const;
  // False when the name is not listed. True with the sprite when one is
  // stored, or with none when no bundle is kept; otherwise the sprite is
  // loaded from the kept bundle by its lower-cased name and kept (false when
  // the bundle has none).
  bool GetSprite(const std::string& name, engine::Sprite*& sprite);
  // Keeps the bundle and lists every name with no sprite (replacing).
  void SetAssetBundle(std::shared_ptr<engine::AssetBundle> ab, const std::vector<std::string>& spriteNames);

  const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return m_assetBundle; }
  size_t SpriteCount() const { return m_sprites.size(); }
  // Listed names whose sprite is loaded.
  size_t LoadedSpriteCount() const;

 private:
  std::unordered_map<std::string, engine::Ref<engine::Sprite>> m_sprites;
  std::shared_ptr<engine::AssetBundle> m_assetBundle;
};

}  // namespace Lumora::GameFramework
