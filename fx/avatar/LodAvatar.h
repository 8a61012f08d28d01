// LodAvatar: a bone-texture model and its sprite double, one of them shown.
// The manager switches every registered pair as the camera zooms; plays,
// speed and continuation reach both so either can take over at any moment.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "fx/avatar/AvatarAnimSprite.h"
#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

class LodAvatar : public engine::Behaviour {
 public:
  enum class ModelType : int { Model = 0, Sprite = 1 };
  enum class SwitchType : int { Auto = 0, Always3D = 1, Always2D = 2, HideFar = 3 };

  std::string TypeName() const override { return "LodAvatar"; }

  void Play(const std::string& animName, float ratio);
  void SetPause(bool pause);
  void SetSpeed(float speed);
  void SetFrameByTime(float time);
  std::vector<std::string> GetAnimList();
  float GetDuration(const std::string& animName);
  bool AutoPlayNextAnimation() const { return m_autoPlayNextAnimation; }
  void SetAutoPlayNextAnimation(bool value);
  bool Show3D() const { return m_modelType == ModelType::Model; }
  void SetShow3D(bool value);
  ModelType modelType() const { return m_modelType; }

  engine::Ref<AvatarRig> model;
  engine::Ref<AvatarAnimSprite> sprite;
  std::string defaultAnimName;
  bool HideIfNull = false;
  SwitchType switchType = SwitchType::Auto;
  std::string currentAnimName;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ApplyModelType(ModelType type);
  void LogStart(const char* source, const std::string& anim);

  ModelType m_modelType = ModelType::Model;
  bool m_autoPlayNextAnimation = true;
};

}  // namespace Lumora::GameFramework
