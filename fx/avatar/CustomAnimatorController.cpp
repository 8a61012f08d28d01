/*
 * Plays animation clips through a playable graph with a single mixer, cutting or cross-fading
 * between them, and raises callbacks for clip ends and timed events. A play call only files a
 * request; LateUpdate carries it out, connects the clip and makes it current. Update then steps
 * the fade weights, watches for the end and checks events, reading the graph through cached views
 * that go stale when its layout changes. A player with nothing left for LateUpdate joins a shared
 * idle list, and whatever gives it work again must wake it.
 */
#include "fx/avatar/CustomAnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"

namespace Lumora::GameFramework {

using engine::AnimationClip;

constinit CustomAnimatorController::GlobalPause CustomAnimatorController::isGlobalPause;
float CustomAnimatorController::globalSpeed = 1.0f;

namespace {
// The players whose late update is idle, each knowing its index.
std::vector<CustomAnimatorController*> g_lateIdle;

// The input chosen when all are used is the one with the least time left
// below this.
constexpr float kRunningMinimumStart = 9999.0f;
// The fade-in length used when the requested one is about 0, because shares are divided by it.
constexpr float kMinimumFade = 0.1f;
// No clip time is at or past it.
constexpr double kNeverEnds = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// --- records ------------------------------------------------------------------

void CustomAnimatorController::TransitionPlayableInfo::Init(float transition, float left, bool increase, int index) {
  // A record describes the mixer input of the same index. Its share is left time over whole time:
  // the weight of a clip going out, and 1 minus the weight of one coming in. playableIndex points
  // into m_clipPlayables.
  isUsing = true;
  transitionTime = transition;
  leftTransitionTime = left;
  isIncreaseWeight = increase;
  playableIndex = index;
}

void CustomAnimatorController::TransitionPlayableInfo::Clear() {
  isUsing = false;
  isIncreaseWeight = false;
  // An idle record keeps a length of 1, so its share comes out as 0 and not NaN.
  transitionTime = 1.0f;
  leftTransitionTime = 0.0f;
  playableIndex = -1;
}

void CustomAnimatorController::EventInfo::Reset() {
  // IsDone closes an event until the next reset; LoopCount is the last pass of the clip in which
  // it fired.
  IsDone = false;
  LoopCount = 0;
}

void CustomAnimatorController::ClipEvents::Reset() {
  for (EventInfo& e : events) e.Reset();
}

// --- serialization --------------------------------------------------------------

void CustomAnimatorController::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("animator", animator);
  s.Field("isStartPlay", isStartPlay);
  s.Field("isEnableTransition", isEnableTransition);
  s.Field("isIgnoreGlobalPause", isIgnoreGlobalPause);
  s.Field("maxTransitionCount", maxTransitionCount);
  s.Field("defaultPlayIndex", defaultPlayIndex);
  s.Field("speed", speed);
  s.Field("isLoopingEndNotify", isLoopingEndNotify);
  s.Field("isPauseOnInvisible", isPauseOnInvisible);
  // Clips are stored by name. Reading fills only m_clipNames, which Awake turns into clips once
  // the animator is known.
  if (s.IsWriting()) {
    std::vector<std::string> names;
    for (const AnimationClip* clip : clips) names.push_back(clip ? clip->name() : std::string());
    s.Field("clips", names);
  } else {
    s.Field("clips", m_clipNames);
  }
  engine::Json& node = s.Node();
  // Used for both writing and reading, so the two cannot drift apart. IsDone and LoopCount are
  // run-time state and are not stored.
  auto transferEvent = [&s](engine::Json& item, EventInfo& e) {
    engine::Serializer inner = s.Nested(item);
    inner.Field("time", e.time);
    inner.Field("isLoopNotify", e.isLoopNotify);
    inner.Field("param1", e.param1);
    inner.Field("param2", e.param2);
  };
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (ClipEvents& entry : events) {
      engine::Json item = engine::Json::object();
      item["clipName"] = entry.clipName;
      engine::Json inner = engine::Json::array();
      for (EventInfo& e : entry.events) {
        engine::Json ev = engine::Json::object();
        transferEvent(ev, e);
        inner.push_back(std::move(ev));
      }
      item["events"] = std::move(inner);
      list.push_back(std::move(item));
    }
    node["events"] = std::move(list);
    return;
  }
  auto it = node.find("events");
  // Data without an events array leaves the present events as they are; an array, even an empty
  // one, replaces them.
  if (it == node.end() || !it->is_array()) return;
  events.clear();
  for (engine::Json& item : *it) {
    if (!item.is_object()) continue;
    ClipEvents entry;
    engine::Serializer(s.Nested(item)).Field("clipName", entry.clipName);
    auto list = item.find("events");
    if (list != item.end() && list->is_array()) {
      for (engine::Json& ev : *list) {
        if (!ev.is_object()) continue;
        EventInfo e;
        transferEvent(ev, e);
        entry.events.push_back(std::move(e));
      }
    }
    events.push_back(std::move(entry));
  }
}

