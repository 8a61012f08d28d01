#include "engine/PlayableDirector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"

namespace engine {

// --- DirectorEvent -------------------------------------------------------------

int DirectorEvent::Add(Handler handler) {
  if (!handler) return 0;
  const int key = m_next++;
  m_handlers.emplace_back(key, std::move(handler));
  return key;
}

void DirectorEvent::Remove(int key) {
  for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
    if (it->first == key) {
      m_handlers.erase(it);
      return;
    }
  }
}

bool DirectorEvent::RemoveLast(const Match& matches) {
  for (size_t i = m_handlers.size(); i-- > 0;) {
    if (matches(m_handlers[i].second)) {
      m_handlers.erase(m_handlers.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void DirectorEvent::RemoveAll(const Match& matches) {
  std::erase_if(m_handlers, [&matches](const auto& entry) { return matches(entry.second); });
}

int DirectorEvent::Count(const Match& matches) const {
  return static_cast<int>(
      std::count_if(m_handlers.begin(), m_handlers.end(), [&matches](const auto& entry) { return matches(entry.second); }));
}

void DirectorEvent::Invoke(PlayableDirector* director) const {
  const auto handlers = m_handlers;
  // A handler may destroy the director (this event with it): the rest are
  // not called with a director that is gone.
  const Ref<PlayableDirector> alive(director);
  for (const auto& [key, handler] : handlers) {
    if (director && !alive) return;
    try {
      handler(director);
    } catch (const std::exception& e) {
      Debug::LogErrorFormat("PlayableDirector event handler: {}", e.what());
    }
  }
}

// --- PlayableDirector ------------------------------------------------------------

PlayableDirector::~PlayableDirector() { m_playableGraph.Destroy(); }

template <typename F>
void PlayableDirector::Guard(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogErrorFormat("PlayableDirector {}: {}", what, e.what());
  }
}

void PlayableDirector::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("playOnAwake", m_playOnAwake);
  s.Field("wrapMode", m_wrapMode);
  s.Field("initialTime", m_initialTime);
  Json& node = s.Node();
  if (s.IsReading()) {
    auto timeline = node.find("timeline");
    if (timeline != node.end() && timeline->is_object()) {
      Serializer ts = s.Nested(*timeline);
      SetPlayableAsset(TimelineAsset::Read(ts));
    }
    auto bindings = node.find("bindings");
    if (m_asset && bindings != node.end() && bindings->is_array()) {
      for (Json& b : *bindings) {
        if (!b.is_object()) continue;
        Serializer bs = s.Nested(b);
        int track = -1;
        Ref<Object> object;
        bs.Field("track", track);
        bs.Field("object", object);
        if (track >= 0 && track < static_cast<int>(m_asset->tracks.size())) {
          SetGenericBinding(m_asset->tracks[static_cast<size_t>(track)].get(), object.Get());
        }
      }
    }
    m_time = m_initialTime;
    return;
  }
  if (!m_asset || m_asset->source().is_null()) return;
  node["timeline"] = m_asset->source();
  Json bindings = Json::array();
  for (Binding& b : m_bindings) {
    int track = -1;
    for (size_t i = 0; i < m_asset->tracks.size(); ++i) {
      if (m_asset->tracks[i].get() == b.track) track = static_cast<int>(i);
    }
    if (track < 0 || !b.object) continue;
    Json entry = Json::object();
    Serializer bs = s.Nested(entry);
    bs.Field("track", track);
    bs.Field("object", b.object);
    bindings.push_back(std::move(entry));
  }
  node["bindings"] = std::move(bindings);
}

void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> asset) {
  if (asset == m_asset) return;
  if (m_graphValid) Stop();
  m_asset = std::move(asset);
  m_bindings.clear();
}

void PlayableDirector::Awake() {
  if (m_playOnAwake) Play();
}

void PlayableDirector::OnEnable() { AnimationPhase::Add(this, this); }

void PlayableDirector::OnDisable() { AnimationPhase::Remove(this); }

void PlayableDirector::OnDestroy() {
  // No events: their handlers may be going with this object.
  m_playing = false;
  ExitClips(0.0f);
  DestroyGraph();
}

void PlayableDirector::BuildGraph() {
  auto graph = std::make_shared<Graph>();
  m_root = TimelinePlayable(this, 0.0, duration());
  if (m_asset) {
    for (size_t t = 0; t < m_asset->tracks.size(); ++t) {
      const TrackAsset* track = m_asset->tracks[t].get();
      for (const TimelineClip& clip : track->clips) {
        if (!clip.asset) continue;
        std::unique_ptr<PlayableBehaviour> behaviour;
        Guard("create playable", [&] { behaviour = clip.asset->CreatePlayable(*this, gameObject()); });
        if (!behaviour) continue;
        ClipState state;
        state.track = track;
        state.trackIndex = static_cast<int>(t);
        state.clip = &clip;
        state.behaviour = std::move(behaviour);
        state.playable = TimelinePlayable(this, clip.start, clip.duration);
        graph->clips.push_back(std::move(state));
      }
      for (const auto& marker : track->markers) graph->markers.push_back({track, marker.get(), false});
    }
  }
  m_graph = graph;
  m_graphValid = true;
  m_playableGraph.Destroy();
  m_playableGraph = PlayableGraph::Create(Name());
  // The director moves the time itself; the graph only carries the root's speed.
  m_playableGraph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
  Playable::Create(m_playableGraph);
  m_speed = 1.0f;
  m_fresh = true;
  m_seeked = false;
  const Ref<PlayableDirector> self(this);
  for (ClipState& c : graph->clips) {
    Guard("graph start", [&] { c.behaviour->OnGraphStart(c.playable); });
    if (!self || m_graph != graph) return;
  }
}

void PlayableDirector::DestroyGraph() {
  m_graph.reset();
  m_graphValid = false;
  m_playableGraph.Destroy();
}

float PlayableDirector::rootPlayableSpeed() const {
  if (!graphValid() || m_playableGraph.GetRootPlayableCount() == 0) return 1.0f;
  return static_cast<float>(m_playableGraph.GetRootPlayable(0).GetSpeed());
}

void PlayableDirector::SetRootPlayableSpeed(float speed) {
  if (!graphValid() || m_playableGraph.GetRootPlayableCount() == 0) return;
  m_playableGraph.GetRootPlayable(0).SetSpeed(speed);
}

void PlayableDirector::Play() {
  ++m_playCalls;
  if (!m_graphValid) BuildGraph();
  if (m_playing || !m_graphValid) return;
  m_playing = true;
  played.Invoke(this);
}

void PlayableDirector::Pause() {
  ++m_pauseCalls;
  if (!m_graphValid) BuildGraph();
  if (!m_playing) return;
  m_playing = false;
  const Ref<PlayableDirector> self(this);
  ExitClips(0.0f);
  if (!self) return;
  paused.Invoke(this);
}

void PlayableDirector::Resume() {
  if (!m_graphValid || m_playing) return;
  ++m_playCalls;
  m_playing = true;
  played.Invoke(this);
}

void PlayableDirector::Stop() {
  if (!m_graphValid) return;
  m_playing = false;
  const Ref<PlayableDirector> self(this);
  ExitClips(0.0f);
  if (!self) return;
  DestroyGraph();
  m_time = m_initialTime;
  stopped.Invoke(this);
}

void PlayableDirector::SetTime(double seconds) {
  if (!std::isfinite(seconds)) return;
  m_time = seconds;
  m_seeked = true;
}

void PlayableDirector::Evaluate() {
  if (!m_graphValid) BuildGraph();
  EvaluateAt(m_time, m_time, false, 0.0f, false);
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* value) {
  if (!track) return;
  for (Binding& b : m_bindings) {
    if (b.track == track) {
      b.object = Ref<Object>(value);
      return;
    }
  }
  m_bindings.push_back({track, Ref<Object>(value)});
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
  for (const Binding& b : m_bindings) {
    if (b.track == track) return b.object.Get();
  }
  return nullptr;
}

GameObject* PlayableDirector::notificationTarget() const {
  if (GameObject* target = m_notificationTarget.Get()) return target;
  return gameObject();
}

void PlayableDirector::SetNotificationTarget(GameObject* target) { m_notificationTarget = Ref<GameObject>(target); }

GameObject* PlayableDirector::TargetOf(const TrackAsset* track) const {
  Object* bound = GetGenericBinding(track);
  if (auto* go = dynamic_cast<GameObject*>(bound)) return go;
  if (auto* component = dynamic_cast<Component*>(bound)) return component->gameObject();
  return notificationTarget();
}

void PlayableDirector::PushNotification(int outputIndex, const TimelinePlayable& origin,
                                        INotification* notification) {
  GameObject* target = notificationTarget();
  if (outputIndex != 0) {
    if (!m_asset || outputIndex < 0 || outputIndex >= static_cast<int>(m_asset->tracks.size())) return;
    target = TargetOf(m_asset->tracks[static_cast<size_t>(outputIndex)].get());
  }
  Deliver(target, origin, notification);
}

void PlayableDirector::Deliver(GameObject* target, const TimelinePlayable& origin, INotification* notification) {
  if (!target || !notification) return;
  std::vector<Ref<Component>> components;
  for (const auto& c : target->Components()) {
    if (dynamic_cast<INotificationReceiver*>(c.get())) components.emplace_back(c.get());
  }
  // A receiver may destroy this director (and the origin, its root, with it).
  const Ref<PlayableDirector> self(this);
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (!c) continue;
    auto* receiver = dynamic_cast<INotificationReceiver*>(c);
    Guard("notification", [&] { receiver->OnNotify(origin, notification, this); });
    if (!self) return;
  }
}

