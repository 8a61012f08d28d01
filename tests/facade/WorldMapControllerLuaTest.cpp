// The world map controller as the scripts drive it: their kingdom functions
// and level handlers reach the tiles, the labels and the level changes; a
// repeated Init from the scripts builds anew over the previous build.
#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <memory>
#include <sstream>

#include "common/TempDir.h"
#include "engine/BinaryReader.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "tools/CobaltPack.h"
#include "worldmap/core/MapHelper.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/fog/WorldFogArmy.h"
#include "worldmap/territory/Territory.h"
#include "worldmap/territory/TerritoryBuilding.h"
#include "worldmap/territory/TerritoryStronghold.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapFixture.h"

namespace {

using namespace lua_testing;
using namespace map_testing;
namespace fs = std::filesystem;

// A stream that says when it is gone.
class WatchedStream : public std::istringstream {
 public:
  // Keeps a reference to the caller's flag and sets it on destruction, so the bool has to outlive
  // the stream.
  explicit WatchedStream(bool& closed) : m_closed(closed) {}
  ~WatchedStream() override { m_closed = true; }

 private:
  bool& m_closed;
};

// Writes a small world map into a temporary directory, builds the scene over it and gives Lua the
// controller. The tests register Lua functions on it, move or zoom the camera, step a frame and
// read back tiles, labels and logged calls.
class WorldMapControllerLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    m_cwd = fs::current_path();
    // Done before any path is created, so that relative config paths land in the temporary
    // directory and not where the tests were started.
    fs::current_path(m_dir.Path());
    const mf::MapFiles files = mf::WriteMap(WorldMap(64));
    // Paired by index with kMapFileNames, so the order here must match that array.
    const std::vector<uint8_t>* bytes[] = {&files.setting, &files.mask, &files.item, &files.terrain};
    for (size_t i = 0; i < 4; ++i) {
      const fs::path path = MapHelper::GetConfigPath(MapType::World, mf::kMapFileNames[i], ".bytes");
      fs::create_directories(path.parent_path());
      cobaltpack::WriteFile(path, *bytes[i]);
    }
    scene = MakeWorldScene();
    SetGlobal("ctrl", scene.controller);
    // The same pointer pushed a second time, so that "ctrl == same" checks equality across two
    // separate pushes.
    SetGlobal("same", scene.controller);
  }
  void TearDown() override {
    // m_dir is destroyed only after TearDown, so the process has left the directory by then and
    // the next test starts from the old path.
    fs::current_path(m_cwd);
    LuaHostTest::TearDown();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }
  template <typename T>
  void SetGlobal(const char* name, T* value) {
    // PushValue leaves the value on the Lua stack and lua_setglobal pops it, so the stack ends
    // level.
    cobalt::lua::PushValue(lua->State()->L(), value);
    lua_setglobal(lua->State()->L(), name);
  }
  // Takes tile indexes, not world units: with tiles 64 wide, the point (96, 32) lies on tile (1,
  // 0).
  WorldTerrain* Tile(int32_t cx, int32_t cz) const {
    return scene.terrain->GetTerrain(WorldTerrainManager::TileId(cx, cz));
  }

  WorldScene scene;

 private:
  testing_support::TempDir m_dir;
  fs::path m_cwd;
};

// Answers for every kingdom query, with 101 as the odd one out: it has no fog and state 1. Ids
// come from offsets, so (64, 0) gives 1 + 0 + 100 = 101 and (0, 64) gives 110. Two handlers are
// there to stay silent: "removed" is unregistered again, and "second" is a later registration for
// level 3, where the first one keeps its place.
constexpr const char* kRegister = R"(
  local G = Lumora.GameFramework
  calls, idCalls = {}, 0
  local function rec(s) calls[#calls + 1] = s end
  ctrl:RegisterGetKingdomIdFromOffset(function(ox, oz)
    idCalls = idCalls + 1
    return ox / 64 + 10 * (oz / 64) + 100
  end)
  ctrl:RegisterGetKingdomFogStatusFromId(function(kid) return 1 end)
  ctrl:RegisterGetKingdomHasFogFromId(function(kid) return kid ~= 101 end)
  ctrl:RegisterGetKingdomState(function(kid) if kid == 101 then return 1 end return 0 end)
  ctrl:RegisterGetKingdomOffsetFromId(function(kid) return kid * 64, -kid end)
  ctrl:RegisterUpdateTerritory(function() rec("territory") end)
  ctrl:RegisterLodChange(G.LodChangeHandler(function(lod) rec("change " .. lod) end))
  local removed = G.LodChangeHandler(function(lod) rec("removed " .. lod) end)
  ctrl:RegisterLodChange(removed)
  ctrl:UnregisterLodChange(removed)
  local function enterLeave(lod, enter) rec((enter and "enter " or "leave ") .. lod) end
  ctrl:RegisterLodEnterLeave(0, G.LodEnterLeaveHandler(enterLeave))
  ctrl:RegisterLodEnterLeave(3, G.LodEnterLeaveHandler(enterLeave))
  ctrl:RegisterLodEnterLeave(3, G.LodEnterLeaveHandler(function() rec("second") end))
)";

