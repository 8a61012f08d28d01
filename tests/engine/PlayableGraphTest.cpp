// The playable graph: handles that read invalid once destroyed, time moved
// through speeds on game time while playing, mixer weights, the animation
// output's blended clips, and destruction of a graph's playables.
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
