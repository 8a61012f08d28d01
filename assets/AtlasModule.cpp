#include "assets/AtlasModule.h"

#include <algorithm>

#include "assets/AtlasEnginePacker.h"
#include "assets/AtlasHierarchy.h"
#include "assets/EmojiConfig.h"
#include "assets/ISpriteSetter.h"
#include "assets/LoadModule.h"
#include "assets/SpriteSetter.h"
#include "assets/SpriteSetterHelper.h"
#include "assets/config/GameSettingData.h"
#include "core/ConfigData.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/ComponentRegistry.h"
#include "engine/DateTime.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

// ---------------------------------------------------------------------------
// Construction and life cycle

AtlasModule::AtlasModule() {
  m_onAtlasDownloadCompleted = [this](int taskId, ErrorCode code, const std::string& msg, const std::any& data,
                                      const std::any& param) { OnAtlasDownloadCompleted(taskId, code, msg, data, param); };
  SpriteSetterHelper::onCancelWaitDownload = [this](ISpriteSetter* target) { RemoveSpriteSetterWaitDownload(target); };
  SpriteSetterHelper::onDiscardAtlas = [this](const std::string& atlasName) { DiscardAtlas(atlasName); };
  SpriteSetterHelper::onSetSpriteName = [this](ISpriteSetter* target, const std::string& spriteName) {
    SetSpriteName(target, spriteName);
  };
  SpriteSetterHelper::onGetDefaultTexture = [this](const engine::Image* image) { return GetDefaultTexture(image); };
  ms_hooked = this;
  // Templates and scenes name these components by type.
  engine::ComponentRegistry::Register<SpriteSetter>("SpriteSetter");
  engine::ComponentRegistry::Register<AtlasHierarchy>("AtlasHierarchy");
}

AtlasModule::~AtlasModule() { RemoveHooks(); }

void AtlasModule::RemoveHooks() {
  if (ms_hooked != this) return;
  SpriteSetterHelper::ClearHooks();
  ms_hooked = nullptr;
}

void AtlasModule::Init() {
  ModuleBase<AtlasModule>::Init();
  if (!m_cache) {
    m_cache = std::make_unique<CacheObjectManager<AtlasInfo>>(CachePriority::Atlas);
    m_cache->SetRemoveHandler([this](AtlasInfo* atlas) { OnRemoveAtlas(atlas); });
  }
  m_cache->Clear(false, true);
  if (!m_packer) m_packer = std::make_unique<AtlasEnginePacker>();
  m_packer->Init(m_cache.get());
  m_missingIconRange = GameSettingData::Instance().MissingIconRange;
  LoadDefaultTextures();
  LoadEmojiConfig();
}

void AtlasModule::UnInit() {
  ModuleBase<AtlasModule>::UnInit();
  if (m_cache) m_cache->Clear(false, true);
  if (m_packer) m_packer->Clear();
}

void AtlasModule::Dispose() {
  RemoveHooks();
  m_missingSpriteWriter.reset();
  ModuleBase<AtlasModule>::Dispose();
}

void AtlasModule::LoadDefaultTextures() {
  LoadModule* loads = LoadModule::Instance();
  if (!loads) return;
  m_defaultTexture = loads->LoadAsset<engine::Texture2D>(kDefaultTexture);
  m_defaultTextureIcon = loads->LoadAsset<engine::Texture2D>(kDefaultTextureIcon);
}

void AtlasModule::LoadEmojiConfig() {
  LoadModule* loads = LoadModule::Instance();
  if (!loads) return;
  loads->LoadAssetImmediate<engine::DataAsset>(EmojiConfig::kAssetPath, [](engine::DataAsset* asset) {
    if (!asset) return;
    const EmojiConfig config = EmojiConfig::FromData(asset->data());
    for (EmojiConfigReceiver receiver : EmojiConfigReceivers()) receiver(config);
  });
}

std::vector<AtlasModule::EmojiConfigReceiver>& AtlasModule::EmojiConfigReceivers() {
  static std::vector<EmojiConfigReceiver> receivers;
  return receivers;
}

