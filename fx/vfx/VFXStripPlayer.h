// Effect strips: a component on an animated object owning one effect slot
// (one template path loaded through VFXModule under the strip's transform).
// Entries tie the slot to animation windows: the effect loads at an entry's
// start and (unless persistent) unloads one frame after its end, through the
// frame timer; a load in between cancels that unload. Hiding unloads, showing
// reloads the entry covering the current time and plays its effect clip at
// (t - start) mod window. Variants differ in where time and events come from:
// an engine animator (clip events to a per-animator receiver, by key), a
// bone-texture rig (timed rig events) or nothing (visibility only).
// Log lines only with _debugLog.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ExTimer.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {
class AvatarRig;
}

namespace Lumora::VFX {

struct VFXStripAnimEntry {
  std::string animName;
  bool persistent = false;
  float timeStart = 0.0f;
  float timeEnd = 0.0f;
  std::string fxClipName;
};

class VFXStripLoader {
 public:
  static VFXStripLoader& Instance();
  std::map<std::string, std::vector<int>> _instances;
};

class VFXStripPlayer : public engine::Behaviour,
                       public GameFramework::IVisibleObjectForController,
                       public GameFramework::IFrameTimer {
 public:
  struct EffectSlot {
    std::string animName;
    int taskId = 0;
    void Reset() {
      animName.clear();
      taskId = 0;
    }
  };

  void Transfer(engine::Serializer& s) override;

  std::string _effectPrefabPath;
  std::string _instanceName;
  std::vector<VFXStripAnimEntry> _animEntries;
  bool _debugLog = false;

  const std::string& EffectPrefabPath() const { return _effectPrefabPath; }
  bool DebugLog() const { return _debugLog; }
  const EffectSlot& slot() const { return _slot; }
  bool pendingUnload() const { return _pendingUnload; }

  void LoadSlot();
  void SafeUnloadSlot() { UnloadSlot(true); }
  void UnloadSlot(bool waitOneFrame);
  void CancelPendingUnload();
  void Log(const std::string& msg) const;

  bool ControllerVisible() const override { return _controllerVisible; }
  void SetControllerVisible(bool visible) override;
  int FrameCount() const override { return 1; }
  bool IsLateUpdate() const override { return false; }
  void OnFrameTimer() override;

  virtual void OnControllerVisibleChanged(bool visible);
  virtual VFXStripLoader& GetLoader() { return VFXStripLoader::Instance(); }
  virtual float GetPlaybackSpeed() { return 1.0f; }
  virtual void OnSlotLoaded() {}
  virtual float GetCurrentTime() = 0;
  virtual std::string GetCurrentAnimName() = 0;
  virtual float GetDuration() = 0;
  virtual bool IsPlaying() = 0;
  void CollectForEditor(std::vector<std::string>& out) const { out.push_back(_effectPrefabPath); }

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  // The effect clip of the pending entry at the current time (animator and rig variants).
  void PlayPendingClip(float currentTime);

  EffectSlot _slot;
  std::string _pendingAnimName;
  std::string _pendingFxClipName;
  float _pendingTimeStart = 0.0f;
  float _pendingTimeEnd = 0.0f;
  bool _controllerVisible = true;
  bool _pendingUnload = false;
};

class VFXStripPlayerAnimator;

// On the animator's object: the clips' events call it by method name.
class VFXStripAnimatorEventReceiver : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "VFXStripAnimatorEventReceiver"; }
  engine::Ref<engine::Animator> _animator;
  engine::Animator* CachedAnimator() const { return _animator.Get(); }

  void OnVfxStripPlayStart(const std::string& clipName);
  void OnVfxStripEvent(const std::string& key);
  void Register(VFXStripPlayerAnimator* player, const std::map<std::string, std::function<void(const std::string&)>>& events);
  void Unregister(VFXStripPlayerAnimator* player);
  bool HasKey(const std::string& key) const { return _eventRegistry.count(key) != 0; }
  size_t KeyCount() const { return _eventRegistry.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unordered_map<std::string, std::function<void(const std::string&)>> _eventRegistry;
  std::vector<engine::Ref<VFXStripPlayerAnimator>> _players;
};

class VFXStripPlayerAnimator : public VFXStripPlayer {
 public:
  struct EventAction {
    bool load = false;
    std::string fxClipName;
    float timeStart = 0.0f;
    float timeEnd = 0.0f;
    std::string animName;
  };
  std::string TypeName() const override { return "VFXStripPlayerAnimator"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Animator> _animator;

  void OnPlayStart(const std::string& clipName, float ratio);
  void OnVfxEvent(const std::string& key);
  void RegisterVfxEvents();
  void TryReloadCurrentVfx();
  void DoLoad();
  const std::string& InstanceName() const { return _instanceName; }
  const std::map<std::string, EventAction>& eventActions() const { return _eventActions; }

  void OnControllerVisibleChanged(bool visible) override;
  float GetPlaybackSpeed() override;
  void OnSlotLoaded() override;
  float GetCurrentTime() override;
  std::string GetCurrentAnimName() override;
  float GetDuration() override;
  bool IsPlaying() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool Bound() const;
  std::map<std::string, EventAction> _eventActions;
  engine::Ref<VFXStripAnimatorEventReceiver> _receiver;
};

class VFXStripPlayerAvatarRig : public VFXStripPlayer {
 public:
  struct EventAction {
    std::string fxClipName;
    float timeStart = 0.0f;
    float timeEnd = 0.0f;
    std::string animName;
  };
  std::string TypeName() const override { return "VFXStripPlayerAvatarRig"; }

  engine::Ref<GameFramework::AvatarRig> _avatarRig;

  static const std::string& IntToStr(int i);
  void OnPlayStart(const std::string& animName, float ratio);
  void OnSpeedChange(float speed) { _speed = speed; }
  void OnLoadEvent(const std::string& key);
  void OnUnloadEvent(const std::string& key);
  void RegisterVfxEvents();
  void TryReloadCurrentVfx();
  void DoLoad();
  const std::map<std::string, EventAction>& loadActions() const { return _loadActions; }
  const std::map<std::string, std::string>& unloadKeys() const { return _unloadKeys; }

  void OnControllerVisibleChanged(bool visible) override;
  float GetPlaybackSpeed() override { return _speed; }
  void OnSlotLoaded() override;
  float GetCurrentTime() override { return 0.0f; }
  std::string GetCurrentAnimName() override { return {}; }
  float GetDuration() override { return 1.0f; }
  bool IsPlaying() override { return false; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  float RigTime() const;
  std::map<std::string, EventAction> _loadActions;
  std::map<std::string, std::string> _unloadKeys;
  float _speed = 1.0f;
  int _playStartId = 0;
  int _speedId = 0;
  engine::Lifetime _lifetime;
};

class VFXStripPlayerSimple : public VFXStripPlayer {
 public:
  std::string TypeName() const override { return "VFXStripPlayerSimple"; }
  float GetCurrentTime() override { return 0.0f; }
  std::string GetCurrentAnimName() override { return {}; }
  float GetDuration() override { return 1.0f; }
  bool IsPlaying() override { return false; }
};

}  // namespace Lumora::VFX
