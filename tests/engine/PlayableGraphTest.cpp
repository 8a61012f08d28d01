// The playable graph: handles that read invalid once destroyed, time moved
// through speeds on game time while playing (the frame's walk following every
// change), mixer weights, the animation output's blended clips, destruction
// of a graph's playables, and the views a per-frame owner reaches them by.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Animation.h"
#include "engine/AnimationClipPlayable.h"
#include "engine/AnimationMixerPlayable.h"
#include "engine/AnimationPlayableOutput.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/PlayableGraph.h"
#include "engine/PlayableView.h"
#include "engine/Time.h"

namespace {

using engine::AnimationClip;
using engine::AnimationClipPlayable;
using engine::AnimationMixerPlayable;
using engine::AnimationPlayableOutput;
using engine::Animator;
using engine::DirectorUpdateMode;
using engine::Playable;
using engine::PlayableGraph;
using engine::PlayableView;

class PlayableGraphTest : public testing_support::EngineTest {
 protected:
  AnimationClip idle{"idle", 1.0f};
  AnimationClip walk{"walk", 0.5f};

  // idle and walk into the mixer's ports 0 and 1, weighted 0.25 and 0.75.
  std::pair<AnimationClipPlayable, AnimationClipPlayable> FeedTwo(PlayableGraph graph, AnimationMixerPlayable mixer) {
    auto a = AnimationClipPlayable::Create(graph, &idle);
    auto b = AnimationClipPlayable::Create(graph, &walk);
    EXPECT_TRUE(graph.Connect(a, 0, mixer, 0));
    EXPECT_TRUE(graph.Connect(b, 0, mixer, 1));
    mixer.SetInputWeight(0, 0.25f);
    mixer.SetInputWeight(1, 0.75f);
    return {a, b};
  }
};

TEST_F(PlayableGraphTest, ClipsUnderAPlayingGraphAdvanceByTheirSpeedsAndTheMixers) {
  auto* go = engine::GameObject::Create("a");
  auto* animator = go->AddComponent<Animator>();
  PlayableGraph graph = PlayableGraph::Create("g");
  graph.SetTimeUpdateMode(DirectorUpdateMode::GameTime);
  auto output = AnimationPlayableOutput::Create(graph, "Output", animator);
  auto mixer = AnimationMixerPlayable::Create(graph, 2);
  output.SetSourcePlayable(mixer);
  auto [a, b] = FeedTwo(graph, mixer);
  mixer.SetSpeed(2.0);
  b.SetSpeed(0.5);
  auto loose = AnimationClipPlayable::Create(graph, &idle);

  Step(1, 0.1f);  // not playing yet
  EXPECT_DOUBLE_EQ(a.GetTime(), 0.0);
  graph.Play();
  Step(1, 0.1f);
  EXPECT_NEAR(a.GetTime(), 0.2, 1e-6);
  EXPECT_NEAR(b.GetTime(), 0.1, 1e-6);
  EXPECT_NEAR(mixer.GetTime(), 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(loose.GetTime(), 0.0);  // reaches no output

  // A paused mixer holds its inputs.
  mixer.Pause();
  Step(1, 0.1f);
  EXPECT_NEAR(a.GetTime(), 0.2, 1e-6);
  mixer.Play();

  EXPECT_EQ(output.GetTarget(), animator);
  EXPECT_EQ(output.GetName(), "Output");
  const auto clips = output.WeightedClips();
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].clip, &idle);
  EXPECT_FLOAT_EQ(clips[0].weight, 0.25f);
  EXPECT_EQ(clips[1].clip, &walk);
  EXPECT_FLOAT_EQ(clips[1].weight, 0.75f);

  graph.Stop();
  Step(1, 0.1f);
  EXPECT_NEAR(a.GetTime(), 0.2, 1e-6);
  graph.Destroy();
}

TEST_F(PlayableGraphTest, EveryLevelOfATreeAdvancesByTheSpeedsAboveItAndAPausedClipHoldsOnlyItself) {
  PlayableGraph graph = PlayableGraph::Create();
  Playable root = Playable::Create(graph, 1);
  auto mixer = AnimationMixerPlayable::Create(graph, 2);
  ASSERT_TRUE(graph.Connect(mixer, 0, root, 0));
  auto [a, b] = FeedTwo(graph, mixer);
  AnimationPlayableOutput::Create(graph, "Output", nullptr).SetSourcePlayable(root);
  root.SetSpeed(2.0);
  mixer.SetSpeed(0.5);
  a.SetSpeed(3.0);
  b.Pause();
  graph.Play();
  Step(1, 0.1f);
  EXPECT_NEAR(root.GetTime(), 0.2, 1e-6);
  EXPECT_NEAR(mixer.GetTime(), 0.1, 1e-6);
  EXPECT_NEAR(a.GetTime(), 0.3, 1e-6);
  EXPECT_DOUBLE_EQ(b.GetTime(), 0.0);
  graph.Destroy();
}

