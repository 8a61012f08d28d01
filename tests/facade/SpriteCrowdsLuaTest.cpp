// The sprite crowds from Lua: the facade's sprite entries set the module up
// and create, drive and delete sprites whose play events reach script
// functions; the level-of-detail switch of a tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/ModuleManager.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "fx/avatar/LodAvatar.h"
#include "fx/sprite/RenderAnimModule.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;

class SpriteCrowdsLuaTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    LuaScriptTest::SetUp();
    ModuleManager::Instance().Add<RenderAnimModule>(true);
    module = RenderAnimModule::Instance();
    config = engine::Asset::Create<engine::DataAsset>("sprite_config", engine::Json::parse(R"({"spriteMap": ["walker"]})"));
    figure = engine::Asset::Create<engine::DataAsset>("walker", engine::Json::parse(R"({
      "key": "walker", "sourceSize": 100,
      "skin": {"key": "walker", "sprites": [{"index": 0, "uv": [0, 0, 0.25, 1]}, {"index": 1, "uv": [0.25, 0, 0.25, 1]},
                                              {"index": 2, "uv": [0.5, 0, 0.25, 1]}]},
      "datas": [{"key": "walk", "length": 0.5, "isLoop": true,
                 "clips": [{"isMirror": false, "startIndex": 0, "endIndex": 2, "length": 3}]}]})"));
    SetGlobal("config", static_cast<engine::DataAsset*>(config));
    SetGlobal("figure", static_cast<engine::DataAsset*>(figure));
  }
  void TearDown() override {
    module->Clean();
    LuaScriptTest::TearDown();
  }
  RenderAnimModule* module = nullptr;
  engine::DataAsset* config = nullptr;
  engine::DataAsset* figure = nullptr;
};

TEST_F(SpriteCrowdsLuaTest, ScriptsCreateDriveAndDeleteSprites) {
  auto* mesh = new engine::Mesh("Quad");
  SetGlobal("mesh", mesh);
  Run(R"(
    LuaHelper.InitSpriteSetting(config, mesh, false)
    exists = LuaHelper.ExistSprite("walker")
    ends = {}
    anim = LuaHelper.CreateSprite(figure)
    anim:SetPlayEnd(function(name, progress) table.insert(ends, string.format("%s %g", name, progress)) end)
    anim:SetPosition(1, 2, 3)
    anim:Play("walk", true)
    anim:SetAngle(90)
    key = anim.Key
  )");
  EXPECT_TRUE(Global<bool>("exists"));
  EXPECT_EQ(Global<std::string>("key"), "walker");
  EXPECT_EQ(module->SpriteMesh(), mesh);
  ASSERT_EQ(module->spriteList.size(), 1u);
  EXPECT_EQ(module->spriteMeshRender.spriteList.size(), 1u);
  module->Update(0.6f);
  Run("firstEnd = ends[1]; index = anim.AnimIndex; playing = anim.isPlaying");
  EXPECT_EQ(Global<std::string>("firstEnd"), "walk 1");
  EXPECT_EQ(Global<int>("index"), 0);
  EXPECT_TRUE(Global<bool>("playing"));

  // A second sprite of the same asset shares its figure.
  Run("other = LuaHelper.CreateSprite(figure)");
  EXPECT_EQ(module->spriteList[0]->animItem, module->spriteList[1]->animItem);
  Run("LuaHelper.DeleteSprite(anim)");
  EXPECT_EQ(module->spriteList.size(), 1u);
  Run("LuaHelper.CleanRenderAnimModule()");
  EXPECT_TRUE(module->spriteList.empty());
  engine::Object::DestroyImmediate(mesh);
}

TEST_F(SpriteCrowdsLuaTest, ScriptsEditTheConfigurationsAngleCurveInPlace) {
  auto cfg = std::make_shared<SpriteAnimConfig>();
  SetGlobal("cfg", cfg);
  Run(R"(
    curve = cfg.angleCurve
    before = curve:Evaluate(180)
    curve:AddKey(180, 0.5)
    after = cfg.angleCurve:Evaluate(180)
  )");
  EXPECT_FLOAT_EQ(Global<float>("before"), 1.0f);
  EXPECT_FLOAT_EQ(Global<float>("after"), 0.5f);
  ASSERT_EQ(cfg->angleCurve.length(), 3);
  EXPECT_FLOAT_EQ(cfg->angleCurve.Evaluate(180.0f), 0.5f);

  // The module's sprites read the curve the script edited.
  auto* mesh = new engine::Mesh("Quad");
  module->InitData(cfg, mesh, false);
  EXPECT_FLOAT_EQ(module->GetAngleCurve().Evaluate(180.0f), 0.5f);

  // Assigning replaces the configuration's curve.
  Run(R"(
    local replacement = engine.AnimationCurve.New()
    replacement:AddKey(0, 2)
    cfg.angleCurve = replacement
  )");
  ASSERT_EQ(cfg->angleCurve.length(), 1);
  EXPECT_FLOAT_EQ(cfg->angleCurve.Evaluate(90.0f), 2.0f);

  // The script's reference keeps the configuration alive after C++ lets go.
  module->Clean();
  module->InitData(nullptr, mesh, false);
  std::weak_ptr<SpriteAnimConfig> weak = cfg;
  cfg.reset();
  Run("cfg = nil; kept = curve:Evaluate(90)");
  EXPECT_FALSE(weak.expired());
  EXPECT_FLOAT_EQ(Global<float>("kept"), 2.0f);
  Run("curve = nil; collectgarbage(); collectgarbage()");
  EXPECT_TRUE(weak.expired());
  engine::Object::DestroyImmediate(mesh);
}

TEST_F(SpriteCrowdsLuaTest, ActiveLodAvatarSwitchesTheActivePartOfATree) {
  engine::GameObject* root = engine::GameObject::Create("Root");
  auto makeLod = [&](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("Lod", parent);
    auto* lod = go->AddComponent<LodAvatar>();
    lod->model = engine::GameObject::Create("Model", go->transform())->AddComponent<AvatarRig>();
    lod->sprite = engine::GameObject::Create("Far", go->transform())->AddComponent<AvatarAnimSprite>();
    return lod;
  };
  LodAvatar* shown = makeLod(root->transform());
  engine::GameObject* hidden = engine::GameObject::Create("Hidden", root->transform());
  LodAvatar* below = makeLod(hidden->transform());
  hidden->SetActive(false);
  SetGlobal("root", root);
  Run("LuaHelper.ActiveLodAvatar(root, true)");
  EXPECT_FALSE(shown->model->gameObject()->activeSelf());
  EXPECT_TRUE(shown->sprite->gameObject()->activeSelf());
  EXPECT_TRUE(below->model->gameObject()->activeSelf()) << "inactive objects are not reached";
  Run("LuaHelper.ActiveLodAvatar(root, false)");
  EXPECT_TRUE(shown->model->gameObject()->activeSelf());
  EXPECT_FALSE(shown->sprite->gameObject()->activeSelf());
}

}  // namespace
