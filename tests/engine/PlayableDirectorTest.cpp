// The director as a small sequencer: clip start, frame and stop calls with
// the bound object, events, the end, seeks, and markers with their options.
#include "engine/PlayableDirector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"

namespace {

using engine::GameObject;
using engine::PlayableDirector;
using Log = std::vector<std::string>;

class RecBehaviour : public engine::PlayableBehaviour {
 public:
  RecBehaviour(std::shared_ptr<Log> log, std::string name) : m_log(std::move(log)), m_name(std::move(name)) {}
  void OnBehaviourPlay(engine::TimelinePlayable& p, const engine::FrameData&) override {
    m_log->push_back(fmt::format("{} play {:.2f}", m_name, p.GetTime()));
  }
  void ProcessFrame(engine::TimelinePlayable& p, const engine::FrameData&, engine::Object* bound) override {
    m_log->push_back(fmt::format("{} frame {:.2f} {}", m_name, p.GetTime(), bound ? bound->Name() : "-"));
  }
  void OnBehaviourPause(engine::TimelinePlayable&, const engine::FrameData&) override {
    m_log->push_back(fmt::format("{} stop", m_name));
  }

 private:
  std::shared_ptr<Log> m_log;
  std::string m_name;
};

class RecAsset : public engine::PlayableAsset {
 public:
  std::shared_ptr<Log> log;
  std::string name = "clip";
  int created = 0;
  std::unique_ptr<engine::PlayableBehaviour> CreatePlayable(PlayableDirector&, GameObject*) override {
    ++created;
    return std::make_unique<RecBehaviour>(log, name);
  }
  void Transfer(engine::Serializer& s) override { s.Field("name", name); }
};

class RecTrack : public engine::TrackAsset {
 public:
  std::string TypeName() const override { return "RecTrack"; }
  std::string outputTargetType() const override { return "GameObject"; }
  std::shared_ptr<engine::PlayableAsset> CreateClipAsset() override { return std::make_shared<RecAsset>(); }
};

class RecMarker : public engine::Marker {
 public:
  uint16_t options = 0;
  std::string id() const override { return "Rec"; }
  uint16_t flags() const override { return options; }
};

class RecReceiver : public engine::Behaviour, public engine::INotificationReceiver {
 public:
  std::vector<double> times;
  std::vector<std::string> ids;
  void OnNotify(const engine::TimelinePlayable& origin, engine::INotification* n, engine::Object*) override {
    ids.push_back(n->id());
    times.push_back(origin.director() ? origin.director()->time() : -1.0);
  }
};

class PlayableDirectorTest : public testing_support::EngineTest {
 protected:
  // A director on an inactive object, not playing on awake, then activated.
  PlayableDirector* MakeDirector(std::shared_ptr<engine::TimelineAsset> asset) {
    GameObject* go = GameObject::Create("Director");
    go->SetActive(false);
    auto* d = go->AddComponent<PlayableDirector>();
    d->SetPlayOnAwake(false);
    d->SetPlayableAsset(std::move(asset));
    receiver = go->AddComponent<RecReceiver>();
    go->SetActive(true);
    return d;
  }
  std::shared_ptr<RecTrack> AddTrack(engine::TimelineAsset& t, std::string name) {
    auto track = std::make_shared<RecTrack>();
    track->name = std::move(name);
    t.tracks.push_back(track);
    return track;
  }
  std::shared_ptr<RecAsset> AddClip(RecTrack& track, double start, double duration, std::string name) {
    auto asset = std::make_shared<RecAsset>();
    asset->log = log;
    asset->name = std::move(name);
    track.clips.push_back({start, duration, asset});
    return asset;
  }
  std::shared_ptr<RecMarker> AddMarker(RecTrack& track, double time, uint16_t options) {
    auto m = std::make_shared<RecMarker>();
    m->time = time;
    m->options = options;
    track.markers.push_back(m);
    return m;
  }