TEST_F(PlayableGraphTest, UpdateModesPickTheirClock) {
  PlayableGraph scaled = PlayableGraph::Create();
  PlayableGraph unscaled = PlayableGraph::Create();
  PlayableGraph manual = PlayableGraph::Create();
  unscaled.SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
  manual.SetTimeUpdateMode(DirectorUpdateMode::Manual);
  Playable roots[3];
  PlayableGraph graphs[3] = {scaled, unscaled, manual};
  for (int i = 0; i < 3; ++i) {
    roots[i] = Playable::Create(graphs[i]);
    AnimationPlayableOutput::Create(graphs[i], "Output", nullptr).SetSourcePlayable(roots[i]);
    graphs[i].Play();
  }
  engine::Time::SetTimeScale(0.5f);
  Step(1, 0.2f);
  EXPECT_NEAR(roots[0].GetTime(), 0.1, 1e-6);
  EXPECT_NEAR(roots[1].GetTime(), 0.2, 1e-6);
  EXPECT_DOUBLE_EQ(roots[2].GetTime(), 0.0);
  manual.Evaluate(0.3f);
  EXPECT_NEAR(roots[2].GetTime(), 0.3, 1e-6);
  engine::Time::SetTimeScale(1.0f);
  for (auto& g : graphs) g.Destroy();
}

TEST_F(PlayableGraphTest, DestroyingTheGraphDestroysItsPlayablesAndASecondDestroyIsHarmless) {
  const int before = PlayableGraph::LivePlayableCount();
  PlayableGraph graph = PlayableGraph::Create();
  auto mixer = AnimationMixerPlayable::Create(graph, 1);
  auto clip = AnimationClipPlayable::Create(graph, &idle);
  graph.Connect(clip, 0, mixer, 0);
  EXPECT_EQ(PlayableGraph::LivePlayableCount(), before + 2);
  EXPECT_EQ(graph.GetPlayableCount(), 2);
  EXPECT_EQ(graph.GetRootPlayableCount(), 1);
  EXPECT_EQ(graph.GetRootPlayable(0), mixer);

  graph.Destroy();
  EXPECT_FALSE(graph.IsValid());
  EXPECT_FALSE(mixer.IsValid());
  EXPECT_FALSE(clip.IsValid());
  EXPECT_EQ(clip.GetAnimationClip(), nullptr);
  EXPECT_EQ(PlayableGraph::LivePlayableCount(), before);
  graph.Destroy();
  clip.Destroy();
  mixer.SetInputWeight(0, 1.0f);
  EXPECT_EQ(PlayableGraph::LivePlayableCount(), before);

  // A new graph in the freed slot is not the old handle.
  PlayableGraph next = PlayableGraph::Create();
  auto reused = AnimationClipPlayable::Create(next, &walk);
  EXPECT_FALSE(graph.IsValid());
  EXPECT_FALSE(clip.IsValid());
  EXPECT_TRUE(reused.IsValid());
  next.Destroy();
}

TEST_F(PlayableGraphTest, EveryOutputKeepsItsOwnSourceAndAReusedGraphStartsWithNone) {
  PlayableGraph graph = PlayableGraph::Create();
  std::vector<AnimationPlayableOutput> outputs;
  std::vector<AnimationClipPlayable> sources;
  for (int i = 0; i < 4; ++i) {  // more outputs than a graph keeps in place
    outputs.push_back(AnimationPlayableOutput::Create(graph, "Output" + std::to_string(i), nullptr));
    sources.push_back(AnimationClipPlayable::Create(graph, &idle));
    sources.back().SetSpeed(i + 1.0);
  }
  for (int i = 0; i < 4; ++i) outputs[i].SetSourcePlayable(sources[i]);
  EXPECT_EQ(graph.GetOutputCount(), 4);
  graph.Play();
  Step(1, 0.5f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(outputs[i].GetName(), "Output" + std::to_string(i));
    EXPECT_EQ(outputs[i].GetSourcePlayable(), sources[i]);
    EXPECT_DOUBLE_EQ(sources[i].GetTime(), 0.5 * (i + 1)) << "output " << i;
  }
  outputs[3].SetSourcePlayable(Playable::Null());
  Step(1, 0.5f);
  EXPECT_DOUBLE_EQ(sources[3].GetTime(), 2.0) << "no longer under an output";
  EXPECT_DOUBLE_EQ(sources[0].GetTime(), 1.0);

  graph.Destroy();
  PlayableGraph next = PlayableGraph::Create();
  EXPECT_EQ(next.GetOutputCount(), 0);
  EXPECT_FALSE(outputs[0].IsValid());
  EXPECT_TRUE(outputs[0].GetSourcePlayable().IsNull());
  next.Destroy();
}

