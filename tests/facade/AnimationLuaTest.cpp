// The animation types as scripts use them: the animator and its state, the
// proxy with a Lua event callback, the rig event controller's PlayEvent
// delegate and switch, the animator clip-event controller and the look-at
// controller.
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "fx/avatar/AnimatorProxy.h"
#include "fx/avatar/AvatarRigEventCtrl.h"
#include "fx/sprite/AnimationPlayList.h"
#include "fx/sprite/AnimatorEventCtrl.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;
using Lumora::GameFramework::AnimatorEventCtrl;
using Lumora::GameFramework::AnimatorProxy;
using Lumora::GameFramework::AvatarRigEventCtrl;
using Lumora::GameFramework::LookAtIK;
using Lumora::GameFramework::LookAtIKController;

// Supplies an animator with a looping one-second idle clip and a 0.6 second attack clip; the
// expected lengths and times below rest on these numbers.
class AnimationLuaTest : public LuaScriptTest {
 protected:
  engine::Animator* MakeAnimator() {
    auto* controller = engine::RuntimeAnimatorController::Create("lua_ctrl");
    engine::AnimationClip idle("idle", 1.0f);
    idle.SetLoop(true);
    controller->AddClip(idle);
    controller->AddClip(engine::AnimationClip("attack", 0.6f));
    auto* animator = engine::GameObject::Create("Animated")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
  }
};

TEST_F(AnimationLuaTest, ScriptsPlayThroughTheAnimatorAndTheProxyAndHearTheProxysEvents) {
  engine::Animator* animator = MakeAnimator();
  auto* proxy = animator->gameObject()->AddComponent<AnimatorProxy>();
  Step();
  SetGlobal("animator", animator);
  SetGlobal("proxy", proxy);
  // Plays through both routes on one animator. The animator starts attack halfway, so its state
  // reports 0.5; the proxy then starts idle from the beginning, so its progress reads 0. heard is
  // set to nil first, so a name in it later can come from the callback alone.
  Run(R"(
    animator:Play("attack", 0, 0.5)
    local info = animator:GetCurrentAnimatorStateInfo(0)
    played = info:IsName("attack")
    length = info.length
    at = info.normalizedTime
    bound = animator.hasBoundPlayables
    proxy:Play("idle", 0)
    current = proxy.CurrentAnimName
    heard = nil
    proxy:AddEvent("idle", 0.4, function(name) heard = name end)
    progress = proxy.NormalizeTime
  )");
  EXPECT_TRUE(Global<bool>("played"));
  EXPECT_FLOAT_EQ(Global<float>("length"), 0.6f);
  EXPECT_FLOAT_EQ(Global<float>("at"), 0.5f);
  EXPECT_TRUE(Global<bool>("bound"));
  EXPECT_EQ(Global<std::string>("current"), "idle");
  EXPECT_FLOAT_EQ(Global<float>("progress"), 0.0f);
  Step(1, 0.1f);
  // The callback receives the clip's name, which shows that the event reached the Lua function
  // during the step.
  EXPECT_EQ(Global<std::string>("heard"), "idle");
  Run("proxy:ClearEvent()");
  EXPECT_TRUE(proxy->events().empty());
}

TEST_F(AnimationLuaTest, ScriptsSetTheControllersCallbacksAndSwitches) {
  engine::Animator* animator = MakeAnimator();
  auto* ctrl = animator->gameObject()->AddComponent<AnimatorEventCtrl>();
  ctrl->eventData = {{"blow", "attack", 0.3f, 0.0f}};
  auto* rigCtrl = engine::GameObject::Create("Rig")->AddComponent<AvatarRigEventCtrl>();
  engine::GameObject* head = engine::GameObject::Create("Head");
  // The object stays inactive while its components are added and ikCmpt is filled in, so the
  // controller first becomes active with its solver component already set.
  head->SetActive(false);
  auto* ik = head->AddComponent<LookAtIK>();
  auto* look = head->AddComponent<LookAtIKController>();
  look->ikCmpt = ik;
  head->SetActive(true);
  engine::Transform* target = engine::GameObject::Create("Target")->transform();
  SetGlobal("ctrl", ctrl);
  SetGlobal("rigCtrl", rigCtrl);
  SetGlobal("look", look);
  SetGlobal("target", target);
  // One controller takes a plain Lua function, the other a function wrapped in its PlayEvent
  // delegate. The rig switch is left off, while the animator switch goes off and on again, so the
  // animator's events can still arrive below.
  Run(R"(
    ctrl:SetTriggerEvent(function(name, t) hit = name; hitAt = t end)
    ctrl:Init({"idle"})
    rigCtrl:SetTriggerEvent(Lumora.GameFramework.AvatarRigEventCtrl.PlayEvent(function(name, t) end))
    rigCtrl:Init({})
    Lumora.GameFramework.AvatarRigEventCtrl.EnableAnimatorEvent(false)
    AnimatorEventCtrl.EnableAnimatorEvent(false)
    AnimatorEventCtrl.EnableAnimatorEvent(true)
    look:SetLookAtTarget(target)
  )");
  // Turning the rig events off does not unregister the controller; the clear call at the end does.
  EXPECT_TRUE(AvatarRigEventCtrl::IsRegistered(rigCtrl));
  EXPECT_EQ(ik->solver.target.Get(), target);
  animator->Play("attack", 0, 0.0f);
  // 0.35 seconds carries attack past its event at 0.3. The callback gets the event's own place as
  // a share of the clip, 0.3 / 0.6 = 0.5, and not the 0.58 the animator has reached.
  Step(1, 0.35f);
  EXPECT_EQ(Global<std::string>("hit"), "blow");
  EXPECT_FLOAT_EQ(Global<float>("hitAt"), 0.5f);
  Run("AnimatorEventCtrl.ClearAllAnimatorEvent(); Lumora.GameFramework.AvatarRigEventCtrl.ClearAllAnimatorEvent()");
  EXPECT_FALSE(AvatarRigEventCtrl::IsRegistered(rigCtrl));
}

}  // namespace
