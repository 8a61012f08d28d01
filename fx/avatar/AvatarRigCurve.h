// AvatarRigCurve: follows a rig with an optional legacy animation (started at
// the rig's ratio, at the rig's speed, stopped while the rig is disabled) and
// switches objects on and off at key times of the rig's clips, restoring a
// clip's items to their leave state when the next clip starts. When it is
// destroyed it detaches every handler and removes its key-frame events, so a
// rig that outlives it calls nothing of it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Component.h"
#include "fx/avatar/AvatarRig.h"

namespace Lumora::GameFramework {

class AvatarRigCurve : public engine::Behaviour {
 public:
  struct KeyFrame {
    float time = 0.0f;
    bool active = false;
  };
  struct ItemData {
    engine::Ref<engine::Object> item;
    bool active = false;
    std::vector<KeyFrame> frames;
  };
  struct ClipData {
    std::string name;
    std::vector<ItemData> items;
  };
  struct NodeData {
    engine::Ref<engine::Object> item;
    bool active = false;
  };

  std::string TypeName() const override { return "AvatarRigCurve"; }

  engine::Ref<AvatarRig> avatar;
  engine::Ref<engine::Animation> animation;
  std::vector<ClipData> clips;

  // Sets an item active or inactive by its kind.
  static void SetItemActive(engine::Object* item, bool active);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPlayStart(const std::string& animName, float ratio);
  void OnSwitchEnable(bool enable);
  void OnSpeedChange(float speed);
  void OnEvent(const std::string& key);
  void Detach();

  std::map<std::string, NodeData> m_events;
  std::map<std::string, ClipData*> m_clips;
  std::vector<std::pair<std::string, std::string>> m_eventKeys;  // (clip, key) added to the rig
  std::string m_lastAnimName;
  std::string m_currentStateName;
  float m_speed = 1.0f;
  bool m_isEnabled = true;
  engine::Ref<AvatarRig> m_attached;
  int m_playStartId = 0;
  int m_switchId = 0;
  int m_speedId = 0;
};

}  // namespace Lumora::GameFramework