TEST_F(WorldMapControllerLuaTest, TheScriptsAnswersReachTilesLabelsAndHandlers) {
  Run(kRegister);
  scene.SetCamera(96, 32, 5.0f);
  Step();
  WorldTerrain* tile = Tile(1, 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->StateMask->activeSelf());  // kingdom 101
  EXPECT_FALSE(tile->FogRenderer->gameObject()->activeSelf());
  EXPECT_EQ(tile->SimpleFog->transform()->LocalScale(), engine::Vector3(100, 0, 100));

  // Registering fills the labels at once; no frame passes before they are read.
  Run(R"(ctrl:RegisterGetKingdomInfo(function(x, z) return "K" .. x .. "," .. z, "" end))");
  EXPECT_EQ(scene.names[0]->text(), "K0,0");
  EXPECT_EQ(scene.names[3]->text(), "K1,-1");
  EXPECT_FALSE(scene.flags[0]->gameObject()->activeSelf());

  // Zooming out from 5 to 50 takes the level from 0 to 3. The log shows the order: leave the old
  // level, report the change, enter the new one.
  scene.camera->SetOrthographicSize(50.0f);
  Step();
  Run(R"(
    level, levelNow = ctrl.CurrentLod, ctrl:GetCurrentLod()
    alliance, state = ctrl:GetTerritoryAlliance(1, 2, 3)
    inside, outside = ctrl:InCameraArea(96, 32), ctrl:InCameraArea(300, 32)
    equal = ctrl == same
    joined = table.concat(calls, "|")
  )");
  EXPECT_EQ(Global<std::string>("joined"), "leave 0|change 3|enter 3");
  EXPECT_EQ(Global<int>("level"), 3);
  EXPECT_EQ(Global<int>("levelNow"), 3);
  EXPECT_EQ(Global<int>("alliance"), 0);
  EXPECT_EQ(Global<int>("state"), 0);
  EXPECT_TRUE(Global<bool>("inside"));
  // The camera stands at x = 96, so 300 is 204 units to the side, well out of view at size 50.
  EXPECT_FALSE(Global<bool>("outside"));
  EXPECT_TRUE(Global<bool>("equal"));
  int32_t ox = 0, oz = 0;
  // Both values returned by the Lua function come back through the out parameters: 3 * 64 = 192
  // and -3.
  scene.controller->GetKingdomOffset(3, ox, oz);
  EXPECT_EQ(ox, 192);
  EXPECT_EQ(oz, -3);
  scene.controller->UpdateTerritory();
  Run(R"(joined = table.concat(calls, "|"))");
  EXPECT_EQ(Global<std::string>("joined"), "leave 0|change 3|enter 3|territory");
}