// --- creation and lifetime --------------------------------------------------------

void CustomAnimatorController::Awake() {
  // Lets MakeCurrent skip its search when no entry has both a clip name and events.
  m_isHasEvent = std::any_of(events.begin(), events.end(),
                             [](const ClipEvents& e) { return !e.clipName.empty() && !e.events.empty(); });
  if (!animator) animator = GetComponent<engine::Animator>();
  // Clips that are already set win over stored names. A name the animator's controller does not
  // know is left out, so clips can end up shorter than the list of names.
  if (!m_clipNames.empty() && clips.empty()) {
    engine::RuntimeAnimatorController* source = animator ? animator->runtimeAnimatorController() : nullptr;
    for (const std::string& name : m_clipNames) {
      const AnimationClip* clip = source ? source->FindClip(name) : nullptr;
      if (clip) clips.push_back(clip);
    }
  }
  if (isPauseOnInvisible) {
    std::vector<engine::SkinnedMeshRenderer*> found;
    gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(found, true);
    for (engine::SkinnedMeshRenderer* r : found) {
      m_skinnedMeshRenderers.emplace_back(r);
      // A listener makes the camera pass cull the renderer; the state is read in LateUpdate.
      r->AddVisibilityListener(this, [](bool) {});
    }
    // With no mesh to watch, AnyMeshVisible would stay false and the player would remain paused.
    if (m_skinnedMeshRenderers.empty()) isPauseOnInvisible = false;
  }

  m_graph = engine::PlayableGraph::Create(gameObject()->Name() + ".CustomAnimatorController");
  m_graph.SetTimeUpdateMode(engine::DirectorUpdateMode::GameTime);
  auto output = engine::AnimationPlayableOutput::Create(m_graph, "Output", animator.Get());
  // A fade needs two inputs, one going out and one coming in, so a maxTransitionCount of 1 still
  // gives 2. Without transitions a single input is cut from clip to clip.
  m_maxMixerInputCount = isEnableTransition ? std::max(maxTransitionCount, 2) : 1;
  m_mixer = engine::AnimationMixerPlayable::Create(m_graph, m_maxMixerInputCount);
  // Remembered so that Update writes the mixer's speed only when the product has changed.
  m_mixerRate = globalSpeed * speed;
  m_mixer.SetSpeed(m_mixerRate);
  output.SetSourcePlayable(m_mixer);
  // One record per mixer input. Without transitions m_infos stays empty and the loops over it do
  // nothing.
  if (isEnableTransition) m_infos.assign(static_cast<size_t>(m_maxMixerInputCount), TransitionPlayableInfo{});

  clipCount = static_cast<int>(clips.size());
  if (clipCount > 0 && isStartPlay) {
    if (defaultPlayIndex >= 0 && defaultPlayIndex < clipCount && clips[defaultPlayIndex]) {
      // Cut directly instead of requested, so the first clip is connected before any LateUpdate.
      CutTo(clips[defaultPlayIndex]);
    }
    PlayGraph();
  }
}

