// The playable-graph clip player: cross-fade weight traces, the second
// fade's rescaling, replays, end and event reports, the global speed and
// pause, the invisible pause, and its two companion components.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Animation.h"
#include "engine/AnimationClipPlayable.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/PlayableGraph.h"
#include "engine/Renderer.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "fx/avatar/CustomAnimatorControllerEngineEvent.h"
#include "fx/avatar/CustomAnimatorControllerOnEnablePlay.h"

namespace {

using engine::AnimationClip;
using engine::GameObject;
using Lumora::GameFramework::CustomAnimatorController;
using Lumora::GameFramework::CustomAnimatorControllerEngineEvent;
using Lumora::GameFramework::CustomAnimatorControllerOnEnablePlay;

// Exact in binary: fades of 0.25 s end on a frame.
constexpr float kDt = 1.0f / 16.0f;

// The clips are fixture members because the players are given their addresses; they have to
// outlive every frame a test steps.
class CustomAnimatorControllerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Three clips loop and "once" does not. At 0.5 s it lasts 8 frames of kDt, a length the frame
    // counts below rely on.
    idle.SetLoop(true);
    walk.SetLoop(true);
    run.SetLoop(true);
  }
  void TearDown() override {
    // Both are static, so a value left behind by one test would pause or speed up the players of
    // the next.
    CustomAnimatorController::isGlobalPause = false;
    CustomAnimatorController::globalSpeed = 1.0f;
    EngineTest::TearDown();
  }

  // A player on a new inactive object; `setup` fills its fields, then the object wakes.
  template <typename Fn>
  CustomAnimatorController* Make(Fn setup, GameObject** object = nullptr) {
    auto* go = GameObject::Create("Player");
    // Creation work such as building the graph runs when the object first becomes active. Were it
    // active from the start, the graph would be built before the clips and transition settings are
    // in place.
    go->SetActive(false);
    go->AddComponent<engine::Animator>();
    auto* c = go->AddComponent<CustomAnimatorController>();
    // The common clips are set before `setup` runs, so that it can add to the list or replace it.
    c->clips = {&idle, &walk, &run, &once};
    setup(*c, go);
    go->SetActive(true);
    if (object) *object = go;
    return c;
  }
  CustomAnimatorController* MakeFading(int inputs = 2) {
    return Make([inputs](CustomAnimatorController& c, GameObject*) {
      c.isEnableTransition = true;
      c.maxTransitionCount = inputs;
    });
  }
  // Inputs are addressed by mixer slot and not by clip: which clip sits in a slot depends on the
  // order of the plays before.
  float Weight(CustomAnimatorController* c, int input) { return c->mixerPlayable().GetInputWeight(input); }
  bool Connected(CustomAnimatorController* c, int input) { return !c->mixerPlayable().GetInput(input).IsNull(); }

  AnimationClip idle{"idle", 1.0f};
  AnimationClip walk{"walk", 1.0f};
  AnimationClip run{"run", 1.0f};
  AnimationClip once{"once", 0.5f};
};

TEST_F(CustomAnimatorControllerTest, BuildsItsGraphAtCreation) {
  // One input is asked for, but a fade has to hold the old and the new clip at the same time, so
  // the count is raised to two. The transition records follow the raised count.
  auto* c = MakeFading(1);
  EXPECT_TRUE(c->playableGraph().IsValid());
  EXPECT_EQ(c->maxMixerInputCount(), 2) << "at least two inputs with cross-fades";
  EXPECT_EQ(c->mixerPlayable().GetInputCount(), 2);
  EXPECT_EQ(c->transitionPlayableInfos().size(), 2u);
  EXPECT_EQ(c->ClipCount(), 4);
  EXPECT_FALSE(c->isPlaying());

  // Without cross-fades a single input is enough. The start clip is set up during activation: no
  // frame is stepped before the checks, whereas a Play call would still be waiting for a late
  // update.
  auto* cut = Make([](CustomAnimatorController& p, GameObject*) {
    p.isStartPlay = true;
    p.defaultPlayIndex = 1;
  });
  EXPECT_EQ(cut->maxMixerInputCount(), 1);
  EXPECT_TRUE(cut->isPlaying());
  EXPECT_TRUE(cut->playableGraph().IsPlaying());
  EXPECT_EQ(cut->currentClipName(), "walk");
  EXPECT_FLOAT_EQ(Weight(cut, 0), 1.0f);
}

