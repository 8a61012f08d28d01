// Small motion components that keep their object placed or turned relative
// to something else: a marker riding the fill of a progress image, followers
// of another object's position (with an offset, or at a fixed height with an
// optional turn), a one-time copy of another transform, a fixed world
// rotation, fixed Euler angles, and a constant spin. Followers whose target
// is gone switch themselves off at the next late update.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

// Each frame: anchored x from +w/2 (fill 0) to -w/2 (fill 1) across the
// parent's width, the other way round once flipped.
class FollowImageFillAmount : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "FollowImageFillAmount"; }
  void Transfer(engine::Serializer& s) override;
  // For right-to-left layouts: the marker runs the other way from now on.
  void Flip() { isFlipped = !isFlipped; }

  engine::Ref<ImageEx> imageEx;
  engine::Ref<engine::RectTransform> parentRect;
  engine::Ref<engine::RectTransform> rectTransform;
  bool isFlipped = false;
  float posX = 0.0f;

 protected:
  void Start() override;
  void Update() override;
};

// Holds the world rotation built from `rotation` at creation.
class KeepRotationController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "KeepRotationController"; }
  void Transfer(engine::Serializer& s) override;

  engine::Vector3 rotation = engine::Vector3::Zero();
  engine::Quaternion quaternion = engine::Quaternion::Identity();

 protected:
  void Awake() override { quaternion = engine::Quaternion::Euler(rotation); }
  void LateUpdate() override;
};

class PositionFollowController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "PositionFollowController"; }
  void Transfer(engine::Serializer& s) override;
  void SetTarget(engine::Transform* t) { target = t; }
  void SetOffset(float x, float y, float z) { offset = engine::Vector3(x, y, z); }
  void SetActive(bool active) { isActive = active; }
  void Active(engine::Transform* t, float x, float y, float z);
  void Active(engine::Transform* t) { Active(t, 0.0f, 0.0f, 0.0f); }

  engine::Ref<engine::Transform> target;
  engine::Vector3 offset = engine::Vector3::Zero();
  bool isActive = false;

 protected:
  void LateUpdate() override;
};

// Rewrites the angles only when they moved away from m_rotation.
class RotationFixed : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RotationFixed"; }
  void Transfer(engine::Serializer& s) override;

  bool m_isLocal = false;
  engine::Vector3 m_rotation = engine::Vector3::Zero();

 protected:
  void LateUpdate() override;
};

class SimpleRotateController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SimpleRotateController"; }
  void Transfer(engine::Serializer& s) override;

  engine::Vector3 rotateAxis = engine::Vector3(1.0f, 0.0f, 0.0f);
  float speed = 10.0f;  // degrees per second

 protected:
  void Update() override;
};

class TransformFollowController : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TransformFollowController"; }
  void Transfer(engine::Serializer& s) override;
  void SetTarget(engine::Transform* t) { target = t; }
  void SetActive(bool active) { isActive = active; }
  // Follows the target's height.
  void Active(engine::Transform* t, bool updateRotation);
  // Keeps the height y.
  void Active(engine::Transform* t, float y, bool updateRotation);
  void SetUpdatePosY(bool update) { isUpdatePosY = update; }
  void SetUpdateRotation(bool update) { isUpdateRotation = update; }

  engine::Ref<engine::Transform> target;
  bool isActive = false;
  bool isUpdateRotation = true;
  bool isUpdatePosY = true;
  float posY = 0.0f;

 protected:
  void LateUpdate() override;
};

// Copies the target's position (plus an offset), rotation and scale once: at
// start, or at every enable with isFollowOnEnable.
class TransformFollowOnce : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TransformFollowOnce"; }
  void Transfer(engine::Serializer& s) override;
  void FollowOnce();

  engine::Ref<engine::Transform> target;
  bool isFollowOnEnable = false;
  bool isFollowPos = true;
  engine::Vector3 posOffset = engine::Vector3::Zero();
  bool isFollowRot = false;
  bool isFollowScale = false;

 protected:
  void OnEnable() override;
  void Start() override;
};

}  // namespace Lumora::GameFramework
