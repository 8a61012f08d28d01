// CustomAnimatorController: plays clips on an animator through its own
// playable graph (clip playables -> one mixer -> the output "Output"),
// cross-fading by mixer weights. Play requests wait until the frame's late
// update (the last one made wins); weights, clip ends and clip events step in
// Update. The static global pause and speed apply to every player; a player
// whose skinned meshes are all invisible stops its graph until one is seen.
//
// Clips are not owned: they belong to the animator's controller (or whoever
// added them) and must outlive the player.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/AnimationClipPlayable.h"
#include "engine/AnimationMixerPlayable.h"
#include "engine/AnimationPlayableOutput.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/InlineVector.h"
#include "engine/PlayableGraph.h"
#include "engine/PlayableView.h"
#include "engine/Renderer.h"

namespace Lumora::GameFramework {

// Aligned to a cache line, so that what a frame reads of it (its header and
// behaviour fields, then the per-frame state below) fills its first three.
class alignas(64) CustomAnimatorController : public engine::Behaviour {
 public:
  // One mixer input of a cross-fade (16 bytes: two fit the per-frame lines).
  struct TransitionPlayableInfo {
    float transitionTime = 1.0f;      // seconds of the whole fade
    float leftTransitionTime = 0.0f;  // seconds left
    int playableIndex = -1;           // into clipPlayables
    bool isUsing = false;
    bool isIncreaseWeight = false;    // fading in
    void Init(float transition, float left, bool increase, int index);
    void Clear();
  };

  // A field like those below (set before activation: a player without it
  // leaves the late pass while it has nothing to do), but read in every late
  // update, so it sits with the per-frame state.
  bool isPauseOnInvisible = true;

 private:
  // What Update and LateUpdate read every frame, right after the behaviour's
  // own fields and within the object's first three cache lines.
  bool isIgnoreGlobalPause = false;
  bool m_isPlaying = false;
  bool m_isInPause = false;
  bool m_isInvisiblePause = false;
  bool m_isInTransition = false;
  bool m_isCurrentClipPlayEnd = true;
  bool m_isCurrentClipLooping = false;
  bool m_isCheckCurrentEvent = false;
  bool m_isWaitPlayClip = false;
  // The mixer view reaches every input a fade record steps.
  bool m_isWeightsInRange = false;
  float speed = 1.0f;
  // The rate last given to the mixer: it is set again only when it changes.
  float m_mixerRate = 1.0f;
  // The current clip's time, through its view, and the time at which its
  // end is reported: NaN (never) once reported or without a clip.
  const double* m_currentTime = nullptr;
  double m_endTime = 0.0;
  // The mixer, reached once while the graphs keep their layout (Views()
  // takes it again, with the current clip's time, after a change).
  engine::PlayableView m_mixerView;
  // One record per mixer input, kept in the object for the usual two.
  engine::InlineVector<TransitionPlayableInfo, 2> m_infos;
  // Past here, what requests, fade ends and events read.
  engine::AnimationMixerPlayable m_mixer;
  engine::AnimationClipPlayable m_currentPlayable;
  double m_currentClipLength = 0.0;

 public:
  struct EventInfo {
    float time = 0.0f;  // seconds into the clip
    bool isLoopNotify = false;
    std::string param1;
    int param2 = 0;
    bool IsDone = false;
    int LoopCount = 0;
    void Reset();
  };

  struct ClipEvents {
    std::string clipName;
    std::vector<EventInfo> events;
    void Reset();
  };

  std::string TypeName() const override { return "CustomAnimatorController"; }
  // Scalar fields, "events", and "clips" as clip names looked up in the
  // animator's controller at creation.
  void Transfer(engine::Serializer& s) override;

  // Fields (set before the object is activated; read at creation).
  engine::Ref<engine::Animator> animator;
  bool isStartPlay = false;
  bool isEnableTransition = false;
  int maxTransitionCount = 2;
  int defaultPlayIndex = 0;
  bool isLoopingEndNotify = false;
  std::vector<const engine::AnimationClip*> clips;
  std::vector<ClipEvents> events;

  std::function<void(std::string)> onClipPlayEnd;
  std::function<void(std::string, std::string, int)> onEventTrigger;

  // Requests; each replaces the one still waiting. Missing names,
  // out-of-range indices and null clips are ignored.
  void Play(int index, float transitionTime, bool isUseNormalizeTime);
  void Play(const std::string& name, float transitionTime, bool isUseNormalizeTime);
  void Play(const engine::AnimationClip* clip, float transitionTime, bool isUseNormalizeTime);
  // The same, restarting a running clip of the same name.
  void ForcePlay(int index, float transitionTime, bool isUseNormalizeTime);
  void ForcePlay(const std::string& name, float transitionTime, bool isUseNormalizeTime);
  void ForcePlay(const engine::AnimationClip* clip, float transitionTime, bool isUseNormalizeTime);
  void AddPlayQueue() {}
  void Pause();
  void Resume();
  void Stop();
  // The names engine clip events call; they do nothing.
  void DoEventFunc(const std::string&) {}
  void DoPlayStart(const std::string&) {}