TEST_F(CustomAnimatorControllerTest, CrossFadeRaisesTheNewClipAndDisconnectsTheOld) {
  auto* c = MakeFading();
  // Play just stores a request. With a fade of zero the clip takes full weight as soon as the late
  // update carries it out.
  c->Play("idle", 0.0f, false);
  EXPECT_TRUE(c->isWaitPlayClip());
  Step(1, kDt);
  ASSERT_EQ(c->currentClipName(), "idle");
  EXPECT_FLOAT_EQ(Weight(c, 0), 1.0f);
  Step(2, kDt);

  // The last argument tells how the fade length is meant: false for seconds, true for a fraction
  // of the clip's length.
  c->Play("walk", 0.25f, false);
  // Weights move in the update and the request is taken after it, in the late update. This frame
  // therefore shows the fade at its very start, 1 and 0, and the first change comes a frame later.
  Step(1, kDt);  // carried out in the late update
  ASSERT_TRUE(c->isInTransition());
  EXPECT_EQ(c->currentClipName(), "walk");
  EXPECT_FLOAT_EQ(Weight(c, 0), 1.0f);
  EXPECT_FLOAT_EQ(Weight(c, 1), 0.0f);
  EXPECT_DOUBLE_EQ(c->currentPlayable().GetTime(), 0.0);
  // A frame is 1/16 s of a 1/4 s fade, so each one moves a quarter of the weight. All values are
  // exact in binary.
  const float expectedWalk[] = {0.25f, 0.5f, 0.75f};
  for (float w : expectedWalk) {
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Weight(c, 1), w);
    EXPECT_FLOAT_EQ(Weight(c, 0), 1.0f - w);
    EXPECT_TRUE(Connected(c, 0));
  }
  // The fourth step uses up the 0.25 s. The old clip then has to leave its input, so that a later
  // fade finds the slot free.
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Weight(c, 1), 1.0f);
  EXPECT_FALSE(Connected(c, 0)) << "idle's input is disconnected at the fade's end";
  EXPECT_FALSE(c->transitionPlayableInfos()[0].isUsing);
  EXPECT_FALSE(c->isInTransition());
}

TEST_F(CustomAnimatorControllerTest, ASecondFadeRescalesTheFadingInputs) {
  // Three inputs: the third clip takes the free one.
  auto* c = MakeFading(3);
  c->Play("idle", 0.0f, false);
  Step(1, kDt);
  c->Play("walk", 0.25f, false);
  Step(1, kDt);
  Step(2, kDt);  // halfway: idle 0.5, walk 0.5
  c->Play("run", 0.25f, false);
  // The update comes first and leaves idle and walk with 0.0625 s each. The late update then
  // starts the new fade: walk turns from rising to falling, and the two equal remainders are
  // stretched to half of the new length, 0.125 s each.
  Step(1, kDt);
  const auto& infos = c->transitionPlayableInfos();
  float fractions = 0.0f;
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(infos[i].isIncreaseWeight);
    // Time left over fade time is a fading input's weight. The shares must add up to one, or the
    // old clips would start the new fade with too much or too little weight.
    fractions += infos[i].leftTransitionTime / infos[i].transitionTime;
  }
  EXPECT_FLOAT_EQ(fractions, 1.0f);
  EXPECT_FLOAT_EQ(infos[0].leftTransitionTime, 0.125f);
  EXPECT_TRUE(infos[2].isIncreaseWeight);
  // Both old inputs lose a full step: (0.125 - 0.0625) / 0.25 = 0.25. The new one gains 0.25, so
  // the three weights add up to 0.75 during the fade and not to 1.
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Weight(c, 0), 0.25f);
  EXPECT_FLOAT_EQ(Weight(c, 1), 0.25f);
  EXPECT_FLOAT_EQ(Weight(c, 2), 0.25f);

  // Two inputs: the used one with the least time left (ties: the lowest) is taken.
  auto* two = MakeFading(2);
  two->Play("idle", 0.0f, false);
  Step(1, kDt);
  two->Play("walk", 0.25f, false);
  // One frame to start the fade and two steps of it. The next frame's update brings both inputs to
  // 0.0625 s left, which is the tie that gives input 0 to the new clip.
  Step(3, kDt);
  two->Play("run", 0.25f, false);
  Step(1, kDt);
  EXPECT_EQ(two->transitionPlayableInfos()[0].isIncreaseWeight, true);
  EXPECT_EQ(two->mixerPlayable().GetInput(0), two->currentPlayable());
  // Idle has lost its input, so walk is the one clip still fading out and its remainder is
  // stretched from 0.0625 s to the full 0.25 s.
  EXPECT_FLOAT_EQ(two->transitionPlayableInfos()[1].leftTransitionTime, 0.25f) << "walk's whole share, rescaled";
  EXPECT_FLOAT_EQ(Weight(two, 1), 0.75f) << "unchanged until the next step";
  // The weight of walk stays at 0.75 because the stretched time gives (0.25 - 0.0625) / 0.25, the
  // very weight it had when the fade began.
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Weight(two, 1), 0.75f);
  EXPECT_FLOAT_EQ(Weight(two, 0), 0.25f);
}

