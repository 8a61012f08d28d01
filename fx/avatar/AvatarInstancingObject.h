// AvatarInstancingObject: a sprite avatar without a scene object of its own:
// an instance of the instancing batch of its sprite configuration (one batch
// per configuration, its chunk type and layer decided by the first instance),
// placed under an anchor, with its strip and timing vectors for the shader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "fx/avatar/AvatarSpriteConfig.h"
#include "render/quality/IInstancingBatch.h"
#include "render/quality/InstancingObject.h"

namespace Lumora::GameFramework {

class AvatarInstancingObject : public InstancingObject, public std::enable_shared_from_this<AvatarInstancingObject> {
 public:
  // template: a scene object carrying an AvatarSprite.
  static std::shared_ptr<AvatarInstancingObject> New(engine::GameObject* templateObject, engine::Transform* parent,
                                                     bool useJobSystem);
  // Leaves the batch when still in it.
  ~AvatarInstancingObject() override;

  void Play(const std::string& animName);
  int Direction() const { return m_direction; }
  void SetDirection(int direction);
  int Angle() const { return m_angle; }
  void SetAngle(int angle);
  float Speed() const { return m_speed; }
  void SetSpeed(float speed);
  float GetAnimationTime(const std::string& animName);
  const engine::Vector3& localPosition() const { return m_localPosition; }
  void SetLocalPosition(const engine::Vector3& p) { m_localPosition = p; }
  void SetLocalPosition(float x, float y, float z) { m_localPosition = engine::Vector3(x, y, z); }
  const engine::Vector3& localScale() const { return scale; }
  void SetLocalScale(const engine::Vector3& s) { scale = s; }
  void SetLocalScale(float s) { scale = engine::Vector3(s, s, s); }
  // A move of the offset over time seconds; a running one is not cancelled.
  void MoveLocal(float x, float y, float z, float time, std::function<void()> onCompleted);
  // Cancels every running move (no completion is called).
  void StopMove();
  void UpdateData() override;
  void Dispose();
  // The batch of this configuration (made with chunk type T on the layer when
  // there is none yet).
  template <typename T>
  IInstancingBatch* GetBatch(int layer);

  int moveTweenId() const { return m_moveTweenId; }
  int batchKey() const;

  engine::Vector4 offset;
  engine::Vector4 frame;

 private:
  AvatarInstancingObject() = default;
  void ApplyClip();

  engine::Ref<engine::Transform> m_parent;
  engine::Ref<AvatarSpriteConfig> m_config;
  const AvatarSpriteConfig::ClipConfig* m_clipConfig = nullptr;
  const AvatarSpriteConfig::DirectionConfig* m_directionConfig = nullptr;
  float m_speed = 1.0f;
  int m_direction = 0;
  int m_angle = 0;
  engine::Vector3 m_localPosition;
  int m_moveTweenId = 0;
  std::vector<int> m_moves;  // every move still running
  bool m_joined = false;
  int m_key = 0;
};

}  // namespace Lumora::GameFramework
