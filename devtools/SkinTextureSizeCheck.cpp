#include "devtools/SkinTextureSizeCheck.h"

#include "engine/Log.h"

namespace Lumora::GameFramework {

engine::Texture2D* SkinTextureSizeCheck::CurrentTexture() const {
  if (currentTextureIndex < 0 || currentTextureIndex >= static_cast<int>(collectedTextures.size())) return nullptr;
  return collectedTextures[static_cast<size_t>(currentTextureIndex)].texture.Get();
}

void SkinTextureSizeCheck::ToggleTextureSelection(int index) {
  if (!selectedTextureIndices.erase(index)) selectedTextureIndices.insert(index);
}

std::vector<engine::Texture2D*> SkinTextureSizeCheck::GetSelectedTextures() const {
  std::vector<engine::Texture2D*> textures;
  for (const int index : selectedTextureIndices) {
    if (index >= 0 && index < static_cast<int>(collectedTextures.size())) {
      textures.push_back(collectedTextures[static_cast<size_t>(index)].texture.Get());
    }
  }
  return textures;
}

void SkinTextureSizeCheck::SetCurrentTextureByIndex(int index) {
  if (index < 0 || index >= static_cast<int>(collectedTextures.size())) {
    engine::Debug::LogWarning("Invalid texture index");
    return;
  }
  currentTextureIndex = index;
}

}  // namespace Lumora::GameFramework