void CustomAnimatorController::OnEnable() {
  // After an invisible pause the graph stays stopped here; LateUpdate starts it once a mesh is
  // seen.
  if (m_isPlayBeforeDisable && !m_isInvisiblePause) m_graph.Play();
}

void CustomAnimatorController::OnDisable() {
  // Out of the engine's passes already; enabled again, it joins them busy.
  WakeLate();
  // Only the graph stops below; m_isPlaying keeps its value.
  m_isPlayBeforeDisable = m_isPlaying;
  m_graph.Stop();
}

void CustomAnimatorController::OnDestroy() {
  // Otherwise g_lateIdle would keep a pointer to a destroyed player, and the next pause switch
  // would follow it.
  WakeLate();
  // The graph takes its playables with it; destroying them again is harmless.
  m_graph.Destroy();
  for (engine::AnimationClipPlayable& p : m_clipPlayables) p.Destroy();
  m_clipPlayables.clear();
}

// --- requests -----------------------------------------------------------------------

const AnimationClip* CustomAnimatorController::FindClip(const std::string& name) const {
  // A name found in clips wins over the same name in m_dynamicClips.
  for (const AnimationClip* clip : clips) {
    if (clip && clip->name() == name) return clip;
  }
  if (m_dynamicClips) {
    for (const AnimationClip* clip : *m_dynamicClips) {
      if (clip && clip->name() == name) return clip;
    }
  }
  return nullptr;
}

void CustomAnimatorController::Request(const AnimationClip* clip, bool force, float transitionTime, bool normalized) {
  // There is one slot: a second request before LateUpdate replaces the first. A null clip, as from
  // an unknown name, leaves a waiting request in place.
  if (!clip) return;
  // An idle player gets no LateUpdate, so without waking it the request would lie there.
  WakeLate();
  m_isWaitPlayClip = true;
  m_waitPlayClip = clip;
  m_waitIsForcePlay = force;
  m_waitTransitionTime = transitionTime;
  m_waitIsUseNormalizeTime = normalized;
}

void CustomAnimatorController::Play(int index, float transitionTime, bool isUseNormalizeTime) {
  // clipCount dates from Awake, so the list's present size is checked as well; otherwise a list
  // that has since shrunk would be read past its end.
  if (clipCount <= 0 || index < 0 || index >= clipCount || index >= static_cast<int>(clips.size())) return;
  Request(clips[index], false, transitionTime, isUseNormalizeTime);
}

void CustomAnimatorController::Play(const std::string& name, float transitionTime, bool isUseNormalizeTime) {
  Request(FindClip(name), false, transitionTime, isUseNormalizeTime);
}

void CustomAnimatorController::Play(const AnimationClip* clip, float transitionTime, bool isUseNormalizeTime) {
  Request(clip, false, transitionTime, isUseNormalizeTime);
}

void CustomAnimatorController::ForcePlay(int index, float transitionTime, bool isUseNormalizeTime) {
  if (clipCount <= 0 || index < 0 || index >= clipCount || index >= static_cast<int>(clips.size())) return;
  // The force flag matters in CarryOut, where it lets a clip that is still running start over.
  Request(clips[index], true, transitionTime, isUseNormalizeTime);
}

void CustomAnimatorController::ForcePlay(const std::string& name, float transitionTime, bool isUseNormalizeTime) {
  Request(FindClip(name), true, transitionTime, isUseNormalizeTime);
}

void CustomAnimatorController::ForcePlay(const AnimationClip* clip, float transitionTime, bool isUseNormalizeTime) {
  Request(clip, true, transitionTime, isUseNormalizeTime);
}

void CustomAnimatorController::Pause() {
  // Only the flag and the graph change; fade records and a waiting request stay for Resume.
  if (m_isPlaying && m_graph.IsValid()) {
    m_isPlaying = false;
    m_graph.Stop();
  }
}

void CustomAnimatorController::Stop() { Pause(); }