void PlayableDirector::ExitClips(float dt) {
  auto graph = m_graph;
  if (!graph) return;
  const FrameData info{dt, m_speed};
  const Ref<PlayableDirector> self(this);
  for (ClipState& c : graph->clips) {
    if (!c.playing) continue;
    c.playing = false;
    Guard("clip stop", [&] { c.behaviour->OnBehaviourPause(c.playable, info); });
    if (!self || m_graph != graph) return;
  }
}

void PlayableDirector::EvaluateAt(double from, double to, bool includeFrom, float dt, bool fireMarkers) {
  auto graph = m_graph;
  if (!graph) return;
  // The clips and markers reach scripts, which may destroy this director:
  // after each call it checks itself before touching anything of its own.
  const Ref<PlayableDirector> self(this);
  if (m_seeked) {
    m_seeked = false;
    ExitClips(dt);
    if (!self || m_graph != graph) return;
  }
  const bool wasPlaying = m_playing;
  const FrameData info{dt, m_speed};
  m_root.m_time = to;
  auto broken = [&] { return !self || m_graph != graph || (wasPlaying && !m_playing); };
  for (ClipState& c : graph->clips) {
    const TimelineClip& clip = *c.clip;
    const bool active = to >= clip.start && to < clip.end();
    c.playable.m_time = to - clip.start;
    if (active) {
      if (!c.playing) {
        c.playing = true;
        Guard("clip start", [&] { c.behaviour->OnBehaviourPlay(c.playable, info); });
        if (broken()) return;
      }
      Object* bound = GetGenericBinding(c.track);
      Guard("clip frame", [&] { c.behaviour->ProcessFrame(c.playable, info, bound); });
      if (broken()) return;
    } else if (c.playing) {
      c.playing = false;
      Guard("clip stop", [&] { c.behaviour->OnBehaviourPause(c.playable, info); });
      if (broken()) return;
    }
  }
  if (fireMarkers) FireMarkers(graph, from, to, includeFrom);
}