TEST_F(CustomAnimatorControllerTest, AFadeOfNoLengthEndsTheFadingInputsAtTheNextStep) {
  AnimationClip still("still", 0.0f);
  auto* c = MakeFading(3);
  c->AddClip(&still);
  c->Play("idle", 0.0f, false);
  Step(1, kDt);
  c->Play("walk", 0.25f, false);
  Step(2, kDt);
  // A relative fade on a clip of length zero comes to 0 s. Rescaling the old inputs to that length
  // must not divide zero by zero, which would spread NaN into the weights.
  c->Play("still", 0.5f, true);  // 0.5 of nothing
  Step(1, kDt);
  for (const auto& info : c->transitionPlayableInfos()) {
    EXPECT_FALSE(std::isnan(info.leftTransitionTime));
  }
  EXPECT_FLOAT_EQ(c->transitionPlayableInfos()[2].transitionTime, 0.1f) << "the shortest fade-in";
  // The old inputs have no time left and are disconnected in a single step, while the new clip
  // rises over the minimum of 0.1 s and stands at 0.625.
  Step(1, kDt);
  EXPECT_FALSE(Connected(c, 0));
  EXPECT_FALSE(Connected(c, 1));
  EXPECT_NEAR(Weight(c, 2), 0.0625f / 0.1f, 1e-5f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isnan(Weight(c, i)));
}

TEST_F(CustomAnimatorControllerTest, ReplayingTheRunningLoopOnlyPlaysAndForcePlayRestarts) {
  auto* c = MakeFading();
  c->Play("idle", 0.0f, false);
  // The first frame carries out the request and the other four advance the clip, hence 4 * kDt.
  // The same offset of one frame applies wherever a test counts clip time.
  Step(5, kDt);
  const double time = c->currentPlayable().GetTime();
  EXPECT_NEAR(time, 4 * kDt, 1e-6);
  // The handle is kept to prove that the replay below goes on with the same playable instead of
  // setting up another.
  const auto playable = c->currentPlayable();
  c->Stop();
  EXPECT_FALSE(c->playableGraph().IsPlaying());
  // The clip is already current and loops, so Play just starts the graph again: the requested fade
  // is dropped and the time is kept. The graph stood still while the clip time would have
  // advanced, so the two times match.
  c->Play("idle", 0.25f, false);
  Step(1, kDt);
  EXPECT_TRUE(c->isPlaying());
  EXPECT_EQ(c->currentPlayable(), playable);
  EXPECT_FALSE(c->isInTransition());
  EXPECT_NEAR(c->currentPlayable().GetTime(), time, 1e-6);

  // ForcePlay goes past that shortcut and sets the time back to zero, but still takes the playable
  // from the cache.
  c->ForcePlay("idle", 0.0f, false);
  Step(1, kDt);
  EXPECT_DOUBLE_EQ(c->currentPlayable().GetTime(), 0.0);
  EXPECT_EQ(c->clipPlayables().size(), 1u) << "the cached playable is reused";

  // An ended clip that does not loop plays again from 0.
  c->Play("once", 0.0f, false);
  // Nine advancing frames make 0.5625 s, just past the clip's 0.5 s.
  Step(10, kDt);
  EXPECT_TRUE(c->isCurrentClipPlayEnd());
  c->Play("once", 0.0f, false);
  Step(1, kDt);
  EXPECT_FALSE(c->isCurrentClipPlayEnd());
  EXPECT_DOUBLE_EQ(c->currentPlayable().GetTime(), 0.0);

  // Unknown names, bad indices and null clips are ignored.
  c->Play("nothing", 0.0f, false);
  c->Play(9, 0.0f, false);
  // The cast picks the overload that takes a clip; a bare null pointer would not say which one is
  // meant.
  c->Play(static_cast<const AnimationClip*>(nullptr), 0.0f, false);
  EXPECT_FALSE(c->isWaitPlayClip());
}

TEST_F(CustomAnimatorControllerTest, EndsAndEventsAreReported) {
  CustomAnimatorController::EventInfo loopNotify;
  // The two events differ in repetition: this one is raised in each pass of the loop, the plain
  // one below once after the clip was started.
  loopNotify.time = 0.5f;
  loopNotify.isLoopNotify = true;
  loopNotify.param1 = "step";
  loopNotify.param2 = 7;
  CustomAnimatorController::EventInfo plain;
  plain.time = 0.25f;
  plain.param1 = "once";
  auto* c = Make([&](CustomAnimatorController& p, GameObject*) {
    p.events = {{"idle", {loopNotify, plain}}};
  });
  std::vector<std::string> heard;
  std::vector<std::string> ended;
  c->onEventTrigger = [&](std::string clip, std::string p1, int p2) {
    heard.push_back(clip + ":" + p1 + ":" + std::to_string(p2));
  };
  c->onClipPlayEnd = [&](std::string clip) { ended.push_back(clip); };
  c->Play("idle", 0.0f, false);
  Step(1, kDt);
  // Three seconds of a one-second loop. The plain event at 0.25 comes first although it is listed
  // second, and the loop event follows at 0.5, 1.5 and 2.5.
  Step(48, kDt);  // three loops
  EXPECT_EQ(heard, (std::vector<std::string>{"idle:once:0", "idle:step:7", "idle:step:7", "idle:step:7"}));
  EXPECT_TRUE(ended.empty()) << "a looping clip ends silently by default";

  c->isLoopingEndNotify = true;
  c->ForcePlay("idle", 0.0f, false);
  // The clip passes its end twice in 39 advancing frames, 2.4375 s, yet one end is reported per
  // start.
  Step(40, kDt);
  EXPECT_EQ(ended, (std::vector<std::string>{"idle"})) << "once, at the first pass";
  ended.clear();
  c->Play("once", 0.0f, false);
  Step(20, kDt);
  EXPECT_EQ(ended, (std::vector<std::string>{"once"}));
}

