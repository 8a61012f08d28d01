// The scene effects' exported members and the snow facade, driven by
// tests/facade/scripts/SceneEffects.lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/RenderSettings.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "facade/LuaHelperFixture.h"
#include "render/postprocess/effects/TdHotmap.h"
#include "render/scene/InteractiveSnow.h"
#include "render/scene/MaterialPropertyModifier.h"
#include "render/scene/RenderMark.h"
#include "render/scene/RenderSettingsController.h"

namespace {

using engine::GameObject;

class SceneEffectsLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("SceneEffects");
  }
  // The snow keeps static state that outlives its objects. It is reset here so that the next case
  // does not start with this one's.
  void TearDown() override {
    InteractiveSnow::ResetStatics();
    ScriptHost::TearDown();
  }
  // The material is set as the shared one, so a case can later compare sharedMaterial() by pointer
  // with the one it passed in.
  engine::MeshRenderer* Renderer(const char* name, engine::Material* material) {
    auto* go = GameObject::Create(name);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }
};

TEST_F(SceneEffectsLuaTest, TheModifiersCompletionGetsItsTable) {
  auto* material = engine::Material::Create("Bg", engine::Shader::Create("Test/Bg", {"_Tint"}));
  engine::MeshRenderer* r = Renderer("bg", material);
  auto* modifier = r->gameObject()->AddComponent<MaterialPropertyModifier>();
  // An animated colour change of 0.5 s; the frames stepped below are measured against this
  // duration.
  auto fade = std::make_shared<MaterialPropertyModifier::PropertyModification>();
  fade->propertyName = "_Tint";
  fade->propertyType = MaterialPropertyModifier::PropertyType::Color;
  fade->isAnimation = true;
  fade->duration = 0.5f;
  modifier->propertiesToModify = {fade};
  modifier->modifyGroups = {"1"};
  Set("modifier", modifier);
  Run("ModifierCompletion");
  // Two frames of 0.25 s already add up to the duration of 0.5 s, yet the completion has not been
  // called. It comes in the third frame, so ending the fade one frame sooner would fail the check
  // for an empty list.
  Step(2, 0.25f);
  EXPECT_TRUE(recorded.empty());
  Step(1, 0.25f);
  EXPECT_EQ(recorded, (std::vector<std::string>{"faded backdrop"}));
}

TEST_F(SceneEffectsLuaTest, MarksSettingsAndTheHotMapFromTheScripts) {
  auto* material = engine::Material::Create("M", engine::Shader::Create("Test/M"));
  engine::MeshRenderer* r = Renderer("grey", material);
  Set("mark", r->gameObject()->AddComponent<RenderMark>());
  auto* settings = GameObject::Create("settings")->AddComponent<RenderSettingsController>();
  // _fog and fog are separate fields of the data, and both are set before the script gets the
  // controller.
  settings->renderSettingsData._fog = true;
  settings->renderSettingsData.fog = true;
  Set("settings", settings);
  auto* hotmap = engine::Asset::Create<TdHotmap>();
  Set("hotmap", hotmap);
  Run("GreyAndBack");
  // The same pointer, not just an equal material: the renderer must get its original back, not a
  // copy.
  EXPECT_EQ(r->sharedMaterial(), material);
  Run("FogAndBack");
  // The fog in force is off at the end, while the origin data that the controller answers still
  // has its _fog flag on.
  EXPECT_FALSE(engine::RenderSettings::Current().fog);
  EXPECT_TRUE(settings->OriginRenderSettingsData()._fog);
  Run("HotmapFields");
  EXPECT_FLOAT_EQ(hotmap->m_lerp, 0.25f);
  EXPECT_EQ(recorded, (std::vector<std::string>{"false", "0.80"}));
}

TEST_F(SceneEffectsLuaTest, TheSnowFacadeNeedsAnEnabledInstance) {
  auto* ground = GameObject::Create("ice");
  ground->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      engine::Material::Create(engine::Shader::Create("Scene/Ice")));
  Set("ground", ground);
  // No InteractiveSnow has been made yet in this case: the facade must answer false twice and not
  // fail.
  Run("SnowFacade");
  EXPECT_EQ(recorded, (std::vector<std::string>{"false", "false"}));

  auto* host = GameObject::Create("snow");
  // The host is inactive while the component is added and its fields are filled, so the snow first
  // wakes with its camera, both meshes and the data size set. Adding it to an active host would
  // start it with those still unset.
  host->SetActive(false);
  auto* map = GameObject::Create("map")->AddComponent<engine::Camera>();
  map->SetTargetRenderTexture(engine::RenderTexture::New(8, 8, 0));
  auto* mesh = GameObject::Create("mesh");
  auto* ice = GameObject::Create("ice mesh");
  auto* snow = host->AddComponent<InteractiveSnow>();
  snow->m_mapCamera = map;
  snow->m_meshTr = mesh->transform();
  snow->m_iceMeshTr = ice->transform();
  snow->m_dataSize = {2, 1};
  host->SetActive(true);
  // Drops the two false answers, so that the second run of the same script is compared alone.
  recorded.clear();
  // Starts the blit records afresh after the snow was enabled, so the one blit counted at the end
  // belongs to the script's run.
  engine::Blits::BeginFrame();
  Run("SnowFacade");
  EXPECT_EQ(recorded, (std::vector<std::string>{"true", "true"}));
  // On success the ground hangs under the ice mesh's transform, not under the snow host.
  EXPECT_EQ(ground->transform()->Parent(), ice->transform());
  EXPECT_EQ(mesh->transform()->LocalScale(), engine::Vector3::One()) << "InitData resets the scale to 1";
  EXPECT_EQ(engine::Blits::Records().size(), 1u);
}

}  // namespace