void PlayableDirector::FireMarkers(const std::shared_ptr<Graph>& graph, double from, double to, bool includeFrom) {
  const Ref<PlayableDirector> self(this);
  for (MarkerState& m : graph->markers) {
    const double t = m.marker->time;
    const bool passed = (includeFrom ? t >= from : t > from) && t <= to;
    if (!passed) continue;
    if ((m.marker->flags() & kTriggerOnce) && m.fired) continue;
    m.fired = true;
    Deliver(TargetOf(m.track), m_root, m.marker);
    if (!self || m_graph != graph) return;
  }
}

void PlayableDirector::FireRetroactive(double before) {
  auto graph = m_graph;
  if (!graph) return;
  const Ref<PlayableDirector> self(this);
  for (MarkerState& m : graph->markers) {
    const uint16_t flags = m.marker->flags();
    if (!(flags & kRetroactive) || m.marker->time >= before) continue;
    if ((flags & kTriggerOnce) && m.fired) continue;
    m.fired = true;
    Deliver(TargetOf(m.track), m_root, m.marker);
    if (!self || m_graph != graph) return;
  }
}

void PlayableDirector::AdvanceAnimation(float dt) {
  if (!m_playing || !graphValid() || !m_asset) return;
  m_speed = rootPlayableSpeed();
  auto graph = m_graph;
  const Ref<PlayableDirector> self(this);
  const double from = m_time;
  const double step = static_cast<double>(dt) * static_cast<double>(m_speed);
  double to = from + (std::isfinite(step) ? step : 0.0);
  const bool fresh = m_fresh;
  const bool includeFrom = fresh && !m_seeked;
  m_fresh = false;
  if (fresh) {
    FireRetroactive(from);
    if (!self || m_graph != graph || !m_playing) return;
  }
  const double end = duration();
  if (to < end || (m_wrapMode == DirectorWrapMode::Hold && from < end)) {
    if (to > end) to = end;
    m_time = to;
    EvaluateAt(from, to, includeFrom, dt, true);
    return;
  }
  if (m_wrapMode == DirectorWrapMode::Hold) {
    m_time = end;
    EvaluateAt(end, end, false, dt, false);
    return;
  }
  // Past the end: the markers up to it, then start over or stop.
  m_time = end;
  EvaluateAt(from, end, includeFrom, dt, true);
  if (!self || m_graph != graph || !m_playing) return;
  if (m_wrapMode == DirectorWrapMode::Loop && end > 0.0) {
    ExitClips(dt);
    if (!self || m_graph != graph || !m_playing) return;
    to = std::fmod(to - end, end);
    m_time = to;
    EvaluateAt(0.0, to, true, dt, true);
    return;
  }
  Stop();
}

}  // namespace engine