void CustomAnimatorController::Resume() {
  if (!m_isPlaying && m_graph.IsValid()) {
    m_isPlaying = true;
    m_graph.Play();
  }
}

void CustomAnimatorController::SetIsIgnoreGlobalPause(bool value) {
  if (value == isIgnoreGlobalPause) return;
  isIgnoreGlobalPause = value;
  // A globally paused player is idle and would not notice the new setting by itself.
  WakeLate();
}

CustomAnimatorController::GlobalPause& CustomAnimatorController::GlobalPause::operator=(bool on) {
  // An unchanged value wakes nobody, since the idle players have already acted on it.
  if (on == m_on) return *this;
  m_on = on;
  // Waking takes each player off the list.
  while (!g_lateIdle.empty()) g_lateIdle.back()->WakeLate();
  return *this;
}

void CustomAnimatorController::GoLateIdle() {
  // m_lateIdleIndex is the player's place in g_lateIdle and negative when it is not listed, so a
  // second call does nothing.
  if (m_lateIdleIndex >= 0) return;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  engine->SetLateUpdateIdle(this, true);
  m_lateIdleIndex = static_cast<int>(g_lateIdle.size());
  g_lateIdle.push_back(this);
}

void CustomAnimatorController::WakeLate() {
  if (m_lateIdleIndex < 0) return;
  // Removes by moving the last player into the gap: waking A in [A, B, C] leaves [C, B] and tells
  // C its new place 0. If this player is itself the last, it is written over itself, which is why
  // its own index becomes -1 only afterwards.
  CustomAnimatorController* moved = g_lateIdle.back();
  g_lateIdle[static_cast<size_t>(m_lateIdleIndex)] = moved;
  moved->m_lateIdleIndex = m_lateIdleIndex;
  g_lateIdle.pop_back();
  m_lateIdleIndex = -1;
  if (engine::Engine* engine = engine::Engine::Current()) engine->SetLateUpdateIdle(this, false);
}

void CustomAnimatorController::PlayGraph() {
  m_isPlaying = true;
  m_graph.Play();
}

void CustomAnimatorController::AddClip(const AnimationClip* clip) {
  // The list starts as a copy of clips, so the name check below also refuses names that were there
  // from the start.
  if (!m_dynamicClips) m_dynamicClips = clips;
  if (!clip) return;
  const bool known = std::any_of(m_dynamicClips->begin(), m_dynamicClips->end(),
                                 [clip](const AnimationClip* c) { return c && c->name() == clip->name(); });
  if (!known) m_dynamicClips->push_back(clip);
}

void CustomAnimatorController::RemoveClip(const std::string& name) {
  // Works on the dynamic list only: a clip that is also in clips is still found by FindClip.
  if (!m_dynamicClips) return;
  auto it = std::find_if(m_dynamicClips->begin(), m_dynamicClips->end(),
                         [&name](const AnimationClip* c) { return c && c->name() == name; });
  if (it != m_dynamicClips->end()) m_dynamicClips->erase(it);
}

void CustomAnimatorController::RemoveAllClip() {
  if (m_dynamicClips) m_dynamicClips->clear();
}

// --- the frame ------------------------------------------------------------------------

void CustomAnimatorController::TakeViews() {
  m_mixerView = engine::PlayableView::Of(m_mixer);
  const engine::PlayableView current = engine::PlayableView::Of(m_currentPlayable);
  // Tells Update whether every record has an input in the view, so that it may write weights
  // without checking the range each time.
  m_isWeightsInRange = m_mixerView.InputCount() >= m_infos.size();
  m_currentTime = current.TimeAddress();
  // A comparison with NaN is false, so the single time test in Update also covers having no
  // current clip and an end already reported.
  m_endTime = !m_isCurrentClipPlayEnd && !current.IsNull() ? m_currentClipLength : kNeverEnds;
}

