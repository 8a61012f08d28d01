#include "assets/AtlasEnginePacker.h"

#include "assets/AssetHelper.h"
#include "assets/AssetModule.h"
#include "assets/AtlasMapping.h"
#include "assets/LoadModule.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "engine/AssetBundle.h"
#include "engine/BundleAssets.h"
#include "engine/Sprite.h"

namespace Lumora::GameFramework {
namespace {

bool BundleMode() { return ConfigData::Instance().AssetBundleMode; }

// What a sprite-file load hands back: the atlas and the sprite asked for.
struct SpriteFileParam {
  std::string atlasName;
  std::string spriteName;
};

}  // namespace

void AtlasEnginePacker::Init(AtlasCache* cache) {
  m_cache = cache;
  if (!m_onAtlasBundleLoadCompleted) {
    m_onAtlasBundleLoadCompleted = [this](const std::any& result, const std::any& param) {
      OnAtlasBundleLoadCompleted(result, param);
    };
    m_onSpriteLoadCompleted = [this](const std::any& result, const std::any& param) {
      OnSpriteLoadCompleted(result, param);
    };
  }
  Clear();
  LoadModule* loads = LoadModule::Instance();
  if (!loads) return;
  loads->LoadAssetImmediate<engine::DataAsset>(AtlasMapping::kAssetPath, [this](engine::DataAsset* asset) {
    if (asset) ReadMapping(AtlasMapping::FromData(asset->data()));
  });
}

void AtlasEnginePacker::ReadMapping(const AtlasMapping& mapping) {
  size_t spriteCount = 0;
  size_t atlasCount = 0;
  for (const AtlasMapping::Group& group : mapping.groups) {
    atlasCount += group.atlas.size();
    for (const AtlasMapping::Atlas& atlas : group.atlas) spriteCount += atlas.sprites.size();
  }
  const bool bundleMode = BundleMode();
  m_spriteNameToAtlasNameDict.emplace();
  m_spriteNameToAtlasNameDict->reserve(spriteCount);
  m_atlasNameToSpriteDirDict.reset();
  if (!bundleMode) {
    m_atlasNameToSpriteDirDict.emplace();
    m_atlasNameToSpriteDirDict->reserve(atlasCount);
  }
  m_atlasNameToSpriteList.clear();
  LoadModule* loads = bundleMode ? LoadModule::Instance() : nullptr;
  auto& sprites = *m_spriteNameToAtlasNameDict;
  for (const AtlasMapping::Group& group : mapping.groups) {
    for (const AtlasMapping::Atlas& atlas : group.atlas) {
      const std::string atlasName = group.prefix + "_" + atlas.name;
      bool whole = true;
      if (bundleMode) {
        whole = loads && loads->HasAssetBundle(atlasName);
      } else {
        (*m_atlasNameToSpriteDirDict)[atlasName] = group.directory + "/" + atlas.name;
      }
      if (whole) {
        m_atlasNameToSpriteList[atlasName] = atlas.sprites;
        for (const std::string& sprite : atlas.sprites) sprites[sprite] = atlasName;
        continue;
      }
      for (const std::string& sprite : atlas.sprites) {
        std::string own = atlasName + "_" + sprite;
        m_atlasNameToSpriteList[own] = {sprite};
        sprites[sprite] = std::move(own);
      }
    }
  }
}

std::string AtlasEnginePacker::SpriteDir(const std::string& atlasName) const {
  if (!m_atlasNameToSpriteDirDict) return {};
  auto it = m_atlasNameToSpriteDirDict->find(atlasName);
  return it == m_atlasNameToSpriteDirDict->end() ? std::string() : it->second;
}

bool AtlasEnginePacker::CheckSpriteExist(AtlasInfo* atlas, const std::string& spriteName) {
  if (BundleMode()) return true;
  return atlas && atlas->Contains(spriteName);
}

int AtlasEnginePacker::DownloadAtlas(const std::string& name,
                                     const CallbackDefine::DownloadTaskCompletedHandler& onCompleted) {
  if (!BundleMode()) return 0;
  AssetModule* assets = AssetModule::Instance();
  if (!assets) return 0;
  return assets->DownloadAssetBundle(name, nullptr, onCompleted, std::any(), LoadPriority::HIGH);
}

void AtlasEnginePacker::LoadAtlas(const std::string& atlasName, const std::string& spriteName) {
  LoadModule* loads = LoadModule::Instance();
  if (!loads) return;
  if (BundleMode()) {
    loads->LoadBundle(atlasName, m_onAtlasBundleLoadCompleted, std::any(atlasName), false, LoadPriority::NORMAL);
    return;
  }
  std::string path;
  if (const std::string dir = SpriteDir(atlasName); !dir.empty()) {
    path = dir + "/" + spriteName + ".png";
  } else {
    Debuger::LogErrorFormat("找不到图集[{0}]对应的精灵目录", atlasName);
    path = std::string(kDefaultSpriteDir) + spriteName + ".png";
  }
  // A loose sprite file below "data", the persistent copy first.
  const std::any param = SpriteFileParam{atlasName, spriteName};
  loads->LoadResourceFile(AssetHelper::SearchFile("data", path, true), ResourceType::SPRITE,
                          [this, param](const std::any& result, const std::any&) {
                            OnSpriteLoadCompleted(result, param);
                          },
                          false);
}

void AtlasEnginePacker::OnAtlasBundleLoadCompleted(const std::any& result, const std::any& param) {
  const auto* atlasName = std::any_cast<std::string>(&param);
  if (!atlasName) return;
  const auto* bundle = std::any_cast<std::shared_ptr<engine::AssetBundle>>(&result);
  if (!bundle || !*bundle) {
    // The load took a count although nothing opened; with no entry nothing would give it back.
    if (LoadModule* loads = LoadModule::Instance()) loads->UnloadBundle(*atlasName, true);
    return;
  }
  if (!m_cache) return;
  AtlasInfo* atlas = GetAtlas(*m_cache, *atlasName);
  if (atlasName->starts_with(kWholeBundlePrefix)) {
    std::vector<engine::Sprite*> sprites;
    for (engine::Object* object : engine::BundleAssets::LoadAllAssets(*bundle, typeid(engine::Sprite))) {
      sprites.push_back(static_cast<engine::Sprite*>(object));
    }
    atlas->AddSprites(sprites);
    return;
  }
  static const std::vector<std::string> kNoSprites;
  auto it = m_atlasNameToSpriteList.find(*atlasName);
  atlas->SetAssetBundle(*bundle, it == m_atlasNameToSpriteList.end() ? kNoSprites : it->second);
}

void AtlasEnginePacker::OnSpriteLoadCompleted(const std::any& result, const std::any& param) {
  const auto* object = std::any_cast<engine::Object*>(&result);
  auto* sprite = object ? dynamic_cast<engine::Sprite*>(*object) : nullptr;
  const auto* asked = std::any_cast<SpriteFileParam>(&param);
  if (!sprite || !asked || !m_cache) return;
  // A sprite read from a file is known by the file's base name.
  sprite->SetName(asked->spriteName);
  GetAtlas(*m_cache, asked->atlasName)->AddSprite(sprite);
}

void AtlasEnginePacker::UnloadAtlas(const std::string& name) {
  if (!BundleMode()) return;
  if (LoadModule* loads = LoadModule::Instance()) loads->UnloadBundle(name, false);
}

}  // namespace Lumora::GameFramework