// floor(time / length) into int: a clip of 1e-12 s passes the range of int
// within a frame, and the loop event was never raised.
TEST_F(CustomAnimatorControllerTest, ALoopCountPastTheRangeOfIntStopsAtItsTop) {
  AnimationClip tiny{"tiny", 1e-12f};
  tiny.SetLoop(true);
  // With a time of zero the event is due as soon as a pass begins, so its raising depends on the
  // loop count alone.
  CustomAnimatorController::EventInfo loopNotify;
  loopNotify.time = 0.0f;
  loopNotify.isLoopNotify = true;
  loopNotify.param1 = "step";
  auto* c = Make([&](CustomAnimatorController& p, GameObject*) {
    p.clips.push_back(&tiny);
    p.events = {{"tiny", {loopNotify}}};
  });
  std::vector<std::string> heard;
  c->onEventTrigger = [&](std::string clip, std::string p1, int) { heard.push_back(clip + ":" + p1); };
  c->Play("tiny", 0.0f, false);
  Step(1, kDt);
  // A single frame already holds 6.25e10 loops, far above the 2147483647 that an int can take. The
  // count stays at that limit, and since later frames cannot exceed it the event is not raised
  // again.
  Step(16, kDt);
  EXPECT_EQ(heard, (std::vector<std::string>{"tiny:step"})) << "raised once: no count is beyond the top";
  EXPECT_EQ(c->events[0].events[0].LoopCount, std::numeric_limits<int>::max());
}

TEST_F(CustomAnimatorControllerTest, GlobalSpeedTimesSpeedSetsTheRate) {
  auto* c = Make([](CustomAnimatorController&, GameObject*) {});
  // The global factor 2 and the player's own 0.5 multiply to 1, so 16 advancing frames of 1/16 s
  // give exactly one second.
  CustomAnimatorController::SetGlobalSpeed(2.0f);
  c->SetSpeed(0.5f);
  c->Play("idle", 0.0f, false);
  Step(1, kDt);
  Step(16, kDt);
  EXPECT_NEAR(c->currentPlayable().GetTime(), 1.0, 1e-5);
  EXPECT_DOUBLE_EQ(c->mixerPlayable().GetSpeed(), 1.0);
}

TEST_F(CustomAnimatorControllerTest, GlobalPauseStopsEveryPlayerNotIgnoringIt) {
  auto* a = Make([](CustomAnimatorController&, GameObject*) {});
  // The flag is set before the object wakes, so this player ignores the global pause from its
  // first frame.
  auto* b = Make([](CustomAnimatorController& p, GameObject*) { p.SetIsIgnoreGlobalPause(true); });
  a->Play("idle", 0.0f, false);
  b->Play("idle", 0.0f, false);
  Step(2, kDt);
  CustomAnimatorController::SetIsGlobalPause(true);
  Step(1, kDt);
  EXPECT_TRUE(a->isInPause());
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(a->playableGraph().IsPlaying());
  EXPECT_TRUE(b->playableGraph().IsPlaying());
  const double held = a->currentPlayable().GetTime();
  // The request is stored while the pause lasts. Neither the current clip nor its time may change
  // until the pause is lifted.
  a->Play("walk", 0.0f, false);  // waits out the pause
  Step(3, kDt);
  EXPECT_EQ(a->currentClipName(), "idle");
  // An exact comparison is right here, since a stopped graph must not add even the smallest step.
  EXPECT_DOUBLE_EQ(a->currentPlayable().GetTime(), held);

  CustomAnimatorController::SetIsGlobalPause(false);
  Step(1, kDt);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(a->playableGraph().IsPlaying());
  EXPECT_EQ(a->currentClipName(), "walk") << "the waiting request runs in the first frame after";
}

