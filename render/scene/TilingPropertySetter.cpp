#include "render/scene/TilingPropertySetter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Serializer.h"

void TilingPropertySetter::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("render", render);
  s.Field("tilingPropertyName", tilingPropertyName);
  s.Field("enabledTilingX", enabledTilingX);
  s.Field("enabledTilingY", enabledTilingY);
  s.Field("enabledOffsetX", enabledOffsetX);
  s.Field("enabledOffsetY", enabledOffsetY);
  s.Field("isEnableSet", isEnableSet);
}

engine::Vector4 TilingPropertySetter::MaterialValue() const {
  const engine::Renderer* r = render.Get();
  const engine::Material* material = r ? r->sharedMaterial() : nullptr;
  return material ? material->GetVector(tilingPropertyName) : engine::Vector4::Zero();
}

void TilingPropertySetter::CheckInit() {
  if (!render) render = gameObject()->GetComponent<engine::Renderer>();
  if (m_initialised) return;
  m_initialised = true;
  propBlock = engine::MaterialPropertyBlock();
  defaultST = MaterialValue();
  targetST = defaultST;
}

void TilingPropertySetter::SetTilingX(float x) {
  CheckInit();
  targetST.x = x;
  UpdateProperties();
}

void TilingPropertySetter::SetTilingY(float y) {
  CheckInit();
  targetST.y = y;
  UpdateProperties();
}

void TilingPropertySetter::SetOffsetX(float x) {
  CheckInit();
  targetST.z = x;
  UpdateProperties();
}

void TilingPropertySetter::SetOffsetY(float y) {
  CheckInit();
  targetST.w = y;
  UpdateProperties();
}

void TilingPropertySetter::UpdateProperties() {
  propBlock.SetVector(tilingPropertyName, targetST);
  if (engine::Renderer* r = render.Get()) r->SetPropertyBlock(propBlock);
}

void TilingPropertySetter::ResetProperties() {
  targetST = defaultST;
  UpdateProperties();
}

engine::Vector4 TilingPropertySetter::GetDefaultST() {
  CheckInit();
  return defaultST;
}

void TilingPropertySetter::CollectProperties() {
  if (!render) {
    engine::Debug::LogError("render is null");
    return;
  }
  defaultST = MaterialValue();
  enabledTilingX = defaultST.x;
  enabledTilingY = defaultST.y;
  enabledOffsetX = defaultST.z;
  enabledOffsetY = defaultST.w;
}

void TilingPropertySetter::OnEnable() {
  if (!isEnableSet) return;
  SetTilingX(enabledTilingX);
  SetTilingY(enabledTilingY);
  SetOffsetX(enabledOffsetX);
  SetOffsetY(enabledOffsetY);
}