TEST_F(PlayableGraphTest, ConnectionRules) {
  PlayableGraph graph = PlayableGraph::Create();
  PlayableGraph other = PlayableGraph::Create();
  auto mixer = AnimationMixerPlayable::Create(graph, 1);
  auto clip = AnimationClipPlayable::Create(graph, &idle);
  auto stranger = AnimationClipPlayable::Create(other, &idle);
  EXPECT_FALSE(AnimationClipPlayable::Create(graph, nullptr).IsValid());
  EXPECT_FALSE(graph.Connect(stranger, 0, mixer, 0));
  EXPECT_TRUE(graph.Connect(clip, 0, mixer, 0));
  EXPECT_FALSE(graph.Connect(clip, 0, mixer, 1));  // already feeds a parent
  EXPECT_FALSE(graph.Connect(mixer, 0, clip, 0));  // would close a loop
  EXPECT_EQ(mixer.GetInput(0), clip);
  EXPECT_EQ(clip.GetOutput(0), mixer);
  EXPECT_FLOAT_EQ(mixer.GetInputWeight(0), 0.0f);

  auto second = AnimationClipPlayable::Create(graph, &walk);
  EXPECT_FALSE(graph.Connect(second, 0, mixer, 0));  // port taken
  EXPECT_TRUE(graph.Connect(second, 0, mixer, 3));   // inputs grow
  EXPECT_EQ(mixer.GetInputCount(), 4);

  graph.Disconnect(mixer, 0);
  EXPECT_TRUE(mixer.GetInput(0).IsNull());
  EXPECT_EQ(clip.GetOutputCount(), 0);
  EXPECT_TRUE(clip.IsValid());

  // Destroying a playable frees its parent's port and makes its inputs roots.
  second.Destroy();
  EXPECT_TRUE(mixer.GetInput(3).IsNull());
  mixer.SetInputCount(1);
  EXPECT_EQ(mixer.GetInputCount(), 1);
  graph.Destroy();
  other.Destroy();
}

// A few inputs are kept in the playable itself, more in a block of their
// own: growing and shrinking across that line keeps what stays and leaves
// new ports empty, and every connected input advances.
TEST_F(PlayableGraphTest, InputsKeepTheirConnectionsAndWeightsAcrossResizes) {
  PlayableGraph graph = PlayableGraph::Create();
  graph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
  auto mixer = AnimationMixerPlayable::Create(graph, 2);
  AnimationPlayableOutput::Create(graph, "Output", nullptr).SetSourcePlayable(mixer);
  auto [a, b] = FeedTwo(graph, mixer);
  auto c = AnimationClipPlayable::Create(graph, &idle);
  auto expectKept = [&] {
    EXPECT_EQ(mixer.GetInput(0), a);
    EXPECT_EQ(mixer.GetInput(1), b);
    EXPECT_FLOAT_EQ(mixer.GetInputWeight(0), 0.25f);
    EXPECT_FLOAT_EQ(mixer.GetInputWeight(1), 0.75f);
  };

  mixer.SetInputCount(6);
  expectKept();
  for (int port = 2; port < 6; ++port) {
    EXPECT_TRUE(mixer.GetInput(port).IsNull());
    EXPECT_FLOAT_EQ(mixer.GetInputWeight(port), 0.0f);
  }
  ASSERT_TRUE(graph.Connect(c, 0, mixer, 5));
  mixer.SetInputWeight(5, 0.5f);
  graph.Evaluate(1.0f);
  EXPECT_DOUBLE_EQ(a.GetTime(), 1.0);
  EXPECT_DOUBLE_EQ(c.GetTime(), 1.0);

  mixer.SetInputCount(3);  // c is cut off and becomes a root
  expectKept();
  EXPECT_EQ(c.GetOutputCount(), 0);
  graph.Evaluate(1.0f);
  EXPECT_DOUBLE_EQ(b.GetTime(), 2.0);
  EXPECT_DOUBLE_EQ(c.GetTime(), 1.0);

  mixer.SetInputCount(7);  // the old port 5 comes back empty
  expectKept();
  EXPECT_TRUE(mixer.GetInput(5).IsNull());
  EXPECT_FLOAT_EQ(mixer.GetInputWeight(5), 0.0f);
  mixer.SetInputCount(1);
  mixer.SetInputCount(2);
  EXPECT_EQ(mixer.GetInput(0), a);
  EXPECT_TRUE(mixer.GetInput(1).IsNull());
  EXPECT_FLOAT_EQ(mixer.GetInputWeight(1), 0.0f);
  graph.Destroy();
}