TEST_F(CustomAnimatorControllerTest, InvisibleMeshesPauseTheGraphAndRequestsWait) {
  engine::SkinnedMeshRenderer* mesh = nullptr;
  auto* c = Make([&](CustomAnimatorController&, GameObject* go) {
    // The mesh has to be in place before the object wakes, because the player looks for skinned
    // meshes then. The last part of this test shows the result when there are none.
    mesh = GameObject::Create("body", go->transform())->AddComponent<engine::SkinnedMeshRenderer>();
  });
  mesh->SetVisibleByCulling(true);
  c->Play("idle", 0.0f, false);
  Step(1, kDt);
  EXPECT_TRUE(c->playableGraph().IsPlaying());
  mesh->SetVisibleByCulling(false);
  Step(1, kDt);
  EXPECT_TRUE(c->isInvisiblePause());
  // Pausing for invisibility stops the graph but leaves isPlaying true, so the player can tell it
  // from a Stop and resume by itself.
  EXPECT_TRUE(c->isPlaying());
  EXPECT_FALSE(c->playableGraph().IsPlaying());
  c->Play("walk", 0.0f, false);
  Step(2, kDt);
  EXPECT_EQ(c->currentClipName(), "idle");
  mesh->SetVisibleByCulling(true);
  // The frame that finds the mesh visible restarts the graph and also carries out the waiting
  // request.
  Step(1, kDt);
  EXPECT_FALSE(c->isInvisiblePause());
  EXPECT_TRUE(c->playableGraph().IsPlaying());
  EXPECT_EQ(c->currentClipName(), "walk");

  // Without skinned meshes the player never pauses as invisible.
  auto* plain = Make([](CustomAnimatorController&, GameObject*) {});
  EXPECT_FALSE(plain->isPauseOnInvisible);
}

TEST_F(CustomAnimatorControllerTest, DisableStopsEnableResumesDestroyFreesTheGraph) {
  // A baseline and not zero, so the check at the end covers this player's playables alone.
  const int before = engine::PlayableGraph::LivePlayableCount();
  GameObject* go = nullptr;
  auto* c = Make([](CustomAnimatorController&, GameObject*) {}, &go);
  c->Play("idle", 0.0f, false);
  Step(1, kDt);
  go->SetActive(false);
  EXPECT_FALSE(c->playableGraph().IsPlaying());
  go->SetActive(true);
  EXPECT_TRUE(c->playableGraph().IsPlaying());
  // A copy of the handle outlives the component, which makes it possible to ask whether the graph
  // is gone after the object was destroyed.
  const engine::PlayableGraph graph = c->playableGraph();
  GameObject::DestroyImmediate(go);
  EXPECT_FALSE(graph.IsValid());
  EXPECT_EQ(engine::PlayableGraph::LivePlayableCount(), before);
}

TEST_F(CustomAnimatorControllerTest, DynamicClips) {
  AnimationClip extra("extra", 1.0f);
  AnimationClip sameName("idle", 3.0f);
  auto* c = Make([](CustomAnimatorController&, GameObject*) {});
  c->AddClip(&extra);
  // A clip of a name already in the list is not added, even though it is a different clip of
  // another length.
  c->AddClip(&sameName);
  ASSERT_TRUE(c->dynamicClips().has_value());
  EXPECT_EQ(c->dynamicClips()->size(), 5u) << "a copy of the clips, then the new one";
  c->Play("extra", 0.0f, false);
  Step(1, kDt);
  EXPECT_EQ(c->currentClipName(), "extra");
  c->RemoveClip("extra");
  c->Play("extra", 0.0f, false);
  EXPECT_FALSE(c->isWaitPlayClip());
  c->RemoveAllClip();
  EXPECT_TRUE(c->dynamicClips()->empty());
  // ClipCount goes by the original list, which adding and removing dynamic clips leaves as it was.
  EXPECT_EQ(c->ClipCount(), 4);
}

TEST_F(CustomAnimatorControllerTest, CompanionsPlayOnEnableAndRaiseEvents) {
  GameObject* go = nullptr;
  CustomAnimatorController::EventInfo hit;
  hit.time = 0.1f;
  auto* c = Make([&](CustomAnimatorController& p, GameObject*) { p.events = {{"once", {hit}}}; }, &go);
  std::vector<std::string> earlier;
  // Set before the companion is added. The companion has to call this handler as well and not just
  // take its place.
  c->onClipPlayEnd = [&](std::string clip) { earlier.push_back(clip); };
  // The object is switched off while the companions are added, so that their enabling comes after
  // the fields are filled and not before.
  go->SetActive(false);
  auto* onEnable = go->AddComponent<CustomAnimatorControllerOnEnablePlay>();
  onEnable->controller = c;
  onEnable->animationName = "once";
  auto* bridge = go->AddComponent<CustomAnimatorControllerEngineEvent>();
  int ends = 0;
  int triggers = 0;
  bridge->onClipPlayEnd.AddListener([&] { ++ends; });
  bridge->onTriggerEvent.AddListener([&] { ++triggers; });
  go->SetActive(true);
  EXPECT_TRUE(c->isWaitPlayClip());
  // Eleven advancing frames, 0.6875 s, pass both the event at 0.1 and the end at 0.5.
  Step(12, kDt);
  EXPECT_EQ(c->currentClipName(), "once");
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(triggers, 1);
  EXPECT_EQ(earlier, (std::vector<std::string>{"once"}));
}

