#include "ui/ImageEffect.h"

#include "assets/SpriteSetterHelper.h"
#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

void ImageEffect::Transfer(engine::Serializer& s) {
  engine::Image::Transfer(s);
  s.Field("m_useUV1", m_useUV1);
}

void ImageEffect::Awake() {
  engine::Image::Awake();
  m_isAwake = true;
  SpriteSetterHelper::CheckDownloadInAwake(this);
}

void ImageEffect::OnDestroy() {
  SpriteSetterHelper::CancelWaitDownload(this);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName.clear();
  engine::Image::OnDestroy();
}

void ImageEffect::SetSprite(engine::Sprite* sp, const std::string& atlasName) {
  if (sprite() != sp) engine::Image::SetSprite(sp);
  SpriteSetterHelper::DiscardAtlas(m_atlasName);
  m_atlasName = atlasName;
}

void ImageEffect::SetSpriteName(const std::string& spriteName) { SpriteSetterHelper::SetSpriteName(this, spriteName); }

void ImageEffect::GetName(std::string& selfName, std::string& parentName) const {
  SpriteSetterHelper::GetObjectNames(*this, selfName, parentName);
}

void ImageEffect::OnPopulateMesh(engine::VertexHelper& vh) {
  engine::Image::OnPopulateMesh(vh);
  const engine::RectTransform* rt = rectTransform();
  if (!m_useUV1 || !rt) return;
  const engine::Rect r = rt->rect();
  engine::UIVertex v;
  for (int i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(v, i);
    v.uv1 = engine::Vector2(r.width != 0.0f ? (v.position.x - r.XMin()) / r.width : 0.0f,
                            r.height != 0.0f ? (v.position.y - r.YMin()) / r.height : 0.0f);
    vh.SetUIVertex(v, i);
  }
}

}  // namespace Lumora::GameFramework