void CustomAnimatorController::EndFade(int input) {
  // A finished fade-in ends the transition but keeps its record, which still holds the current
  // clip's playable. A finished fade-out frees its input for the next fade.
  if (m_infos[input].isIncreaseWeight) {
    m_mixerView.SetInputWeight(input, 1.0f);
    m_isInTransition = false;
  } else {
    DisconnectInput(input);
    // The disconnection moved the layout.
    Views();
  }
}

void CustomAnimatorController::Update() {
  if (!m_isPlaying || m_isInPause || m_isInvisiblePause) return;
  // MakeCurrent empties the view and layout changes outdate it. m_currentTime is an address taken
  // along with it, so it must not be read before the views are taken again.
  if (!m_mixerView.IsCurrent()) [[unlikely]] return UpdateTakingViews();
  const float rate = globalSpeed * speed;
  if (rate != m_mixerRate) [[unlikely]] {
    m_mixerView.SetSpeed(rate);
    m_mixerRate = rate;
  }
  if (m_isInTransition) {
    // Fades run at the mixer's rate, in step with the clips: at double speed a 0.4 s fade takes
    // 0.2 s.
    const float step = rate * engine::Time::DeltaTime();
    // The usual fade, of two records whose inputs the view holds, in line.
    if (!m_isWeightsInRange || m_infos.size() != 2) [[unlikely]] return FinishUpdate(0, step, false);
    TransitionPlayableInfo* const infos = m_infos.begin();
    for (int i = 0; i < 2; ++i) {
      TransitionPlayableInfo& info = infos[i];
      if (!info.isUsing) continue;
      info.leftTransitionTime -= step;
      // Written as a negation so that NaN also counts as over. FinishUpdate goes on from this
      // record and is told that it has been stepped.
      if (!(info.leftTransitionTime > 0.0f)) [[unlikely]] return FinishUpdate(i, step, true);
      // With 0.3 s left of 0.4 s the share is 0.75: the clip going out weighs 0.75, the one coming
      // in 0.25.
      const float share = info.leftTransitionTime / info.transitionTime;
      m_mixerView.SetInputWeightInRange(i, info.isIncreaseWeight ? 1.0f - share : share);
    }
  }
  if (*m_currentTime >= m_endTime) [[unlikely]] return EndThenEvents();
  if (m_isCheckCurrentEvent) CheckEvents();
}

// Out of line: in line, it would give Update a stack frame.
[[gnu::noinline]] void CustomAnimatorController::UpdateTakingViews() {
  TakeViews();
  // Qualified, so an override in a derived class is not entered a second time.
  CustomAnimatorController::Update();
}

void CustomAnimatorController::FinishUpdate(int next, float step, bool stepped) {
  // The records stay in place: an ending fade clears its own, and a
  // disconnection leaves the mixer's count of inputs as it was.
  for (int i = next; i < static_cast<int>(m_infos.size()); ++i) {
    TransitionPlayableInfo& info = m_infos[i];
    if (!info.isUsing) continue;
    // Update may already have stepped the record at next; stepping it twice would shorten its
    // fade.
    if (i != next || !stepped) info.leftTransitionTime -= step;
    if (info.leftTransitionTime > 0.0f) {
      const float share = info.leftTransitionTime / info.transitionTime;
      m_mixerView.SetInputWeight(i, info.isIncreaseWeight ? 1.0f - share : share);
    } else {
      // Leaves the views current.
      EndFade(i);
    }
  }
  if (*m_currentTime >= m_endTime) return EndThenEvents();
  if (m_isCheckCurrentEvent) CheckEvents();
}

void CustomAnimatorController::EndThenEvents() {
  // False means the handler destroyed this player, so no member may be touched any more.
  if (!ReachEnd()) return;
  if (m_isCheckCurrentEvent) CheckEvents();
}