// The animation phase walks a list of what it moves, made again after a
// change. Two copies of one tree take the same changes, one on game time
// and one evaluated by hand with the same frame time: after each change
// every playable's time is the same to the bit. The changes build on each
// other; a second output on a playable under the first walks it twice.
TEST_F(PlayableGraphTest, TheFrameWalkFollowsEveryChangeAsAManualEvaluationDoes) {
  struct Tree {
    PlayableGraph graph;
    AnimationPlayableOutput output, second;
    AnimationMixerPlayable mixer;
    Playable plain;  // the mixer's port 2, feeding on c
    AnimationClipPlayable a, b, c, loose;
    std::vector<Playable> all() const { return {mixer, plain, a, b, c, loose}; }
  };
  auto build = [this](DirectorUpdateMode mode) {
    Tree t;
    t.graph = PlayableGraph::Create();
    t.graph.SetTimeUpdateMode(mode);
    t.output = AnimationPlayableOutput::Create(t.graph, "Output", nullptr);
    t.second = AnimationPlayableOutput::Create(t.graph, "Second", nullptr);
    t.mixer = AnimationMixerPlayable::Create(t.graph, 2);
    t.output.SetSourcePlayable(t.mixer);
    std::tie(t.a, t.b) = FeedTwo(t.graph, t.mixer);
    t.plain = Playable::Create(t.graph, 1);
    t.c = AnimationClipPlayable::Create(t.graph, &idle);
    EXPECT_TRUE(t.graph.Connect(t.c, 0, t.plain, 0));
    EXPECT_TRUE(t.graph.Connect(t.plain, 0, t.mixer, 2));
    t.loose = AnimationClipPlayable::Create(t.graph, &walk);
    t.mixer.SetSpeed(1.5);
    t.b.SetSpeed(0.3);
    t.plain.SetSpeed(0.7);
    t.c.SetSpeed(1.1);
    t.graph.Play();
    return t;
  };
  Tree live = build(DirectorUpdateMode::GameTime);
  Tree manual = build(DirectorUpdateMode::Manual);
  struct Case {
    const char* name;
    std::function<void(Tree&)> change;
  } cases[] = {
      {"as built", [](Tree&) {}},
      {"a clip paused", [](Tree& t) { t.b.Pause(); }},
      {"the plain one paused", [](Tree& t) { t.plain.Pause(); }},
      {"both played again", [](Tree& t) { t.b.Play(); t.plain.Play(); }},
      {"an input disconnected", [](Tree& t) { t.graph.Disconnect(t.mixer, 0); }},
      {"the loose clip connected", [](Tree& t) { EXPECT_TRUE(t.graph.Connect(t.loose, 0, t.mixer, 0)); }},
      {"a second output under the first", [](Tree& t) { t.second.SetSourcePlayable(t.c); }},
      {"speeds", [](Tree& t) { t.mixer.SetSpeed(0.25); t.c.SetSpeed(3.0); }},
      {"the plain one destroyed", [](Tree& t) { t.plain.Destroy(); }},
      {"a new clip connected", [this](Tree& t) {
         EXPECT_TRUE(t.graph.Connect(AnimationClipPlayable::Create(t.graph, &idle), 0, t.mixer, 4));
       }},
      {"the mixer's inputs cut to one", [](Tree& t) { t.mixer.SetInputCount(1); }},
      {"the first output cleared", [](Tree& t) { t.output.SetSourcePlayable(Playable::Null()); }},
      {"the mixer is the second's source", [](Tree& t) { t.second.SetSourcePlayable(t.mixer); }},
  };
  constexpr float kDt = 0.1f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(live);
    c.change(manual);
    Step(1, kDt);
    manual.graph.Evaluate(kDt);
    const std::vector<Playable> got = live.all(), want = manual.all();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].IsValid(), want[i].IsValid()) << "playable " << i;
      EXPECT_EQ(got[i].GetTime(), want[i].GetTime()) << "playable " << i;
    }
  }
  EXPECT_GT(live.a.GetTime(), 0.0);

  // What plays, not the layout: the graph stopped and played, its mode set.
  // The mixer is the second output's source, at speed 0.25.
  const double before = live.mixer.GetTime();
  live.graph.Stop();
  Step(1, kDt);
  EXPECT_EQ(live.mixer.GetTime(), before);
  live.graph.Play();
  live.graph.SetTimeUpdateMode(DirectorUpdateMode::Manual);
  Step(1, kDt);
  EXPECT_EQ(live.mixer.GetTime(), before);
  live.graph.SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
  engine::Time::SetTimeScale(0.5f);
  Step(1, kDt);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(live.mixer.GetTime(), before + static_cast<double>(kDt) * 0.25) << "on the unscaled time";
  live.graph.Destroy();
  manual.graph.Destroy();
}

