// AtlasEnginePacker: the packer the atlas module uses. It reads
// "config/atlas_mapping.asset": in bundle mode an atlas whose bundle the
// asset-to-bundle table knows is loaded as a whole, and every sprite of an
// atlas without one becomes an atlas of its own (atlas name + "_" + sprite
// name); with bundle mode off every atlas is a folder of sprite files. A
// sprite listed twice belongs to the atlas that comes last.
//
// Loads are synchronous. A bundle whose name begins with "atlas_" has every
// sprite loaded at once; any other bundle stays open and each sprite is
// loaded the first time it is asked for. Each loaded atlas bundle holds one
// bundle count, given back by UnloadAtlas when the cache releases the
// atlas; a bundle that does not open gives its count back at once and makes
// no entry, so the next request tries again. Main thread.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "assets/AtlasSpritePacker.h"

namespace Lumora::GameFramework {

class AtlasMapping;

class AtlasEnginePacker final : public AtlasSpritePacker {
 public:
  static constexpr const char* kWholeBundlePrefix = "atlas_";
  static constexpr const char* kDefaultSpriteDir = "ui/atlas/";

  void Init(AtlasCache* cache) override;
  // In bundle mode the shared download of the atlas's bundle (HIGH); 0 otherwise.
  int DownloadAtlas(const std::string& name, const CallbackDefine::DownloadTaskCompletedHandler& onCompleted) override;
  void LoadAtlas(const std::string& atlasName, const std::string& spriteName) override;
  void UnloadAtlas(const std::string& name) override;
  // Bundle-backed atlases load any of their sprites on demand.
  bool CheckSpriteExist(AtlasInfo* atlas, const std::string& spriteName) override;

  // The mapping's tables (also for tests).
  void ReadMapping(const AtlasMapping& mapping);
  const std::unordered_map<std::string, std::vector<std::string>>& AtlasSpriteLists() const {
    return m_atlasNameToSpriteList;
  }
  // The loose-file folder of an atlas; empty when none (or in bundle mode).
  std::string SpriteDir(const std::string& atlasName) const;

 private:
  void OnAtlasBundleLoadCompleted(const std::any& result, const std::any& param);
  void OnSpriteLoadCompleted(const std::any& result, const std::any& param);

  std::unordered_map<std::string, std::vector<std::string>> m_atlasNameToSpriteList;
  AtlasCache* m_cache = nullptr;
  CallbackDefine::LoadHandler m_onAtlasBundleLoadCompleted;
  CallbackDefine::LoadHandler m_onSpriteLoadCompleted;
};

}  // namespace Lumora::GameFramework
