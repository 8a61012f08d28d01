// PlayableDirector: plays a timeline as a small sequencer. Play builds the
// graph (one behaviour copy per clip), each animation phase advances the time
// by the frame time times the graph's speed and evaluates: clips entered get
// OnBehaviourPlay, playing ones ProcessFrame with their track's bound object,
// left ones OnBehaviourPause; markers the playhead passed notify the
// receivers on their output's target. Setting the time is a seek: it fires
// nothing, and the next evaluation re-enters the clips at the new time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/AnimationPhase.h"
#include "engine/Component.h"
#include "engine/PlayableBehaviour.h"
#include "engine/PlayableGraph.h"
#include "engine/TimelineAsset.h"

namespace engine {

enum class PlayState { Paused = 0, Playing = 1 };

// What happens at the end: stay on the last frame, start over, or stop.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

class PlayableDirector;

// The played, paused and stopped events. Add returns a key for Remove, so a
// handler can leave before its owner is gone. Handlers that have no key to
// hand (the scripts' delegates) are found by a test instead.
class DirectorEvent {
 public:
  using Handler = std::function<void(PlayableDirector*)>;
  using Match = std::function<bool(const Handler&)>;
  int Add(Handler handler);
  void Remove(int key);
  // Removes the last handler `matches` accepts; false when none does.
  bool RemoveLast(const Match& matches);
  // Removes every handler `matches` accepts.
  void RemoveAll(const Match& matches);
  int Count() const { return static_cast<int>(m_handlers.size()); }
  int Count(const Match& matches) const;
  // Runs a copy of the list: handlers may add or remove while it runs.
  void Invoke(PlayableDirector* director) const;

 private:
  std::vector<std::pair<int, Handler>> m_handlers;
  int m_next = 1;
};

class PlayableDirector : public Behaviour, public AnimatedBehaviour {
 public:
  PlayableDirector() = default;
  ~PlayableDirector() override;
  std::string TypeName() const override { return "PlayableDirector"; }
  void Transfer(Serializer& s) override;

  const std::shared_ptr<TimelineAsset>& playableAsset() const { return m_asset; }
  // A new timeline stops the old one and forgets its bindings.
  void SetPlayableAsset(std::shared_ptr<TimelineAsset> asset);

  // Builds the graph when there is none and plays; goes on from a pause.
  void Play();
  // Keeps the time; builds the graph when there is none (so Resume can go on).
  void Pause();
  void Resume();
  // Tears the graph down, back to the beginning, not playing.
  void Stop();
  // Evaluates at the current time without advancing it.
  void Evaluate();

  PlayState state() const { return m_playing ? PlayState::Playing : PlayState::Paused; }
  bool playing() const { return m_playing; }
  // Not playing and without a graph (after Stop, or never played).
  bool isStopped() const { return !m_graphValid; }
  double time() const { return m_time; }
  // A seek: fires nothing; the clips are re-entered at the new time.
  void SetTime(double seconds);
  double duration() const { return m_asset ? m_asset->duration() : 0.0; }
  DirectorWrapMode extrapolationMode() const { return m_wrapMode; }
  void SetExtrapolationMode(DirectorWrapMode mode) { m_wrapMode = mode; }
  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool value) { m_playOnAwake = value; }

  // The playable graph: valid from Play or Pause to Stop; its first root
  // playable's speed scales how fast the time goes (1 in a new graph).
  PlayableGraph playableGraph() const { return m_playableGraph; }
  bool graphValid() const { return m_graphValid && m_playableGraph.IsValid(); }
  float rootPlayableSpeed() const;
  // Sets the speed of the graph's first root playable; nothing without a graph.
  void SetRootPlayableSpeed(float speed);

  // The object a track drives (null when unbound or gone).
  void SetGenericBinding(const TrackAsset* track, Object* value);
  Object* GetGenericBinding(const TrackAsset* track) const;

  // Output 0's target, whose receivers hear the notifications pushed to
  // output 0 and the markers of tracks without a bound object. The
  // director's own object unless set.
  GameObject* notificationTarget() const;
  void SetNotificationTarget(GameObject* target);
  // Delivers a notification to the receivers of the output's target.
  void PushNotification(int outputIndex, const TimelinePlayable& origin, INotification* notification);

  DirectorEvent played;
  DirectorEvent paused;
  DirectorEvent stopped;

  // How many times Play, Pause, Resume and Stop were called (tests).
  int playCalls() const { return m_playCalls; }
  int pauseCalls() const { return m_pauseCalls; }

  void AdvanceAnimation(float dt) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct ClipState {
    const TrackAsset* track = nullptr;
    int trackIndex = 0;
    const TimelineClip* clip = nullptr;
    std::unique_ptr<PlayableBehaviour> behaviour;
    TimelinePlayable playable;
    bool playing = false;
  };
  struct MarkerState {
    const TrackAsset* track = nullptr;
    Marker* marker = nullptr;
    bool fired = false;  // this playback, for trigger-once markers
  };
  struct Binding {
    const TrackAsset* track = nullptr;
    Ref<Object> object;
  };
  struct Graph {
    std::vector<ClipState> clips;
    std::vector<MarkerState> markers;
  };

  void BuildGraph();
  void DestroyGraph();
  // Stops every playing clip (pause, stop, seek).
  void ExitClips(float dt);
  // Clips at time t; markers in the range when given.
  void EvaluateAt(double from, double to, bool includeFrom, float dt, bool fireMarkers);
  void FireMarkers(const std::shared_ptr<Graph>& graph, double from, double to, bool includeFrom);
  void FireRetroactive(double before);
  void Deliver(GameObject* target, const TimelinePlayable& origin, INotification* notification);
  GameObject* TargetOf(const TrackAsset* track) const;
  // One behaviour call; an exception is logged and the pass goes on.
  template <typename F>
  void Guard(const char* what, F&& call);

  std::shared_ptr<TimelineAsset> m_asset;
  std::vector<Binding> m_bindings;
  std::shared_ptr<Graph> m_graph;
  TimelinePlayable m_root;
  Ref<GameObject> m_notificationTarget;
  double m_time = 0.0;
  double m_initialTime = 0.0;
  PlayableGraph m_playableGraph;
  float m_speed = 1.0f;  // the root's speed, read once per evaluation
  DirectorWrapMode m_wrapMode = DirectorWrapMode::None;
  bool m_playing = false;
  bool m_graphValid = false;
  bool m_fresh = false;   // next evaluation is the first of this playback
  bool m_seeked = false;  // next evaluation re-enters the clips, fires no markers
  bool m_playOnAwake = true;
  int m_playCalls = 0;
  int m_pauseCalls = 0;
};

}  // namespace engine
