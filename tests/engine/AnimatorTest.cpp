// The engine's animator and the animation phase: shared controller clips,
// layer 0's state, events sent by function name to the object's receivers
// (a wrap sends the tail, then the head), legacy animations likewise, all
// before late update.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Animation.h"
#include "engine/AnimationEvent.h"
#include "engine/AnimationPhase.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace {

using engine::AnimationClip;
using engine::AnimationEvent;
using engine::AnimationEventReceivers;
using engine::Animator;
using engine::GameObject;
using engine::RuntimeAnimatorController;

class Listener : public engine::Behaviour {
 public:
  std::vector<std::string> heard;
  float lateTime = -1.0f;
  engine::Ref<Animator> watched;

 protected:
  void Awake() override {
    AnimationEventReceivers::Register(this, "OnHit", [this](const AnimationEvent& e) { heard.push_back(e.stringParameter); });
  }
  void OnDestroy() override { AnimationEventReceivers::Unregister(this); }
  void LateUpdate() override {
    if (watched) lateTime = watched->GetCurrentAnimatorStateInfo(0).normalizedTime;
  }
};

class AnimatorTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    AnimationEventReceivers::Clear();
  }
  RuntimeAnimatorController* Controller() {
    auto* c = RuntimeAnimatorController::Create("c");
    AnimationClip loop("loop", 1.0f);
    loop.SetLoop(true);
    for (float t : {0.0f, 0.5f, 0.95f, 1.0f}) loop.AddEvent({t, "OnHit", "t" + std::to_string(static_cast<int>(t * 100))});
    loop.AddEvent({0.5f, "OnOther", "x"});
    c->AddClip(loop);
    AnimationClip once("once", 0.5f);
    once.AddEvent({0.5f, "OnHit", "end"});
    c->AddClip(once);
    return c;
  }
};

TEST_F(AnimatorTest, EventsGoByFunctionNameToTheObjectsReceiversAndAWrapSendsTailThenHead) {
  RuntimeAnimatorController* c = Controller();
  GameObject* go = GameObject::Create("A");
  auto* animator = go->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(c);
  auto* listener = go->AddComponent<Listener>();
  auto* elsewhere = GameObject::Create("B")->AddComponent<Listener>();
  animator->Play("loop", 0, 0.0f);
  Step(1, 0.6f);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"t0", "t50"}));
  Step(1, 0.5f);  // 1.1: the tail (0.95, 1.0), then the head (0)
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"t0", "t50", "t95", "t100", "t0"}));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.1f, 1e-5f);
  EXPECT_TRUE(elsewhere->heard.empty());

  // A second animator on the controller shares the clip and its events.
  GameObject* other = GameObject::Create("C");
  auto* second = other->AddComponent<Animator>();
  second->SetRuntimeAnimatorController(c);
  auto* secondListener = other->AddComponent<Listener>();
  c->FindClip("once")->AddEvent({0.1f, "OnHit", "added"});
  second->SetTrigger("once");
  Step(1, 0.3f);
  Step(1, 0.3f);
  EXPECT_EQ(secondListener->heard, (std::vector<std::string>{"added", "end"}));
  EXPECT_FLOAT_EQ(second->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  EXPECT_EQ(second->GetCurrentAnimatorClipInfo(0).front().clip->name(), "once");
}

TEST_F(AnimatorTest, TheAnimationPhaseRunsBeforeLateUpdateAndADisabledAnimatorStands) {
  GameObject* go = GameObject::Create("A");
  auto* animator = go->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(Controller());
  auto* listener = go->AddComponent<Listener>();
  listener->watched = animator;
  EXPECT_TRUE(animator->hasBoundPlayables());
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "loop");  // the default state
  animator->SetSpeed(2.0f);
  Step(1, 0.1f);
  EXPECT_NEAR(listener->lateTime, 0.2f, 1e-5f);
  animator->SetEnabled(false);
  Step(1, 0.1f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
  animator->Play("missing");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "loop");
  EXPECT_EQ(animator->plays().back(), "missing");
}

