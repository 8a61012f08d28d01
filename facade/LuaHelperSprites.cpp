// The facade's entries into the sprite-animation module and the
// level-of-detail avatars.
#include <map>
#include <memory>
#include <vector>

#include "core/DataRecord.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "facade/LuaHelper.h"
#include "fx/avatar/LodAvatar.h"
#include "fx/sprite/RenderAnimModule.h"

namespace Lumora::GameFramework {

namespace {

// One figure per data asset, so that its sprites share the figure's skin.
std::map<int64_t, std::shared_ptr<SpriteAnimData>>& Figures() {
  static std::map<int64_t, std::shared_ptr<SpriteAnimData>> figures;
  return figures;
}

void ActiveLodAvatarIn(engine::Transform* t, bool enable) {
  if (!t->gameObject()->activeSelf()) return;
  std::vector<LodAvatar*> avatars;
  t->gameObject()->GetComponents(avatars);
  for (LodAvatar* lod : avatars) {
    if (AvatarRig* model = lod->model.Get()) model->gameObject()->SetActive(!enable);
    if (AvatarAnimSprite* sprite = lod->sprite.Get()) sprite->gameObject()->SetActive(enable);
  }
  const std::vector<engine::Transform*> children = t->Children();
  for (engine::Transform* child : children) ActiveLodAvatarIn(child, enable);
}

}  // namespace

void LuaHelper::InitSpriteSetting(std::shared_ptr<SpriteAnimConfig> config, engine::Mesh* mesh, bool enable) {
  if (RenderAnimModule* module = RenderAnimModule::Instance()) module->InitData(std::move(config), mesh, enable);
}

void LuaHelper::InitSpriteSetting(engine::DataAsset* config, engine::Mesh* mesh, bool enable) {
  auto read = std::make_shared<SpriteAnimConfig>();
  if (config) ReadRecord(config->data(), *read);
  InitSpriteSetting(std::move(read), mesh, enable);
}

std::shared_ptr<AnimSprite> LuaHelper::CreateSprite(engine::DataAsset* data) {
  RenderAnimModule* module = RenderAnimModule::Instance();
  if (!module || !data) return nullptr;
  std::shared_ptr<SpriteAnimData>& figure = Figures()[data->InstanceId()];
  if (!figure) {
    figure = std::make_shared<SpriteAnimData>();
    ReadRecord(data->data(), *figure);
  }
  return module->AddSprite(figure);
}

void LuaHelper::DeleteSprite(AnimSprite* anim) {
  if (RenderAnimModule* module = RenderAnimModule::Instance()) module->RemoveSprite(anim);
}

void LuaHelper::CleanRenderAnimModule() {
  if (RenderAnimModule* module = RenderAnimModule::Instance()) module->Clean();
  Figures().clear();
}

void LuaHelper::ActiveLodAvatar(engine::GameObject* obj, bool enable) {
  if (obj) ActiveLodAvatarIn(obj->transform(), enable);
}

}  // namespace Lumora::GameFramework
