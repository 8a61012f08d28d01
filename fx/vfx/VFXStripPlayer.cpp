/*
 * Keeps one effect loaded while an animation is inside one of its configured time windows. The
 * base class owns the slot and its one-frame delayed unload; one variant takes its events from an
 * Animator through a shared receiver, the other straight from an AvatarRig. A load event copies
 * its entry into the _pending fields and calls DoLoad, which cancels a queued unload and fills the
 * slot if it is empty. LoadSlot then calls OnSlotLoaded, which starts the effect's clip at the
 * matching offset. The _pending fields must therefore be set before DoLoad.
 */
#include "fx/vfx/VFXStripPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimationEvent.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/vfx/VFXModule.h"

namespace Lumora::VFX {

using engine::StringFormat;

namespace {

// Drops whole loops: 2.25 gives 0.25. Because floor rounds down, -0.25 gives 0.75, so the result
// is not negative.
float Fraction(float v) { return v - std::floor(v); }

void RemoveFromFrameTimer(GameFramework::IFrameTimer* timer, bool immediate) {
  // Never creates a timer host for a removal.
  if (auto* host = GameFramework::ExTimer::Existing()) host->RemoveTimer(timer, immediate);
}

}  // namespace

// Built on the first call, so it does not depend on the order in which statics are initialised.
VFXStripLoader& VFXStripLoader::Instance() {
  static VFXStripLoader loader;
  return loader;
}

// --- base ---------------------------------------------------------------------

void VFXStripPlayer::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("_effectPrefabPath", _effectPrefabPath);
  s.Field("_instanceName", _instanceName);
  s.Field("_debugLog", _debugLog);
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json entries = engine::Json::array();
    for (const auto& e : _animEntries) {
      entries.push_back({{"animName", e.animName},
                         {"persistent", e.persistent},
                         {"timeStart", e.timeStart},
                         {"timeEnd", e.timeEnd},
                         {"fxClipName", e.fxClipName}});
    }
    node["_animEntries"] = std::move(entries);
    return;
  }
  // A missing or non-array node keeps the entries already held. An array replaces them: elements
  // that are not objects are skipped, and absent keys get an empty string, false or 0.
  auto it = node.find("_animEntries");
  if (it == node.end() || !it->is_array()) return;
  _animEntries.clear();
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    _animEntries.push_back({e.value("animName", std::string()), e.value("persistent", false),
                            e.value("timeStart", 0.0f), e.value("timeEnd", 0.0f), e.value("fxClipName", std::string())});
  }
}

// The caller has formatted msg before this check, so the arguments of a log call are evaluated
// even with logging off.
void VFXStripPlayer::Log(const std::string& msg) const {
  if (!_debugLog) return;
  engine::Logger::Write(engine::LogType::Log,
                        StringFormat("[VFXStrip f{0}] {1} | {2}", engine::Time::FrameCount(), _instanceName, msg), {},
                        gameObject() ? gameObject()->Name() : std::string());
}

// Cancels first, so that an unload queued earlier cannot take away the effect a caller now wants.
// A filled slot is kept as it is: its animName stays and OnSlotLoaded is not called again.
void VFXStripPlayer::LoadSlot() {
  CancelPendingUnload();
  if (_slot.taskId != 0) {
    Log(StringFormat("LoadSlot SKIP (already loaded taskId={0})", _slot.taskId));
    return;
  }
  _slot.taskId = VFXModule::LoadVFX(_effectPrefabPath, transform(), false);
  _slot.animName = _pendingAnimName;
  Log(StringFormat("LoadSlot → taskId={0} pending=[{1:F2},{2:F2}] anim={3} fxClip={4}", _slot.taskId,
                   _pendingTimeStart, _pendingTimeEnd, _pendingAnimName, _pendingFxClipName));
  // Comes after the task id is stored, because PlayPendingClip does nothing while it is 0.
  OnSlotLoaded();
}

