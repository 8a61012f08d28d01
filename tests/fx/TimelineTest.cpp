// Timeline tracks and controllers, markers and camera moves on the engine's
// director: notifications by start time and seeks, the custom tracks, the
// marker receiver, CurveCameraMove and AnimationTranstion.
#include "fx/timeline/SimpleTimelineController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "engine/ui/SkeletonImage.h"
#include "fx/avatar/AvatarRig.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "fx/avatar/LodAvatar.h"
#include "fx/timeline/AnimationTranstion.h"
#include "fx/timeline/CurveCameraMove.h"
#include "fx/timeline/TimelineCommonMarker.h"
#include "fx/timeline/TimelineCommonMarkerReceiver.h"
#include "fx/timeline/TimelineCustomAnimationTrack.h"
#include "fx/timeline/TimelineCustomSkeletonGraphicTrack.h"
#include "fx/timeline/TimelineGPUAvatarRigTrack.h"
#include "fx/timeline/TimelineLodAvatarTrack.h"
#include "fx/timeline/TimelinePauseTrack.h"
#include "fx/timeline/TimelineSimpleControllerNotifyTrack.h"
#include "fx/timeline/TimelineTextExTrack.h"
#include "ui/TextEx.h"

namespace {

using namespace Lumora::GameFramework;
using CustomTimeline::TimelineCommonMarker;
using CustomTimeline::TimelineCommonMarkerReceiver;
using engine::GameObject;
using engine::PlayableDirector;
using engine::Vector3;

class TimelineTest : public testing_support::CoreTest {
 protected:
  PlayableDirector* MakeDirector() {
    GameObject* go = GameObject::Create("Plot");
    go->SetActive(false);
    auto* d = go->AddComponent<PlayableDirector>();
    d->SetPlayOnAwake(false);
    d->SetPlayableAsset(timeline);
    go->SetActive(true);
    return d;
  }
  template <typename Track>
  std::shared_ptr<Track> AddTrack(std::string name = "T") {
    auto track = std::make_shared<Track>();
    track->name = std::move(name);
    timeline->tracks.push_back(track);
    return track;
  }
  template <typename Track>
  typename Track::AssetType* AddClip(Track& track, double start, double duration) {
    auto asset = std::make_shared<typename Track::AssetType>();
    track.clips.push_back({start, duration, asset});
    return asset.get();
  }
  TimelineSimpleControllerNotifyAsset* AddNotify(TimelineSimpleControllerNotifyTrack& track, double start, int type,
                                                 int param1 = 0) {
    auto asset = std::make_shared<TimelineSimpleControllerNotifyAsset>();
    asset->template_.type = type;
    asset->template_.param1 = param1;
    asset->template_.param3 = "p3";
    track.clips.push_back({start, 0.1, asset});
    return asset.get();
  }
  SimpleTimelineController* MakeController(PlayableDirector* d) {
    auto* c = d->gameObject()->AddComponent<SimpleTimelineController>();
    c->SetDirector(d);
    c->onNotify = [this](int type, int p1, int p2, const std::string& p3, const std::string& p4) {
      fired.push_back(type);
      EXPECT_EQ(p2, 0);
      EXPECT_EQ(p3, "p3");
      EXPECT_EQ(p4, "");
      params1.push_back(p1);
    };
    return c;
  }

