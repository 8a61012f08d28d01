#include "assets/SpriteSetterHelper.h"

#include "assets/ISpriteSetter.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void SpriteSetterHelper::SetSpriteName(ISpriteSetter* target, const std::string& spriteName) {
  if (onSetSpriteName) onSetSpriteName(target, spriteName);
}

void SpriteSetterHelper::CancelWaitDownload(ISpriteSetter* target) {
  if (onCancelWaitDownload) onCancelWaitDownload(target);
}

void SpriteSetterHelper::DiscardAtlas(const std::string& atlasName) {
  if (onDiscardAtlas) onDiscardAtlas(atlasName);
}

engine::Texture2D* SpriteSetterHelper::GetDefaultTexture(const engine::Image* image) {
  return onGetDefaultTexture ? onGetDefaultTexture(image) : nullptr;
}

bool SpriteSetterHelper::CheckDownloadInAwake(ISpriteSetter* target) {
  if (!target || target->SpriteNameForDownload().empty()) return false;
  const std::string name = target->SpriteNameForDownload();
  target->SetSpriteNameForDownload(std::string());
  target->SetSpriteName(name);
  return true;
}

void SpriteSetterHelper::GetObjectNames(const engine::Component& setter, std::string& selfName,
                                        std::string& parentName) {
  selfName.clear();
  parentName.clear();
  if (!setter.gameObject()) return;
  selfName = setter.gameObject()->Name();
  if (engine::Transform* parent = setter.transform() ? setter.transform()->Parent() : nullptr) {
    parentName = parent->gameObject()->Name();
  }
}

}  // namespace Lumora::GameFramework