// With waitOneFrame the slot stays filled until the frame timer fires. A load arriving before that
// cancels the unload, so the effect runs on instead of being unloaded and loaded again.
void VFXStripPlayer::UnloadSlot(bool waitOneFrame) {
  if (waitOneFrame) {
    _pendingUnload = true;
    Log(StringFormat("UnloadSlot queued (taskId={0})", _slot.taskId));
    // Registered as an IFrameTimer, the same type that RemoveFromFrameTimer passes to take it out.
    GameFramework::ExTimer::Add(static_cast<GameFramework::IFrameTimer*>(this));
    return;
  }
  _pendingUnload = false;
  Log(StringFormat("UnloadSlot NOW (taskId={0})", _slot.taskId));
  // The id is still needed here, so the slot is reset afterwards; from then on LoadSlot can fill
  // it again.
  VFXModule::UnloadVFX(_slot.taskId);
  _slot.Reset();
}

// The flag decides, not the call itself: OnControllerVisibleChanged clears it without removing the
// timer node, and such a call ends in the skip branch. Either way the node leaves the timer, so a
// queued unload fires once.
void VFXStripPlayer::OnFrameTimer() {
  if (_pendingUnload) {
    Log(StringFormat("OnFrameTimer fire (taskId={0})", _slot.taskId));
    UnloadSlot(false);
  } else {
    Log(StringFormat("OnFrameTimer SKIP (pending unload cancelled, taskId={0})", _slot.taskId));
  }
  RemoveFromFrameTimer(this, false);
}

// Clears the flag and removes the node. With no unload pending it touches neither.
void VFXStripPlayer::CancelPendingUnload() {
  if (!_pendingUnload) return;
  Log(StringFormat("CancelPendingUnload (taskId={0})", _slot.taskId));
  _pendingUnload = false;
  RemoveFromFrameTimer(this, false);
}

// Acts on a change alone; setting the same visibility twice neither loads nor queues an unload a
// second time.
void VFXStripPlayer::SetControllerVisible(bool visible) {
  if (visible == _controllerVisible) return;
  _controllerVisible = visible;
  OnControllerVisibleChanged(visible);
}

void VFXStripPlayer::OnControllerVisibleChanged(bool visible) {
  if (!visible) {
    UnloadSlot(true);
    return;
  }
  // Drops an unload queued by an earlier hide. LoadSlot then finds nothing to cancel, and a node
  // still in the timer removes itself when it fires.
  _pendingUnload = false;
  LoadSlot();
}

void VFXStripPlayer::OnEnable() {
  // An unload still pending when the component is enabled is queued again, so that it is not lost.
  if (_pendingUnload) UnloadSlot(true);
}

void VFXStripPlayer::OnDestroy() {
  // The frame timer does not own its nodes: this one leaves before it dies.
  RemoveFromFrameTimer(this, true);
  // The unload cannot wait for a frame here, since the node has just left the timer. This also
  // clears a pending flag.
  UnloadSlot(false);
}

// Repeats the effect's clip over the window's length. With a window from 1.0 to 3.0 and a current
// time of 6.0, t is 5.0 and the offset fmod(5.0, 2.0) = 1.0. Times past the end occur with
// persistent entries. A time before the start gives a negative offset, passed on as it is.
void VFXStripPlayer::PlayPendingClip(float currentTime) {
  const float window = _pendingTimeEnd - _pendingTimeStart;
  // Written as a negated comparison so that a NaN window is refused too; a zero window would make
  // fmod return NaN.
  if (_slot.taskId == 0 || _pendingFxClipName.empty() || !(window > 0.0f)) return;
  const float t = currentTime - _pendingTimeStart;
  const float offset = t > 0.0f ? std::fmod(t, window) : t;
  VFXModule::PlayAnimation(_slot.taskId, _pendingFxClipName, offset);
}

// --- receiver -------------------------------------------------------------------