// The scripts' end and event callbacks may destroy the player's object at
// once or clear themselves from inside: nothing of the player runs on after
// a destroying one (a second event due in the same frame is not raised), and
// a callback that cleared itself runs to its end.
TEST_F(CustomAnimatorControllerTest, AnEndOrEventCallbackMayDestroyThePlayerOrClearItself) {
  enum class Callback { End, Event };
  enum class Act { DestroyObject, ClearItself };
  // A string this long is held on the heap by the callback that captures it. Using it after the
  // callback was destroyed would read freed memory, which a short string inside the object might
  // hide.
  const std::string tag = "a tag too long to be kept inside the string itself";
  const std::string a = "event once:a " + tag, b = "event once:b " + tag, end = "end once " + tag;
  // What is heard follows from the act. Destroying in the first event leaves nothing else to
  // report; clearing the event callback there silences the second event but not the end.
  struct Case {
    const char* name;
    Callback callback;
    Act act;
    std::vector<std::string> heard;
  } cases[] = {
      {"end destroys", Callback::End, Act::DestroyObject, {a, b, end}},
      {"end clears itself", Callback::End, Act::ClearItself, {a, b, end}},
      {"event destroys", Callback::Event, Act::DestroyObject, {a}},
      {"event clears itself", Callback::Event, Act::ClearItself, {a, end}},
  };
  CustomAnimatorController::EventInfo first;
  first.time = 0.1f;
  first.param1 = "a";
  CustomAnimatorController::EventInfo second;
  second.time = 0.2f;
  second.param1 = "b";
  // Never reached: the events stay under watch when the clip ends.
  CustomAnimatorController::EventInfo late;
  late.time = 0.9f;
  late.param1 = "late";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = nullptr;
    auto* p = Make([&](CustomAnimatorController& player, GameObject*) {
      player.events = {{"once", {first, second, late}}};
    }, &go);
    // This reference turns null when the object is destroyed, while the plain pointer would keep
    // its old value.
    const engine::Ref<GameObject> ref(go);
    std::vector<std::string> heard;
    // Acts only for the callback under test. The pointers are captured by value, so the action
    // does not depend on the state of the player it destroys.
    auto act = [&c, go, p](Callback which) {
      if (which != c.callback) return;
      if (c.act == Act::DestroyObject) engine::Object::DestroyImmediate(go);
      if (c.act == Act::ClearItself && which == Callback::End) p->onClipPlayEnd = nullptr;
      if (c.act == Act::ClearItself && which == Callback::Event) p->onEventTrigger = nullptr;
    };
    p->onClipPlayEnd = [&heard, act, tag](std::string clip) {
      // The action comes first on purpose: the line after it still uses the captured list and tag,
      // and so needs the callback to be alive although its owner may be gone or has just been
      // cleared.
      act(Callback::End);
      heard.push_back("end " + clip + " " + tag);
    };
    p->onEventTrigger = [&heard, act, tag](std::string clip, std::string param, int) {
      act(Callback::Event);
      heard.push_back("event " + clip + ":" + param + " " + tag);
    };
    p->Play("once", 0.0f, false);
    Step(1, kDt);
    Step(1, 0.25f);  // both events in one frame
    Step(8, kDt);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ClearItself);
    // The cases that clear a callback leave their player alive, and it must not go on running in
    // the next round.
    if (ref) engine::Object::DestroyImmediate(go);
  }
}

