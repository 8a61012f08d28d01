#include "engine/TimelineAsset.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"

namespace engine {

namespace {

std::map<std::string, TimelineTypes::TrackFactory, std::less<>>& TrackFactories() {
  static std::map<std::string, TimelineTypes::TrackFactory, std::less<>> factories;
  return factories;
}

std::map<std::string, TimelineTypes::MarkerFactory, std::less<>>& MarkerFactories() {
  static std::map<std::string, TimelineTypes::MarkerFactory, std::less<>> factories;
  return factories;
}

// A string member, or empty when absent or of another kind.
std::string StringOf(const Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

double TimelineAsset::duration() const {
  if (m_fixedDuration > 0.0) return m_fixedDuration;
  double end = 0.0;
  for (const auto& track : tracks) {
    for (const auto& clip : track->clips) end = std::max(end, clip.end());
    for (const auto& marker : track->markers) end = std::max(end, marker->time);
  }
  return end;
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
  std::vector<PlayableBinding> out;
  out.reserve(tracks.size());
  for (const auto& track : tracks) out.push_back({track->name, track.get(), track->outputTargetType()});
  return out;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Read(Serializer& s) {
  auto timeline = std::make_shared<TimelineAsset>();
  Json& node = s.Node();
  timeline->m_source = node;
  s.Field("duration", timeline->m_fixedDuration);
  auto tracks = node.find("tracks");
  if (tracks == node.end() || !tracks->is_array()) return timeline;
  for (Json& trackNode : *tracks) {
    if (!trackNode.is_object()) continue;
    const std::string type = StringOf(trackNode, "type");
    auto track = TimelineTypes::CreateTrack(type);
    if (!track) {
      Debug::LogErrorFormat("timeline: unknown track type '{}'", type);
      continue;
    }
    track->name = StringOf(trackNode, "name");
    if (auto clips = trackNode.find("clips"); clips != trackNode.end() && clips->is_array()) {
      for (Json& clipNode : *clips) {
        if (!clipNode.is_object()) continue;
        TimelineClip clip;
        Serializer cs = s.Nested(clipNode);
        cs.Field("start", clip.start);
        cs.Field("duration", clip.duration);
        clip.asset = track->CreateClipAsset();
        if (auto asset = clipNode.find("asset"); clip.asset && asset != clipNode.end() && asset->is_object()) {
          Serializer as = s.Nested(*asset);
          clip.asset->Transfer(as);
        }
        track->clips.push_back(std::move(clip));
      }
    }
    if (auto markers = trackNode.find("markers"); markers != trackNode.end() && markers->is_array()) {
      for (Json& markerNode : *markers) {
        if (!markerNode.is_object()) continue;
        const std::string markerType = StringOf(markerNode, "type");
        auto marker = TimelineTypes::CreateMarker(markerType);
        if (!marker) {
          Debug::LogErrorFormat("timeline: unknown marker type '{}'", markerType);
          continue;
        }
        Serializer ms = s.Nested(markerNode);
        ms.Field("time", marker->time);
        marker->Transfer(ms);
        track->markers.push_back(std::move(marker));
      }
    }
    timeline->tracks.push_back(std::move(track));
  }
  return timeline;
}

void TimelineTypes::RegisterTrack(std::string name, TrackFactory factory) {
  TrackFactories()[std::move(name)] = std::move(factory);
}

void TimelineTypes::RegisterMarker(std::string name, MarkerFactory factory) {
  MarkerFactories()[std::move(name)] = std::move(factory);
}

std::shared_ptr<TrackAsset> TimelineTypes::CreateTrack(std::string_view name) {
  auto& factories = TrackFactories();
  auto it = factories.find(name);
  return it == factories.end() ? nullptr : it->second();
}

std::shared_ptr<Marker> TimelineTypes::CreateMarker(std::string_view name) {
  auto& factories = MarkerFactories();
  auto it = factories.find(name);
  return it == factories.end() ? nullptr : it->second();
}

}  // namespace engine
