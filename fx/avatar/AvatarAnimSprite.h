// AvatarAnimSprite: a sprite-renderer avatar (the garden's far-view figures)
// driven by a direction-aware sprite-frame animation, ticked by the rig
// updater; after each frame it turns to face the view and takes its facing
// from its root's yaw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "fx/avatar/IAvatarRig.h"
#include "fx/sprite/AnimSprite.h"

namespace Lumora::GameFramework {

class AvatarAnimSprite : public engine::Behaviour, public IAvatarRig {
 public:
  struct AnimMap {
    std::string key;
    std::string value;
  };

  std::string TypeName() const override { return "AvatarAnimSprite"; }

  void Play(const std::string& animName, float ratio);
  void SetPause(bool pause);
  void SetSpeed(float speed);
  int SetAngle(float angle);
  void SetFrameByTime(float time);
  std::vector<std::string> GetAnimList();
  float GetDuration(const std::string& animName);
  bool AutoPlayNextAnimation();
  void SetAutoPlayNextAnimation(bool value);
  float normalizedTime() const { return 0.0f; }
  std::string CurrentAnimName() const { return std::string(); }
  void OnUpdate(float dt) override;
  bool IsAnimReady() const;
  void LogAnimIssue(const std::string& stage, const std::string& animName);
  // The animation object; null while not ready.
  AnimSprite* anim();
  // The name Play would use for animName.
  std::string ResolveName(const std::string& animName) const;

  engine::Ref<engine::Transform> root;
  std::shared_ptr<SpriteAnimData> config;
  engine::Ref<engine::SpriteRenderer> render;
  float angle = 0.0f;
  int direct = 0;
  int animIndex = -1;
  std::string defaultAnim;
  std::vector<AnimMap> animMap;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void RefreshSprite();

  std::unique_ptr<AnimSprite> m_anim;
  float m_angle = -1.0f;
};

}  // namespace Lumora::GameFramework
