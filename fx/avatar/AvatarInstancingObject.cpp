/*
 * Keeps the shader-side state of one instanced sprite avatar, whose frames are chosen by vectors
 * and not by a per-frame tick here. New reads the template's configuration, joins the batch keyed
 * by it and starts the default animation. Play and SetDirection pick a clip and one of its
 * directions, and ApplyClip turns that pair into the offset and frame vectors. Moves run as tweens
 * on the instancing manager's object and change the local offset, which UpdateData adds to the
 * anchor's position.
 */
#include "fx/avatar/AvatarInstancingObject.h"

#include <algorithm>

#include "engine/Shader.h"
#include "engine/TweenPackage.h"
#include "engine/render/BuiltinMeshes.h"
#include "fx/avatar/AvatarInstancingData.h"
#include "fx/avatar/AvatarSprite.h"
#include "fx/avatar/IAvatarRig.h"
#include "render/quality/InstancingBatch.h"
#include "render/quality/InstancingManager.h"

namespace Lumora::GameFramework {

std::shared_ptr<AvatarInstancingObject> AvatarInstancingObject::New(engine::GameObject* templateObject,
                                                                    engine::Transform* parent, bool useJobSystem) {
  // The constructor is private, so make_shared cannot be used here.
  std::shared_ptr<AvatarInstancingObject> item(new AvatarInstancingObject());
  AvatarSprite* sprite = templateObject ? templateObject->GetComponent<AvatarSprite>() : nullptr;
  // The configuration must be set before GetBatch, which takes both the batch key and the material
  // from it.
  item->m_config = sprite ? sprite->Config.Get() : nullptr;
  if (templateObject) item->rotation = templateObject->transform()->LocalRotation();
  item->m_parent = parent;
  const int layer = templateObject ? templateObject->layer() : 0;
  IInstancingBatch* batch = useJobSystem ? item->GetBatch<AvatarInstancingDataJob>(layer)
                                         : item->GetBatch<AvatarInstancingData>(layer);
  if (batch) {
    // The batch receives a raw pointer, so the object has to leave the batch before it dies;
    // m_joined records that duty for the destructor.
    batch->AddObject(item.get());
    item->m_joined = true;
  }
  if (sprite && !sprite->DefaultAnimName.empty()) item->Play(sprite->DefaultAnimName);
  return item;
}

AvatarInstancingObject::~AvatarInstancingObject() {
  if (m_joined) Dispose();
}

int AvatarInstancingObject::batchKey() const {
  const AvatarSpriteConfig* config = m_config.Get();
  return config ? static_cast<int>(config->Id().index) : 0;
}

template <typename T>
IInstancingBatch* AvatarInstancingObject::GetBatch(int layer) {
  AvatarSpriteConfig* config = m_config.Get();
  InstancingManager* manager = InstancingManager::Instance();
  if (!config || !manager) return nullptr;
  m_key = batchKey();
  IInstancingBatch* batch = nullptr;
  // A true result is taken to mean a newly made batch, so mesh, material and layer are set once
  // and later instances share them.
  if (manager->GetBatch<InstancingBatch<T>>(m_key, batch)) {
    batch->Init(engine::BuiltinMeshes::Get("Quad.fbx"), config->material.Get(), true);
    batch->SetRenderLayer(layer);
  }
  return batch;
}

// The template body lives in this source file, so these two instantiations are what other sources
// can link against.
template IInstancingBatch* AvatarInstancingObject::GetBatch<AvatarInstancingData>(int layer);
template IInstancingBatch* AvatarInstancingObject::GetBatch<AvatarInstancingDataJob>(int layer);

void AvatarInstancingObject::Play(const std::string& animName) {
  AvatarSpriteConfig* config = m_config.Get();
  if (!config) return;
  // An unknown name clears the clip but leaves both vectors alone, and later direction changes
  // have no effect until a Play succeeds.
  m_clipConfig = config->FindClip(animName);
  if (!m_clipConfig) return;
  // frame holds the start time in x, the duration in y, the speed in z and 1 in w. The start is
  // taken from the global time vector, so the animation needs no further updates from this side.
  frame.x = engine::Shader::GetGlobalVector(AvatarRigDefine::TIME).y;
  frame.z = m_speed;
  frame.w = 1.0f;
  ApplyClip();
}

void AvatarInstancingObject::ApplyClip() {
  // A direction the clip lacks keeps the previous strip and duration.
  if (!m_clipConfig || m_direction < 0 || static_cast<size_t>(m_direction) >= m_clipConfig->configs.size()) return;
  m_directionConfig = &m_clipConfig->configs[static_cast<size_t>(m_direction)];
  offset = engine::Vector4(m_directionConfig->offset, m_directionConfig->length, m_directionConfig->flip ? -1.0f : 0.0f,
                           0.0f);
  frame.y = m_directionConfig->duration;
}

void AvatarInstancingObject::SetDirection(int direction) {
  if (direction == m_direction) return;
  m_direction = direction;
  ApplyClip();
}

void AvatarInstancingObject::SetAngle(int angle) {
  m_angle = angle;
  AvatarSpriteConfig* config = m_config.Get();
  SetDirection(config ? config->DirectionOf(static_cast<float>(angle)) : 0);
}

void AvatarInstancingObject::SetSpeed(float speed) {
  // Stored twice: m_speed carries over to the next Play, while frame.z changes the running clip.
  m_speed = speed;
  frame.z = speed;
}

float AvatarInstancingObject::GetAnimationTime(const std::string& animName) {
  AvatarSpriteConfig* config = m_config.Get();
  const AvatarSpriteConfig::ClipConfig* clip = config ? config->FindClip(animName) : nullptr;
  return clip && !clip->configs.empty() ? clip->configs.front().duration : 0.0f;
}

void AvatarInstancingObject::UpdateData() {
  engine::Transform* anchor = m_parent.Get();
  // The anchor's local position is used, so its rotation, its scale and its own parents do not
  // affect the instance.
  position = (anchor ? anchor->LocalPosition() : engine::Vector3()) + m_localPosition;
}

void AvatarInstancingObject::MoveLocal(float x, float y, float z, float time, std::function<void()> onCompleted) {
  InstancingManager* manager = InstancingManager::Instance();
  engine::GameObject* owner = manager ? manager->gameObject() : nullptr;
  if (!owner) return;
  // Held weakly so that a running move does not keep the avatar alive; onCompleted is still called
  // if the avatar has gone.
  std::weak_ptr<AvatarInstancingObject> weak = weak_from_this();
  // The id is known only once the tween exists, so the completion handler shares this box, which
  // is filled in below.
  auto id = std::make_shared<int>(0);
  engine::TweenHandle tween = engine::TweenPackage::Value(owner, m_localPosition, engine::Vector3(x, y, z), time);
  tween.SetOnUpdateVector([weak](const engine::Vector3& v) {
    if (auto self = weak.lock()) self->m_localPosition = v;
  });
  tween.SetOnComplete([weak, id, onCompleted = std::move(onCompleted)] {
    if (auto self = weak.lock()) {
      std::erase(self->m_moves, *id);
      // Only its own id: a later move may still be running.
      if (self->m_moveTweenId == *id) self->m_moveTweenId = 0;
    }
    if (onCompleted) onCompleted();
  });
  *id = tween.id();
  m_moveTweenId = tween.id();
  // Zero stands for no move and is not tracked.
  if (m_moveTweenId != 0) m_moves.push_back(m_moveTweenId);
}

void AvatarInstancingObject::StopMove() {
  for (int id : m_moves) engine::TweenPackage::Cancel(id);
  m_moves.clear();
  m_moveTweenId = 0;
}

void AvatarInstancingObject::Dispose() {
  if (!m_joined) return;
  // Cleared first, so a second Dispose, including the one from the destructor, does nothing.
  m_joined = false;
  InstancingManager* manager = InstancingManager::Existing();
  IInstancingBatch* batch = nullptr;
  if (manager && manager->FindBatch(m_key, batch) && batch) batch->RemoveObject(this);
}

}  // namespace Lumora::GameFramework
