// The garden controller as the scripts drive it: a garden template made
// through the component registry, then the bound members from Lua, with
// out-parameters as extra results and area ids shifted to the fog's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/TempDir.h"
#include "engine/ObjectTree.h"
#include "garden/GardenFixture.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;
using namespace garden_testing;

// Builds a small garden on disk and in the scene, then has one script call the controller's bound
// members and checks the results from C++. SetUp writes the item and terrain data, instantiates
// this template, gives the mask a texture and publishes the controller as the Lua global ctrl. The
// script leaves its answers in globals for the test to read, while fog and mask are inspected
// directly. The script's order matters: trees are counted before one falls, and placement is asked
// both before and after an item is set. Each ref in the template names the id of a component or
// transform.
constexpr const char* kTemplate = R"({
 "name": "Garden", "active": true, "transform": {"id": 1},
 "components": [{"type": "GardenMapController", "id": 2,
   "config": {"MainCamera": {"ref": 12}, "CameraRoot": {"ref": 10}, "ItemManager": {"ref": 21}, "Mask": {"ref": 31}, "Fog": {"ref": 22}}}],
 "children": [
  {"name": "CameraRoot", "active": true, "transform": {"id": 10, "localPosition": [3, 0, 4]}, "components": [],
   "children": [{"name": "Camera", "active": true, "transform": {"id": 11},
                 "components": [{"type": "Camera", "id": 12, "orthographic": true, "orthographicSize": 5}], "children": []}]},
  {"name": "Managers", "active": true, "transform": {"id": 20},
   "components": [{"type": "GardenItemManager", "id": 21}, {"type": "GardenFog", "id": 22}], "children": []},
  {"name": "Mask", "active": true, "transform": {"id": 30},
   "components": [{"type": "MeshRenderer", "id": 32}, {"type": "GardenMask", "id": 31, "TargetRenderer": {"ref": 32}}],
   "children": []}
 ]
})";

class GardenMapControllerLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    m_cwd = fs::current_path();
    // Any relative path used from here on resolves inside the temporary directory, for the files
    // written below as well as for the garden that reads them.
    fs::current_path(m_dir.Path());
    gf::GardenDescription g = EmptyGarden(20, 10);
    // Only the first pair spells out its type; the braced ones after it take the same one. The -50
    // and 25 are offsets in hundredths of a cell: the tree at 12,4 must later report 12 - 0.5 =
    // 11.5 and 4 + 0.25 = 4.25. The final 3 comes back as its level.
    for (auto [x, z] : {std::pair{5, 5}, {6, 5}, {5, 6}, {12, 4}}) g.AddTree(x, z, -50, 25, 1, 3);
    // Two fogged cells, one in the fog's area 0 and one in its area 65535.
    g.fogCells = {1 + 1 * 20, 2 + 1 * 20};
    // Cells are numbered x + z * 20, so cell 1,1 is 21 and cell 2,1 is 22.
    g.areaFogs = {{0, {1 + 1 * 20}}, {65535, {2 + 1 * 20}}};
    const gf::GardenFiles files = gf::WriteGarden(g);
    for (auto [name, body] : {std::pair{"item", &files.item}, {"terrain", &files.terrain}}) {
      const fs::path path = MapHelper::GetConfigPath(MapType::Garden, name, ".bytes");
      fs::create_directories(path.parent_path());
      cobaltpack::WriteFile(path, *body);
    }
    // The data files must exist before the tree does, since its components may load them as soon
    // as they wake or on the first Step.
    root = engine::InstantiateTree(engine::Json::parse(kTemplate), nullptr);
    ASSERT_NE(root, nullptr);
    controller = root->GetComponent<GardenMapController>();
    ASSERT_NE(controller, nullptr);
    fog = root->GetComponentInChildren<GardenFog>();
    mask = root->GetComponentInChildren<GardenMask>();
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(mask, nullptr);
    texture = engine::Texture2D::Create(20, 20, engine::TextureFormat::RGB24, "mask");
    // RGB24 holds three bytes a pixel, so a stride of 3 sets the first channel of each of the 400
    // pixels and leaves the other two alone.
    for (size_t i = 0; i < texture->GetPixelData().size(); i += 3) texture->GetPixelData()[i] = 1;
    auto* material = engine::Material::Create("mask", nullptr);
    material->SetTexture("_MaskTex", texture);
    mask->TargetRenderer.Get()->SetSharedMaterial(material);
    Step();
    cobalt::lua::PushValue(lua->State()->L(), controller);
    lua_setglobal(lua->State()->L(), "ctrl");
  }
  // googletest runs this even when an ASSERT in SetUp failed, and m_cwd was saved before the first
  // of them. m_dir is destroyed after TearDown, when the process has already left that directory.
  void TearDown() override {
    fs::current_path(m_cwd);
    LuaHostTest::TearDown();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }

  engine::GameObject* root = nullptr;
  GardenMapController* controller = nullptr;
  GardenFog* fog = nullptr;
  GardenMask* mask = nullptr;
  engine::Texture2D* texture = nullptr;

 private:
  testing_support::TempDir m_dir;
  fs::path m_cwd;
};