bool CustomAnimatorController::ReachEnd() {
  // Marked before the handler runs, because the player may be gone afterwards.
  m_isCurrentClipPlayEnd = true;
  // Keeps Update from reporting the end on each later frame. A looping clip, too, reports it once
  // per start, after its first pass.
  m_endTime = kNeverEnds;
  // Through a copy: the script may clear or replace it, or destroy this
  // player, whose events then go unchecked.
  if (const auto call = onClipPlayEnd; call && (!m_isCurrentClipLooping || isLoopingEndNotify)) {
    const engine::Ref<CustomAnimatorController> self(this);
    call(m_currentClipName);
    if (!self) return false;
  }
  return true;
}

void CustomAnimatorController::CheckEvents() {
  // Nothing to check against: checking stays off until MakeCurrent finds events for a clip again.
  if (m_currentEventIndex < 0 || m_currentEventIndex >= static_cast<int>(events.size()) ||
      !m_currentPlayable.IsValid()) {
    m_isCheckCurrentEvent = false;
    return;
  }
  ClipEvents& entry = events[m_currentEventIndex];
  double t = m_currentPlayable.GetTime();
  const double length = m_currentClipLength;
  int loop = 1;
  // Splits the running time into a pass number and a time within the pass: with a length of 2, a
  // time of 5 gives loop 3 and t 1.
  if (length > 0.0 && t >= length) {
    // A clip of 1e-10 s passes the range of int within a second: the count stops at its top.
    constexpr int kMaxLoop = std::numeric_limits<int>::max();
    const double passes = std::floor(t / length);
    loop = passes < static_cast<double>(kMaxLoop) ? static_cast<int>(passes) + 1 : kMaxLoop;
    t = std::fmod(t, length);
  }
  bool anyUndone = false;
  // The name is copied: a handler may play another clip.
  const std::string clipName = m_currentClipName;
  for (EventInfo& e : entry.events) {
    if (e.IsDone) continue;
    anyUndone = true;
    if (!(t > e.time)) continue;
    // Already fired in this pass: a LoopCount of 3 waits for pass 4.
    if (e.isLoopNotify && e.LoopCount >= loop) continue;
    // On a looping clip a loop event stays open for the next pass. Any other event is closed until
    // its clip is made current again.
    if (e.isLoopNotify && m_isCurrentClipLooping) {
      e.LoopCount = loop;
    } else {
      e.IsDone = true;
    }
    // Through a copy, as the end's; a destroyed player ends the walk.
    if (const auto call = onEventTrigger) {
      const engine::Ref<CustomAnimatorController> self(this);
      call(clipName, e.param1, e.param2);
      if (!self) return;
    }
  }
  // The call that fires the last open event leaves checking on; the next one finds none open and
  // turns it off.
  if (!anyUndone) m_isCheckCurrentEvent = false;
}

bool CustomAnimatorController::AnyMeshVisible() const {
  return std::any_of(m_skinnedMeshRenderers.begin(), m_skinnedMeshRenderers.end(),
                     [](const engine::Ref<engine::SkinnedMeshRenderer>& r) { return r && r->isVisible(); });
}

void CustomAnimatorController::LateUpdate() {
  // Ignoring the global pause also lifts one that has already taken hold.
  if (isIgnoreGlobalPause) {
    if (m_isInPause) {
      m_isInPause = false;
      Resume();
    }
  } else if (isGlobalPause != m_isInPause) {
    // Acts only when the switch differs from what was last applied, so a Pause or Resume made in
    // between is not overruled on each frame.
    m_isInPause = isGlobalPause;
    if (m_isInPause) {
      Pause();
    } else {
      Resume();
    }
  }
  // A waiting request is kept through the pause and carried out after it.
  if (m_isInPause) {
    // Only a pause switch or a request changes that.
    GoLateIdle();
    return;
  }

  if (isPauseOnInvisible) {
    if (AnyMeshVisible()) {
      if (m_isInvisiblePause) {
        m_isInvisiblePause = false;
        // This pause leaves m_isPlaying alone, so the flag still tells whether the graph should
        // run.
        if (m_isPlaying) m_graph.Play();
      }
    } else if (!m_isInvisiblePause) {
      m_isInvisiblePause = true;
      if (m_isPlaying) m_graph.Stop();
    }
    // Requests wait here too until a mesh is visible.
    if (m_isInvisiblePause) return;
  }

  if (m_isWaitPlayClip) CarryOut();
  // Nothing more to do until a request or a pause switch, which wake it (a
  // player polling its meshes stays).
  if (!isPauseOnInvisible && !m_isWaitPlayClip) GoLateIdle();
}