  std::shared_ptr<engine::TimelineAsset> timeline = std::make_shared<engine::TimelineAsset>();
  std::vector<int> fired;
  std::vector<int> params1;
};

// --- SimpleTimelineController ---------------------------------------------------

TEST_F(TimelineTest, NotificationsFireInTheLateFrameInStartOrder) {
  auto track = AddTrack<TimelineSimpleControllerNotifyTrack>();
  AddNotify(*track, 2.5, 3);
  AddNotify(*track, 1.0, 1);
  AddNotify(*track, 1.0, 2);
  timeline->SetFixedDuration(5.0);
  PlayableDirector* d = MakeDirector();
  SimpleTimelineController* c = MakeController(d);
  EXPECT_TRUE(c->isNeedNotify);
  ASSERT_EQ(c->notifyEvents.size(), 3u);
  EXPECT_DOUBLE_EQ(c->notifyEvents[2].startTime, 2.5);
  EXPECT_DOUBLE_EQ(c->notifyEvents[2].endTime, 2.6);
  Step();
  EXPECT_TRUE(fired.empty()) << "nothing before the director plays";
  c->Play();
  Step(1, 1.2f);
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
  EXPECT_EQ(c->notifyIndex, 2);
  Step(1, 1.0f);
  EXPECT_EQ(fired.size(), 2u);
  Step(1, 0.5f);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[2], 3);
  Step(10, 0.5f);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimelineTest, ASeekSkipsTheEventsBeforeItAndFiresOneExactlyAtIt) {
  auto track = AddTrack<TimelineSimpleControllerNotifyTrack>();
  AddNotify(*track, 1.0, 1);
  AddNotify(*track, 1.999, 2);
  AddNotify(*track, 2.0, 3);
  AddNotify(*track, 3.0, 4);
  PlayableDirector* d = MakeDirector();
  SimpleTimelineController* c = MakeController(d);
  c->SetTime(2.0);
  c->Play();
  EXPECT_TRUE(d->playing());
  EXPECT_DOUBLE_EQ(c->GetTime(), 2.0);
  Step();
  EXPECT_EQ(fired, (std::vector<int>{3}));
  // Jumping back re-arms nothing.
  c->SetTime(0.0);
  Step(1, 1.5f);
  EXPECT_EQ(fired, (std::vector<int>{3}));
  c->SetFrameTime(30, 30);
  EXPECT_DOUBLE_EQ(c->GetTime(), 1.0);
  c->SetFrameTime(1, 0);
  EXPECT_DOUBLE_EQ(c->GetTime(), 1.0) << "a non-finite time is ignored";
}

TEST_F(TimelineTest, ControllerEventsFollowTheDirectorAndLeaveWithTheController) {
  AddTrack<TimelineSimpleControllerNotifyTrack>();
  timeline->SetFixedDuration(1.0);
  PlayableDirector* d = MakeDirector();
  SimpleTimelineController* c = MakeController(d);
  std::vector<std::string> events;
  c->onPlay = [&] { events.push_back("play"); };
  c->onPause = [&] { events.push_back("pause"); };
  c->onEnd = [&] { events.push_back("end"); };
  EXPECT_FALSE(c->isNeedNotify);
  c->Play();
  c->Pause();
  c->Resume();
  Step(1, 1.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"play", "pause", "play", "end"}));
  EXPECT_DOUBLE_EQ(c->GetDuration(), 1.0);
  // A second set-up replaces the handlers rather than adding to them.
  c->SetDirector(d);
  EXPECT_EQ(d->played.Count(), 1);
  GameObject::Destroy(c);
  Step();
  EXPECT_EQ(d->played.Count(), 0);
  EXPECT_EQ(d->stopped.Count(), 0);
  d->Play();
  EXPECT_EQ(events.size(), 4u);
}

