// The battle and path-line types as the scripts use them: a bullet's flight
// with a Lua end callback and the static switches, the battle log's errors
// raised into the script, the path line's fade handler and the effect speed,
// and the line renderers a link hands to the scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/render/MeshFilter.h"
#include "fx/gpuanim/VisualEffectController.h"
#include "fx/sprite/BattleBulletController.h"
#include "fx/sprite/BattleLineRendererLinkController.h"
#include "fx/sprite/RenderPathLine.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using Lumora::GameFramework::BattleBulletController;
using Lumora::GameFramework::RenderPathLine;
using Lumora::GameFramework::VisualEffectController;

class BattleEffectsLuaTest : public LuaScriptTest {
 protected:
  // The pause flag and the speed are static and outlive a test. The script below leaves the speed
  // at 2, which would carry over into later tests if it were not put back here.
  void TearDown() override {
    BattleBulletController::isGlobalPause = false;
    BattleBulletController::globalSpeed = 1.0f;
    LuaScriptTest::TearDown();
  }
};

TEST_F(BattleEffectsLuaTest, ABulletFliesWithALuaEndCallbackAndTheStaticSwitches) {
  auto* bullet = engine::GameObject::Create("Bullet")->AddComponent<BattleBulletController>();
  SetGlobal("bullet", bullet);
  // The end callback reads the bullet's position itself, so landed holds where the bullet was at
  // the moment it ended. Counting in ended, instead of setting a flag, lets the test notice a
  // second call.
  Run(R"(
    BattleBulletController.GlobalSpeed = 2
    BattleBulletController.IsGlobalPause = false
    bullet.IsIgnoreGlobalPause = true
    ended = 0
    bullet.onEnd = function()
      ended = ended + 1
      local p = bullet.transform.position
      landed = p.x
    end
    bullet:StartLineFly(0, 0, 0, 10, 0, 0, 1, 0)
  )");
  EXPECT_FLOAT_EQ(BattleBulletController::globalSpeed, 2.0f);
  EXPECT_TRUE(bullet->isIgnoreGlobalPause);
  // Eight steps of 0.0625 make exactly half a second, with no rounding in the sum. At the global
  // speed of 2 that is enough for the bullet to reach x = 10 and end once.
  Step(8, 0.0625f);
  Run("count = ended");
  EXPECT_EQ(Global<int>("count"), 1);
  EXPECT_FLOAT_EQ(Global<float>("landed"), 10.0f);
}

TEST_F(BattleEffectsLuaTest, TheBattleLogWritesTheFileAndAFailingPathIsALuaError) {
  testing_support::TempDir dir;
  SetGlobal("good", (dir / "log.txt").string());
  // The directory none is not created, so opening a file in it fails.
  SetGlobal("bad", (dir / "none" / "log.txt").string());
  // pcall turns the failed save into values the test can read: failed is true when an error was
  // raised, and message holds its text.
  Run(R"(
    BattleLog.Save("回合 1", good)
    ok, err = pcall(function() BattleLog.Save("x", bad) end)
    failed = not ok
    message = tostring(err)
  )");
  // Binary mode keeps the bytes as written, so the comparison covers the UTF-8 text without any
  // newline translation.
  std::ifstream in(dir / "log.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "回合 1");
  EXPECT_TRUE(Global<bool>("failed"));
  EXPECT_NE(Global<std::string>("message").find("cannot open"), std::string::npos);
}

TEST_F(BattleEffectsLuaTest, APathLineFadesWithALuaHandlerAndTheEffectSpeedIsSet) {
  engine::GameObject* go = engine::GameObject::Create("Path");
  go->AddComponent<engine::MeshFilter>();
  auto* line = go->AddComponent<RenderPathLine>();
  auto* effect = go->AddComponent<VisualEffectController>();
  SetGlobal("line", line);
  SetGlobal("effect", effect);
  // The handler is wrapped in the delegate type that Fade takes, and its argument is the
  // visibility the fade ended with.
  Run(R"(
    line:Init(0, 0, 3, 4, 2, {r = 1, g = 1, b = 1, a = 1}, 1, 2, 0.5, 0.5)
    line.Pause = true
    paused = line.Pause
    reached = nil
    line:Fade(false, RenderObject.FadeCompleteHandler(function(visible) reached = visible end))
    effect.Speed = 3
  )");
  EXPECT_TRUE(Global<bool>("paused"));
  EXPECT_FALSE(Global<bool>("reached"));
  // The test makes no step after the script, so the fade to hidden has already finished and
  // switched the object off, even though the line is paused.
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FLOAT_EQ(effect->Speed(), 3.0f);
}

TEST_F(BattleEffectsLuaTest, ALinksLineRenderersAreReadAndWrittenByTheScript) {
  engine::GameObject* go = engine::GameObject::Create("Link");
  // A is a child of the link's object and has its renderer before the link component is added, so
  // the link finds it. B has no parent and joins the list just through AddLineRenderer, which
  // takes the count from 1 to 2.
  auto* first = engine::GameObject::Create("A", go->transform())->AddComponent<engine::LineRenderer>();
  auto* link = go->AddComponent<Lumora::GameFramework::BattleLineRendererLinkController>();
  auto* extra = engine::GameObject::Create("B")->AddComponent<engine::LineRenderer>();
  SetGlobal("link", link);
  SetGlobal("extra", extra);
  // Lua lists count from 1 but line positions count from 0: lines[1] is the first renderer, while
  // GetPosition(1) is its second point, at x = 4. positionCount is raised to 3 before SetPosition,
  // because index 2 needs three points.
  Run(R"(
    link:SetTwoPoints(0, 0, 0, 4, 0, 0)
    local lines = link.LineRenderers
    count = #lines
    local line = lines[1]
    points = line.positionCount
    endX = line:GetPosition(1).x
    line.startWidth = 0.25
    line.endWidth = 0.5
    line.useWorldSpace = false
    line.positionCount = 3
    line:SetPosition(2, {x = 1, y = 2, z = 3})
    extra:SetPositions({{x = 1, y = 0, z = 0}, {x = 2, y = 0, z = 0}})
    link:AddLineRenderer(extra)
    linked = #link.LineRenderers
    isRenderer = line.enabled
  )");
  EXPECT_EQ(Global<int>("count"), 1);
  EXPECT_EQ(Global<int>("points"), 2);
  EXPECT_FLOAT_EQ(Global<float>("endX"), 4.0f);
  // Read from the C++ renderer, these values show that the script's list holds the renderer itself
  // and not a copy.
  EXPECT_FLOAT_EQ(first->startWidth(), 0.25f);
  EXPECT_FLOAT_EQ(first->endWidth(), 0.5f);
  EXPECT_FALSE(first->useWorldSpace());
  ASSERT_EQ(first->positionCount(), 3);
  EXPECT_EQ(first->GetPosition(2), engine::Vector3(1, 2, 3));
  // The script passes two points and never sets the count itself.
  EXPECT_EQ(extra->positionCount(), 2);
  EXPECT_EQ(Global<int>("linked"), 2);
  EXPECT_TRUE(Global<bool>("isRenderer")) << "the renderer's own members are reached through its base";
}

}  // namespace
