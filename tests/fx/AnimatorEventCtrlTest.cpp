// Animator clip events: registration once per controller, reports with the
// record's progress, the global stash and the clears; the play list and the
// look-at controller.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "fx/sprite/AnimationPlayList.h"
#include "fx/sprite/AnimatorEventCtrl.h"

namespace {

using Lumora::GameFramework::AnimationPlayList;
using Lumora::GameFramework::AnimatorEventCtrl;
using Lumora::GameFramework::LookAtIK;
using Lumora::GameFramework::LookAtIKController;
using engine::AnimationClip;
using engine::AnimationEvent;
using engine::Animator;
using engine::GameObject;
using engine::RuntimeAnimatorController;
using Heard = std::vector<std::pair<std::string, float>>;

class AnimatorEventCtrlTest : public testing_support::CoreTest {
 protected:
  // A controller with "hit" (0.6 s, looping) carrying one authored event, and "run" (1 s).
  RuntimeAnimatorController* MakeController(const std::string& name) {
    RuntimeAnimatorController* c = RuntimeAnimatorController::Create(name);
    AnimationClip hit("hit", 0.6f);
    hit.SetLoop(true);
    hit.AddEvent({0.1f, "Authored", "mark"});
    c->AddClip(hit);
    c->AddClip(AnimationClip("run", 1.0f));
    return c;
  }
  AnimatorEventCtrl* MakeObject(RuntimeAnimatorController* controller, bool ignore, Heard* heard) {
    GameObject* go = GameObject::Create("Animated");
    go->SetActive(false);
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    auto* ctrl = go->AddComponent<AnimatorEventCtrl>();
    ctrl->IgnoreEnable = ignore;
    ctrl->eventData = {{"blow", "hit", 0.3f, 0.0f}};
    ctrl->SetTriggerEvent([heard](const std::string& name, float t) { heard->emplace_back(name, t); });
    ctrl->SetPlayStart([heard](const std::string& name, float t) { heard->emplace_back("start " + name, t); });
    go->SetActive(true);
    ctrls.push_back(ctrl);
    return ctrl;
  }
  void TearDown() override {
    for (AnimatorEventCtrl* c : ctrls) engine::Object::DestroyImmediate(c->gameObject());
    CoreTest::TearDown();
  }
  std::vector<AnimatorEventCtrl*> ctrls;
};

TEST_F(AnimatorEventCtrlTest, ObjectsSharingAControllerGetTheEventsOnceAndBothReportTheirProgress) {
  RuntimeAnimatorController* controller = MakeController("shared");
  Heard first, second;
  AnimatorEventCtrl* a = MakeObject(controller, false, &first);
  AnimatorEventCtrl* b = MakeObject(controller, false, &second);
  a->Init({"run"});
  b->Init({"run"});
  EXPECT_EQ(controller->FindClip("hit")->events().size(), 2u);
  EXPECT_EQ(controller->FindClip("run")->events(),
            (std::vector<AnimationEvent>{{0.0f, "DoPlayStart", "run"}}));
  EXPECT_FLOAT_EQ(a->eventData[0].AnimationLength, 0.6f);
  EXPECT_FLOAT_EQ(b->eventData[0].AnimationLength, 0.0f);  // registration skipped it

  for (AnimatorEventCtrl* c : {a, b}) c->GetComponent<Animator>()->Play("hit", 0, 0.0f);
  Step(1, 0.35f);
  EXPECT_EQ(first, (Heard{{"blow", 0.5f}}));
  EXPECT_EQ(second, (Heard{{"blow", 0.5f}}));
  for (AnimatorEventCtrl* c : {a, b}) c->GetComponent<Animator>()->Play("run");
  Step(1, 0.1f);
  EXPECT_EQ(first.back(), (std::pair<std::string, float>{"start run", 0.0f}));
}

TEST_F(AnimatorEventCtrlTest, SwitchingOffAndOnRestoresEveryEventAndIgnoredControllersKeepTheirs) {
  RuntimeAnimatorController* normal = MakeController("normal");
  RuntimeAnimatorController* ignored = MakeController("ignored");
  Heard heardNormal, heardIgnored;
  MakeObject(normal, false, &heardNormal)->Init({});
  MakeObject(ignored, true, &heardIgnored)->Init({});
  const auto before = normal->FindClip("hit")->events();
  ASSERT_EQ(before.size(), 2u);

  AnimatorEventCtrl::EnableAnimatorEvent(false);
  EXPECT_TRUE(normal->FindClip("hit")->events().empty());
  EXPECT_EQ(ignored->FindClip("hit")->events().size(), 2u);
  AnimatorEventCtrl::EnableAnimatorEvent(false);  // the first stash stays
  EXPECT_EQ(AnimatorEventCtrl::StashCount(), 1u);
  AnimatorEventCtrl::EnableAnimatorEvent(true);
  EXPECT_EQ(normal->FindClip("hit")->events(), before);
  EXPECT_EQ(AnimatorEventCtrl::StashCount(), 0u);
}

TEST_F(AnimatorEventCtrlTest, ClearingLeavesTheIgnoredRegistryAndRegistersTheOthersAnew) {
  RuntimeAnimatorController* normal = MakeController("normal");
  RuntimeAnimatorController* ignored = MakeController("ignored");
  Heard heard;
  AnimatorEventCtrl* n = MakeObject(normal, false, &heard);
  AnimatorEventCtrl* i = MakeObject(ignored, true, &heard);
  n->Init({});
  i->Init({});
  AnimatorEventCtrl::ClearAnimatorEvent();
  EXPECT_TRUE(normal->FindClip("hit")->events().empty());  // authored one gone too
  EXPECT_FALSE(AnimatorEventCtrl::IsRegistered(normal));
  EXPECT_TRUE(AnimatorEventCtrl::IsIgnored(ignored));
  i->Init({"run"});
  EXPECT_TRUE(ignored->FindClip("run")->events().empty());  // still registered: nothing added
  n->Init({});
  EXPECT_EQ(normal->FindClip("hit")->events().size(), 1u);

  AnimatorEventCtrl::ClearAllAnimatorEvent();
  EXPECT_FALSE(AnimatorEventCtrl::IsRegistered(ignored));
  EXPECT_TRUE(ignored->FindClip("hit")->events().empty());
}

// A script's callback may destroy the controller's object at once or clear
// itself: the report ends there (a second record of the same event is not
// reported), and a callback that cleared itself runs to its end.
TEST_F(AnimatorEventCtrlTest, ACallbackMayDestroyItsObjectOrClearItself) {
  enum class Callback { Trigger, Start, End };
  enum class Act { DestroyObject, ClearItself };
  const std::string tag = "a tag too long to be kept inside the string itself";
  struct Case {
    const char* name;
    Callback callback;
    Act act;
    AnimationEvent event;
    std::string heard;
  } cases[] = {
      {"trigger destroys", Callback::Trigger, Act::DestroyObject, {0.3f, "DoEventFunc", "hit&blow"}, "blow"},
      {"trigger clears itself", Callback::Trigger, Act::ClearItself, {0.3f, "DoEventFunc", "hit&blow"}, "blow"},
      {"start destroys", Callback::Start, Act::DestroyObject, {0.0f, "DoPlayStart", "hit"}, "hit"},
      {"start clears itself", Callback::Start, Act::ClearItself, {0.0f, "DoPlayStart", "hit"}, "hit"},
      {"end destroys", Callback::End, Act::DestroyObject, {0.6f, "DoPlayEnd", "hit"}, "hit"},
      {"end clears itself", Callback::End, Act::ClearItself, {0.6f, "DoPlayEnd", "hit"}, "hit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Doomed");
    auto* ctrl = go->AddComponent<AnimatorEventCtrl>();
    ctrl->eventData = {{"blow", "hit", 0.3f, 0.6f}, {"blow", "hit", 0.45f, 0.6f}};
    const engine::Ref<GameObject> ref(go);
    std::vector<std::string> heard;
    AnimatorEventCtrl::PlayEvent acting = [&heard, &c, go, ctrl, tag](const std::string& name, float) {
      if (c.act == Act::DestroyObject) engine::Object::DestroyImmediate(go);
      if (c.act == Act::ClearItself) {
        if (c.callback == Callback::Trigger) ctrl->SetTriggerEvent(nullptr);
        if (c.callback == Callback::Start) ctrl->SetPlayStart(nullptr);
        if (c.callback == Callback::End) ctrl->SetPlayEnd(nullptr);
      }
      heard.push_back(name + " " + tag);
    };
    if (c.callback == Callback::Trigger) ctrl->SetTriggerEvent(acting);
    if (c.callback == Callback::Start) ctrl->SetPlayStart(acting);
    if (c.callback == Callback::End) ctrl->SetPlayEnd(acting);
    for (int i = 0; i < 2; ++i) engine::AnimationEventReceivers::Send(ref.Get(), c.event);
    EXPECT_EQ(heard, std::vector<std::string>{c.heard + " " + tag});
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ClearItself);
    if (ref) engine::Object::DestroyImmediate(go);
  }
}

