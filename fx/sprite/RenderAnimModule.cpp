#include "fx/sprite/RenderAnimModule.h"

namespace Lumora::GameFramework {

void RenderAnimModule::UnInit() {
  ModuleBase::UnInit();
  Clean();
}

void RenderAnimModule::Update(float dt) {
  // By index: a callback may add or remove sprites.
  for (size_t i = 0; i < spriteList.size(); ++i) {
    AnimSprite* anim = spriteList[i].get();
    // A sprite whose callbacks might remove it is held for its update; one
    // without callbacks runs no outside code and is updated as it is.
    if (anim->HasPlayCallbacks()) {
      const std::shared_ptr<AnimSprite> held = spriteList[i];
      held->Update(dt);
    } else {
      anim->Update(dt);
    }
  }
  spriteInstRender.Update(dt);
  spriteMeshRender.Update(dt);
}

void RenderAnimModule::InitData(std::shared_ptr<SpriteAnimConfig> config, engine::Mesh* mesh, bool enable) {
  m_config = std::move(config);
  SetSpriteMesh(mesh);
  enableInstance = enable;
}

bool RenderAnimModule::ExistSprite(const std::string& key) const { return m_config && m_config->ExistSprite(key); }

std::shared_ptr<SpriteAnimData> RenderAnimModule::GetSpriteData(const std::string& key) const {
  return m_config ? m_config->Find(key) : nullptr;
}

std::shared_ptr<AnimSprite> RenderAnimModule::AddSprite(const std::shared_ptr<SpriteAnimData>& data) {
  auto anim = std::make_shared<AnimSprite>();
  anim->SetAnimData(data);
  anim->fixSpritePos = fixSpritePos;
  anim->Init(data ? data->key : std::string());
  anim->animSkin->material = data->material;
  spriteList.push_back(anim);
  if (enableInstance) {
    spriteInstRender.Add(*anim);
  } else {
    spriteMeshRender.Add(anim);
  }
  return anim;
}

void RenderAnimModule::RemoveSprite(AnimBase* anim) {
  if (!anim) return;
  auto* sprite = dynamic_cast<AnimSprite*>(anim);
  if (!sprite) return;
  // Whatever the mode is now: a sprite added before a switch is held by the other renderer.
  if (sprite->renderData()) {
    spriteInstRender.Remove(*sprite);
  } else {
    spriteMeshRender.Remove(*sprite);
  }
  for (size_t i = 0; i < spriteList.size(); ++i) {
    if (spriteList[i].get() != sprite) continue;
    spriteList[i] = std::move(spriteList.back());
    spriteList.pop_back();
    break;
  }
}

void RenderAnimModule::Clean() {
  // The blocks first: they let go of sprites that are still alive.
  spriteInstRender.Dispose();
  spriteMeshRender.Dispose();
  spriteList.clear();
}

engine::AnimationCurve RenderAnimModule::GetAngleCurve() const {
  return m_config ? m_config->angleCurve : engine::AnimationCurve();
}

}  // namespace Lumora::GameFramework