// Each of a controller's callbacks may destroy the controller's object at
// once, or clear itself: what runs on stops quietly (a seek whose pause
// destroyed it seeks nothing, a second notification of the frame is not
// raised), and a callback that cleared itself runs to its end and is not
// heard again.
TEST_F(TimelineTest, AControllerCallbackMayDestroyTheControllerOrClearItself) {
  enum class Callback { Play, Pause, End, Notify };
  enum class Act { DestroyObject, ClearItself };
  const std::string tag = "a tag too long to be kept inside the string itself";
  struct Case {
    const char* name;
    Callback callback;
    Act act;
    std::string heard;
  } cases[] = {
      {"play destroys", Callback::Play, Act::DestroyObject, "play"},
      {"play clears itself", Callback::Play, Act::ClearItself, "play"},
      {"the seek's pause destroys", Callback::Pause, Act::DestroyObject, "pause"},
      {"the seek's pause clears itself", Callback::Pause, Act::ClearItself, "pause"},
      {"end destroys", Callback::End, Act::DestroyObject, "end"},
      {"end clears itself", Callback::End, Act::ClearItself, "end"},
      {"notify destroys", Callback::Notify, Act::DestroyObject, "notify"},
      {"notify clears itself", Callback::Notify, Act::ClearItself, "notify"},
  };
  auto track = AddTrack<TimelineSimpleControllerNotifyTrack>();
  AddNotify(*track, 1.0, 1);
  AddNotify(*track, 1.1, 2);
  timeline->SetFixedDuration(5.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayableDirector* d = MakeDirector();
    auto* ctrl = GameObject::Create("Ctrl")->AddComponent<SimpleTimelineController>();
    ctrl->SetDirector(d);
    const engine::Ref<GameObject> ref(ctrl->gameObject());
    std::vector<std::string> heard;
    auto act = [&heard, &c, ctrl, tag] {
      if (c.act == Act::DestroyObject) engine::Object::DestroyImmediate(ctrl->gameObject());
      if (c.act == Act::ClearItself) {
        if (c.callback == Callback::Play) ctrl->onPlay = nullptr;
        if (c.callback == Callback::Pause) ctrl->onPause = nullptr;
        if (c.callback == Callback::End) ctrl->onEnd = nullptr;
        if (c.callback == Callback::Notify) ctrl->onNotify = nullptr;
      }
      heard.push_back(c.heard + " " + tag);
    };
    if (c.callback == Callback::Play) ctrl->onPlay = act;
    if (c.callback == Callback::Pause) ctrl->onPause = act;
    if (c.callback == Callback::End) ctrl->onEnd = act;
    if (c.callback == Callback::Notify) {
      ctrl->onNotify = [act](int, int, int, const std::string&, const std::string&) { act(); };
    }
    for (int pass = 0; pass < 2; ++pass) {
      if (ref) ctrl->Play();
      if (ref) Step(1, 1.2f);
      if (ref) ctrl->SetTime(0.5);
      if (ref) ctrl->Stop();
    }
    EXPECT_EQ(heard, std::vector<std::string>{c.heard + " " + tag});
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ClearItself);
    if (ref) engine::Object::DestroyImmediate(ref.Get());
    engine::Object::DestroyImmediate(d->gameObject());
  }

  // A handler that destroys another controller of the director: that one's
  // handler, due in the same raise, does not run.
  PlayableDirector* d = MakeDirector();
  auto* first = GameObject::Create("First")->AddComponent<TimelineController>();
  auto* second = GameObject::Create("Second")->AddComponent<TimelineController>();
  first->SetDirector(d);
  second->SetDirector(d);
  int secondPlays = 0;
  first->onPlay = [second] { engine::Object::DestroyImmediate(second->gameObject()); };
  second->onPlay = [&secondPlays] { ++secondPlays; };
  first->Play();
  EXPECT_EQ(secondPlays, 0);
  EXPECT_TRUE(d->playing());
}

TEST_F(TimelineTest, AControllerWithoutADirectorDoesNothing) {
  auto* c = GameObject::Create("C")->AddComponent<SimpleTimelineController>();
  c->SetDirector(nullptr);
  EXPECT_FALSE(c->IsValid());
  c->Play();
  c->SetTime(1.0);
  c->SetTrackBinding("T", c->gameObject());
  EXPECT_DOUBLE_EQ(c->GetTime(), 0.0);
  PlayableDirector* d = MakeDirector();
  c->SetDirector(d);
  EXPECT_TRUE(c->IsValid());
  GameObject::Destroy(d->gameObject());
  Step();
  EXPECT_FALSE(c->IsValid());
  EXPECT_FALSE(c->isValid);
}

TEST_F(TimelineTest, TrackBindingByNameBindsTheFirstTrackOfThatName) {
  auto first = AddTrack<TimelineTextExTrack>("Same");
  auto second = AddTrack<TimelineTextExTrack>("Same");
  PlayableDirector* d = MakeDirector();
  auto* c = d->gameObject()->AddComponent<TimelineController>();
  c->SetDirector(d);
  GameObject* target = GameObject::Create("Target");
  c->SetTrackBinding("Same", target);
  c->SetTrackBinding("Missing", target);
  c->SetTrackBinding("", target);
  EXPECT_EQ(d->GetGenericBinding(first.get()), target);
  EXPECT_EQ(d->GetGenericBinding(second.get()), nullptr);
}