// Only an animator with a controller has anything to advance; one driven
// by a playable graph alone costs the phase nothing.
TEST_F(AnimatorTest, OnlyAnimatorsWithAControllerAreInTheAnimationPhase) {
  const size_t before = engine::AnimationPhase::Count();
  GameObject* go = GameObject::Create("A");
  auto* animator = go->AddComponent<Animator>();
  EXPECT_EQ(engine::AnimationPhase::Count(), before);
  animator->SetRuntimeAnimatorController(Controller());
  EXPECT_EQ(engine::AnimationPhase::Count(), before + 1);
  animator->SetRuntimeAnimatorController(Controller());  // again: still listed once
  EXPECT_EQ(engine::AnimationPhase::Count(), before + 1);
  animator->SetRuntimeAnimatorController(nullptr);
  EXPECT_EQ(engine::AnimationPhase::Count(), before);

  // Given one while disabled, it joins when enabled, and advances.
  animator->SetEnabled(false);
  animator->SetRuntimeAnimatorController(Controller());
  EXPECT_EQ(engine::AnimationPhase::Count(), before);
  animator->SetEnabled(true);
  EXPECT_EQ(engine::AnimationPhase::Count(), before + 1);
  Step(1, 0.1f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
  animator->SetEnabled(false);
  EXPECT_EQ(engine::AnimationPhase::Count(), before);
}

TEST_F(AnimatorTest, ALegacyAnimationSendsTheEventsItPasses) {
  GameObject* go = GameObject::Create("L");
  auto* animation = go->AddComponent<engine::Animation>();
  animation->SetPlayAutomatically(false);
  AnimationClip clip("wave", 1.0f);
  clip.SetLoop(true);
  clip.AddEvent({0.25f, "OnHit", "quarter"});
  animation->AddClip(clip, "wave");
  auto* listener = go->AddComponent<Listener>();
  animation->Play("wave");
  Step(1, 0.3f);
  Step(1, 1.0f);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"quarter", "quarter"}));
  EXPECT_NEAR(animation->GetState("wave")->normalizedTime(), 0.3f, 1e-5f);
}

// Records its advances; its hook may change the phase's list mid-walk.
class Stepper : public engine::Behaviour, public engine::AnimatedBehaviour {
 public:
  std::string tag;
  std::vector<std::string>* log = nullptr;
  std::function<void()> onAdvance;
  void AdvanceAnimation(float) override {
    log->push_back(tag);
    if (onAdvance) onAdvance();
  }

 protected:
  void OnEnable() override { engine::AnimationPhase::Add(this, this); }
  void OnDisable() override { engine::AnimationPhase::Remove(this); }
};

TEST_F(AnimatorTest, ThePhaseSkipsWhatItsWalkRemovedAndLetsWhatItAddedWaitAFrame) {
  std::vector<std::string> log;
  auto make = [&log](const char* tag) {
    auto* s = GameObject::Create(tag)->AddComponent<Stepper>();
    s->tag = tag;
    s->log = &log;
    return s;
  };
  Stepper* a = make("a");
  Stepper* b = make("b");
  Stepper* c = make("c");
  Stepper* d = make("d");
  Stepper* late = nullptr;
  d->SetEnabled(false);
  a->onAdvance = [&] {
    b->SetEnabled(false);                 // removed ahead of the walk: skipped
    c->SetEnabled(false);                 // removed and added again: still runs
    c->SetEnabled(true);
    if (!late) late = make("late");       // added: from the next frame
    engine::AnimationPhase::Remove(a);    // itself: gone from the next frame
  };
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(engine::AnimationPhase::Count(), 2u);
  log.clear();
  d->SetEnabled(true);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"c", "late", "d"}));
}

}  // namespace