TEST_F(AnimatorEventCtrlTest, APlayListPlaysEachNewIndexOnceAndReArmsOnMinusOne) {
  GameObject* go = GameObject::Create("List");
  auto* animation = go->AddComponent<engine::Animation>();
  animation->SetPlayAutomatically(false);
  animation->AddClip(AnimationClip("a", 1.0f), "a");
  animation->AddClip(AnimationClip("b", 1.0f), "b");
  auto* list = go->AddComponent<AnimationPlayList>();
  list->AnimNames = {"a", "b"};
  for (int index : {0, 0, 1, -1, 1}) {
    list->curIndex = index;
    Step();
  }
  EXPECT_EQ(animation->plays(), (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(AnimatorEventCtrlTest, TheLookAtControllerSetsAndClearsTheSolversTarget) {
  GameObject* go = GameObject::Create("Head");
  go->SetActive(false);
  auto* ik = go->AddComponent<LookAtIK>();
  auto* ctrl = go->AddComponent<LookAtIKController>();
  ctrl->ikCmpt = ik;
  go->SetActive(true);
  engine::Transform* target = GameObject::Create("Target")->transform();
  ctrl->SetLookAtTarget(target);
  EXPECT_EQ(ik->solver.target.Get(), target);
  ctrl->SetLookAtTarget(nullptr);
  EXPECT_EQ(ik->solver.target.Get(), nullptr);
}

}  // namespace
