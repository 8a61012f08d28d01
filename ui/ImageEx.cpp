#include "ui/ImageEx.h"

#include "assets/SpriteSetterHelper.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

void ImageEx::Transfer(engine::Serializer& s) {
  engine::Image::Transfer(s);
  s.Field("m_SpriteName", m_SpriteName);
}

void ImageEx::Awake() {
  engine::Image::Awake();
  m_isAwake = true;
  if (!SpriteSetterHelper::CheckDownloadInAwake(this) && !m_SpriteName.empty() && !sprite()) {
    SetSpriteName(m_SpriteName);
  }
}

void ImageEx::OnDestroy() {
  SpriteSetterHelper::CancelWaitDownload(this);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName.clear();
  engine::Image::OnDestroy();
}

void ImageEx::SetSprite(engine::Sprite* sprite) {
  engine::Image::SetSprite(sprite);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName.clear();
}

void ImageEx::SetSprite(engine::Sprite* sp, const std::string& atlasName) {
  if (sprite() != sp) engine::Image::SetSprite(sp);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName = atlasName;
}

void ImageEx::SetSpriteName(const std::string& spriteName) { SpriteSetterHelper::SetSpriteName(this, spriteName); }

void ImageEx::GetName(std::string& selfName, std::string& parentName) const {
  SpriteSetterHelper::GetObjectNames(*this, selfName, parentName);
}

engine::Texture2D* ImageEx::mainTexture() const {
  if (engine::Sprite* sp = sprite(); sp && sp->texture()) return sp->texture();
  if (engine::Texture2D* fallback = SpriteSetterHelper::GetDefaultTexture(this)) {
    return fallback;
  }
  return engine::Image::mainTexture();
}

}  // namespace Lumora::GameFramework
