// The facade's loading and instancing on the loading modules with one
// packaged bundle, driven by tests/facade/scripts/LuaHelperLoad.lua.
#include <gtest/gtest.h>

#include "assets/AtlasModule.h"
#include "assets/LoadingFixture.h"
#include "assets/ResourceModule.h"
#include "facade/LuaHelperFixture.h"

namespace {

using namespace loading_testing;

class LuaHelperLoadTest : public helper_testing::ScriptHost<LoadingTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    ModuleManager::Instance().Add<ResourceModule>(true);
    ModuleManager::Instance().Add<AtlasModule>(true);
    AddBundle("ui_main", {{"ui/main/data.asset", R"({"level": 3})"},
                          {"ui/main/title.txt", "title"},
                          {"ui/main/panel.prefab", R"({"name": "Panel"})"}});
    Publish();
    ResourceModule::Instance()->Init();
    OpenScript("LuaHelperLoad");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ResourceModule::Instance()->Update(kStep);
      Frame();
    }
  }
};

TEST_F(LuaHelperLoadTest, AssetsLoadAtNormalWithNoParamWhateverInData) {
  Run("AssetsLoadTheSameWhateverInData");
  EXPECT_EQ(recorded, (std::vector<std::string>{"sync object nil"})) << "the synchronous load answers at once";
  Frames(3);
  EXPECT_EQ(recorded, (std::vector<std::string>{"sync object nil", "in data object nil", "not in data object nil"}));
}

TEST_F(LuaHelperLoadTest, BundlesLoadTheSameWhateverDepend) {
  Run("BundlesLoadTheSameWhateverDepend");
  EXPECT_EQ(recorded, (std::vector<std::string>{"depend object nil", "no depend object nil"}));
}

TEST_F(LuaHelperLoadTest, ImmediateLoadsAndQueries) { Run("ImmediateLoadsAndQueries"); }

TEST_F(LuaHelperLoadTest, InstancesAreMadeCancelledAndReleasedThroughTheResourceModule) {
  Run("InstanceAndRelease");
  EXPECT_GT(state->GetGlobal<int>("ids.first"), 0);
  Frames(5);
  EXPECT_EQ(recorded, (std::vector<std::string>{"instance Panel nil"})) << "the cancelled request never answers";
  Run("ReleaseTheInstance");
  ResourceCache* cache = ResourceModule::Instance()->FindCache("ui/main/panel.prefab");
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->PooledCount(), 0u) << "the one instance is out again";
}

}  // namespace