TEST_F(WorldMapControllerLuaTest, ARepeatedInitFromTheScriptsBuildsAnew) {
  auto* lod = engine::GameObject::Create("lod")->AddComponent<MapLodObject>();
  // Shown at level 0 only, so the later zoom to level 3 must hide it.
  lod->range = {MapLodType::Lod_0, MapLodType::Lod_0};
  Run(kRegister);
  scene.SetCamera(32, 32, 5.0f);
  Step();
  ASSERT_EQ(scene.terrain->LiveCount(), 1u);
  ASSERT_EQ(MapLodObjectManager::Instance().Count(), 1u);
  bool closed = false;
  // The reader and its stream now belong to the item config, so closed turns true only when the
  // old build lets go of them.
  scene.controller->ItemConfig()->SetChunkReader(
      std::make_unique<engine::BinaryReader>(std::make_unique<WatchedStream>(closed)));

  Run("ctrl:Init()");
  EXPECT_TRUE(closed);
  Step();
  // One set of tiles: the old ones went with the old build.
  EXPECT_EQ(scene.terrain->LiveCount(), 1u);
  // Counts the child objects as well as the manager's own tally, so a tile that was dropped from
  // the tally but left in the scene would show.
  EXPECT_EQ(scene.terrain->transform()->ChildCount(), 1);
  EXPECT_EQ(scene.items->Config(), scene.controller->ItemConfig());
  // Each world-data event is handled once per tile.
  const int before = Global<int>("idCalls");
  WorldDataHelper::SetKingdomId(42);
  // With one live tile the id function runs once more. A tile of the old build still subscribed
  // would make it two.
  EXPECT_EQ(Global<int>("idCalls"), before + 1);
  // The level objects and the scripts' handlers are still there.
  EXPECT_EQ(MapLodObjectManager::Instance().Count(), 1u);
  scene.camera->SetOrthographicSize(50.0f);
  Step();
  EXPECT_FALSE(lod->IsShow());
  // Hiding is done by moving the object far up, to y = 100000.
  EXPECT_EQ(lod->transform()->LocalPosition().y, 100000.0f);
  Run(R"(joined = table.concat(calls, "|"))");
  // The same log as after a single build: Init neither lost nor doubled the handlers and added no
  // entry of its own.
  EXPECT_EQ(Global<std::string>("joined"), "leave 0|change 3|enter 3");
}

TEST_F(WorldMapControllerLuaTest, TheScriptsSendATerritoryBlockAndDriveTheMarkers) {
  auto* quad = engine::GameObject::Create("Territory");
  quad->transform()->SetLocalScale(engine::Vector3(64.0f, 1.0f, 64.0f));
  scene.territory->TerritoryItem = engine::Ref<Territory>(quad->AddComponent<Territory>());
  auto* building = engine::GameObject::Create("Building")->AddComponent<TerritoryBuilding>();
  auto* strongholdObject = engine::GameObject::Create("Stronghold");
  // Kept in a variable because the stronghold's colour value is read from this renderer's property
  // block at the end.
  auto* renderer = strongholdObject->AddComponent<engine::MeshRenderer>();
  auto* stronghold = strongholdObject->AddComponent<TerritoryStronghold>();
  auto* army = engine::GameObject::Create("Army")->AddComponent<WorldFogArmy>();
  SetGlobal("building", building);
  SetGlobal("stronghold", stronghold);
  SetGlobal("army", army);
  Step();
  Run(R"(
    ctrl:SetTerritoryDataFieldSize(2, 3, 1, 1, 2, 3, 2, 2, 1)
    ctrl:SetTerritoryData(1, 32, 32, string.char(0, 1, 0, 0, 5, 1, 2, 0, 1, 0, 0, 7, 0, 30, 0, 30, 1))
    building.IsPositionValid = false
    building.InDrag = true
    building:Init(2, false)
    stronghold.DefaultState = 2
    stronghold:Init(0, 6)
    army.Width = 20
    width, drag, defaultState = army.Width, building.InDrag, stronghold.DefaultState
  )");
  // Gives the territory block and the markers three frames to take effect before they are queried.
  Step(3);
  Run(R"(
    alliance, state = ctrl:GetTerritoryAlliance(1, 28, 31)
    outside = ctrl:GetTerritoryAlliance(1, 40, 40)
    valid = building.IsValid
  )");
  EXPECT_EQ(Global<int>("alliance"), 5);
  EXPECT_EQ(Global<int>("state"), 1);
  // GetTerritoryAlliance returns two values; the single assignment in the script keeps the
  // alliance and drops the state.
  EXPECT_EQ(Global<int>("outside"), 0);
  EXPECT_FALSE(Global<bool>("valid"));
  EXPECT_TRUE(Global<bool>("drag"));
  EXPECT_EQ(Global<int>("defaultState"), 2);
  EXPECT_FLOAT_EQ(Global<float>("width"), 20.0f);
  // Read from C++ as well, to show that the Lua assignment reached the component itself.
  EXPECT_FLOAT_EQ(army->Width(), 20.0f);
  EXPECT_FLOAT_EQ(renderer->propertyBlock().GetFloat("_ColorValue"), 3.5f / 64.0f);
}

}  // namespace