void AtlasModule::AddEmojiConfigReceiver(EmojiConfigReceiver receiver) {
  auto& receivers = EmojiConfigReceivers();
  if (std::find(receivers.begin(), receivers.end(), receiver) == receivers.end()) receivers.push_back(receiver);
}

// ---------------------------------------------------------------------------
// Lookups and sprites

bool AtlasModule::HasSprite(const std::string& spriteName) const {
  return m_packer && m_packer->Contains(spriteName);
}

bool AtlasModule::FindAtlasName(const std::string& spriteName, std::string& atlasName) const {
  if (!m_packer) {
    atlasName.clear();
    return false;
  }
  return m_packer->TryGetAtlasName(spriteName, atlasName);
}

int AtlasModule::GetSprite(const std::string& spriteName, std::string& atlasName, engine::Sprite*& sprite,
                           bool isCheckDownload) {
  sprite = nullptr;
  if (!FindAtlasName(spriteName, atlasName)) return -1;
  if (const int result = CheckAndLoadAtlas(atlasName, spriteName, isCheckDownload); result != 0) return result;
  AtlasInfo* atlas = m_cache ? m_cache->Find(atlasName) : nullptr;
  engine::Sprite* found = nullptr;
  if (atlas && atlas->GetSprite(spriteName, found) && found) {
    atlas->Increment();
    sprite = found;
  }
  return 0;
}

int AtlasModule::CheckAndLoadAtlas(const std::string& atlasName, const std::string& spriteName,
                                   bool isCheckDownload) {
  AtlasInfo* atlas = m_cache ? m_cache->Find(atlasName) : nullptr;
  if (atlas && m_packer->CheckSpriteExist(atlas, spriteName)) return 0;
  if (isCheckDownload) {
    if (const int taskId = m_packer->DownloadAtlas(atlasName, m_onAtlasDownloadCompleted); taskId > 0) return taskId;
  }
  m_packer->LoadAtlas(atlasName, spriteName);
  return 0;
}

void AtlasModule::SetSpriteName(ISpriteSetter* target, const std::string& spriteName) {
  if (!target) return;
  if (!target->SpriteNameForDownload().empty()) {
    RemoveSpriteSetterWaitDownload(target);
    target->SetSpriteNameForDownload(std::string());
  }
  if (!target->IsAwake()) {
    target->SetSpriteNameForDownload(spriteName);
    return;
  }
  std::string atlasName;
  engine::Sprite* sprite = nullptr;
  const int result = GetSprite(spriteName, atlasName, sprite, true);
  if (result == -1) {
    std::string selfName, parentName;
    target->GetName(selfName, parentName);
    Debuger::LogErrorFormat("SetSpriteName:{0}/{1}->没有找到需要设置的图：{2}", parentName, selfName, spriteName);
    AppendMissingSprite(parentName, selfName, spriteName, atlasName);
    SetFallbackSprite(target);
    return;
  }
  if (result > 0) {
    // The sprite shown so far stays until the download completes.
    target->SetSpriteNameForDownload(spriteName);
    AddSpriteSetterWaitDownload(target, result);
    return;
  }
  target->SetSprite(sprite, sprite ? atlasName : std::string());
}

void AtlasModule::SetFallbackSprite(ISpriteSetter* target) {
  std::string atlasName;
  engine::Sprite* sprite = nullptr;
  GetSprite(kFallbackSprite, atlasName, sprite, false);
  target->SetSprite(sprite, sprite ? atlasName : std::string());
}

void AtlasModule::DiscardAtlas(const std::string& atlasName) {
  if (atlasName.empty() || !m_cache) return;
  if (AtlasInfo* atlas = m_cache->Find(atlasName)) atlas->Decrement(false);
}

void AtlasModule::OnRemoveAtlas(AtlasInfo* atlas) {
  if (atlas && m_packer) m_packer->UnloadAtlas(atlas->Name());
}

// ---------------------------------------------------------------------------
// Waiting for downloads

