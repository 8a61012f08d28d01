// AtlasSpritePacker: the atlas module's mapping tables (sprite name to atlas
// name, and with bundle mode off atlas name to its folder of loose sprite
// files) and the strategy by which atlases are downloaded, loaded and
// unloaded. Until a mapping is read no sprite is known. Main thread.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "assets/AtlasInfo.h"
#include "assets/CacheObjectManager.h"
#include "core/CallbackDefine.h"

namespace Lumora::GameFramework {

class AtlasSpritePacker {
 public:
  using AtlasCache = CacheObjectManager<AtlasInfo>;

  virtual ~AtlasSpritePacker() = default;

  // Reads the mapping; the entries it makes go to the cache.
  virtual void Init(AtlasCache* cache) = 0;
  // The download task id of the atlas; 0 when nothing has to be downloaded.
  virtual int DownloadAtlas(const std::string& name,
                            const CallbackDefine::DownloadTaskCompletedHandler& onCompleted) = 0;
  // Loads the atlas (or the one sprite of it) into its cache entry, synchronously.
  virtual void LoadAtlas(const std::string& atlasName, const std::string& spriteName) = 0;
  // Gives back what LoadAtlas took, once the cache released the entry.
  virtual void UnloadAtlas(const std::string& name) = 0;
  // The entry can serve the sprite without another load.
  virtual bool CheckSpriteExist(AtlasInfo* atlas, const std::string& spriteName) = 0;

  // The cache's entry of that name, made when absent.
  AtlasInfo* GetAtlas(AtlasCache& cache, const std::string& name);
  // Forgets both maps.
  void Clear();
  // Some atlas lists the sprite.
  bool Contains(const std::string& spriteName) const;
  // False, with an empty name, when no atlas lists the sprite.
  bool TryGetAtlasName(const std::string& spriteName, std::string& atlasName) const;

 protected:
  std::optional<std::unordered_map<std::string, std::string>> m_spriteNameToAtlasNameDict;
  std::optional<std::unordered_map<std::string, std::string>> m_atlasNameToSpriteDirDict;
};

}  // namespace Lumora::GameFramework