// A player reaches its mixer and clip through views taken once while the
// playables keep their layout. An end report that destroys another player
// and fills a new graph (the playable tables grow and move) in the middle of
// the update pass leaves the players after it stepping their own playables:
// a fade there keeps its trace, its speed lands on its mixer.
TEST_F(CustomAnimatorControllerTest, AReportThatMovesThePlayablesLeavesTheOthersSteppingTheirOwn) {
  auto* reporter = Make([](CustomAnimatorController&, GameObject*) {});  // updated first
  GameObject* victimObject = nullptr;
  auto* victim = MakeFading();
  victimObject = victim->gameObject();
  auto* watcher = MakeFading();
  // Stays at -1 if the report does not come at all, so the later check also proves that it was
  // raised.
  int reportedAt = -1;
  int frame = 0;
  engine::PlayableGraph filled;
  reporter->onClipPlayEnd = [&](std::string) {
    reportedAt = frame;
    GameObject::DestroyImmediate(victimObject);
    filled = engine::PlayableGraph::Create("filled");
    // Enough new playables to make the tables grow and move, right after the victim's entries were
    // given back.
    for (int i = 0; i < 4096; ++i) engine::AnimationClipPlayable::Create(filled, &idle);
  };
  reporter->Play("once", 0.0f, false);
  victim->Play("idle", 0.0f, false);
  watcher->Play("idle", 0.0f, false);
  // Six advancing frames bring "once" to 0.375 s. With the next frame it is at 0.4375, so it
  // reaches its end inside the four frames of the loop below.
  Step(7, kDt);
  watcher->Play("walk", 0.25f, false);
  Step(1, kDt);
  ASSERT_TRUE(watcher->isInTransition());
  std::vector<float> trace;
  for (frame = 0; frame < 4; ++frame) {
    Step(1, kDt);
    trace.push_back(Weight(watcher, 1));
  }
  EXPECT_EQ(reportedAt, 1) << "the report comes in the middle of the fade";
  EXPECT_EQ(trace, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_FALSE(Connected(watcher, 0));
  // The fade began with the clip at zero and four frames have passed, so a time written to some
  // other playable would show here.
  EXPECT_DOUBLE_EQ(watcher->currentPlayable().GetTime(), 4 * kDt);
  watcher->SetSpeed(2.0f);
  // At speed 2 one frame adds two steps: 4 * kDt becomes 6 * kDt.
  Step(1, kDt);
  EXPECT_DOUBLE_EQ(watcher->mixerPlayable().GetSpeed(), 2.0);
  EXPECT_DOUBLE_EQ(watcher->currentPlayable().GetTime(), 6 * kDt);
  filled.Destroy();
}

// The engine-event companion chains onto the handler set before it: that
// handler may clear the player's callback (the chain with it) from inside,
// and the companion's own event is still raised.
TEST_F(CustomAnimatorControllerTest, AHandlerTheCompanionChainsOntoMayClearIt) {
  GameObject* go = nullptr;
  auto* c = Make([](CustomAnimatorController&, GameObject*) {}, &go);
  const std::string tag = "a tag too long to be kept inside the string itself";
  std::vector<std::string> earlier;
  c->onClipPlayEnd = [&earlier, c, tag](std::string clip) {
    // Clears the callback that is running at this moment. The captured tag is used after it, so
    // the caller has to keep the function alive until it returns.
    c->onClipPlayEnd = nullptr;
    earlier.push_back(clip + " " + tag);
  };
  // Added after the handler above was set, so that there is something to chain onto.
  auto* bridge = go->AddComponent<CustomAnimatorControllerEngineEvent>();
  int ends = 0;
  bridge->onClipPlayEnd.AddListener([&] { ++ends; });
  Step();
  c->Play("once", 0.0f, false);
  Step(12, kDt);
  EXPECT_EQ(earlier, std::vector<std::string>{"once " + tag});
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(c->onClipPlayEnd);
}

// Runs `action` in its late update, before or after a player's in the pass
// (as it was created before or after it).
class LateAction : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "LateAction"; }
  std::function<void()> action;

 protected:
  void LateUpdate() override {
    // Calls a copy, so the action may be replaced or cleared while it runs. An empty action is
    // skipped.
    if (const auto call = action) call();
  }
};

TEST_F(CustomAnimatorControllerTest, APlayerWithNothingWaitingStillTakesRequestsInPassOrder) {
  // The order of creation sets the order in the late pass: this one runs ahead of the player, the
  // one made after it runs behind.
  auto* before = GameObject::Create("before")->AddComponent<LateAction>();
  GameObject* go = nullptr;
  auto* c = Make(
      [](CustomAnimatorController& p, GameObject*) {
        p.isEnableTransition = true;
        p.maxTransitionCount = 2;
      },
      &go);
  auto* after = GameObject::Create("after")->AddComponent<LateAction>();
  c->Play("idle", 0.0f, false);
  // Enough frames for the request to be done and for the player to have nothing left to look at in
  // its late update. It must still notice the next request.
  Step(4, kDt);  // long since idle
  ASSERT_EQ(c->currentClipName(), "idle");

  c->Play("walk", 0.25f, false);
  Step(1, kDt);
  EXPECT_EQ(c->currentClipName(), "walk");
  EXPECT_TRUE(c->isInTransition());
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Weight(c, 1), 0.25f);

  // Asked by one before it in the late pass: carried out in the same frame.
  before->action = [c] { c->Play("run", 0.0f, false); };
  Step(1, kDt);
  before->action = nullptr;
  EXPECT_EQ(c->currentClipName(), "run");
  EXPECT_FALSE(c->isWaitPlayClip());

  // By one after it: in the next frame's late update.
  after->action = [c] { c->Play("idle", 0.0f, false); };
  Step(1, kDt);
  after->action = nullptr;
  EXPECT_EQ(c->currentClipName(), "run");
  EXPECT_TRUE(c->isWaitPlayClip());
  Step(1, kDt);
  EXPECT_EQ(c->currentClipName(), "idle");

  // Deactivated and activated while idle, it takes requests as before.
  Step(2, kDt);
  // Off and on within one frame. The player must neither lose its place in the late pass nor end
  // up with its graph stopped.
  go->SetActive(false);
  go->SetActive(true);
  Step(2, kDt);
  c->Play("walk", 0.0f, false);
  Step(1, kDt);
  EXPECT_EQ(c->currentClipName(), "walk");
  EXPECT_TRUE(c->playableGraph().IsPlaying());
}