// --- Custom tracks -------------------------------------------------------------

TEST_F(TimelineTest, RigAndLevelOfDetailClipsActOncePerStartAndRetryWhileUnbound) {
  auto rigTrack = AddTrack<TimelineGPUAvatarRigTrack>();
  auto* rigClip = AddClip(*rigTrack, 0.0, 2.0);
  rigClip->template_.speed = 3.0f;
  rigClip->template_.animName = "run";
  auto lodTrack = AddTrack<TimelineLodAvatarTrack>();
  auto* lodClip = AddClip(*lodTrack, 0.0, 2.0);
  lodClip->template_.autoPlayNextAnimation = false;
  PlayableDirector* d = MakeDirector();
  auto* rig = GameObject::Create("Rig")->AddComponent<AvatarRig>();
  auto* lod = GameObject::Create("Lod")->AddComponent<LodAvatar>();
  d->Play();
  Step(2);
  EXPECT_FLOAT_EQ(rig->speed(), 1.0f);
  d->SetGenericBinding(rigTrack.get(), rig->gameObject());  // a bound object carrying the rig
  d->SetGenericBinding(lodTrack.get(), lod);
  Step();
  EXPECT_FLOAT_EQ(rig->speed(), 3.0f);
  EXPECT_FALSE(rig->AutoPlayNextAnimation());
  EXPECT_FALSE(lod->AutoPlayNextAnimation());
  rig->SetSpeed(1.0f);
  lod->SetAutoPlayNextAnimation(true);
  Step(3);
  EXPECT_FLOAT_EQ(rig->speed(), 1.0f) << "once per clip start";
  EXPECT_TRUE(lod->AutoPlayNextAnimation());
  d->SetTime(0.5);  // a seek re-enters the clip: a new start
  Step();
  EXPECT_FLOAT_EQ(rig->speed(), 3.0f);
  EXPECT_FALSE(lod->AutoPlayNextAnimation());
}

TEST_F(TimelineTest, ACustomAnimationClipSetsTheSpeedAndPlaysOncePerStart) {
  engine::AnimationClip idle("idle", 1.0f), walk("walk", 1.0f);
  idle.SetLoop(true);
  walk.SetLoop(true);
  auto track = AddTrack<TimelineCustomAnimationTrack>();
  auto* clip = AddClip(*track, 0.0, 2.0);
  clip->template_.clip = "walk";
  clip->template_.speed = 2.0f;
  clip->template_.transitionTime = 0.0f;
  PlayableDirector* d = MakeDirector();
  auto* go = GameObject::Create("Player");
  go->SetActive(false);
  go->AddComponent<engine::Animator>();
  auto* player = go->AddComponent<CustomAnimatorController>();
  player->clips = {&idle, &walk};
  go->SetActive(true);
  d->Play();
  Step(2);  // unbound: nothing yet
  EXPECT_FLOAT_EQ(player->Speed(), 1.0f);
  d->SetGenericBinding(track.get(), go);
  Step(2);
  EXPECT_FLOAT_EQ(player->Speed(), 2.0f);
  EXPECT_EQ(player->currentClipName(), "walk");
  player->SetSpeed(1.0f);
  Step(2);
  EXPECT_FLOAT_EQ(player->Speed(), 1.0f) << "once per clip start";
}

TEST_F(TimelineTest, ATextClipSetsItsKeyOnceAndAnEmptyKeyChangesNothing) {
  auto track = AddTrack<TimelineTextExTrack>();
  auto* clip = AddClip(*track, 0.0, 1.0);
  PlayableDirector* d = MakeDirector();
  auto* text = GameObject::Create("Text")->AddComponent<TextEx>();
  text->SetText("keep");
  d->SetGenericBinding(track.get(), text);
  d->Play();
  Step(3);
  EXPECT_EQ(text->text(), "keep");
  EXPECT_TRUE(clip->template_.textKey.empty());
}