// A view reaches a playable's fields without the handle check while it is
// current: any playable created or destroyed, connected or disconnected, or
// an input count set makes it stale; times, speeds, weights and play state
// do not. A view of an invalid playable is null: it reads 0 and ignores
// writes.
TEST_F(PlayableGraphTest, AViewIsCurrentUntilTheLayoutMoves) {
  PlayableGraph graph = PlayableGraph::Create();
  auto mixer = AnimationMixerPlayable::Create(graph, 2);
  auto [a, b] = FeedTwo(graph, mixer);
  auto spare = AnimationClipPlayable::Create(graph, &idle);
  PlayableGraph other = PlayableGraph::Create();
  Playable::Create(other);

  PlayableView view = PlayableView::Of(mixer);
  ASSERT_FALSE(view.IsNull());
  view.SetInputWeight(1, 0.5f);
  view.SetInputWeight(2, 0.5f);  // out of range
  view.SetInputWeight(-1, 0.5f);
  view.SetSpeed(3.0);
  mixer.SetTime(1.25);
  EXPECT_FLOAT_EQ(mixer.GetInputWeight(0), 0.25f);
  EXPECT_FLOAT_EQ(mixer.GetInputWeight(1), 0.5f);
  EXPECT_EQ(mixer.GetInputCount(), 2);
  EXPECT_DOUBLE_EQ(mixer.GetSpeed(), 3.0);
  EXPECT_DOUBLE_EQ(view.GetTime(), 1.25);
  a.SetSpeed(2.0);
  a.SetTime(1.0);
  mixer.SetInputWeight(0, 0.1f);
  mixer.Pause();
  mixer.Play();
  graph.Play();
  graph.Stop();
  EXPECT_TRUE(view.IsCurrent()) << "times, speeds, weights and play state leave the layout";

  struct Case {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"a playable created", [&] { Playable::Create(graph); }},
      {"a graph's playable created", [&] { AnimationClipPlayable::Create(PlayableGraph::Create(), &walk); }},
      {"an input disconnected", [&] { graph.Disconnect(mixer, 1); }},
      {"an input connected", [&] { EXPECT_TRUE(graph.Connect(spare, 0, mixer, 1)); }},
      {"the input count set", [&] { mixer.SetInputCount(4); }},
      {"a playable destroyed", [&] { b.Destroy(); }},
      {"another graph destroyed with its playable", [&] { other.Destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view = PlayableView::Of(mixer);
    ASSERT_TRUE(view.IsCurrent());
    c.change();
    EXPECT_FALSE(view.IsCurrent());
  }

  const PlayableView null = PlayableView::Of(Playable::Null());
  EXPECT_TRUE(null.IsNull());
  EXPECT_TRUE(null.IsCurrent());
  PlayableView gone = PlayableView::Of(b);  // destroyed above
  EXPECT_TRUE(gone.IsNull());
  EXPECT_DOUBLE_EQ(gone.GetTime(), 0.0);
  gone.SetSpeed(2.0);
  gone.SetInputWeight(0, 1.0f);
  EXPECT_FALSE(PlayableView().IsCurrent()) << "a default view is never current";
  PlayableGraph::DestroyAll();
}

}  // namespace
