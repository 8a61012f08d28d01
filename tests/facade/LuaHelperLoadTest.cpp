// The facade's loading and instancing on the loading modules with one
// packaged bundle, driven by tests/facade/scripts/LuaHelperLoad.lua; pooled
// instances with updating components reused under the game's inactive cache
// root.
#include <gtest/gtest.h>

#include "assets/AtlasModule.h"
#include "assets/LoadingFixture.h"
#include "assets/ResourceModule.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/ComponentRegistry.h"
#include "facade/LuaHelperFixture.h"
#include "fx/sprite/BattleBulletController.h"
#include "ui/UITweenNumber.h"

namespace {

using namespace loading_testing;

// Runs the facade's loading calls against the real resource and atlas modules over one small
// bundle of text and prefab assets. SetUp adds the modules, fills and publishes the bundle,
// initialises the resource module and only then opens the script, so the first Lua call finds
// everything ready. After that nothing advances by itself: Frames moves the module and the engine
// on together. Checks made before and after Frames therefore separate answers given at once from
// those that need time.
class LuaHelperLoadTest : public helper_testing::ScriptHost<LoadingTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    ModuleManager::Instance().Add<ResourceModule>(true);
    ModuleManager::Instance().Add<AtlasModule>(true);
    // Each pair is an asset path and its content. The scripts and FindCache use the same paths,
    // and the prefabs name their components by registered type.
    AddBundle("ui_main", {{"ui/main/data.asset", R"({"level": 3})"},
                          {"ui/main/title.txt", "title"},
                          {"ui/main/panel.prefab", R"({"name": "Panel"})"},
                          {"ui/main/bullet.prefab", R"({"name": "Bullet", "components": [
                            {"type": "BattleBulletController"}]})"},
                          {"ui/main/number.prefab", R"({"name": "Number", "components": [
                            {"type": "UITweenNumber"}]})"}});
    Publish();
    ResourceModule::Instance()->Init();
    OpenScript("LuaHelperLoad");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The module is ticked by hand ahead of each engine frame; a bare Frame does not include
      // this call.
      ResourceModule::Instance()->Update(kStep);
      Frame();
    }
  }
};

TEST_F(LuaHelperLoadTest, AssetsLoadAtNormalWithNoParamWhateverInData) {
  Run("AssetsLoadTheSameWhateverInData");
  // No frame has run yet, so the two asynchronous answers are still missing; three frames later
  // they follow in the order of their requests.
  EXPECT_EQ(recorded, (std::vector<std::string>{"sync object nil"})) << "the synchronous load answers at once";
  Frames(3);
  EXPECT_EQ(recorded, (std::vector<std::string>{"sync object nil", "in data object nil", "not in data object nil"}));
}

TEST_F(LuaHelperLoadTest, BundlesLoadTheSameWhateverDepend) {
  Run("BundlesLoadTheSameWhateverDepend");
  // Checked without Frames, so both callbacks must have run inside the script call.
  EXPECT_EQ(recorded, (std::vector<std::string>{"depend object nil", "no depend object nil"}));
}

TEST_F(LuaHelperLoadTest, ImmediateLoadsAndQueries) { Run("ImmediateLoadsAndQueries"); }

TEST_F(LuaHelperLoadTest, InstancesAreMadeCancelledAndReleasedThroughTheResourceModule) {
  Run("InstanceAndRelease");
  EXPECT_GT(state->GetGlobal<int>("ids.first"), 0);
  // Five frames give the cancelled request time to answer if cancelling had failed.
  Frames(5);
  EXPECT_EQ(recorded, (std::vector<std::string>{"instance Panel nil"})) << "the cancelled request never answers";
  Run("ReleaseTheInstance");
  ResourceCache* cache = ResourceModule::Instance()->FindCache("ui/main/panel.prefab");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->PooledCount(), 0u) << "the one instance is out again";
}

// The game's cache root is inactive (the main UI builds it so): instances
// parked there and requested again without a parent update as on first use.
class LuaHelperPoolTest : public LuaHelperLoadTest {
 protected:
  void SetUp() override {
    // The number prefab names this type as a string, so the type must be registered before an
    // instance is made from it.
    engine::ComponentRegistry::Register<Lumora::GameFramework::UITweenNumber>("UITweenNumber");
    LuaHelperLoadTest::SetUp();
    engine::GameObject* game = engine::GameObject::Create("Game");
    auto* data = game->AddComponent<GameData>();
    engine::GameObject* cache = engine::GameObject::Create("RootCache", game->transform());
    // Objects parked below an inactive parent are inactive themselves, so a reused one has to be
    // brought out properly before its components update again.
    cache->SetActive(false);
    data->RootCache = cache->transform();
    GameConfig::gameData = data;
    // Pause and speed are static and shared by all bullets, so they are set here to keep an
    // earlier test from stopping or slowing the flights.
    Lumora::GameFramework::BattleBulletController::isGlobalPause = false;
    Lumora::GameFramework::BattleBulletController::globalSpeed = 1.0f;
  }
};

TEST_F(LuaHelperPoolTest, APooledBulletLandsOnEveryFlight) {
  Run("FireThreeBullets");
  // Forty frames must cover all three flights; a reused bullet that no longer updates would leave
  // the count below 3.
  Frames(40);
  EXPECT_EQ(state->GetGlobal<int>("landed"), 3) << "each flight ends and releases its bullet";
  Run("TheBulletsWereOne");
}

TEST_F(LuaHelperPoolTest, APooledNumberRollsOnEveryUse) {
  // The first round takes a new instance, the later two a pooled one, so the number must roll
  // again after being parked.
  for (int use = 1; use <= 3; ++use) {
    Run("TakeTheNumber");
    Frames(3);
    Run("TheNumberRolledAndGoesBack");
  }
  Run("TheNumbersWereOne");
}

}  // namespace