TEST_F(CustomAnimatorControllerTest, PauseSwitchesReachPlayersWithNothingWaiting) {
  // The setter and the plain assignment of the global switch.
  const std::vector<std::function<void(bool)>> switches = {
      [](bool on) { CustomAnimatorController::SetIsGlobalPause(on); },
      [](bool on) { CustomAnimatorController::isGlobalPause = on; },
  };
  for (size_t k = 0; k < switches.size(); ++k) {
    SCOPED_TRACE(k);
    auto* a = Make([](CustomAnimatorController&, GameObject*) {});
    auto* b = Make([](CustomAnimatorController& p, GameObject*) { p.SetIsIgnoreGlobalPause(true); });
    GameObject* gone = nullptr;
    auto* doomed = Make([](CustomAnimatorController&, GameObject*) {}, &gone);
    for (CustomAnimatorController* p : {a, b, doomed}) p->Play("idle", 0.0f, false);
    Step(3, kDt);
    // Switching the pause afterwards must not reach for the destroyed player.
    engine::Object::DestroyImmediate(gone);  // idle when destroyed

    switches[k](true);
    Step(1, kDt);
    EXPECT_TRUE(a->isInPause());
    EXPECT_FALSE(a->playableGraph().IsPlaying());
    EXPECT_TRUE(b->playableGraph().IsPlaying());
    a->Play("walk", 0.0f, false);
    Step(2, kDt);
    EXPECT_EQ(a->currentClipName(), "idle") << "the request waits out the pause";

    // The flags are swapped in the middle of the pause. One frame later b stops, and a starts
    // again and carries out the request it was holding.
    b->SetIsIgnoreGlobalPause(false);
    a->SetIsIgnoreGlobalPause(true);
    Step(1, kDt);
    EXPECT_TRUE(b->isInPause());
    EXPECT_FALSE(b->playableGraph().IsPlaying());
    EXPECT_FALSE(a->isInPause());
    EXPECT_TRUE(a->playableGraph().IsPlaying());
    EXPECT_EQ(a->currentClipName(), "walk");

    Step(2, kDt);
    switches[k](false);
    Step(1, kDt);
    EXPECT_FALSE(b->isInPause());
    EXPECT_TRUE(b->playableGraph().IsPlaying());
    // Each round starts with fresh players, so those of the first do not react to the second way
    // of switching.
    engine::Object::DestroyImmediate(a->gameObject());
    engine::Object::DestroyImmediate(b->gameObject());
  }
}

TEST_F(CustomAnimatorControllerTest, AFadeStartedStoppedAndRestartedInOneFrameRunsTheLast) {
  auto* c = MakeFading();
  c->Play("idle", 0.0f, false);
  Step(3, kDt);
  c->Play("walk", 0.25f, false);
  // Stop drops the request for walk, and the Play after it starts anew. One request is left for
  // the late update: the last.
  c->Stop();
  c->Play("run", 0.25f, false);
  Step(1, kDt);
  EXPECT_EQ(c->currentClipName(), "run");
  EXPECT_TRUE(c->isPlaying());
  EXPECT_TRUE(c->isInTransition());
  EXPECT_TRUE(c->playableGraph().IsPlaying());
  Step(1, kDt);
  // Run sits in input 1, the first free one. Had walk been started as well, it would have taken
  // that slot.
  EXPECT_FLOAT_EQ(Weight(c, 1), 0.25f);
  EXPECT_FLOAT_EQ(Weight(c, 0), 0.75f);

  // Again in the middle of that fade, inside one late pass.
  auto* late = GameObject::Create("late")->AddComponent<LateAction>();
  late->action = [c] {
    c->Play("walk", 0.25f, false);
    c->Stop();
    c->Play("idle", 0.25f, false);
  };
  Step(1, kDt);
  late->action = nullptr;
  EXPECT_EQ(c->currentClipName(), "run") << "asked after its late update";
  // Run is still rising and idle still fading out when idle is asked for again. It must start a
  // new fade all the same, with the graph running despite the Stop in between.
  Step(1, kDt);
  EXPECT_EQ(c->currentClipName(), "idle");
  EXPECT_TRUE(c->isInTransition());
  EXPECT_TRUE(c->playableGraph().IsPlaying());
}

}  // namespace