void VFXStripAnimatorEventReceiver::Awake() {
  if (!_animator) _animator = GetComponent<engine::Animator>();
  // Both handlers capture this as a plain pointer, so OnDestroy has to unregister them. The
  // event's string parameter carries the key here and the clip name for the one below.
  engine::AnimationEventReceivers::Register(
      this, "OnVfxStripEvent", [this](const engine::AnimationEvent& e) { OnVfxStripEvent(e.stringParameter); });
  engine::AnimationEventReceivers::Register(
      this, "OnVfxStripPlayStart", [this](const engine::AnimationEvent& e) { OnVfxStripPlayStart(e.stringParameter); });
}

void VFXStripAnimatorEventReceiver::OnDestroy() { engine::AnimationEventReceivers::Unregister(this); }

// Registering a player again adds no second reference, and its keys just get their handlers
// replaced. Keys start with the player's instance name, so players sharing one receiver need
// different names, or the later handler wins.
void VFXStripAnimatorEventReceiver::Register(
    VFXStripPlayerAnimator* player, const std::map<std::string, std::function<void(const std::string&)>>& events) {
  const bool known = std::any_of(_players.begin(), _players.end(), [player](const auto& p) { return p.Get() == player; });
  if (!known) _players.emplace_back(player);
  for (const auto& [key, handler] : events) {
    if (!key.empty()) _eventRegistry[key] = handler;
  }
}

