// AvatarRig: a bone-texture avatar. It does not tick itself: the rig updater
// calls OnUpdate 30 times a second while the rig is enabled. Its clip clock
// tells the shader where the current frame lies ("_Offset" in every
// renderer's block) and fires the clip's timed events; the bones that other
// objects follow are decoded from the texture, directly here or, on the job
// path, by the bone group of the rig's texture after all rigs have ticked.
//
// Events: each clip has its list, ordered by time (equal times keep their
// insertion order). One cursor serves the current clip's list only: adding
// or removing another clip's events never moves it. Due events run from a
// copy; a handler that destroys the rig ends the run.
//
// Texel reads stay inside the texture on both paths: a bone whose texels
// would fall outside, a bone the configuration does not list and an empty
// entry are left untouched.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CallbackDefine.h"
#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/render/MeshFilter.h"
#include "fx/avatar/AvatarRigConfig.h"
#include "fx/avatar/CallbackList.h"
#include "fx/avatar/IAvatarRig.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {

class AvatarRig : public engine::Behaviour, public IAvatarRig, public IVisibleObjectForController {
 public:
  struct EventData {
    float time = 0.0f;
    std::string param;
    CallbackDefine::AnimatorEventHandler onEvent;
    const void* owner = nullptr;  // who added it (HasEvent compares it)
  };

  std::string TypeName() const override { return "AvatarRig"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<AvatarRigConfig> Config;
  std::string BindPosesName;
  engine::Vector2 Bindposes;
  std::vector<engine::Ref<engine::MeshRenderer>> Renderers;
  std::vector<engine::Ref<engine::Transform>> Bones;
  std::string DefaultAnimName;
  float DefaultAnimCycleOffset = 0.0f;
  bool EnableJobSystem = true;
  bool ReplayInEnable = false;
  CallbackList<const std::string&, float> onPlayStart;
  CallbackList<bool> onSwitchEnable;
  CallbackList<float> onSpeedChange;

  bool Play(const std::string& animName, float ratio);
  void SetSpeed(float speed);
  void SetPause(bool pause) { m_playing = !pause; }
  void SetCurrentRatio(float ratio);
  void SetFrameByTime(float time);

  void AddEvent(const std::string& animName, float time, CallbackDefine::AnimatorEventHandler onEvent,
                const std::string& param, const void* owner = nullptr);
  void RemoveEvent(const std::string& animName, const std::string& key);
  bool HasEvent(const std::string& animName, float time, const void* owner, const std::string& param) const;
  void ClearEvent();
  const std::vector<EventData>* Events(const std::string& animName) const;

  bool FindClip(const std::string& animName, const AvatarRigConfig::ClipConfig*& clip);

  std::string CurrentAnimName() const { return m_clip ? m_clip->name : std::string(); }
  float currentClipDuration() const { return m_clip ? m_clip->duration : 0.0f; }
  float normalizedTime() const { return m_clip ? m_currentTime / m_clip->duration : -1.0f; }
  float currentTime() const { return m_currentTime; }
  bool isPlaying() const { return m_playing; }
  float speed() const { return m_speed; }
  const std::vector<int>& BoneOffsets() const { return m_boneOffsets; }
  const engine::Vector4& ShaderOffset() const { return m_shaderOffset; }
  int eventCursor() const { return m_lastEventIndex; }

  bool UseJobSystem() const { return m_useJobSystem; }
  void SetUseJobSystem(bool use) { m_useJobSystem = use; }
  bool EnableEvent() const { return m_enableEvent; }
  void SetEnableEvent(bool enable) { m_enableEvent = enable; }
  bool AutoPlayNextAnimation() const { return m_autoPlayNext; }
  void SetAutoPlayNextAnimation(bool autoPlay) { m_autoPlayNext = autoPlay; }
  bool ControllerVisible() const override { return m_visible; }
  void SetControllerVisible(bool visible) override;

  void SetBlockVectorValue(const std::string& id, float x, float y, float z, float w);
  void SetBlockFloatValue(const std::string& id, float value);

  void OnUpdate(float dt) override;

  // The texture whose bone group holds this rig's bones (null when none);
  // kept so that the rig leaves that group even once its configuration is gone.
  const engine::Texture2D* groupedTexture() const { return m_groupedTexture; }
  void SetGroupedTexture(const engine::Texture2D* texture) { m_groupedTexture = texture; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Refresh();
  void UpdateBones(float t);
  void RunEvents();
  void WriteOffset();

  std::optional<AvatarRigConfig::ClipConfig> m_clip;
  engine::MaterialPropertyBlock m_block;
  int m_width = 0;
  int m_height = 0;
  float m_speed = 1.0f;
  float m_currentTime = 0.0f;
  float m_lastEventTime = 0.0f;
  bool m_playing = false;
  engine::Vector4 m_shaderOffset;
  std::vector<int> m_boneIndexes;  // 3 x the bone's index; -1: not listed
  std::vector<int> m_boneOffsets;  // -1: nothing to read
  int m_lastEventIndex = 0;
  std::map<std::string, std::vector<EventData>> m_events;
  bool m_visible = true;
  bool m_useJobSystem = true;
  bool m_enableEvent = true;
  bool m_autoPlayNext = true;
  const engine::Texture2D* m_groupedTexture = nullptr;
  // The clock wrapped in this tick: a full cycle lands where it began.
  bool m_wrapped = false;
};

// Where a frame's texels lie: column and row of normalised clip time t.
struct AvatarRigTexel {
  // round-half-to-even(offset * size - 0.5), in single precision.
  static int Column(float xOffset, int width);
  static int Row(float yOffset, float yLength, float t, int height);
};

}  // namespace Lumora::GameFramework
