/*
 * Presents one avatar as either a rig model or a sprite and forwards playback calls to them. Clip,
 * speed and auto-play go to both, so either can take over; pause and frame time go only to the one
 * m_modelType selects. Start picks that type, starts a clip and registers with the manager;
 * SetShow3D later changes it through ApplyModelType, which toggles the two game objects.
 */
#include "fx/avatar/LodAvatar.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "fx/avatar/LodAvatarManager.h"

namespace Lumora::GameFramework {

namespace {

const char* SwitchName(LodAvatar::SwitchType type) {
  switch (type) {
    case LodAvatar::SwitchType::Auto:
      return "Auto";
    case LodAvatar::SwitchType::Always3D:
      return "Always3D";
    case LodAvatar::SwitchType::Always2D:
      return "Always2D";
    case LodAvatar::SwitchType::HideFar:
      return "HideFar";
  }
  return "Auto";
}

}  // namespace

// The model wins when both are set. A clip already recorded by Play beats the default and restarts
// at ratio 0.
void LodAvatar::Start() {
  if (model) {
    m_modelType = ModelType::Model;
  } else if (sprite) {
    m_modelType = ModelType::Sprite;
  }
  if (!currentAnimName.empty()) {
    LogStart("current", currentAnimName);
    Play(currentAnimName, 0.0f);
  } else if (!defaultAnimName.empty()) {
    LogStart("default", defaultAnimName);
    Play(defaultAnimName, 0.0f);
  }
  if (LodAvatarManager* manager = LodAvatarManager::Instance()) manager->AddItem(this);
}

void LodAvatar::OnDestroy() {
  if (LodAvatarManager* manager = LodAvatarManager::Instance()) manager->RemoveItem(this);
}

void LodAvatar::LogStart(const char* source, const std::string& anim) {
  engine::Transform* top = transform()->Root();
  AvatarAnimSprite* s = sprite.Get();
  engine::Debug::Log(fmt::format(
      "[GardenAnim] LodAvatar.Start go={0}, root={1}, source={2}, anim={3}, default={4}, current={5}, "
      "hasModel={6}, hasSprite={7}, spriteConfig={8}, switchType={9}",
      gameObject()->Name(), top ? top->gameObject()->Name() : std::string("null"), source, anim, defaultAnimName,
      currentAnimName, model.Get() != nullptr, s != nullptr,
      s && s->config ? s->config->key : std::string("null"), SwitchName(switchType)));
}

// The name is recorded even when neither target exists, so a call made before Start still decides
// what Start plays. An empty name changes nothing.
void LodAvatar::Play(const std::string& animName, float ratio) {
  if (animName.empty()) return;
  if (AvatarRig* m = model.Get()) m->Play(animName, ratio);
  if (AvatarAnimSprite* s = sprite.Get()) s->Play(animName, ratio);
  currentAnimName = animName;
}

void LodAvatar::SetPause(bool pause) {
  if (m_modelType == ModelType::Model) {
    if (AvatarRig* m = model.Get()) m->SetPause(pause);
  } else if (AvatarAnimSprite* s = sprite.Get()) {
    s->SetPause(pause);
  }
}

void LodAvatar::SetSpeed(float speed) {
  if (AvatarRig* m = model.Get()) m->SetSpeed(speed);
  if (AvatarAnimSprite* s = sprite.Get()) s->SetSpeed(speed);
}

void LodAvatar::SetFrameByTime(float time) {
  if (m_modelType == ModelType::Model) {
    if (AvatarRig* m = model.Get()) m->SetFrameByTime(time);
  } else if (AvatarAnimSprite* s = sprite.Get()) {
    s->SetFrameByTime(time);
  }
}

// A model answers alone: without a config the list is empty, and the sprite is not asked.
std::vector<std::string> LodAvatar::GetAnimList() {
  if (AvatarRig* m = model.Get()) {
    std::vector<std::string> names;
    if (AvatarRigConfig* config = m->Config.Get()) {
      for (const auto& clip : config->clips) names.push_back(clip.name);
    }
    return names;
  }
  if (AvatarAnimSprite* s = sprite.Get()) return s->GetAnimList();
  return {};
}

// Unlike GetAnimList, this falls through to the sprite when the model lacks the clip.
float LodAvatar::GetDuration(const std::string& animName) {
  if (AvatarRig* m = model.Get()) {
    const AvatarRigConfig::ClipConfig* clip = nullptr;
    if (m->FindClip(animName, clip) && clip) return clip->duration;
  }
  if (AvatarAnimSprite* s = sprite.Get()) return s->GetDuration(animName);
  return 0.0f;
}

void LodAvatar::SetAutoPlayNextAnimation(bool value) {
  m_autoPlayNextAnimation = value;
  if (AvatarRig* m = model.Get()) m->SetAutoPlayNextAnimation(value);
  if (AvatarAnimSprite* s = sprite.Get()) s->SetAutoPlayNextAnimation(value);
}

void LodAvatar::SetShow3D(bool value) {
  ModelType target = ModelType::Sprite;
  // The fixed modes override value: Always2D with true still gives Sprite. Auto and HideFar follow
  // it, so HideFar with false also gives Sprite, which ApplyModelType then keeps hidden.
  if (switchType == SwitchType::Always3D || (switchType != SwitchType::Always2D && value)) target = ModelType::Model;
  if (target != m_modelType) ApplyModelType(target);
}

void LodAvatar::ApplyModelType(ModelType type) {
  AvatarRig* m = model.Get();
  AvatarAnimSprite* s = sprite.Get();
  // Without HideIfNull, a lone representation stays as it is. Returning before m_modelType changes
  // keeps the pause and frame calls on the old target. With HideIfNull, switching to a missing one
  // hides the other.
  if (!HideIfNull && (!m || !s)) return;
  m_modelType = type;
  if (m) m->gameObject()->SetActive(type == ModelType::Model);
  if (s) s->gameObject()->SetActive(type == ModelType::Sprite && switchType != SwitchType::HideFar);
}

}  // namespace Lumora::GameFramework
