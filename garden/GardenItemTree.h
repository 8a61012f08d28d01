// One garden tree's object: its base template path, the animator proxy of
// its instance, and the clips of its idle, shake and fall states (their
// lengths cached on first use). Changing its stage or form reloads the
// instance under the same parent.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "garden/GardenDefine.h"
#include "garden/GardenItemObject.h"

namespace Lumora::GameFramework {

class AnimatorProxy;

class GardenItemTree : public GardenItemObject {
 public:
  static inline const std::string Anim_Shake = "cutting";
  static inline const std::string Anim_Idle = "idle";
  static inline const std::string Anim_Fall = "die";

  void InitTreeState(const std::string& keyPath);
  void RefreshAnimCtrl();
  // 0 without a proxy; else the clip's length, 1 s when the proxy has no such clip.
  float GetAnimationDurationTime(GardenTreeAnimatorClipStatus status);
  void PlayAnimatorStatus(GardenTreeAnimatorClipStatus status, float normalizedTime, bool force);
  // Unloads the instance and loads the template of the stage and form at once.
  void ChangeTreeRes(int32_t state, LoadedHandle onLoaded, bool useModel);
  void OnLoaded(engine::GameObject* go) override;

  AnimatorProxy* Proxy() const { return m_treeAnim.Get(); }
  const std::string& KeyPath() const { return m_keyPath; }
  GardenTreeAnimatorClipStatus CurPlayStatus() const { return m_curPlayStatus; }

 private:
  engine::Ref<AnimatorProxy> m_treeAnim;
  std::map<GardenTreeAnimatorClipStatus, std::string> m_dictAnimator;
  std::map<GardenTreeAnimatorClipStatus, float> m_dictAnimationClipTime;
  GardenTreeAnimatorClipStatus m_curPlayStatus = GardenTreeAnimatorClipStatus::GardenTreeAnimatorClipStatus_Idl;
  std::string m_keyPath;
  // Where the instance stood: a reload after a failed one goes there too.
  engine::Ref<engine::Transform> m_parent;
};

}  // namespace Lumora::GameFramework