TEST_F(TimelineTest, ASyncedSkeletalClipIsDrivenByTheClipTime) {
  struct Case {
    double local;
    float speed;
    float duration;
    bool loop;
    float expected;
  };
  for (const Case& k : {Case{5.0, 2.0f, 2.0f, true, 0.5f}, Case{5.0, 0.0f, 2.0f, true, 0.0f},
                        Case{5.0, 2.0f, 2.0f, false, 2.0f}, Case{1.0, 2.0f, 2.0f, false, 0.5f},
                        Case{3.0, 1.0f, 0.0f, true, 0.0f}}) {
    EXPECT_FLOAT_EQ(TimelineCustomSkeletonGraphicBehaviour::SyncedTrackTime(k.local, k.speed, k.duration, k.loop),
                    k.expected)
        << k.local << " / " << k.speed;
  }
  for (float speed : {2.0f, 0.0f}) {
    timeline = std::make_shared<engine::TimelineAsset>();
    auto track = AddTrack<TimelineCustomSkeletonGraphicTrack>();
    auto* clip = AddClip(*track, 0.0, 10.0);
    clip->template_.animationName = "run";
    clip->template_.loop = true;
    clip->template_.speed = speed;
    clip->template_.syncWithTimeline = true;
    PlayableDirector* d = MakeDirector();
    auto data = std::make_shared<engine::SkeletonData>();
    data->AddAnimation("run", 2.0f);
    auto* image = GameObject::Create("Skeleton")->AddComponent<engine::SkeletonImage>();
    image->Initialize(data);
    d->SetGenericBinding(track.get(), image);
    d->Pause();
    d->SetTime(5.0);
    d->Evaluate();
    const engine::TrackEntry* entry = image->animationState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->trackTime, speed == 0.0f ? 0.0f : 0.5f);
    EXPECT_TRUE(std::isfinite(entry->trackTime));
    EXPECT_FLOAT_EQ(entry->timeScale, 0.0f);
  }
  // A missing animation is logged with its name and sets nothing.
  timeline = std::make_shared<engine::TimelineAsset>();
  auto track = AddTrack<TimelineCustomSkeletonGraphicTrack>();
  AddClip(*track, 0.0, 1.0)->template_.animationName = "fly";
  PlayableDirector* d = MakeDirector();
  auto* image = GameObject::Create("Skeleton")->AddComponent<engine::SkeletonImage>();
  image->Initialize(std::make_shared<engine::SkeletonData>());
  d->SetGenericBinding(track.get(), image);
  d->Play();
  Step();
  EXPECT_TRUE(m_log.Contains("'fly'"));
  EXPECT_EQ(image->animationState()->GetCurrent(0), nullptr);
}

TEST_F(TimelineTest, APauseClipPausesOncePerBuiltGraph) {
  auto track = AddTrack<TimelinePauseTrack>();
  AddClip(*track, 0.5, 0.5);
  timeline->SetFixedDuration(3.0);
  PlayableDirector* d = MakeDirector();
  d->Play();
  Step(1, 0.6f);
  EXPECT_FALSE(d->playing());
  d->Resume();
  Step(1, 0.1f);
  EXPECT_TRUE(d->playing()) << "the resumed clip starts again without pausing";
  d->Stop();
  d->Play();
  Step(1, 0.6f);
  EXPECT_FALSE(d->playing()) << "a new graph pauses again";
}

TEST_F(TimelineTest, BehavioursNotifyTheFirstOutputAtStartAndEndOnlyWhileActive) {
  struct Recorder : engine::Behaviour, engine::INotificationReceiver {
    std::vector<std::string> ids;
    void OnNotify(const engine::TimelinePlayable&, engine::INotification* n, engine::Object*) override {
      ids.push_back(n->id());
    }
  };
  auto track = AddTrack<TimelineTextExTrack>();
  auto* on = AddClip(*track, 0.0, 0.5);
  on->template_.isNotifyOnPlayStart = true;
  on->template_.isNotifyOnPlayEnd = true;
  auto* off = AddClip(*track, 0.0, 0.5);
  off->template_.isNotifyOnPlayStart = true;
  off->template_.isActive = false;
  timeline->SetFixedDuration(1.0);
  PlayableDirector* d = MakeDirector();
  auto* recorder = d->gameObject()->AddComponent<Recorder>();
  d->Play();
  Step(1, 0.1f);
  EXPECT_EQ(recorder->ids, (std::vector<std::string>{"Behaviour"}));
  Step(1, 0.5f);
  EXPECT_EQ(recorder->ids, (std::vector<std::string>{"Behaviour", "Behaviour"}));
}

