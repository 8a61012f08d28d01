#include "assets/SpriteSetterHelper.h"

#include "assets/ISpriteSetter.h"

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

}  // namespace Lumora::GameFramework