  void AddClip(const engine::AnimationClip* clip);
  void RemoveClip(const std::string& name);
  void RemoveAllClip();

  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  bool IsIgnoreGlobalPause() const { return isIgnoreGlobalPause; }
  void SetIsIgnoreGlobalPause(bool value);
  int ClipCount() const { return clipCount; }
  static bool IsGlobalPause() { return isGlobalPause; }
  static void SetIsGlobalPause(bool value) { isGlobalPause = value; }
  static float GlobalSpeed() { return globalSpeed; }
  static void SetGlobalSpeed(float value) { globalSpeed = value; }

  // The global pause reads and assigns as a bool; a change wakes the players
  // whose late update went idle, as every player's late update reacts to it.
  class GlobalPause {
   public:
    operator bool() const { return m_on; }
    GlobalPause& operator=(bool on);

   private:
    bool m_on = false;
  };
  static GlobalPause isGlobalPause;
  static float globalSpeed;

  // State, read by tests and the timeline's animation track.
  const engine::PlayableGraph& playableGraph() const { return m_graph; }
  const engine::AnimationMixerPlayable& mixerPlayable() const { return m_mixer; }
  std::span<const TransitionPlayableInfo> transitionPlayableInfos() const { return m_infos; }
  const std::vector<engine::AnimationClipPlayable>& clipPlayables() const { return m_clipPlayables; }
  int maxMixerInputCount() const { return m_maxMixerInputCount; }
  const std::string& currentClipName() const { return m_currentClipName; }
  const engine::AnimationClipPlayable& currentPlayable() const { return m_currentPlayable; }
  bool isPlaying() const { return m_isPlaying; }
  bool isInTransition() const { return m_isInTransition; }
  bool isInPause() const { return m_isInPause; }
  bool isInvisiblePause() const { return m_isInvisiblePause; }
  bool isWaitPlayClip() const { return m_isWaitPlayClip; }
  bool isCurrentClipPlayEnd() const { return m_isCurrentClipPlayEnd; }
  const std::optional<std::vector<const engine::AnimationClip*>>& dynamicClips() const { return m_dynamicClips; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  const engine::AnimationClip* FindClip(const std::string& name) const;
  void Request(const engine::AnimationClip* clip, bool force, float transitionTime, bool normalized);
  void CarryOut();
  void CutTo(const engine::AnimationClip* clip);
  void CrossFadeTo(const engine::AnimationClip* clip, float transitionTime, bool normalized);
  int TakeClipPlayable(const engine::AnimationClip* clip);
  void MakeCurrent(const engine::AnimationClip* clip, int playableIndex);
  void DisconnectInput(int input);
  void PlayGraph();
  // Takes the mixer's view and the current clip's time again when the
  // layout moved since (the view tells for both).
  void Views() {
    if (!m_mixerView.IsCurrent()) TakeViews();
  }
  void TakeViews();
  // The current clip reached its end: reports it; false when the report
  // destroyed the player.
  bool ReachEnd();
  // What Update leaves to others, each its last act, so that the usual frame
  // of a fade needs no stack frame. With the views taken again, the whole
  // Update:
  void UpdateTakingViews();
  // The rest of an Update from fade record `next` on, each record checked,
  // then the clip's end and events: after a fade that ended (`stepped`: its
  // record, `next`, was stepped already), or for a view short of the records.
  void FinishUpdate(int next, float step, bool stepped);
  // The clip's end, then its events unless the report destroyed the player.
  void EndThenEvents();
  // A fade in that ended takes the whole weight; a fade out frees its input.
  void EndFade(int input);
  void CheckEvents();
  bool AnyMeshVisible() const;
  // A late update with nothing to do leaves the engine's late pass until a
  // request, a pause switch or disabling brings it back.
  void GoLateIdle();
  void WakeLate();

  std::vector<std::string> m_clipNames;  // from Transfer, resolved at creation

  engine::PlayableGraph m_graph;
  int clipCount = 0;
  std::optional<std::vector<const engine::AnimationClip*>> m_dynamicClips;
  bool m_isPlayBeforeDisable = false;
  std::string m_currentClipName;
  std::vector<engine::AnimationClipPlayable> m_clipPlayables;
  int m_maxMixerInputCount = 1;
  bool m_isHasEvent = false;
  int m_currentEventIndex = -1;  // into events
  const engine::AnimationClip* m_waitPlayClip = nullptr;
  bool m_waitIsForcePlay = false;
  float m_waitTransitionTime = 0.0f;
  bool m_waitIsUseNormalizeTime = false;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> m_skinnedMeshRenderers;
  int m_lateIdleIndex = -1;  // into the idle players, -1 while the late update runs
};

}  // namespace Lumora::GameFramework
