// The demo garden streamed from the packed demo content: its tree templates
// arrive through the template pool, its water tile draws instanced, and a
// felled tree leaves the scene after its fall clip. Skipped when the build
// has no packed demo.
#include <gtest/gtest.h>

#include <filesystem>

#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "common/PackedDemo.h"
#include "common/TempDir.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/render/RenderTexture.h"
#include "garden/GardenFog.h"
#include "garden/GardenItemManager.h"
#include "garden/GardenMapController.h"
#include "worldmap/core/MapHelper.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

class DemoGardenItemsTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The skip leaves SetUp here, with m_cwd still empty. TearDown runs all the same and uses that
    // to tell whether there is a folder to go back to.
    if (!testing_support::MountPackedDemo()) GTEST_SKIP() << "no packed demo";
    testing_support::StartContentModules();
    m_cwd = fs::current_path();
    for (const auto& file : fs::directory_iterator(testing_support::PackedDemoDir() / "maps")) {
      const std::string name = file.path().filename().string();
      const std::string prefix = "map_garden_config_";
      if (!name.starts_with(prefix)) continue;
      // Keeps the part between the prefix and the next underscore:
      // "map_garden_config_item_x.bytes" gives "item".
      const std::string shortName = name.substr(prefix.size(), name.find('_', prefix.size()) - prefix.size());
      const fs::path target = m_dir.Path() / MapHelper::GetConfigPath(MapType::Garden, shortName, ".bytes");
      fs::create_directories(target.parent_path());
      fs::copy_file(file.path(), target);
    }
    // The copies lie under m_dir at the relative path GetConfigPath gives, so that path resolves
    // only from inside this folder.
    fs::current_path(m_dir.Path());
  }
  void TearDown() override {
    // Goes back before m_dir is destroyed, which happens after TearDown. Later tests would
    // otherwise start in this test's folder.
    if (!m_cwd.empty()) fs::current_path(m_cwd);
    GameConfig::SupportInstancing = true;
    CoreTest::TearDown();
  }
  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) {
      // Both content modules are updated by hand before the engine step of each frame.
      LoadModule::Instance()->Update(dt);
      ResourceModule::Instance()->Update(dt);
      Step(1, dt);
    }
  }

 private:
  testing_support::TempDir m_dir;
  fs::path m_cwd;
};

TEST_F(DemoGardenItemsTest, TreesArriveWaterDrawsInstancedAndAFelledTreeLeaves) {
  GameConfig::SupportInstancing = true;
  auto* prefab = LoadModule::Instance()->LoadAsset<engine::Template>("demo/prefabs/garden.prefab");
  ASSERT_NE(prefab, nullptr);
  engine::GameObject* garden = prefab->Instantiate();
  ASSERT_NE(garden, nullptr);
  Frames(2);
  GardenMapController* ctrl = garden->GetComponent<GardenMapController>();
  ASSERT_TRUE(ctrl && ctrl->IsReady());
  GardenItemManager* items = ctrl->config.ItemManager.Get();
  ASSERT_TRUE(items->UseInstancing());
  ctrl->FillFullTree();
  ctrl->RefreshNoneFogTreeLoad();
  // Cell index x + z * width for cell (4, 4) of a map 20 wide: 84.
  const int32_t tree = 4 + 4 * 20;
  // Delivery takes an unknown number of frames, so this polls for at most ten and stops once the
  // item holds its object.
  for (int i = 0; i < 10 && !(items->ItemAt(tree) && items->ItemAt(tree)->Item()); ++i) Frames(1);
  ASSERT_NE(items->ItemAt(tree), nullptr);
  ASSERT_NE(items->ItemAt(tree)->Item(), nullptr) << "the template pool delivered the tree";
  EXPECT_EQ(items->ItemAt(tree)->Path(), "scene/garden/scenery/tree/tree3051_sprite.prefab");
  ASSERT_NE(items->TreeStatus(tree), nullptr);
  EXPECT_TRUE(items->TreeStatus(tree)->ResLoadComplete);

  Frames(1);
  bool water = false;
  for (const engine::InstancedDraw& draw : engine::Graphics::InstancedDraws()) {
    water = water || (draw.material.shaderName == "Garden/Water" && draw.count == 1);
  }
  EXPECT_TRUE(water) << "the pond tile of chunk 0";

  // Taken before the fall, since the demo's own data decides how many trees there are.
  const int32_t before = ctrl->GetTreeCount();
  ctrl->SetTreeFall(4, 4);
  Frames(30);
  EXPECT_EQ(items->ItemAt(tree), nullptr) << "removed after its 0.1 s fall";
  // The status entry outlives the item: it can still be asked after ItemAt gives null.
  EXPECT_TRUE(items->TreeStatus(tree)->IsTreeDead);
  EXPECT_EQ(ctrl->GetTreeCount(), before - 1);
  EXPECT_FALSE(ctrl->HasFog(4, 4));
  // Temporary render textures taken during all these frames must have been given back.
  EXPECT_EQ(engine::RenderTexture::TemporaryLeakCount(), 0);
  engine::Object::DestroyImmediate(garden);
}

}  // namespace