void AtlasModule::AddSpriteSetterWaitDownload(ISpriteSetter* image, int taskId) {
  if (image) m_spriteSetterToTaskDict[image] = taskId;
}

void AtlasModule::RemoveSpriteSetterWaitDownload(ISpriteSetter* image) { m_spriteSetterToTaskDict.erase(image); }

int AtlasModule::WaitingTask(const ISpriteSetter* image) const {
  auto it = m_spriteSetterToTaskDict.find(const_cast<ISpriteSetter*>(image));
  return it == m_spriteSetterToTaskDict.end() ? 0 : it->second;
}

void AtlasModule::OnAtlasDownloadCompleted(int taskId, ErrorCode code, const std::string&, const std::any&,
                                           const std::any&) {
  const bool success = code == ErrorCode::SUCCESS;
  if (success && taskId <= 0) {
    Debuger::LogError("OnDownloadImageTaskCompleted:error");
    return;
  }
  if (taskId <= 0) return;
  const size_t n = m_spriteSetterToTaskDict.size();
  if (m_spriteSetterKeys.size() < n) m_spriteSetterKeys.resize(n);
  size_t i = 0;
  for (const auto& [setter, id] : m_spriteSetterToTaskDict) m_spriteSetterKeys[i++] = setter;
  for (i = 0; i < n; ++i) {
    ISpriteSetter* setter = m_spriteSetterKeys[i];
    auto it = m_spriteSetterToTaskDict.find(setter);
    if (it == m_spriteSetterToTaskDict.end() || it->second != taskId) continue;
    if (success) {
      const std::string spriteName = setter->SpriteNameForDownload();
      SetSpriteNameOnDownloadFinish(setter, spriteName);
      setter->SetSpriteNameForDownload(std::string());
      m_spriteSetterToTaskDict.erase(setter);
    } else {
      // A failed download must not leave the setter waiting with the sprite it showed before.
      m_spriteSetterToTaskDict.erase(it);
      setter->SetSpriteNameForDownload(std::string());
      SetFallbackSprite(setter);
    }
  }
}

void AtlasModule::SetSpriteNameOnDownloadFinish(ISpriteSetter* image, const std::string& spriteName) {
  std::string atlasName;
  engine::Sprite* sprite = nullptr;
  if (GetSprite(spriteName, atlasName, sprite, false) != 0) GetSprite(kFallbackSprite, atlasName, sprite, false);
  image->SetSprite(sprite, sprite ? atlasName : std::string());
}

// ---------------------------------------------------------------------------
// Fallback texture and the missing-sprite log

bool AtlasModule::IsIconSize(const engine::Vector4& range, float width, float height) {
  if (!(range.x < height && height < range.y)) return false;
  const float ratio = width / height;
  return range.z < ratio && ratio < range.w;
}

engine::Texture2D* AtlasModule::GetDefaultTexture(const engine::Image* image) const {
  engine::Vector2 size;
  if (engine::RectTransform* rect = image ? image->rectTransform() : nullptr) size = rect->sizeDelta();
  return IsIconSize(m_missingIconRange, size.x, size.y) ? m_defaultTextureIcon.Get() : m_defaultTexture.Get();
}

void AtlasModule::AppendMissingSprite(const std::string& parentName, const std::string& targetName,
                                      const std::string& spriteName, const std::string& atlasName) {
  if (!ConfigData::Instance().IsDeveloper()) return;
  if (!m_missingSpriteSet.insert(spriteName).second) return;
  if (!m_missingSpriteWriter) {
    const std::string path = engine::StringFormat(
        kMissingSpriteLog, {PathHelper::PersistentDataPath(), engine::DateTime::Now()});
    FileHelper::CreateDirectoryFromFile(path);
    m_missingSpriteWriter = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    *m_missingSpriteWriter << kMissingSpriteHeader << '\n' << std::flush;
  }
  *m_missingSpriteWriter << parentName << ", " << targetName << ", " << spriteName << ", " << atlasName << '\n'
                         << std::flush;
}

}  // namespace Lumora::GameFramework