  std::shared_ptr<Log> log = std::make_shared<Log>();
  RecReceiver* receiver = nullptr;
};

TEST_F(PlayableDirectorTest, ClipsStartRunAndStopWithTheirBoundObjectAndTheEndStops) {
  auto timeline = std::make_shared<engine::TimelineAsset>();
  auto track = AddTrack(*timeline, "A");
  auto clip = AddClip(*track, 0.25, 0.5, "a");
  PlayableDirector* d = MakeDirector(timeline);
  GameObject* bound = GameObject::Create("Bound");
  d->SetGenericBinding(track.get(), bound);
  Log events;
  d->played.Add([&](PlayableDirector*) { events.push_back("played"); });
  d->paused.Add([&](PlayableDirector*) { events.push_back("paused"); });
  const int key = d->stopped.Add([&](PlayableDirector*) { events.push_back("stopped"); });
  EXPECT_DOUBLE_EQ(d->duration(), 0.75);
  EXPECT_FALSE(d->graphValid());

  d->Play();
  EXPECT_TRUE(d->graphValid());
  EXPECT_EQ(clip->created, 1);
  Step(1, 0.25f);  // 0.25: enters
  Step(1, 0.25f);  // 0.5
  Step(1, 0.25f);  // 0.75: the end
  EXPECT_EQ(*log, (Log{"a play 0.00", "a frame 0.00 Bound", "a frame 0.25 Bound", "a stop"}));
  EXPECT_EQ(events, (Log{"played", "stopped"}));
  EXPECT_FALSE(d->playing());
  EXPECT_FALSE(d->graphValid());
  EXPECT_DOUBLE_EQ(d->time(), 0.0);

  // A new play builds a fresh graph; pause stops the clip, resume re-enters it.
  log->clear();
  d->stopped.Remove(key);
  d->Play();
  EXPECT_EQ(clip->created, 2);
  Step(1, 0.3f);
  d->Pause();
  d->Pause();
  Step(1, 0.3f);
  EXPECT_DOUBLE_EQ(d->time(), 0.3f);
  d->Resume();
  Step(1, 0.1f);
  d->Stop();
  EXPECT_EQ(*log, (Log{"a play 0.05", "a frame 0.05 Bound", "a stop", "a play 0.15", "a frame 0.15 Bound", "a stop"}));
  EXPECT_EQ(events, (Log{"played", "stopped", "played", "paused", "played"}));
}

TEST_F(PlayableDirectorTest, ASeekFiresNothingAndReentersClipsAtTheNewTime) {
  auto timeline = std::make_shared<engine::TimelineAsset>();
  auto track = AddTrack(*timeline, "A");
  AddClip(*track, 0.0, 2.0, "a");
  AddMarker(*track, 0.5, 0);
  AddMarker(*track, 1.5, 0);
  PlayableDirector* d = MakeDirector(timeline);
  d->Play();
  Step(1, 0.25f);
  log->clear();
  d->SetTime(1.0);
  EXPECT_TRUE(receiver->times.empty());
  Step(1, 0.25f);
  EXPECT_EQ(*log, (Log{"a stop", "a play 1.25", "a frame 1.25 -"})) << "the playhead went on from 1.0";
  EXPECT_TRUE(receiver->times.empty()) << "the marker at 0.5 was jumped over";
  Step(1, 0.5f);
  ASSERT_EQ(receiver->times.size(), 1u);
  EXPECT_DOUBLE_EQ(receiver->times[0], 1.75);
  EXPECT_EQ(receiver->ids[0], "Rec");
}

TEST_F(PlayableDirectorTest, MarkerOptionsRetroactiveAndTriggerOnce) {
  auto timeline = std::make_shared<engine::TimelineAsset>();
  auto track = AddTrack(*timeline, "A");
  AddMarker(*track, 0.2, engine::kRetroactive);
  AddMarker(*track, 0.4, 0);
  AddMarker(*track, 0.6, engine::kTriggerOnce);
  AddMarker(*track, 1.0, 0);
  PlayableDirector* d = MakeDirector(timeline);
  d->SetExtrapolationMode(engine::DirectorWrapMode::Loop);
  // Playback starting past 0.2 and 0.4: only the retroactive one fires, once.
  d->Pause();
  d->SetTime(0.5);
  d->Resume();
  Step(1, 0.05f);
  EXPECT_EQ(receiver->times.size(), 1u);
  Step(1, 0.25f);  // 0.8: passes 0.6
  EXPECT_EQ(receiver->times.size(), 2u);
  Step(1, 0.3f);   // 1.1: passes 1.0 and loops to 0.1
  Step(1, 0.6f);   // 0.7: 0.2 and 0.4 again; 0.6 only once per playback
  EXPECT_EQ(receiver->times.size(), 5u);
  d->Stop();
  receiver->times.clear();
  d->Play();
  Step(1, 0.7f);
  EXPECT_EQ(receiver->times.size(), 3u) << "a new playback fires the trigger-once marker again";
}

TEST_F(PlayableDirectorTest, ATemplateCarriesTheTimelineAndItsBindings) {
  engine::TimelineTypes::RegisterTrack("RecTrack", [] { return std::make_shared<RecTrack>(); });
  const engine::Json tree = engine::Json::parse(R"({
    "name": "Root", "id": 1,
    "components": [{"type": "PlayableDirector", "id": 2, "playOnAwake": false,
      "timeline": {"tracks": [
        {"type": "RecTrack", "name": "A", "clips": [{"start": 0.5, "duration": 1.0, "asset": {"name": "x"}}]},
        {"type": "Unknown", "name": "B"},
        {"type": 3, "name": []}]},
      "bindings": [{"track": 0, "object": {"ref": 3}}]}],
    "children": [{"name": "Target", "id": 3}]})");
  GameObject* root = engine::InstantiateTree(tree, nullptr);
  ASSERT_NE(root, nullptr);
  auto* d = root->GetComponent<PlayableDirector>();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->playableAsset(), nullptr);
  ASSERT_EQ(d->playableAsset()->tracks.size(), 1u) << "the unknown track is left out";
  const auto& track = *d->playableAsset()->tracks[0];
  EXPECT_EQ(track.name, "A");
  ASSERT_EQ(track.clips.size(), 1u);
  EXPECT_DOUBLE_EQ(track.clips[0].start, 0.5);
  EXPECT_EQ(static_cast<RecAsset*>(track.clips[0].asset.get())->name, "x");
  ASSERT_NE(d->GetGenericBinding(&track), nullptr);
  EXPECT_EQ(d->GetGenericBinding(&track)->Name(), "Target");
  EXPECT_TRUE(m_log.Contains("unknown track type 'Unknown'"));

  // A copy has its own bindings to its own objects.
  GameObject* copy = engine::Instantiate(root);
  auto* d2 = copy->GetComponent<PlayableDirector>();
  ASSERT_NE(d2->playableAsset(), nullptr);
  engine::Object* bound = d2->GetGenericBinding(d2->playableAsset()->tracks[0].get());
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound, copy->transform()->Find("Target")->gameObject());
}

}  // namespace

namespace {

TEST_F(PlayableDirectorTest, TheGraphsFirstRootSpeedScalesTheTimeAndGoesWithStop) {
  auto timeline = std::make_shared<engine::TimelineAsset>();
  timeline->SetFixedDuration(10.0);
  PlayableDirector* d = MakeDirector(timeline);
  d->SetRootPlayableSpeed(4.0f);
  EXPECT_FLOAT_EQ(d->rootPlayableSpeed(), 1.0f) << "no graph yet";
  d->Play();
  ASSERT_TRUE(d->playableGraph().IsValid());
  d->SetRootPlayableSpeed(2.0f);
  EXPECT_DOUBLE_EQ(d->playableGraph().GetRootPlayable(0).GetSpeed(), 2.0);
  Step(1, 0.25f);
  EXPECT_DOUBLE_EQ(d->time(), 0.5);
  const engine::PlayableGraph graph = d->playableGraph();
  d->Stop();
  EXPECT_FALSE(graph.IsValid());
  EXPECT_FALSE(d->graphValid());
  d->Play();
  EXPECT_FLOAT_EQ(d->rootPlayableSpeed(), 1.0f) << "a new graph plays at normal speed";
}

}  // namespace
