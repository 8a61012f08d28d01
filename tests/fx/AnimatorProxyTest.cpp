// The animator proxy, the rig event controller and the animator sequences,
// on a rig and on the engine's animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "fx/RigTestSupport.h"
#include "fx/avatar/AnimatorProxy.h"
#include "fx/avatar/AnimatorSequence.h"
#include "fx/avatar/AvatarRigEventCtrl.h"

namespace rig_testing {
namespace {

using Lumora::GameFramework::AnimatorProxy;
using Lumora::GameFramework::AnimatorSequenceEx;
using Lumora::GameFramework::AvatarRigEventCtrl;

class AnimatorProxyTest : public RigTest {
 protected:
  // An animator on a new object with a controller of "idle" (1 s, looping) and "attack" (0.5 s).
  engine::Animator* MakeAnimator(const std::string& name = "Animated") {
    if (!controller) {
      controller = engine::RuntimeAnimatorController::Create("ctrl");
      engine::AnimationClip idle("idle", 1.0f);
      idle.SetLoop(true);
      controller->AddClip(idle);
      controller->AddClip(engine::AnimationClip("attack", 0.5f));
    }
    auto* animator = GameObject::Create(name)->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
  }
  AnimatorProxy* ProxyOn(GameObject* go, std::string defaultAnim = {}) {
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    auto* proxy = go->AddComponent<AnimatorProxy>();
    proxy->DefaultAnimName = std::move(defaultAnim);
    go->SetActive(wasActive);
    return proxy;
  }
  engine::RuntimeAnimatorController* controller = nullptr;
};

TEST_F(AnimatorProxyTest, AProxyPlaysItsDefaultAtItsFirstFrameAndWhenDisabled) {
  Built built = MakeRig(MakeConfig(MakeTexture()));
  AnimatorProxy* proxy = ProxyOn(built.rig->gameObject(), "idle");
  EXPECT_EQ(built.rig->CurrentAnimName(), "");
  Step();
  EXPECT_EQ(proxy->animatorRig.Get(), built.rig);
  EXPECT_EQ(built.rig->CurrentAnimName(), "idle");
  EXPECT_EQ(proxy->CurrentAnimName(), "idle");
  proxy->Play("walk");
  EXPECT_EQ(built.rig->CurrentAnimName(), "walk");
  proxy->SetEnabled(false);
  EXPECT_EQ(built.rig->CurrentAnimName(), "idle");
  EXPECT_FLOAT_EQ(proxy->NormalizeTime(), 0.0f);
  EXPECT_FLOAT_EQ(proxy->GetAnimationTime("walk"), 2.0f);

  AnimatorProxy* bare = ProxyOn(GameObject::Create("Bare"));
  Step();
  EXPECT_FLOAT_EQ(bare->NormalizeTime(), -1.0f);
  bare->Play("run");
  EXPECT_EQ(bare->CurrentAnimName(), "run");
  EXPECT_FLOAT_EQ(bare->GetAnimationTime("run"), 0.0f);
}

TEST_F(AnimatorProxyTest, TheGardensPlaysStartTheStateOrClipAtTheGivenTime) {
  engine::Animator* animator = MakeAnimator();
  AnimatorProxy* onAnimator = ProxyOn(animator->gameObject());
  Built built = MakeRig(MakeConfig(MakeTexture()));
  AnimatorProxy* onRig = ProxyOn(built.rig->gameObject());
  Step();
  onAnimator->Play("attack", 0);
  EXPECT_FLOAT_EQ(onAnimator->NormalizeTime(), 0.0f);
  onAnimator->Play("idle", 0, 0.25f);
  EXPECT_FLOAT_EQ(onAnimator->NormalizeTime(), 0.25f);
  EXPECT_EQ(animator->plays(), (std::vector<std::string>{"attack", "idle"}));
  onAnimator->Play("attack");
  EXPECT_EQ(animator->triggers(), (std::vector<std::string>{"attack"}));

  onRig->Play("walk", 0, 0.5f);
  EXPECT_FLOAT_EQ(built.rig->currentTime(), 1.0f);
  onRig->Play("walk", 0);
  EXPECT_FLOAT_EQ(onRig->NormalizeTime(), 0.0f);
  onRig->SetAngle(90.0f);
  EXPECT_NEAR(onRig->transform()->LocalEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(AnimatorProxyTest, EventKeysCountUpNeverReusedAndClearEventRemovesThemFromTheRig) {
  Built built = MakeRig(MakeConfig(MakeTexture()));
  AnimatorProxy* proxy = ProxyOn(built.rig->gameObject());
  Step();  // the first frame finds the rig
  std::vector<std::string> heard;
  proxy->AddEvent("walk", 0.4f, [&](const std::string& name) { heard.push_back(name); });
  proxy->AddEvent("idle", 0.2f, [&](const std::string& name) { heard.push_back(name); });
  ASSERT_NE(built.rig->Events("walk"), nullptr);
  EXPECT_EQ(built.rig->Events("walk")->front().param, "0");
  EXPECT_EQ(built.rig->Events("idle")->front().param, "1");
  proxy->ClearEvent();
  EXPECT_TRUE(built.rig->Events("walk")->empty());
  EXPECT_TRUE(built.rig->Events("idle")->empty());
  proxy->AddEvent("walk", 0.4f, [&](const std::string& name) { heard.push_back(name); });
  EXPECT_EQ(built.rig->Events("walk")->front().param, "2");
  EXPECT_EQ(proxy->nextEventId(), 3);
}

TEST_F(AnimatorProxyTest, AnEventFiresAtItsTimeOnARigAndAtTheClipsStartWithAnAnimator) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  config->clips[2].duration = 1.0f;
  Built built = MakeRig(config);
  AnimatorProxy* onRig = ProxyOn(built.rig->gameObject());
  Step();
  std::vector<float> rigTimes;
  onRig->AddEvent("idle", 0.4f, [&](const std::string&) { rigTimes.push_back(built.rig->currentTime()); });
  built.rig->Play("idle", 0.0f);
  for (int i = 0; i < 6; ++i) built.rig->OnUpdate(0.1f);
  ASSERT_EQ(rigTimes.size(), 1u);
  EXPECT_NEAR(rigTimes[0], 0.4f, 1e-5f);

  engine::Animator* animator = MakeAnimator();
  AnimatorProxy* onAnimator = ProxyOn(animator->gameObject());
  Step();
  std::vector<float> animatorTimes;
  onAnimator->AddEvent("idle", 0.4f, [&](const std::string& name) {
    EXPECT_EQ(name, "idle");
    animatorTimes.push_back(animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
  });
  EXPECT_EQ(controller->FindClip("idle")->events().front().time, 0.0f);
  animator->Play("idle", 0, 0.0f);
  Step(1, 0.1f);
  ASSERT_EQ(animatorTimes.size(), 1u);
  EXPECT_NEAR(animatorTimes[0], 0.1f, 1e-5f);
  // Once per cycle: the next start of the loop.
  Step(10, 0.1f);
  EXPECT_EQ(animatorTimes.size(), 2u);
  onAnimator->ClearEvent();
  EXPECT_TRUE(controller->FindClip("idle")->events().empty());
}

TEST_F(AnimatorProxyTest, ASequenceExSwitchesAfterTheCountedEndsAndCountsAgain) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  config->clips[3].loop = true;  // "attack" repeats by itself
  Built built = MakeRig(config);
  GameObject* go = built.rig->gameObject();
  go->SetActive(false);
  auto* sequence = go->AddComponent<AnimatorSequenceEx>();
  sequence->avatar = built.rig;
  sequence->nextNames = {{"attack", "idle", 3, 0}};
  go->SetActive(true);
  sequence->AddNextName("attack", "walk", 1, false);  // present: kept
  EXPECT_EQ(sequence->Find("attack")->nextName, "idle");

  built.rig->Play("attack", 0.0f);
  for (int end = 1; end <= 2; ++end) {
    built.rig->OnUpdate(0.5f);
    EXPECT_EQ(built.rig->CurrentAnimName(), "attack") << end;
  }
  built.rig->OnUpdate(0.5f);
  EXPECT_EQ(built.rig->CurrentAnimName(), "idle");
  EXPECT_EQ(sequence->Find("attack")->curCount, 0);
  sequence->AddNextName("idle", "idle", 2, true);
  built.rig->Play("attack", 0.0f);
  built.rig->OnUpdate(0.5f);
  EXPECT_EQ(built.rig->CurrentAnimName(), "attack");
  EXPECT_EQ(sequence->Find("attack")->curCount, 1);
}

TEST_F(AnimatorProxyTest, TheGlobalSwitchSilencesNormalControllersAndSparesIgnoredOnes) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  auto makeCtrl = [&](bool ignore, std::vector<std::pair<std::string, float>>* heard) {
    Built built = MakeRig(config);
    GameObject* go = built.rig->gameObject();
    go->SetActive(false);
    auto* ctrl = go->AddComponent<AvatarRigEventCtrl>();
    ctrl->IgnoreEnable = ignore;
    ctrl->events = {{"hit", "walk", 0.5f, 0.0f}, {"", "walk", 1.0f, 0.0f}, {"hit", "walk", 1.5f, 0.0f}};
    go->SetActive(true);
    ctrl->SetTriggerEvent([heard](const std::string& key, float t) { heard->emplace_back(key, t); });
    ctrl->SetPlayStart([heard](const std::string& key, float t) { heard->emplace_back("start " + key, t); });
    ctrl->Init({"walk"});
    ctrl->Init({"walk"});  // registered once
    return built;
  };
  std::vector<std::pair<std::string, float>> normalHeard, ignoredHeard;
  Built normal = makeCtrl(false, &normalHeard);
  Built ignored = makeCtrl(true, &ignoredHeard);
  EXPECT_EQ(AvatarRigEventCtrl::RegisteredCount(), 1u);
  EXPECT_EQ(AvatarRigEventCtrl::IgnoredCount(), 1u);

  AvatarRigEventCtrl::EnableAnimatorEvent(false);
  for (Built* b : {&normal, &ignored}) {
    b->rig->Play("walk", 0.0f);
    b->rig->OnUpdate(1.2f);
  }
  EXPECT_TRUE(normalHeard.empty());
  // The first entry the key names reports; the unnamed one by its clip.
  using Heard = std::vector<std::pair<std::string, float>>;
  EXPECT_EQ(ignoredHeard, (Heard{{"start walk", 0.0f}, {"hit", 0.25f}, {"walk", 0.5f}}));

  AvatarRigEventCtrl::EnableAnimatorEvent(true);
  normal.rig->Play("walk", 0.0f);
  normal.rig->OnUpdate(0.6f);
  EXPECT_EQ(normalHeard, (Heard{{"start walk", 0.0f}, {"hit", 0.25f}}));
  AvatarRigEventCtrl::ClearAllAnimatorEvent();
  EXPECT_EQ(AvatarRigEventCtrl::RegisteredCount() + AvatarRigEventCtrl::IgnoredCount(), 0u);
  EXPECT_EQ(normal.rig->Events("walk"), nullptr);
  for (Built* b : {&normal, &ignored}) b->rig->gameObject()->SetActive(false);
}

// A script's callback may destroy the rig's object at once or clear itself:
// nothing runs on after it, and a callback that cleared itself runs to its
// end and is not heard again.
TEST_F(AnimatorProxyTest, ARigEventCallbackMayDestroyItsObjectOrClearItself) {
  enum class Callback { Start, Trigger, End };
  enum class Act { DestroyObject, ClearItself };
  const std::string tag = "a tag too long to be kept inside the string itself";
  struct Case {
    const char* name;
    Callback callback;
    Act act;
    std::string heard;
  } cases[] = {
      {"start destroys", Callback::Start, Act::DestroyObject, "walk"},
      {"start clears itself", Callback::Start, Act::ClearItself, "walk"},
      {"trigger destroys", Callback::Trigger, Act::DestroyObject, "hit"},
      {"trigger clears itself", Callback::Trigger, Act::ClearItself, "hit"},
      {"end destroys", Callback::End, Act::DestroyObject, "walk"},
      {"end clears itself", Callback::End, Act::ClearItself, "walk"},
  };
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built built = MakeRig(config);
    GameObject* go = built.rig->gameObject();
    go->SetActive(false);
    auto* ctrl = go->AddComponent<AvatarRigEventCtrl>();
    ctrl->events = {{"hit", "walk", 0.5f, 0.0f}};
    go->SetActive(true);
    const engine::Ref<GameObject> ref(go);
    std::vector<std::string> heard;
    AvatarRigEventCtrl::PlayEvent acting = [&heard, &c, go, ctrl, tag](const std::string& name, float) {
      if (c.act == Act::DestroyObject) engine::Object::DestroyImmediate(go);
      if (c.act == Act::ClearItself) {
        if (c.callback == Callback::Start) ctrl->SetPlayStart(nullptr);
        if (c.callback == Callback::Trigger) ctrl->SetTriggerEvent(nullptr);
        if (c.callback == Callback::End) ctrl->SetPlayEnd(nullptr);
      }
      heard.push_back(name + " " + tag);
    };
    if (c.callback == Callback::Start) ctrl->SetPlayStart(acting);
    if (c.callback == Callback::Trigger) ctrl->SetTriggerEvent(acting);
    if (c.callback == Callback::End) ctrl->SetPlayEnd(acting);
    ctrl->Init({"walk"});
    for (int pass = 0; pass < 2; ++pass) {
      if (ref) built.rig->Play("walk", 0.0f);
      if (ref) built.rig->OnUpdate(0.6f);
      if (ref) ctrl->DoPlayEnd("walk");
    }
    EXPECT_EQ(heard, std::vector<std::string>{c.heard + " " + tag});
    EXPECT_EQ(ref.Get() != nullptr, c.act == Act::ClearItself);
    if (ref) engine::Object::DestroyImmediate(go);
  }
  AvatarRigEventCtrl::ResetRegistries();
}

}  // namespace
}  // namespace rig_testing
