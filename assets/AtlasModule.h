// AtlasModule: sprites by name from reference-counted atlases. The mapping
// "config/atlas_mapping.asset" groups sprite names into atlases; an atlas is
// loaded (after its bundle is downloaded, when it is not on the device) the
// first time one of its sprites is asked for, and kept in a timed cache whose
// unreferenced entries are unloaded after the cache time or under memory
// pressure. Setters (ISpriteSetter) get each sprite with its atlas name and
// hold one reference on that atlas until they show another sprite or go.
// A sprite that no atlas lists is logged, written once per name to a CSV
// file in TEST builds, and replaced by the fallback sprite; images without a
// sprite get one of two fallback textures chosen by their size.
//
// The module reaches setters only through SpriteSetterHelper, whose hooks it
// installs when constructed and removes when disposed. At Init it also hands
// "config/EmojiConfig.asset" to the text and emoji image controls.
//
// Counts: each sprite GetSprite gives out raised its atlas entry's count by
// one; DiscardAtlas gives it back. Each loaded atlas holds one count on its
// bundle, given back when the cache releases the atlas. Main thread.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assets/AtlasInfo.h"
#include "assets/CacheObjectManager.h"
#include "core/CallbackDefine.h"
#include "core/ModuleBase.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class Image;
class Sprite;
class Texture2D;
}  // namespace engine

namespace Lumora::GameFramework {

class AtlasSpritePacker;
class ISpriteSetter;
class EmojiConfig;

class AtlasModule : public ModuleBase<AtlasModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.AtlasModule")

 public:
  static constexpr const char* kFallbackSprite = "item_icon_9999999";
  static constexpr const char* kDefaultTexture = "default/texture/ui_missing.png";
  static constexpr const char* kDefaultTextureIcon = "default/texture/ui_icon_missing.png";
  static constexpr const char* kMissingSpriteLog = "{0}/Log/sprite_missing_{1:yyyyMMdd_HHmmss}.csv";
  static constexpr const char* kMissingSpriteHeader = "父节点名, 节点名, 图片名, 图集名";

  // Takes the emoji configuration each time Init loads it: the text and
  // emoji image controls of the UI layer, added when that layer registers.
  using EmojiConfigReceiver = void (*)(const EmojiConfig& config);
  static void AddEmojiConfigReceiver(EmojiConfigReceiver receiver);

  // Installs the hooks of SpriteSetterHelper.
  AtlasModule();
  // Takes its hooks out again when Dispose did not.
  ~AtlasModule() override;

  // Creates the cache (first call), clears it by force, reads the mapping,
  // takes the icon range from the game settings, loads the fallback textures
  // and hands the emoji configuration on. The waiting setters stay.
  void Init() override;
  // Clears the cache by force and forgets the mapping: until the next Init
  // every sprite is missing. The waiting setters stay.
  void UnInit() override;
  // Removes the hooks and closes the missing-sprite file.
  void Dispose() override;

  // Some atlas of the mapping lists the sprite.
  bool HasSprite(const std::string& spriteName) const;
  bool FindAtlasName(const std::string& spriteName, std::string& atlasName) const;
  // 0 when done (sprite given with one count on its atlas, or none when the
  // atlas lacks it), -1 when no atlas lists the sprite, or the positive id of
  // the download the atlas needs first (only with isCheckDownload).
  int GetSprite(const std::string& spriteName, std::string& atlasName, engine::Sprite*& sprite, bool isCheckDownload);
  // Sets a sprite on the setter by name (a setter not awake keeps it pending).
  void SetSpriteName(ISpriteSetter* target, const std::string& spriteName);
  // One count less on a cached atlas; nothing for an empty or unknown name.
  void DiscardAtlas(const std::string& atlasName);
  // The icon texture for icon-sized images, else the general one.
  engine::Texture2D* GetDefaultTexture(const engine::Image* image) const;
  // The waiting table: setters waiting for an atlas download, with its task id.
  void AddSpriteSetterWaitDownload(ISpriteSetter* image, int taskId);
  void RemoveSpriteSetterWaitDownload(ISpriteSetter* image);

  // Icon-sized: range (minimum height, maximum height, minimum and maximum
  // width-to-height ratio), all exclusive.
  static bool IsIconSize(const engine::Vector4& range, float width, float height);

  // Views for diagnostics and tests.
  CacheObjectManager<AtlasInfo>* Cache() const { return m_cache.get(); }
  AtlasSpritePacker* Packer() const { return m_packer.get(); }
  // The task a setter waits for; 0 when it waits for none.
  int WaitingTask(const ISpriteSetter* image) const;
  size_t WaitingCount() const { return m_spriteSetterToTaskDict.size(); }
  const engine::Vector4& MissingIconRange() const { return m_missingIconRange; }

 private:
  int CheckAndLoadAtlas(const std::string& atlasName, const std::string& spriteName, bool isCheckDownload);
  void OnAtlasDownloadCompleted(int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                const std::any& param);
  void SetSpriteNameOnDownloadFinish(ISpriteSetter* image, const std::string& spriteName);
  // The fallback sprite on the setter (or none when it is not found either).
  void SetFallbackSprite(ISpriteSetter* target);
  void OnRemoveAtlas(AtlasInfo* atlas);
  void AppendMissingSprite(const std::string& parentName, const std::string& targetName,
                           const std::string& spriteName, const std::string& atlasName);
  void LoadDefaultTextures();
  void LoadEmojiConfig();
  void RemoveHooks();
  static std::vector<EmojiConfigReceiver>& EmojiConfigReceivers();

  std::unique_ptr<AtlasSpritePacker> m_packer;
  std::unique_ptr<CacheObjectManager<AtlasInfo>> m_cache;
  engine::Ref<engine::Texture2D> m_defaultTexture;
  engine::Ref<engine::Texture2D> m_defaultTextureIcon;
  engine::Vector4 m_missingIconRange;
  CallbackDefine::DownloadTaskCompletedHandler m_onAtlasDownloadCompleted;
  std::unordered_map<ISpriteSetter*, int> m_spriteSetterToTaskDict;
  std::vector<ISpriteSetter*> m_spriteSetterKeys;
  std::unique_ptr<std::ofstream> m_missingSpriteWriter;
  std::unordered_set<std::string> m_missingSpriteSet;

  // The module whose handlers the hooks hold.
  static inline AtlasModule* ms_hooked = nullptr;
};

}  // namespace Lumora::GameFramework