TEST_F(GardenMapControllerLuaTest, TheScriptsReachTheBoundMembers) {
  EXPECT_TRUE(controller->IsReady());
  Run(R"(
    local G = Lumora.GameFramework
    same = G.GardenMapController.Instance == ctrl
    ctrl:FillFullTree()
    total, count = ctrl:GetTreeTotal(), ctrl:GetTreeCount()
    local list = ctrl:GetUnSurroundTrees()
    listed, firstX, firstZ = #list, list[1].x, list[1].y
    found, ox, oz = ctrl:GetClosestTree(0, 0)
    hasPos, px, pz = ctrl:GetTreePosition(12, 4)
    level = ctrl:GetTreeLevel(12, 4)
    ctrl:SetTreeFall(5, 5)
    afterFall = ctrl:HasTree(5, 5)
    ctrl:ClearAreaFog(1)
    ctrl:ClearAreaFog(0)
    canPut = ctrl:IsCanPut(10, 10, 2, 2, 1)
    ctrl:SetItem(10, 10, 1, 1, 2)
    canPutAfter = ctrl:IsCanPut(10, 10, 2, 2, 1)
    itemType = ctrl:GetItemType(10, 10)
    fx, fz = ctrl:GetFilterGird(10, 10, 1, 1)
    ctrl:MoveItemSetGirdShow({1, 1, 1, 1}, true, 2)
    ctrl:MoveItemSetGirdShow(nil, false, 2)
    ctrl:FillFullTree({0, 1, 999, 1})
    changed = ctrl.m_changeUnSurroundTrees
    width = ctrl:GetMaskTexture().width
  )");
  auto& s = *lua->State();
  // Instance and ctrl reach Lua by separate pushes of the same controller and must still compare
  // equal.
  EXPECT_TRUE(s.GetGlobal<bool>("same"));
  EXPECT_EQ(s.GetGlobal<int>("total"), 4);
  EXPECT_EQ(s.GetGlobal<int>("count"), 4);
  EXPECT_EQ(s.GetGlobal<int>("listed"), 4);
  EXPECT_EQ(s.GetGlobal<int>("firstX"), 5);
  EXPECT_EQ(s.GetGlobal<int>("firstZ"), 5);
  EXPECT_TRUE(s.GetGlobal<bool>("found"));
  // 5,5 is nearest to the origin: the squared distances of the four trees are 50, 61, 61 and 160.
  EXPECT_EQ(s.GetGlobal<int>("ox"), 5);
  EXPECT_EQ(s.GetGlobal<int>("oz"), 5);
  EXPECT_TRUE(s.GetGlobal<bool>("hasPos"));
  EXPECT_FLOAT_EQ(s.GetGlobal<float>("px"), 11.5f);
  EXPECT_FLOAT_EQ(s.GetGlobal<float>("pz"), 4.25f);
  EXPECT_EQ(s.GetGlobal<int>("level"), 3);
  EXPECT_FALSE(s.GetGlobal<bool>("afterFall"));
  EXPECT_TRUE(s.GetGlobal<bool>("canPut"));
  EXPECT_FALSE(s.GetGlobal<bool>("canPutAfter"));
  EXPECT_EQ(s.GetGlobal<int>("itemType"), 2);
  EXPECT_EQ(s.GetGlobal<int>("fx"), 11) << "the next free cell on the start's row";
  EXPECT_EQ(s.GetGlobal<int>("fz"), 10);
  EXPECT_TRUE(s.GetGlobal<bool>("changed"));
  EXPECT_EQ(s.GetGlobal<int>("width"), 20);
  // The script's id minus one, wrapped to 16 bits, gives the key: 1 becomes 0 and clears cell 1,1,
  // while 0 becomes 65535 and clears cell 2,1. Index 3 is the texel's fourth channel.
  EXPECT_EQ(fog->CellTexel(1, 1)[3], 0) << "area 1 is the fog's key 0";
  EXPECT_EQ(fog->CellTexel(2, 1)[3], 0) << "area 0 is the fog's key 65535";
  EXPECT_TRUE(mask->IgnoreGird().empty()) << "nil clears the marks";
}

}  // namespace
