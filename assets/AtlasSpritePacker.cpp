/*
 * Answers name lookups from a mapping held in optionals, so that before a derived packer's Init
 * fills them, and again after Clear, a lookup reports the sprite as unknown.
 */
#include "assets/AtlasSpritePacker.h"

namespace Lumora::GameFramework {

AtlasInfo* AtlasSpritePacker::GetAtlas(AtlasCache& cache, const std::string& name) {
  AtlasInfo* atlas = nullptr;
  cache.TryCreateItem(name, atlas);
  return atlas;
}

void AtlasSpritePacker::Clear() {
  m_spriteNameToAtlasNameDict.reset();
  m_atlasNameToSpriteDirDict.reset();
}

bool AtlasSpritePacker::Contains(const std::string& spriteName) const {
  return m_spriteNameToAtlasNameDict && m_spriteNameToAtlasNameDict->count(spriteName) != 0;
}

bool AtlasSpritePacker::TryGetAtlasName(const std::string& spriteName, std::string& atlasName) const {
  // Cleared first, so a name left over from the caller's last lookup cannot survive a failed one.
  atlasName.clear();
  if (!m_spriteNameToAtlasNameDict) return false;
  auto it = m_spriteNameToAtlasNameDict->find(spriteName);
  if (it == m_spriteNameToAtlasNameDict->end()) return false;
  atlasName = it->second;
  return true;
}

}  // namespace Lumora::GameFramework