void CustomAnimatorController::CarryOut() {
  m_isWaitPlayClip = false;
  const AnimationClip* clip = m_waitPlayClip;
  m_waitPlayClip = nullptr;
  if (!clip) return;
  // Asking for the clip that is already running just lets it go on. A looping clip counts as
  // running even after its end was reported; one that does not loop starts over once it has ended.
  if (!m_waitIsForcePlay && clip->name() == m_currentClipName && (m_isCurrentClipLooping || !m_isCurrentClipPlayEnd)) {
    PlayGraph();
    return;
  }
  // Without a valid current playable there is nothing to fade from, so the first clip is cut in
  // even when a time was given.
  if (m_waitTransitionTime > 0.0f && isEnableTransition && m_currentPlayable.IsValid()) {
    CrossFadeTo(clip, m_waitTransitionTime, m_waitIsUseNormalizeTime);
  } else {
    CutTo(clip);
  }
  // A request therefore also sets a player going that was paused by hand.
  PlayGraph();
}

// --- cutting and fading ---------------------------------------------------------------

void CustomAnimatorController::DisconnectInput(int input) {
  m_graph.Disconnect(m_mixer, input);
  m_mixer.SetInputWeight(input, 0.0f);
  // Without transitions there are no records, and the range check skips this.
  if (input >= 0 && input < static_cast<int>(m_infos.size())) m_infos[input].Clear();
}

int CustomAnimatorController::TakeClipPlayable(const AnimationClip* clip) {
  // Playables are kept and reused by clip name. Entries are only appended until OnDestroy, so the
  // indices held in the records stay valid.
  for (int i = 0; i < static_cast<int>(m_clipPlayables.size()); ++i) {
    engine::AnimationClipPlayable& p = m_clipPlayables[i];
    const AnimationClip* cached = p.GetAnimationClip();
    if (!cached || cached->name() != clip->name()) continue;
    // A playable on a used input still shapes the pose, and rewinding it would make the figure
    // jump, so the same clip gets a second playable.
    const bool held = std::any_of(m_infos.begin(), m_infos.end(),
                                  [i](const TransitionPlayableInfo& info) { return info.isUsing && info.playableIndex == i; });
    if (held) continue;
    p.SetTime(0.0);
    return i;
  }
  m_clipPlayables.push_back(engine::AnimationClipPlayable::Create(m_graph, clip));
  return static_cast<int>(m_clipPlayables.size()) - 1;
}

void CustomAnimatorController::MakeCurrent(const AnimationClip* clip, int playableIndex) {
  m_isCurrentClipPlayEnd = false;
  m_currentPlayable = m_clipPlayables[playableIndex];
  m_mixerView = {};  // the views are taken again
  m_currentClipName = clip->name();
  m_isCurrentClipLooping = clip->loop();
  m_currentClipLength = clip->length();
  m_isCheckCurrentEvent = false;
  if (!m_isHasEvent) return;
  int found = -1;
  for (int i = 0; i < static_cast<int>(events.size()); ++i) {
    // The loop goes on after a hit, so the last entry with this name wins.
    if (events[i].clipName == m_currentClipName && !events[i].events.empty()) found = i;
  }
  if (found < 0) return;
  m_currentEventIndex = found;
  // Opens the events again, so each new start of the clip can fire them.
  events[found].Reset();
  m_isCheckCurrentEvent = true;
}

