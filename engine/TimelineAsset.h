// A timeline as data: named tracks of a type, each with clips (start,
// duration, the asset that makes the clip's behaviour) and markers (a time,
// a notification, option bits). Track and marker types are made by name
// through TimelineTypes, so templates can carry a timeline as JSON:
//   {"tracks": [{"type": "SomeTrack", "name": "A",
//                "clips": [{"start": 0.5, "duration": 0.1, "asset": {...fields}}],
//                "markers": [{"type": "SomeMarker", "time": 1.0, ...fields}]}]}
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PlayableBehaviour.h"
#include "engine/Serializer.h"

namespace engine {

class GameObject;
class PlayableDirector;

// The timeline system's notification option bits.
enum NotificationFlags : uint16_t {
  kTriggerInEditMode = 1,
  kRetroactive = 2,
  kTriggerOnce = 4,
};

// Makes the behaviour a clip runs. Each built graph gets a fresh one.
class PlayableAsset {
 public:
  virtual ~PlayableAsset() = default;
  virtual std::unique_ptr<PlayableBehaviour> CreatePlayable(PlayableDirector& director, GameObject* owner) = 0;
  virtual void Transfer(Serializer& /*s*/) {}
};

struct TimelineClip {
  double start = 0.0;
  double duration = 0.0;
  std::shared_ptr<PlayableAsset> asset;
  double end() const { return start + duration; }
};

// A point on a track that notifies when the playhead passes it.
class Marker : public INotification {
 public:
  double time = 0.0;
  virtual uint16_t flags() const { return 0; }
  virtual void Transfer(Serializer& /*s*/) {}
};

class TrackAsset {
 public:
  virtual ~TrackAsset() = default;
  virtual std::string TypeName() const { return "TrackAsset"; }
  // The kind of object bound to the track; empty when the track binds none.
  virtual std::string outputTargetType() const { return {}; }
  // A new, empty clip asset of the track's kind (null: the track has no clips).
  virtual std::shared_ptr<PlayableAsset> CreateClipAsset() { return nullptr; }

  std::string name;
  std::vector<TimelineClip> clips;
  std::vector<std::shared_ptr<Marker>> markers;
};

// One output of the timeline: a track and what it binds.
struct PlayableBinding {
  std::string streamName;
  TrackAsset* sourceObject = nullptr;
  std::string outputTargetType;
};

class TimelineAsset {
 public:
  std::vector<std::shared_ptr<TrackAsset>> tracks;

  // The end of the last clip or marker; a fixed duration when set (above 0).
  double duration() const;
  void SetFixedDuration(double seconds) { m_fixedDuration = seconds; }
  // One output per track, in track order.
  std::vector<PlayableBinding> outputs() const;

  // Reads the JSON form; unknown track or marker types are logged and left out.
  static std::shared_ptr<TimelineAsset> Read(Serializer& s);
  // The JSON it was read from (empty for a timeline built in code).
  const Json& source() const { return m_source; }

 private:
  double m_fixedDuration = 0.0;
  Json m_source;
};

// Track and marker types by name, filled at start-up by their layers.
class TimelineTypes {
 public:
  using TrackFactory = std::function<std::shared_ptr<TrackAsset>()>;
  using MarkerFactory = std::function<std::shared_ptr<Marker>()>;
  static void RegisterTrack(std::string name, TrackFactory factory);
  static void RegisterMarker(std::string name, MarkerFactory factory);
  static std::shared_ptr<TrackAsset> CreateTrack(std::string_view name);
  static std::shared_ptr<Marker> CreateMarker(std::string_view name);
};

}  // namespace engine
