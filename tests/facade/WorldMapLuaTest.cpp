// The world data and the levels of detail as the scripts reach them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "worldmap/world/MapLod.h"
#include "worldmap/world/WorldDataHelper.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;

class WorldMapLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }
  template <typename T>
  void SetGlobal(const char* name, T* value) {
    cobalt::lua::PushValue(lua->State()->L(), value);
    lua_setglobal(lua->State()->L(), name);
  }
};

TEST_F(WorldMapLuaTest, WorldDataFromScripts) {
  Run(R"(
    local W = Lumora.GameFramework.WorldDataHelper
    W.SetKingdomId(5)
    W.SetBuildingInfo(4, 2, 6, 1)
    W.SetFogBuildingData("\1\4\0\1\0\100\0\200", true)
    needFog = W.IsNeedFog
    fog = W.HasFog(100, 200)
    allClear = W.IsAllClear()
    ok, err = pcall(W.SetFogBuildingData, "\1\4\0\2\0\1\0\1\0", true)
    refused = pcall(W.SetFogData, 0, 5, {})
  )");
  EXPECT_EQ(WorldDataHelper::Data.KingdomId, 5);
  EXPECT_EQ(WorldDataHelper::GetBuildingInfo(4).areaSize, 4);
  EXPECT_FALSE(Global<bool>("needFog"));
  EXPECT_FALSE(Global<bool>("fog"));
  EXPECT_TRUE(Global<bool>("allClear"));
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_FALSE(Global<bool>("refused"));
  // The truncated list kept its first building.
  EXPECT_EQ(WorldDataHelper::Data.Buildings[4].size(), 1u);
}

TEST_F(WorldMapLuaTest, LodObjectsFromScripts) {
  auto* go = engine::GameObject::Create("lod");
  go->transform()->SetLocalPosition({0, 1, 0});
  auto* lod = go->AddComponent<MapLodObject>();
  SetGlobal("lod", lod);
  SetGlobal("plain", engine::GameObject::Create("plain"));
  Step();
  Run(R"(
    local G = Lumora.GameFramework
    lod:Init(0, 1, 3)
    G.MapLodObjectManager.Instance:SetCurrentLod(3)
    shownAt3 = lod.IsShow
    level = G.Singleton_Lumora_GameFramework_MapLodObjectManager.Instance:GetCurrentLod()
    found, zMin, zMax = G.MapLodObject.GetZoomRange(plain)
    ownMin, ownMax = lod:GetZoomRange()
    same = G.MapLodObject.Get(plain) == nil and G.MapLodObject.Get(lod.gameObject) == lod
  )");
  EXPECT_FALSE(Global<bool>("shownAt3"));
  EXPECT_EQ(go->transform()->LocalPosition(), engine::Vector3(0, 100001, 0));
  EXPECT_EQ(Global<int>("level"), 3);
  EXPECT_FALSE(Global<bool>("found"));
  EXPECT_EQ(Global<int>("zMin"), 0);
  EXPECT_EQ(Global<int>("zMax"), 0);
  EXPECT_EQ(Global<int>("ownMin"), 0);
  EXPECT_TRUE(Global<bool>("same"));
}

TEST_F(WorldMapLuaTest, TheScriptsCanCopyTheWorldConfig) {
  Run(R"(copied = pcall(LuaHelper.CopyWorldConfigToPersistent))");
  EXPECT_TRUE(Global<bool>("copied")) << "bound, and a no-op outside asset-bundle mode";
}

}  // namespace
