#include "fx/sprite/RenderAnimModule.h"

#include "fx/sprite/RenderData.h"

namespace Lumora::GameFramework {

void RenderAnimModule::UnInit() {
  ModuleBase::UnInit();
  Clean();
}

void RenderAnimModule::Update(float dt) {
  struct Pass {
    RenderAnimModule& module;
    explicit Pass(RenderAnimModule& m) : module(m) { ++module.m_updating; }
    ~Pass() {
      if (--module.m_updating == 0) module.m_released.clear();
    }
  } pass(*this);
  // By index: a callback may add or remove sprites. While no outside code
  // has run, each instanced sprite writes its slot right after its update,
  // as the block's own pass would (nothing else can have changed it since).
  bool outside = false;
  spriteInstRender.DiscardFrames();
  // The hot lines well ahead; nearer, once they are in, the end line for the
  // few sprites that will reach their animation's end.
  constexpr size_t kAhead = 16;
  constexpr size_t kEndAhead = 8;
  for (size_t i = 0; i < spriteList.size(); ++i) {
    if (i + kAhead < spriteList.size()) spriteList[i + kAhead]->PrefetchFrame();
    if (i + kEndAhead < spriteList.size()) {
      const AnimSprite& next = *spriteList[i + kEndAhead];
      if (next.EndsWithin(dt)) next.PrefetchEnd();
    }
    AnimSprite& anim = *spriteList[i];
    outside = anim.Advance(dt) || outside;
    if (outside) continue;
    if (RenderData* data = anim.renderData()) data->WriteFrame(anim);
  }
  if (outside) spriteInstRender.DiscardFrames();
  spriteInstRender.Update(dt);
  spriteMeshRender.Update(dt);
}

void RenderAnimModule::Release(std::shared_ptr<AnimSprite>&& anim) {
  if (m_updating > 0) m_released.push_back(std::move(anim));
  anim.reset();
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
    Release(std::move(spriteList[i]));
    spriteList[i] = std::move(spriteList.back());
    spriteList.pop_back();
    break;
  }
}

void RenderAnimModule::Clean() {
  // The blocks first: they let go of sprites that are still alive.
  spriteInstRender.Dispose();
  spriteMeshRender.Dispose();
  for (auto& anim : spriteList) Release(std::move(anim));
  spriteList.clear();
}

engine::AnimationCurve RenderAnimModule::GetAngleCurve() const {
  return m_config ? m_config->angleCurve : engine::AnimationCurve();
}

}  // namespace Lumora::GameFramework