// Also drops references whose player is gone. The "__" closes the name: the prefix "fire__"
// matches "fire__vfx_l_0" but not "fire2__vfx_l_0". The instance name must be the one used at
// registration.
void VFXStripAnimatorEventReceiver::Unregister(VFXStripPlayerAnimator* player) {
  std::erase_if(_players, [player](const auto& p) { return !p || p.Get() == player; });
  const std::string prefix = player->InstanceName() + "__";
  std::erase_if(_eventRegistry, [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

void VFXStripAnimatorEventReceiver::OnVfxStripEvent(const std::string& key) {
  auto it = _eventRegistry.find(key);
  const bool hit = it != _eventRegistry.end();
  // This loop serves logging alone: the first debugging player whose prefix fits writes one line,
  // whether or not a handler was found.
  for (const auto& ref : _players) {
    VFXStripPlayerAnimator* p = ref.Get();
    if (p && p->DebugLog() && key.starts_with(p->InstanceName() + "__")) {
      engine::Logger::Write(engine::LogType::Log,
                            StringFormat("[VFXStrip f{0}] [Receiver] OnVfxStripEvent key={1} hit={2}",
                                         engine::Time::FrameCount(), key, hit));
      break;
    }
  }
  if (hit) {
    // Called through a copy, because the handler may lead to Unregister, which erases the map
    // entry it came from.
    const auto handler = it->second;
    handler(key);
  }
}

void VFXStripAnimatorEventReceiver::OnVfxStripPlayStart(const std::string& clipName) {
  std::erase_if(_players, [](const auto& p) { return !p; });
  if (_players.empty()) return;
  // Stays 0 when the animator is gone or has nothing bound, and the players are told of the start
  // all the same.
  float ratio = 0.0f;
  if (engine::Animator* a = _animator.Get(); a && a->hasBoundPlayables()) {
    ratio = Fraction(a->GetCurrentAnimatorStateInfo(0).normalizedTime);
  }
  for (const auto& ref : _players) {
    if (VFXStripPlayerAnimator* p = ref.Get(); p && p->DebugLog()) {
      engine::Logger::Write(engine::LogType::Log,
                            StringFormat("[VFXStrip f{0}] [Receiver] OnVfxStripPlayStart clip={1} ratio={2:F3} players={3}",
                                         engine::Time::FrameCount(), clipName, ratio, static_cast<int>(_players.size())));
      break;
    }
  }
  // Walks a copy from the last registered to the first, so a player may register or unregister
  // during its callback. Each reference is resolved just before its call, since an earlier
  // callback may have destroyed that player.
  const auto players = _players;
  for (auto it = players.rbegin(); it != players.rend(); ++it) {
    if (VFXStripPlayerAnimator* p = it->Get()) p->OnPlayStart(clipName, ratio);
  }
}

// --- animator variant -------------------------------------------------------------

void VFXStripPlayerAnimator::Transfer(engine::Serializer& s) {
  VFXStripPlayer::Transfer(s);
  s.Field("_animator", _animator);
}

// Guards the queries of state, clip and speed below, which give neutral values when it is false.
bool VFXStripPlayerAnimator::Bound() const {
  engine::Animator* a = _animator.Get();
  return a && a->hasBoundPlayables();
}

void VFXStripPlayerAnimator::Awake() {
  if (!_animator) _animator = GetComponentInParent<engine::Animator>();
  // The receiver sits on the animator's object and is created once, so players under the same
  // Animator share it. Without an animator there is none, and RegisterVfxEvents does nothing.
  if (engine::Animator* a = _animator.Get()) _receiver = a->gameObject()->GetOrAddComponent<VFXStripAnimatorEventReceiver>();
  Log(StringFormat("Awake animator={0} receiver={1} entries={2}", _animator ? _animator->gameObject()->Name() : "null",
                   static_cast<bool>(_receiver), std::to_string(_animEntries.size())));
  RegisterVfxEvents();
}

// Keys use the entry's index in the full list, so skipped entries leave gaps. For instance name
// "fire" with entry 1 unnamed, the load keys are fire__vfx_l_0 and fire__vfx_l_2. The string
// parameters of the clip's events must match these keys exactly.
void VFXStripPlayerAnimator::RegisterVfxEvents() {
  VFXStripAnimatorEventReceiver* receiver = _receiver.Get();
  if (_animEntries.empty() || !receiver) return;
  std::map<std::string, std::function<void(const std::string&)>> handlers;
  // The handlers hold a Ref instead of this, so one that outlives the player in the registry does
  // nothing.
  engine::Ref<VFXStripPlayerAnimator> self(this);
  auto handler = [self](const std::string& key) {
    if (VFXStripPlayerAnimator* p = self.Get()) p->OnVfxEvent(key);
  };
  for (size_t i = 0; i < _animEntries.size(); ++i) {
    const VFXStripAnimEntry& e = _animEntries[i];
    if (e.animName.empty()) continue;
    const std::string load = StringFormat("{0}__vfx_l_{1}", _instanceName, static_cast<int>(i));
    const std::string unload = StringFormat("{0}__vfx_u_{1}", _instanceName, static_cast<int>(i));
    _eventActions[load] = EventAction{true, e.fxClipName, e.timeStart, e.timeEnd, e.animName};
    _eventActions[unload] = EventAction{};
    handlers[load] = handler;
    // A persistent entry gets no unload handler, so its unload event finds no match in the
    // receiver and the effect stays past timeEnd.
    if (!e.persistent) handlers[unload] = handler;
    Log(StringFormat("RegisterVfxEvents[{0}] anim={1} LOAD@{2:F3} UNLOAD@{3:F3} persistent={4} fxClip='{5}'",
                     static_cast<int>(i), e.animName, e.timeStart, e.timeEnd, e.persistent, e.fxClipName));
  }
  receiver->Register(this, handlers);
}

// Queues an unload when the starting clip is not the one the slot was loaded for; a restart of the
// same clip leaves the effect alone. The ratio is merely logged.
void VFXStripPlayerAnimator::OnPlayStart(const std::string& clipName, float ratio) {
  Log(StringFormat("OnPlayStart clip={0} ratio={1:F3} visible={2} slot.taskId={3} slot.anim='{4}' animatorT={5:F3}",
                   clipName, ratio, _controllerVisible, _slot.taskId, _slot.animName, GetCurrentTime()));
  if (_controllerVisible && !_animEntries.empty() && _slot.animName != clipName) {
    _pendingAnimName = clipName;
    Log("OnPlayStart → SafeUnloadSlot (slot.anim='" + _slot.animName + "' != clip='" + clipName + "')");
    UnloadSlot(true);
  }
}

// Events are ignored while hidden; TryReloadCurrentVfx makes up for a missed load once the player
// is shown again.
void VFXStripPlayerAnimator::OnVfxEvent(const std::string& key) {
  if (!_controllerVisible) {
    Log(StringFormat("OnVfxEvent key={0} SKIP (!visible) t={1:F3}", key, GetCurrentTime()));
    return;
  }
  auto it = _eventActions.find(key);
  if (it == _eventActions.end()) {
    Log(StringFormat("OnVfxEvent key={0} SKIP (no action) t={1:F3}", key, GetCurrentTime()));
    return;
  }
  const EventAction action = it->second;
  if (action.load) {
    // These four must be filled before DoLoad: LoadSlot takes the clip name from them, and
    // PlayPendingClip the window and the effect clip.
    _pendingFxClipName = action.fxClipName;
    _pendingTimeStart = action.timeStart;
    _pendingTimeEnd = action.timeEnd;
    _pendingAnimName = action.animName;
    Log(StringFormat("OnVfxEvent LOAD key={0} entry=[{1:F2},{2:F2}] t={3:F3} → DoLoad (slot.taskId={4})", key,
                     action.timeStart, action.timeEnd, GetCurrentTime(), _slot.taskId));
    DoLoad();
  } else {
    Log(StringFormat("OnVfxEvent UNLOAD key={0} t={1:F3} slot.taskId={2}", key, GetCurrentTime(), _slot.taskId));
    UnloadSlot(true);
  }
}

// With a filled slot this merely cancels the queued unload, and the running effect goes on.
void VFXStripPlayerAnimator::DoLoad() {
  CancelPendingUnload();
  if (_slot.taskId == 0) LoadSlot();
}

void VFXStripPlayerAnimator::OnControllerVisibleChanged(bool visible) {
  Log(StringFormat("OnControllerVisibleChanged visible={0} slot.taskId={1} animatorT={2:F3}", visible, _slot.taskId,
                   GetCurrentTime()));
  if (!visible) {
    UnloadSlot(true);
    return;
  }
  _pendingUnload = false;
  // With entries, the current clip time decides whether something is loaded; without entries, the
  // effect simply follows visibility.
  if (!_animEntries.empty()) {
    TryReloadCurrentVfx();
  } else {
    LoadSlot();
  }
}

// Covers the case where the clip passed timeStart while the player was hidden, so that its load
// event was ignored.
void VFXStripPlayerAnimator::TryReloadCurrentVfx() {
  if (!_animator || _animEntries.empty()) return;
  const std::string anim = GetCurrentAnimName();
  if (anim.empty()) {
    Log("TryReloadCurrentVfx SKIP (no current anim)");
    return;
  }
  const float t = GetCurrentTime();
  Log(StringFormat("TryReloadCurrentVfx anim={0} t={1:F3}", anim, t));
  for (const VFXStripAnimEntry& e : _animEntries) {
    // The window includes its start and excludes its end: for 0.5 to 1.5, a time of 0.5 hits and
    // 1.5 does not, unless the entry is persistent. The first match in list order wins.
    if (e.animName != anim || t < e.timeStart || !(e.persistent || t < e.timeEnd)) continue;
    _pendingAnimName = e.animName;
    _pendingFxClipName = e.fxClipName;
    _pendingTimeStart = e.timeStart;
    _pendingTimeEnd = e.timeEnd;
    Log(StringFormat("TryReloadCurrentVfx hit entry=[{0:F2},{1:F2}] → DoLoad", e.timeStart, e.timeEnd));
    DoLoad();
    return;
  }
}

// Uses the time at loading instead of timeStart, so a late load joins the effect's clip midway.
void VFXStripPlayerAnimator::OnSlotLoaded() { PlayPendingClip(GetCurrentTime()); }

// Time within the current loop, in the unit of the entries' timeStart and timeEnd. A
// normalizedTime of 2.25 in a state of length 2.0 gives 0.25 * 2.0 = 0.5.
float VFXStripPlayerAnimator::GetCurrentTime() {
  if (!Bound()) return 0.0f;
  const engine::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
  return Fraction(info.normalizedTime) * info.length;
}

std::string VFXStripPlayerAnimator::GetCurrentAnimName() {
  if (!Bound()) return {};
  const auto clips = _animator->GetCurrentAnimatorClipInfo(0);
  // While several clips blend on layer 0, the first one listed stands for the animation.
  return clips.empty() || !clips.front().clip ? std::string() : clips.front().clip->name();
}

// The longest clip of the whole controller, not the one now playing. Without clips, or when their
// lengths are all 0, it returns 1, so the result stays positive.
float VFXStripPlayerAnimator::GetDuration() {
  engine::Animator* a = _animator.Get();
  engine::RuntimeAnimatorController* controller = a ? a->runtimeAnimatorController() : nullptr;
  float longest = 0.0f;
  if (controller) {
    for (engine::AnimationClip* clip : controller->animationClips()) longest = std::max(longest, clip->length());
  }
  return longest > 0.0f ? longest : 1.0f;
}

// Looks at the component and its object, not at the state or speed, so an animator at speed 0
// still counts as playing.
bool VFXStripPlayerAnimator::IsPlaying() {
  engine::Animator* a = _animator.Get();
  return a && a->enabled() && a->gameObject()->activeInHierarchy();
}

float VFXStripPlayerAnimator::GetPlaybackSpeed() {
  if (!Bound()) return 1.0f;
  const engine::AnimatorStateInfo info = _animator->GetCurrentAnimatorStateInfo(0);
  // The three factors multiply: 1.5 * 2.0 * 0.5 gives 1.5.
  return _animator->speed() * info.speed * info.speedMultiplier;
}

void VFXStripPlayerAnimator::OnDestroy() {
  // Leaves the receiver first, so that no event reaches this player while its slot is being
  // unloaded.
  if (VFXStripAnimatorEventReceiver* receiver = _receiver.Get()) receiver->Unregister(this);
  VFXStripPlayer::OnDestroy();
  _eventActions.clear();
}

// --- rig variant ------------------------------------------------------------------

const std::string& VFXStripPlayerAvatarRig::IntToStr(int i) {
  // The texts for 0 to 31 are built once, and references to them stay valid for the whole run.
  static const std::vector<std::string> cache = [] {
    std::vector<std::string> texts;
    for (int n = 0; n < 32; ++n) texts.push_back(std::to_string(n));
    return texts;
  }();
  if (i >= 0 && i < 32) return cache[static_cast<size_t>(i)];
  // Other numbers, negative ones included, share one buffer per thread. The next such call
  // overwrites it, so a caller that keeps the text must copy it.
  thread_local std::string other;
  other = std::to_string(i);
  return other;
}

void VFXStripPlayerAvatarRig::Awake() {
  if (!_avatarRig) _avatarRig = GetComponentInParent<GameFramework::AvatarRig>();
  GameFramework::AvatarRig* rig = _avatarRig.Get();
  if (!rig) return;
  // The returned ids are kept because OnDestroy needs them to remove the two handlers from the
  // rig.
  _playStartId = rig->onPlayStart.Add(_lifetime.Guard([this](const std::string& name, float ratio) { OnPlayStart(name, ratio); }));
  _speedId = rig->onSpeedChange.Add(_lifetime.Guard([this](float speed) { OnSpeedChange(speed); }));
  RegisterVfxEvents();
}

// Numbers the named entries alone, unlike the animator variant: for "", "run", "walk" the keys are
// "0" for run and "1" for walk. An entry's load and unload events share one key and differ by
// their handler.
void VFXStripPlayerAvatarRig::RegisterVfxEvents() {
  GameFramework::AvatarRig* rig = _avatarRig.Get();
  if (_animEntries.empty() || !rig) return;
  int i = 0;
  for (const VFXStripAnimEntry& e : _animEntries) {
    if (e.animName.empty()) continue;
    const std::string key = IntToStr(i++);
    _loadActions[key] = EventAction{e.fxClipName, e.timeStart, e.timeEnd, e.animName};
    rig->AddEvent(e.animName, e.timeStart, _lifetime.Guard([this](const std::string& k) { OnLoadEvent(k); }), key, this);
    if (!e.persistent) {
      // The animation name is stored because RemoveEvent asks for it together with the key.
      // Persistent entries are absent here and get no unload event.
      _unloadKeys[key] = e.animName;
      rig->AddEvent(e.animName, e.timeEnd, _lifetime.Guard([this](const std::string& k) { OnUnloadEvent(k); }), key,
                    this);
    }
  }
}

// Same rule as in the animator variant: a different clip queues the unload, and a load event
// arriving before the timer fires cancels it.
void VFXStripPlayerAvatarRig::OnPlayStart(const std::string& animName, float /*ratio*/) {
  if (_controllerVisible && !_animEntries.empty() && _slot.animName != animName) {
    _pendingAnimName = animName;
    UnloadSlot(true);
  }
}

// Like OnVfxEvent, fills the _pending fields before DoLoad and does nothing while hidden.
void VFXStripPlayerAvatarRig::OnLoadEvent(const std::string& key) {
  auto it = _loadActions.find(key);
  if (!_controllerVisible || it == _loadActions.end()) return;
  _pendingFxClipName = it->second.fxClipName;
  _pendingTimeStart = it->second.timeStart;
  _pendingTimeEnd = it->second.timeEnd;
  _pendingAnimName = it->second.animName;
  DoLoad();
}

void VFXStripPlayerAvatarRig::OnUnloadEvent(const std::string& key) {
  if (_controllerVisible && _unloadKeys.count(key)) UnloadSlot(true);
}

void VFXStripPlayerAvatarRig::DoLoad() {
  CancelPendingUnload();
  if (_slot.taskId == 0) LoadSlot();
}

// normalizedTime is taken as the rig gives it, with no whole loops cut off: 0.25 of a clip lasting
// 2.0 gives 0.5. Without a rig the time is 0.
float VFXStripPlayerAvatarRig::RigTime() const {
  GameFramework::AvatarRig* rig = _avatarRig.Get();
  return rig ? rig->normalizedTime() * rig->currentClipDuration() : 0.0f;
}

void VFXStripPlayerAvatarRig::OnControllerVisibleChanged(bool visible) {
  if (!visible) {
    UnloadSlot(true);
    return;
  }
  _pendingUnload = false;
  if (!_animEntries.empty()) {
    TryReloadCurrentVfx();
  } else {
    LoadSlot();
  }
}

// Finds the entry whose window holds the rig's current time, with the same bounds as in the
// animator variant, and loads it as its event would have done.
void VFXStripPlayerAvatarRig::TryReloadCurrentVfx() {
  GameFramework::AvatarRig* rig = _avatarRig.Get();
  if (!rig || _animEntries.empty()) return;
  const std::string anim = rig->CurrentAnimName();
  if (anim.empty()) return;
  const float t = RigTime();
  for (const VFXStripAnimEntry& e : _animEntries) {
    if (e.animName != anim || t < e.timeStart || !(e.persistent || t < e.timeEnd)) continue;
    _pendingAnimName = e.animName;
    _pendingFxClipName = e.fxClipName;
    _pendingTimeStart = e.timeStart;
    _pendingTimeEnd = e.timeEnd;
    DoLoad();
    return;
  }
}

void VFXStripPlayerAvatarRig::OnSlotLoaded() { PlayPendingClip(RigTime()); }

void VFXStripPlayerAvatarRig::OnDestroy() {
  // The base unloads the slot and leaves the frame timer first; this part does not need the rig,
  // which may already be gone.
  VFXStripPlayer::OnDestroy();
  if (GameFramework::AvatarRig* rig = _avatarRig.Get()) {
    rig->onPlayStart.Remove(_playStartId);
    rig->onSpeedChange.Remove(_speedId);
    // Both loops read the names and keys stored at registration, so the maps are cleared after
    // them.
    for (const auto& [key, action] : _loadActions) rig->RemoveEvent(action.animName, key);
    for (const auto& [key, animName] : _unloadKeys) rig->RemoveEvent(animName, key);
  }
  _lifetime.Renew();
  _loadActions.clear();
  _unloadKeys.clear();
}

}  // namespace Lumora::VFX
