/*
 * Bridges a shared animation config to one sprite renderer through an AnimSprite that anim()
 * builds on first use. While the component is enabled in play mode it is registered with the rig
 * updater; OnUpdate advances the animation, then RefreshSprite copies the resulting frame to the
 * renderer. LateUpdate handles facing separately, when the root's yaw has changed. Methods that
 * need the animation do nothing, or return an empty value, until the config is ready.
 */
#include "fx/avatar/AvatarAnimSprite.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Quaternion.h"
#include "fx/avatar/AvatarRigUpdater.h"

namespace Lumora::GameFramework {

void AvatarAnimSprite::Awake() {
  if (!root) root = transform()->Parent();
  if (!render) render = GetComponent<engine::SpriteRenderer>();
}

void AvatarAnimSprite::OnEnable() {
  if (!engine::Application::IsPlaying()) return;
  AvatarRigUpdater::Instance().AddTarget(this);
  // A tick of zero puts the current frame on the renderer at once, without waiting for the
  // updater's next round.
  OnUpdate(0.0f);
}

void AvatarAnimSprite::OnDisable() {
  if (engine::Application::IsPlaying()) AvatarRigUpdater::Instance().RemoveTarget(this);
}

void AvatarAnimSprite::OnDestroy() {
  // Exists is asked first so that teardown does not call Instance when there is no updater left.
  if (AvatarRigUpdater::Exists()) AvatarRigUpdater::Instance().RemoveTarget(this);
}

bool AvatarAnimSprite::IsAnimReady() const {
  return config && !config->key.empty() && !config->skin.sprites.empty() && !config->datas.empty();
}

// Readiness is tested on every call, even after the object was built, so callers must handle null
// each time.
AnimSprite* AvatarAnimSprite::anim() {
  if (!IsAnimReady()) return nullptr;
  if (!m_anim) {
    m_anim = std::make_unique<AnimSprite>();
    m_anim->SetAnimData(config);
    m_anim->fixSpritePos = false;
    m_anim->Init(config->key);
    m_anim->animSkin->material = config->material;
  }
  return m_anim.get();
}

void AvatarAnimSprite::OnUpdate(float dt) {
  AnimSprite* a = anim();
  if (!a) return;
  a->Update(dt);
  RefreshSprite();
}

void AvatarAnimSprite::RefreshSprite() {
  AnimSprite* a = anim();
  if (!a) return;
  animIndex = a->AnimIndex();
  engine::SpriteRenderer* r = render.Get();
  if (animIndex < 0 || !r || !a->animSkin) return;
  const auto& sprites = a->animSkin->sprites;
  if (static_cast<size_t>(animIndex) < sprites.size()) r->SetSprite(sprites[static_cast<size_t>(animIndex)].sprite.Get());
}

void AvatarAnimSprite::LateUpdate() {
  engine::Transform* r = root.Get();
  engine::SpriteRenderer* sr = render.Get();
  AnimSprite* a = anim();
  if (!r || !sr || !a) return;
  float yaw = r->LocalEulerAngles().y;
  // Brings the yaw into one turn so that equal facings compare equal: -90 gives floor(-0.25) = -1,
  // hence 270.
  yaw -= 360.0f * std::floor(yaw / 360.0f);
  // m_angle starts at -1, outside the wrapped range, so the first pass with everything present
  // goes through even at yaw 0.
  if (std::fabs(yaw - m_angle) <= 0.01f) return;
  m_angle = yaw;
  // The opposite local yaw cancels the root's turn when this transform sits directly under it, as
  // with the default root from Awake; the facing then shows through the chosen frames and the
  // mirror flag.
  transform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, -yaw, 0.0f));
  a->SetAngle(yaw + 135.0f);
  angle = a->Angle();
  sr->SetFlipX(a->isMirror);
  direct = a->Direction();
}

// Tries the name itself, then its animMap replacement, then defaultAnim, then the config's first
// entry. Just the first map entry with a matching key counts, and defaultAnim is returned without
// looking it up in the config.
std::string AvatarAnimSprite::ResolveName(const std::string& animName) const {
  if (!config) return animName;
  if (config->GetItem(animName) && !animName.empty()) return animName;
  for (const AnimMap& entry : animMap) {
    if (entry.key != animName) continue;
    if (config->GetItem(entry.value) && !entry.value.empty()) return entry.value;
    break;
  }
  if (!defaultAnim.empty()) return defaultAnim;
  return config->datas.empty() ? std::string() : config->datas.front().key;
}

void AvatarAnimSprite::Play(const std::string& animName, float /*ratio*/) {
  AnimSprite* a = anim();
  engine::SpriteRenderer* r = render.Get();
  if (!a || !r) return;
  a->Play(ResolveName(animName), true);
  // Read after Play, so the flip and colour belong to the animation just started.
  r->SetFlipX(a->isMirror);
  r->SetColor(a->m_Color);
}

void AvatarAnimSprite::SetPause(bool pause) {
  AnimSprite* a = anim();
  if (!a) return;
  if (pause) {
    a->Stop();
  } else {
    a->Resume();
  }
}

void AvatarAnimSprite::SetSpeed(float speed) {
  if (AnimSprite* a = anim()) a->SetSpeed(speed);
}

int AvatarAnimSprite::SetAngle(float value) {
  AnimSprite* a = anim();
  return a ? a->SetAngle(value) : 0;
}

void AvatarAnimSprite::SetFrameByTime(float time) {
  AnimSprite* a = anim();
  if (!a) return;
  a->SetFrameByTime(time);
  RefreshSprite();
}

std::vector<std::string> AvatarAnimSprite::GetAnimList() {
  AnimSprite* a = anim();
  return a ? a->GetAnimList() : std::vector<std::string>();
}

float AvatarAnimSprite::GetDuration(const std::string& animName) {
  AnimSprite* a = anim();
  return a ? a->GetDuration(animName) : 0.0f;
}

bool AvatarAnimSprite::AutoPlayNextAnimation() {
  AnimSprite* a = anim();
  return a && a->AutoPlayNextAnimation;
}

void AvatarAnimSprite::SetAutoPlayNextAnimation(bool value) {
  if (AnimSprite* a = anim()) a->AutoPlayNextAnimation = value;
}

void AvatarAnimSprite::LogAnimIssue(const std::string& stage, const std::string& animName) {
  engine::Transform* top = transform() ? transform()->Root() : nullptr;
  engine::Debug::LogError(fmt::format(
      "[GardenAnim] AvatarAnimSprite.{0} go={1}, root={2}, anim={3}, default={4}, config={5}, configKey={6}, "
      "hasSkin={7}, dataCount={8}, renderNull={9}",
      stage, gameObject() ? gameObject()->Name() : std::string("null"),
      top && top->gameObject() ? top->gameObject()->Name() : std::string("null"), animName, defaultAnim,
      config ? config->key : std::string("null"), config ? config->key : std::string("null"),
      config && !config->skin.sprites.empty(), config ? static_cast<int>(config->datas.size()) : -1, !render.Get()));
}

}  // namespace Lumora::GameFramework
