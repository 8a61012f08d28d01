// The tween and motion types as scripts use them: ExTween's moves with a
// chained handle and a Lua completion, cancel by id, handles held past a
// runner the script destroyed, the UI tween components' fields and plays, a
// Bezier path made in Lua, the controller's end callback and the followers.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "fx/motion/Followers.h"
#include "fx/motion/SimpleBezierCurveController.h"
#include "fx/tween/ExTween.h"
#include "fx/tween/MatrixTween.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;
using engine::GameObject;
using engine::Vector3;

class TweensLuaTest : public LuaScriptTest {};

TEST_F(TweensLuaTest, ScriptsMoveWithExTweenAndHearTheCompletion) {
  GameObject* go = GameObject::Create("moved");
  GameObject* other = GameObject::Create("other");
  SetGlobal("go", go);
  SetGlobal("other", other);
  Run(R"(
    done = nil
    local h = ExTween.MoveLocal(go, {x = 2, y = 4, z = 0}, 0.5)
    h:SetLoop(false):SetOnComplete(function()
      local p = go.transform.localPosition
      done = string.format("%.1f %.1f %.1f", p.x, p.y, p.z)
    end)
    firstId = h.id
    local cancelled = ExTween.MoveLocalX(other, 9, 0.5)
    cancelledId = cancelled.id
    ExTween.Cancel(cancelled.id)
    grouped = ExTween.GetJumpVal("-1234567")
  )");
  EXPECT_EQ(Global<double>("firstId"), 1.0);
  EXPECT_EQ(Global<std::string>("grouped"), "-1,234,567");
  Step(2, 0.25f);
  EXPECT_EQ(go->transform()->LocalPosition(), Vector3(2, 4, 0));
  Step();
  EXPECT_EQ(Global<std::string>("done"), "2.0 4.0 0.0");
  EXPECT_EQ(other->transform()->LocalPosition(), Vector3::Zero());
}

// A script finds the hidden runner by name and destroys it: the handles it
// still holds (chained ones too) read as finished with id 0, calls on them
// change nothing, and the next tween call makes a new runner.
TEST_F(TweensLuaTest, HandlesHeldPastADestroyedRunnerReadAsFinished) {
  GameObject* go = GameObject::Create("moved");
  SetGlobal("go", go);
  Run(R"(
    calls = 0
    held = ExTween.MoveLocal(go, {x = 4, y = 0, z = 0}, 1.0):SetLoop(true)
    chained = ExTween.MoveLocalY(go, 2, 1.0):SetOnComplete(function() calls = calls + 1 end)
    engine.GameObject.Destroy(engine.GameObject.Find("~ExTween"))
  )");
  Step();  // the runner goes at the end of the frame
  Run(R"(
    assert(held.IsDestroy and chained.IsDestroy, "held handles read as finished")
    assert(held.id == 0 and chained.id == 0, "and name no tween")
    held:SetLoop(true):SetPingPong(true):Pause():Resume():SetOnComplete(function() calls = calls + 1 end)
    chained:SDCancel()
    ExTween.Cancel(held.id)
    freshId = ExTween.MoveLocalX(go, 1, 0.5).id
  )");
  EXPECT_EQ(Global<double>("freshId"), 1.0) << "a new runner counts from 1";
  Step(4, 0.25f);
  EXPECT_NEAR(go->transform()->LocalPosition().x, 1.0f, 1e-5f);
  EXPECT_EQ(Global<int>("calls"), 0);
  Run(R"(
    assert(held.IsDestroy and held.id == 0, "the new runner's tweens never reach an old handle")
    held, chained = nil, nil
    collectgarbage()
  )");
}

TEST_F(TweensLuaTest, ScriptsSetAndPlayTheUITweenComponents) {
  GameObject* go = GameObject::Create("panel");
  go->SetActive(false);
  auto* move = go->AddComponent<UITween::MatrixTweenPosition>();
  SetGlobal("move", move);
  SetGlobal("target", go->transform());
  Run(R"(
    move.TargetComponent = target
    move.PositionTo = {x = 0, y = 8, z = 0}
    move.ForwardDuration = 0.25
    move.LoopType = UITween.MatrixTweenLoopType.Repeat
    ended = false
    move:PlayForward(function() ended = true end)
  )");
  EXPECT_EQ(move->PositionTo, Vector3(0, 8, 0));
  Step(1, 0.25f);
  EXPECT_EQ(go->transform()->LocalPosition(), Vector3(0, 8, 0));
  EXPECT_TRUE(Global<bool>("ended"));
}

TEST_F(TweensLuaTest, ScriptsBuildPathsAndDriveControllersAndFollowers) {
  GameObject* go = GameObject::Create("mover");
  go->SetActive(false);
  auto* controller = go->AddComponent<Lumora::GameFramework::SimpleBezierCurveController>();
  controller->m_AutoPlayOnEnable = false;
  controller->m_Curve->ReplacePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  go->SetActive(true);
  GameObject* target = GameObject::Create("target");
  target->transform()->SetPosition(Vector3(5, 1, 5));
  auto* follow = GameObject::Create("follower")->AddComponent<Lumora::GameFramework::PositionFollowController>();
  SetGlobal("controller", controller);
  SetGlobal("follow", follow);
  SetGlobal("target", target->transform());
  Run(R"(
    local curve = SimpleBezierCurve.New()
    curve:ReplacePoints({{x = 0, y = 0, z = 0}, {x = 0, y = 1, z = 0}, {x = 0, y = 2, z = 0}, {x = 0, y = 3, z = 0}})
    curve:Refresh()
    segments = curve.SegmentCount
    midY = curve:Evaluate(0.5).y
    controller.m_UseAverageSpeed = false
    controller.m_DurationParam = 0.5
    finished = false
    controller:SetOnAnimationEnd(function() finished = true end)
    controller:StartAnimation(true)
    follow:Active(target, 0, 2, 0)
  )");
  EXPECT_EQ(Global<int>("segments"), 1);
  EXPECT_NEAR(Global<double>("midY"), 1.5, 1e-4);
  Step(2, 0.25f);
  EXPECT_TRUE(Global<bool>("finished"));
  EXPECT_EQ(go->transform()->Position(), Vector3(3, 0, 0));
  EXPECT_EQ(follow->transform()->Position(), Vector3(5, 3, 5));
}

}  // namespace
