// The clip player as scripts use it: the facade's global speed, the global
// switches, the play forms by index, name and clip, and the callbacks.
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using Lumora::GameFramework::CustomAnimatorController;

class CustomAnimatorLuaTest : public LuaScriptTest {
 protected:
  // The pause switch and the speed are static and would carry over into the next test, so they go
  // back to their neutral values before the base class tears down.
  void TearDown() override {
    CustomAnimatorController::isGlobalPause = false;
    CustomAnimatorController::globalSpeed = 1.0f;
    LuaScriptTest::TearDown();
  }
};

TEST_F(CustomAnimatorLuaTest, ScriptsDriveThePlayer) {
  auto* controllerAsset = engine::RuntimeAnimatorController::Create("ctrl");
  controllerAsset->AddClip(engine::AnimationClip("idle", 1.0f));
  engine::AnimationClip* hit = controllerAsset->AddClip(engine::AnimationClip("hit", 0.25f));
  auto* go = engine::GameObject::Create("Hero");
  // Kept inactive while it is put together, so that the animator's asset and the clip list are in
  // place when the object becomes active.
  go->SetActive(false);
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controllerAsset);
  auto* player = go->AddComponent<CustomAnimatorController>();
  // Only "idle" is listed here. The script reads ClipCount before it adds "hit", hence the count
  // of 1 below.
  player->clips = {controllerAsset->FindClip("idle")};
  go->SetActive(true);
  SetGlobal("go", go);
  SetGlobal("hit", hit);
  Run(R"(
    c = go:GetComponent(CustomAnimatorController)
    LuaHelper.SetCustomAnimatiorControllerSpeed(1.5)
    speed = LuaHelper.GetCustomAnimatorControllerSpeed()
    global = CustomAnimatorController.GlobalSpeed
    CustomAnimatorController.IsGlobalPause = false
    c.IsIgnoreGlobalPause = true
    c.Speed = 2
    count = c.ClipCount
    ended = nil
    c.onClipPlayEnd = function(clip) ended = clip end
    c:AddClip(hit)
    c:Play(0, 0, false)
    c:Play("idle", 0, false)
    c:ForcePlay(hit, 0, false)
  )");
  // The speed set through the facade is one static value, read back by the facade, by the script
  // class and by C++.
  EXPECT_FLOAT_EQ(Global<float>("speed"), 1.5f);
  EXPECT_FLOAT_EQ(Global<float>("global"), 1.5f);
  EXPECT_FLOAT_EQ(CustomAnimatorController::GlobalSpeed(), 1.5f);
  EXPECT_TRUE(player->IsIgnoreGlobalPause());
  EXPECT_FLOAT_EQ(player->Speed(), 2.0f);
  EXPECT_EQ(Global<int>("count"), 1);
  Step(1, 0.05f);
  // Three plays were asked for in one script run; the forced one, made last, is the one that
  // shows.
  EXPECT_EQ(player->currentClipName(), "hit");
  // Global speed 1.5 times own speed 2 gives rate 3, so a step of 0.05 s plays 0.15 s of the clip.
  // "hit" lasts 0.25 s and is over by the second step.
  Step(4, 0.05f);  // 0.2 s at rate 3
  EXPECT_EQ(Global<std::string>("ended"), "hit");
}

}  // namespace