// --- Markers ---------------------------------------------------------------------

TEST_F(TimelineTest, CommonMarkersReachTheReceiverWithTheirSevenParameters) {
  auto track = AddTrack<TimelineTextExTrack>();
  auto pausing = std::make_shared<TimelineCommonMarker>();
  pausing->time = 0.5;
  pausing->isPauseTimeline = true;
  pausing->params1Type = 1;
  pausing->params2Int = 2;
  pausing->params3Int = 3;
  pausing->params4Int = 4;
  pausing->params5String = "five";
  pausing->params6String = "six";
  pausing->params7String = "seven";
  auto inactive = std::make_shared<TimelineCommonMarker>();
  inactive->time = 0.25;
  inactive->isActive = false;
  inactive->isPauseTimeline = true;
  track->markers = {inactive, pausing};
  timeline->SetFixedDuration(2.0);
  PlayableDirector* d = MakeDirector();
  auto* receiver = d->gameObject()->AddComponent<TimelineCommonMarkerReceiver>();
  std::vector<std::tuple<int, int, int, int, std::string, std::string, std::string>> calls;
  receiver->onNotify = [&](int a, int b, int c, int e, const std::string& f, const std::string& g,
                           const std::string& h) { calls.emplace_back(a, b, c, e, f, g, h); };
  d->Play();
  Step(1, 0.3f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(d->playing()) << "an inactive marker does not pause";
  Step(1, 0.3f);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_tuple(1, 2, 3, 4, std::string("five"), std::string("six"), std::string("seven")));
  EXPECT_FALSE(d->playing());
  // A behaviour's own notification is not a common marker.
  TimelineTextExBehaviour behaviour;
  receiver->OnNotify(engine::TimelinePlayable(d, 0, 1), &behaviour, d);
  receiver->OnNotify(engine::TimelinePlayable(d, 0, 1), nullptr, d);
  EXPECT_EQ(calls.size(), 1u);
}

// A pausing marker runs the controller's pause callback before the
// receiver's own: a script there may destroy the receiver, and the
// receiver's callback may destroy it or clear itself. The receiver then
// stops quietly, and a callback that cleared itself runs to its end.
TEST_F(TimelineTest, AMarkerCallbackOrThePauseBeforeItMayDestroyTheReceiver) {
  enum class Act { PauseDestroys, NotifyDestroys, NotifyClearsItself };
  const std::string tag = "a tag too long to be kept inside the string itself";
  struct Case {
    const char* name;
    Act act;
    size_t heard;
  } cases[] = {
      {"the pause destroys", Act::PauseDestroys, 0},
      {"notify destroys", Act::NotifyDestroys, 1},
      {"notify clears itself", Act::NotifyClearsItself, 1},
  };
  auto track = AddTrack<TimelineTextExTrack>();
  auto marker = std::make_shared<TimelineCommonMarker>();
  marker->time = 0.5;
  marker->isPauseTimeline = true;
  marker->params5String = tag;
  track->markers = {marker};
  timeline->SetFixedDuration(2.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayableDirector* d = MakeDirector();
    auto* ctrl = GameObject::Create("Ctrl")->AddComponent<TimelineController>();
    ctrl->SetDirector(d);
    auto* receiver = d->gameObject()->AddComponent<TimelineCommonMarkerReceiver>();
    const engine::Ref<TimelineCommonMarkerReceiver> ref(receiver);
    if (c.act == Act::PauseDestroys) ctrl->onPause = [receiver] { engine::Object::DestroyImmediate(receiver); };
    std::vector<std::string> heard;
    receiver->onNotify = [&heard, &c, receiver, tag](int, int, int, int, const std::string& text, const std::string&,
                                                     const std::string&) {
      if (c.act == Act::NotifyDestroys) engine::Object::DestroyImmediate(receiver);
      if (c.act == Act::NotifyClearsItself) receiver->onNotify = nullptr;
      heard.push_back(text + " " + tag);
    };
    d->Play();
    Step(1, 0.6f);
    EXPECT_FALSE(d->playing());
    EXPECT_EQ(heard, std::vector<std::string>(c.heard, tag + " " + tag));
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::NotifyClearsItself);
    engine::Object::DestroyImmediate(ctrl->gameObject());
    engine::Object::DestroyImmediate(d->gameObject());
  }
}

