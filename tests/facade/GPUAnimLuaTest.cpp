// The vertex-texture animation controller as scripts use it: the global
// switches, play with a clip-end function, the joint position's three
// results, and a failing play as a Lua error with its message.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/GPUAnimTestSupport.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;

class GPUAnimLuaTest : public LuaScriptTest {
 protected:
  GPUAnimatorController* MakeController() {
    auto* asset = engine::Asset::Create<engine::DataAsset>("soldier_anim", gpuanim_test::ModelJson());
    auto* root = engine::GameObject::Create("Soldier");
    root->SetActive(false);
    auto* body = engine::GameObject::Create("body", root->transform())->AddComponent<engine::MeshRenderer>();
    auto* animator = root->AddComponent<GPUAnimator>();
    animator->mConfigFromAsset = asset;
    animator->vertAnimMat = engine::Material::Create("vert", nullptr);
    animator->mMRs = {body};
    auto* controller = root->AddComponent<GPUAnimatorController>();
    root->SetActive(true);
    return controller;
  }
};

TEST_F(GPUAnimLuaTest, ScriptsDriveTheController) {
  GPUAnimatorController* controller = MakeController();
  controller->transform()->SetPosition(engine::Vector3(1, 2, 3));
  SetGlobal("c", controller);
  SetGlobal("go", controller->gameObject());
  Run(R"(
    found = go:GetComponent(GPUAnimatorController) == c
    GPUAnimatorController.GlobalSpeed = 1.5
    GPUAnimatorController.IsGlobalPause = false
    c.IsIgnoreGlobalPause = true
    c.Speed = 2
    ended = nil
    c.onClipPlayEnd = function(clip) ended = clip end
    c:Play("fire", 0, false)
    x, y, z = c:GetNodePosition("v_fire")
    speed = GPUAnimatorController.GlobalSpeed
    ok, err = pcall(function() c:Play("walk", 0.1, true) end)
  )");
  EXPECT_TRUE(Global<bool>("found"));
  EXPECT_FLOAT_EQ(GPUAnimatorController::globalSpeed, 1.5f);
  EXPECT_TRUE(controller->IsIgnoreGlobalPause());
  EXPECT_FLOAT_EQ(controller->animator->GlobalSpeed, 3.0f);
  EXPECT_FLOAT_EQ(Global<float>("x"), 1.0f) << "the root: fire has no joint table";
  EXPECT_FLOAT_EQ(Global<float>("z"), 3.0f);
  EXPECT_FLOAT_EQ(Global<float>("speed"), 1.5f);
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_NE(Global<std::string>("err").find("anim config for anim walk is missing"), std::string::npos)
      << Global<std::string>("err");
  controller->Play("fire", 0, false);
  Step(1, 0.5f);
  EXPECT_EQ(Global<std::string>("ended"), "fire");
}

}  // namespace
