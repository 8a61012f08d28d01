// A list of textures an editor tool collects (with their original sizes), a
// selection among them and a current entry.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture2D.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class SkinTextureSizeCheck : public engine::Behaviour {
 public:
  struct TextureData {
    engine::Ref<engine::Texture2D> texture;
    engine::Vector2Int originalSize;
  };

  std::string TypeName() const override { return "SkinTextureSizeCheck"; }

  std::vector<TextureData> collectedTextures;
  std::set<int> selectedTextureIndices;
  int currentTextureIndex = 0;

  // The texture at the current index; null past the list.
  engine::Texture2D* CurrentTexture() const;
  bool IsTextureSelected(int index) const { return selectedTextureIndices.contains(index); }
  void ToggleTextureSelection(int index);
  // The selected entries' textures in the set's order, indices outside the list left out.
  std::vector<engine::Texture2D*> GetSelectedTextures() const;
  // An index outside the list logs "Invalid texture index" and changes nothing.
  void SetCurrentTextureByIndex(int index);
};

}  // namespace Lumora::GameFramework