TEST_F(TimelineTest, MarkerFlagsAreTheOptionBits) {
  TimelineCommonMarker marker;
  EXPECT_EQ(marker.flags(), 1);
  marker.isRetroactive = true;
  marker.isTriggerOnce = true;
  EXPECT_EQ(marker.flags(), 7);
  marker.isTriggerInEditor = false;
  EXPECT_EQ(marker.flags(), 6);
  EXPECT_EQ(marker.id(), "TimelineCommonMarker");
}

// --- CurveCameraMove ---------------------------------------------------------------

class CurveCameraMoveTest : public TimelineTest {
 protected:
  void SetUp() override {
    TimelineTest::SetUp();
    move = GameObject::Create("Camera")->AddComponent<CurveCameraMove>();
    for (float x : {0.0f, 10.0f, 20.0f, 30.0f}) {
      auto p = std::make_shared<CameraPoint>();
      p->Position = Vector3(x, 0, 0);
      move->cameraPoints.push_back(p);
    }
    auto linear = std::make_shared<MoveCurve>();
    linear->Duration = 2.0f;
    linear->IsLinear = true;
    move->moveCurves.push_back(linear);
    move->moveInfos.push_back(std::make_shared<MoveInfo>(MoveInfo{0, 1, 0}));
    done = LuaFunction::FromNative([this](const LuaFunction::Arguments& args) {
      calls.emplace_back(std::any_cast<int>(args.at(1)), std::any_cast<int>(args.at(2)));
      return std::any();
    });
  }
  Vector3 Position() const { return move->transform()->Position(); }

  CurveCameraMove* move = nullptr;
  std::shared_ptr<LuaFunction> done;
  std::shared_ptr<LuaTable> self = std::make_shared<LuaTable>();
  std::vector<std::pair<int, int>> calls;
};

TEST_F(CurveCameraMoveTest, ALinearMoveArrivesAndCallsBackWithOneBasedIndices) {
  move->PlayByIndex(0, self, done);
  Step(1, 0.5f);
  EXPECT_NEAR(Position().x, 2.5f, 1e-4f);
  Step(2, 0.5f);
  EXPECT_TRUE(calls.empty());
  Step(1, 0.501f);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_FALSE(move->isPlaying());
  EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
  Step(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CurveCameraMoveTest, APlayAfterPlayByIndexFiresTheKeptCallbackOnceWithItsOwnIndices) {
  move->PlayByIndex(0, self, done);
  Step(1, 0.5f);
  move->Play(1, 2, 0);
  Step(3, 0.5f);
  EXPECT_TRUE(calls.empty());
  Step(1, 0.501f);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 3}}));
  EXPECT_NEAR(Position().x, 20.0f, 1e-4f);
  move->Play(2, 3, 0);
  Step(5, 0.5f);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CurveCameraMoveTest, AnOvershootingCurveStopsAtTheEndPointAndTheLookAtTarget) {
  auto from = GameObject::Create("From")->transform();
  from->SetPosition(Vector3(0, 0, 10));
  auto to = GameObject::Create("To")->transform();
  to->SetPosition(Vector3(10, 0, 10));
  for (int i : {0, 1}) {
    move->cameraPoints[static_cast<size_t>(i)]->IsUseLookAtTarget = true;
    move->cameraPoints[static_cast<size_t>(i)]->LookAtTarget = i == 0 ? from : to;
  }
  auto over = std::make_shared<MoveCurve>();
  over->Duration = 2.0f;
  over->Curve = std::make_shared<engine::AnimationCurve>(
      std::vector<engine::Keyframe>{engine::Keyframe(0, 0), engine::Keyframe(0.5f, 1.2f), engine::Keyframe(1, 1)});
  move->moveCurves.push_back(over);
  move->Play(0, 1, 1);
  to->SetPosition(Vector3(99, 0, 10));  // taken at the start, not followed
  Step(1, 1.0f);
  EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
  const Vector3 forward = move->transform()->Forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-4f) << "looking at (10, 0, 10), not past it";
  EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
}