void CustomAnimatorController::CutTo(const AnimationClip* clip) {
  // Inputs are freed before a playable is taken: the current clip's playable is then no longer
  // held and can be rewound when the same clip is cut to again.
  if (isEnableTransition) {
    for (int i = 0; i < static_cast<int>(m_infos.size()); ++i) {
      if (m_infos[i].isUsing) DisconnectInput(i);
    }
  } else {
    DisconnectInput(0);
  }
  const int index = TakeClipPlayable(clip);
  MakeCurrent(clip, index);
  m_graph.Connect(m_clipPlayables[index], 0, m_mixer, 0);
  m_mixer.SetInputWeight(0, 1.0f);
  // Marked as increasing although it is at full weight, because CrossFadeTo looks for increasing
  // records to turn into outgoing ones.
  if (isEnableTransition) m_infos[0].Init(1.0f, 1.0f, true, index);
  m_isInTransition = false;
}

void CustomAnimatorController::CrossFadeTo(const AnimationClip* clip, float transitionTime, bool normalized) {
  const float length = clip->length();
  // For a clip of 2 s, a normalized 0.25 gives 0.5 s, while a plain 3 s is held to the clip's
  // length of 2 s.
  float t = normalized ? std::clamp(transitionTime, 0.0f, 1.0f) * length : std::min(transitionTime, length);
  t = std::max(t, 0.0f);

  // Taken before an input is freed below, so the playable on an input about to be dropped still
  // counts as held.
  const int index = TakeClipPlayable(clip);

  int input = -1;
  for (int i = 0; i < static_cast<int>(m_infos.size()); ++i) {
    if (!m_infos[i].isUsing) {
      input = i;
      break;
    }
  }
  // With every input in use, the one with the least time left is given up: of 0.3 s and 0.1 s, the
  // second goes.
  if (input < 0) {
    float least = kRunningMinimumStart;
    for (int i = 0; i < static_cast<int>(m_infos.size()); ++i) {
      if (m_infos[i].leftTransitionTime < least) {
        least = m_infos[i].leftTransitionTime;
        input = i;
      }
    }
    // No time was below the starting bound, so input 0 is taken.
    if (input < 0) input = 0;
    DisconnectInput(input);
  }

  for (TransitionPlayableInfo& info : m_infos) {
    if (!info.isUsing || !info.isIncreaseWeight) continue;
    info.isIncreaseWeight = false;
    // From rest, the outgoing clip gets the whole fade. During a fade the old times are kept,
    // since the shares below are computed from them.
    if (!m_isInTransition) {
      info.transitionTime = t;
      info.leftTransitionTime = t;
    }
  }
  if (m_isInTransition) {
    // Shares of a fade already over (or of no length) count as 0, so a
    // zero-length fade cannot turn the others' weights into NaN.
    auto share = [](const TransitionPlayableInfo& info) {
      return info.transitionTime > 0.0f ? std::max(info.leftTransitionTime, 0.0f) / info.transitionTime : 0.0f;
    };
    // The shares are scaled to add up to 1. Shares of 0.5 and 0.25 in a fade of 0.3 s leave 0.2 s
    // and 0.1 s, which are weights of two thirds and one third.
    float sum = 0.0f;
    for (const TransitionPlayableInfo& info : m_infos) {
      if (info.isUsing) sum += share(info);
    }
    for (TransitionPlayableInfo& info : m_infos) {
      if (!info.isUsing) continue;
      const float fade = std::min(info.transitionTime, t);
      info.leftTransitionTime = sum > 0.0f ? share(info) / sum * fade : 0.0f;
      // Set after the left time, because share still divides by the old length.
      info.transitionTime = fade;
    }
  }

  MakeCurrent(clip, index);
  m_graph.Connect(m_clipPlayables[index], 0, m_mixer, input);
  m_mixer.SetInputWeight(input, 0.0f);
  const float fadeIn = engine::Mathf::Approximately(t, 0.0f) ? kMinimumFade : t;
  // Filled in only now; before the loops above, this record would have been taken for an outgoing
  // clip.
  m_infos[input].Init(fadeIn, fadeIn, true, index);
  // Set last, since the steps above ask whether a fade was already running.
  m_isInTransition = true;
}

}  // namespace Lumora::GameFramework