TEST_F(CurveCameraMoveTest, InvalidMovesLogAndStartNothing) {
  const char* error = "MoveInfo 配置错误，无法播放";
  move->Play(0, 1, 1);  // curve index equal to the curve count
  EXPECT_TRUE(m_log.Contains(error));
  EXPECT_FALSE(move->isPlaying());
  m_log.Clear();
  move->PlayByIndex(5, self, done);
  EXPECT_TRUE(m_log.Contains(error));
  move->cameraPoints[1] = nullptr;
  EXPECT_FALSE(move->CheckMoveInfosIsValid(move->moveInfos[0].get()));
  move->cameraPoints[1] = std::make_shared<CameraPoint>();
  move->moveCurves[0]->Duration = 0.0f;
  EXPECT_FALSE(move->CheckMoveInfosIsValid(move->moveInfos[0].get()));
  move->moveCurves[0]->Duration = 1.0f;
  move->moveCurves[0]->IsLinear = false;
  EXPECT_FALSE(move->CheckMoveInfosIsValid(move->moveInfos[0].get())) << "a curved move needs its curve";
  EXPECT_FALSE(move->CheckMoveInfosIsValid(nullptr));
  Step(3, 0.5f);
  EXPECT_TRUE(calls.empty());
}

// --- AnimationTranstion ------------------------------------------------------------

TEST_F(TimelineTest, APlotCameraRigIsCopiedOntoTheSceneRig) {
  auto* plot = GameObject::Create("Plot")->AddComponent<AnimationTranstion>();
  GameObject* root = GameObject::Create("Root");
  GameObject* zoom = GameObject::Create("Zoom", root->transform());
  auto* cam = GameObject::Create("PlotCam", zoom->transform())->AddComponent<engine::Camera>();
  GameObject* sceneRoot = GameObject::Create("SceneRoot");
  auto* sceneCam = GameObject::Create("SceneCam")->AddComponent<engine::Camera>();
  plot->_CameraRoot = root;
  plot->_CameraZoom = zoom;
  plot->_Camera = cam;
  plot->SetPlotCamera(sceneRoot, nullptr, sceneCam, true);
  root->transform()->SetPosition(Vector3(1, 2, 3));
  cam->SetOrthographicSize(7.0f);
  cam->SetFieldOfView(40.0f);
  sceneCam->SetOrthographic(true);
  sceneCam->SetFieldOfView(60.0f);
  Step();
  EXPECT_FALSE(cam->gameObject()->activeSelf()) << "the plot camera never renders";
  EXPECT_EQ(sceneRoot->transform()->Position(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(sceneCam->orthographicSize(), 7.0f);
  EXPECT_FLOAT_EQ(sceneCam->fieldOfView(), 60.0f);
  EXPECT_FLOAT_EQ(plot->GetPlotCamera_fieldOfView(), 7.0f);

  auto* other = GameObject::Create("Other")->AddComponent<engine::Camera>();
  plot->SetPlotCamera(nullptr, nullptr, other, false);
  EXPECT_EQ(plot->_CameraRoot_Scene.Get(), sceneRoot);
  EXPECT_EQ(plot->_Camera_Scene.Get(), other);
  root->transform()->SetPosition(Vector3(5, 5, 5));
  Step();
  EXPECT_EQ(sceneRoot->transform()->Position(), Vector3(1, 2, 3)) << "the copy stopped";
  EXPECT_FLOAT_EQ(plot->GetPlotCamera_fieldOfView(), 40.0f);

  plot->_Actors = {root->transform(), zoom->transform()};
  EXPECT_EQ(plot->GetActor("Zoom"), zoom->transform());
  EXPECT_EQ(plot->GetActor("None"), nullptr);
}

}  // namespace
