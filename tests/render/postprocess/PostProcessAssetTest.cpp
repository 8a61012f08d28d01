// Effects and presets as data assets: read from their JSON, written back,
// referenced by a manager in a template, shared per loaded asset and
// forgotten when the asset goes.
#include <map>
#include <string>

#include "core/CoreFixture.h"
#include "core/DataAssetView.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Texture2D.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/PostProcessParams.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdColorGrading.h"
#include "render/postprocess/effects/TdFXAA3.h"

namespace {

using engine::Json;
using Lumora::GameFramework::DataAssetView;

// Stands in for asset loading: a map from path to object answers the references found in JSON. The
// map holds weak references, so a destroyed asset resolves to null like an unknown path.
class PostProcessAssetTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The requested type is ignored here, so an object of the wrong type does reach the field,
    // which has to refuse it itself.
    engine::SetAssetResolver([this](std::string_view path, std::string_view) -> engine::Object* {
      auto it = assets.find(std::string(path));
      return it == assets.end() ? nullptr : it->second.Get();
    });
  }
  void TearDown() override {
    // The resolver captures this fixture, so it must be removed before the fixture and its map go
    // away.
    engine::SetAssetResolver(nullptr);
    CoreTest::TearDown();
  }
  engine::DataAsset* AddAsset(const std::string& path, Json data) {
    auto* asset = engine::Asset::Create<engine::DataAsset>(path, std::move(data));
    assets[path] = asset;
    return asset;
  }
  // A camera with a manager read from JSON, as a template gives it.
  PostProcessManager* ManagerFrom(Json fields) {
    auto* object = engine::GameObject::Create("Main Camera");
    // Kept inactive so that the manager does not start before its fields are read. Tests that need
    // it running activate the object afterwards.
    object->SetActive(false);
    object->AddComponent<engine::Camera>();
    auto* manager = object->AddComponent<PostProcessManager>();
    engine::ReferenceTable refs;
    engine::Serializer s(engine::Serializer::Mode::Read, fields, refs);
    manager->Transfer(s);
    return manager;
  }
  static Json Ref(const std::string& path) { return {{"asset", path}, {"type", "DataAsset"}}; }

  std::map<std::string, engine::Ref<engine::Object>> assets;
};

TEST_F(PostProcessAssetTest, AnEffectReadsItsFieldsOverWhatInitGaveIt) {
  auto* lut = engine::Texture2D::Create(4, 4);
  // Put into the map directly, because AddAsset makes data assets only.
  assets["lut.png"] = lut;
  IPostProcess* fxaa = IPostProcess::FromJson(
      "fxaa", {{"type", "TdFXAA3"}, {"Enable", true}, {"luminanceSource", "Calculate"}, {"sharpness", 0.25}});
  ASSERT_NE(fxaa, nullptr);
  auto* typed = dynamic_cast<TdFXAA3*>(fxaa);
  ASSERT_NE(typed, nullptr);
  // The JSON names no title, so this value shows that Init ran first and that absent keys leave
  // its defaults standing.
  EXPECT_EQ(fxaa->Title, "FXAA");  // from Init
  EXPECT_TRUE(fxaa->Enable);
  EXPECT_EQ(typed->luminanceSource, TdFXAA3::LuminanceMode::Calculate);
  EXPECT_FLOAT_EQ(typed->sharpness, 0.25f);

  auto* grading = dynamic_cast<TdColorGrading*>(IPostProcess::FromJson(
      "grading", {{"type", "TdColorGrading"}, {"lookupTexture", {{"asset", "lut.png"}, {"type", "Texture2D"}}},
                  {"tintColor", {1, 0, 0, 1}}}));
  ASSERT_NE(grading, nullptr);
  EXPECT_EQ(grading->lookupTexture, lut);
  EXPECT_TRUE(grading->tintColor.Equals(engine::Color(1, 0, 0, 1)));
  EXPECT_EQ(m_log.Count(engine::LogType::Warning) + m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(PostProcessAssetTest, WhatAnEffectWritesReadsBackTheSame) {
  auto* bloom = engine::Asset::Create<TdBloom>();
  bloom->Init();
  bloom->Enable = true;
  bloom->intensity = 0.75f;
  bloom->radius = 3.5f;
  bloom->Weight = 2;
  const Json data = bloom->ToJson();
  EXPECT_EQ(data["type"], "TdBloom");
  auto* back = dynamic_cast<TdBloom*>(IPostProcess::FromJson("bloom", data));
  ASSERT_NE(back, nullptr);
  // Comparing the whole JSON also covers the fields that are not checked one by one.
  EXPECT_EQ(back->ToJson(), data);
  EXPECT_FLOAT_EQ(back->intensity, 0.75f);
  EXPECT_EQ(back->Weight, 2);
}

TEST_F(PostProcessAssetTest, BadEffectDataIsLoggedAndLosesNothingElse) {
  // An unknown type and data that is not an object each give null and one error.
  EXPECT_EQ(IPostProcess::FromJson("x", {{"type", "NoSuchEffect"}}), nullptr);
  EXPECT_EQ(IPostProcess::FromJson("y", Json::array()), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 2u);
  m_log.Clear();
  // A wrong kind keeps the field's value; an object of another type is refused by the field.
  AddAsset("preset", Json::object());
  auto* grading = dynamic_cast<TdColorGrading*>(IPostProcess::FromJson(
      "g", {{"type", "TdColorGrading"}, {"amount", "lots"}, {"hue", 0.5}, {"lookupTexture", Ref("preset")}}));
  ASSERT_NE(grading, nullptr);
  EXPECT_FLOAT_EQ(grading->hue, 0.5f);
  EXPECT_EQ(grading->lookupTexture, nullptr);
  EXPECT_GE(m_log.Count(engine::LogType::Warning) + m_log.Count(engine::LogType::Error), 1u);
}

TEST_F(PostProcessAssetTest, APresetReadsItsEntriesAndWritesThemBack) {
  const Json data = {{"m_datas",
                      {{{"Name", "Bloom"},
                        {"Enable", false},
                        {"Propertys", {{{"Key", "intensity"}, {"Value", "0.5"}}, {{"Key", "radius"}}}}},
                       {{"Name", "FXAA"}, {"Enable", true}, {"Propertys", Json::array()}}}}};
  PostProcessParams* preset = PostProcessParams::FromJson("preset", data);
  ASSERT_EQ(preset->m_datas.size(), 2u);
  EXPECT_EQ(preset->Name(), "preset");
  EXPECT_FALSE(preset->GetEffectEnable("Bloom"));
  EXPECT_TRUE(preset->GetEffectEnable("FXAA"));
  ASSERT_EQ(preset->m_datas[0].Propertys.size(), 2u);
  EXPECT_EQ(preset->m_datas[0].Propertys[0].Value, "0.5");
  EXPECT_FALSE(preset->m_datas[0].Propertys[1].Value.has_value());  // absent: none, the field left alone
  // Written, read and written again: both texts must agree, including the entry whose value is
  // absent.
  EXPECT_EQ(PostProcessParams::FromJson("again", preset->ToJson())->ToJson(), preset->ToJson());
  // Null JSON still gives a preset object, just one without entries.
  EXPECT_TRUE(PostProcessParams::FromJson("empty", Json())->m_datas.empty());
}

TEST_F(PostProcessAssetTest, AManagerTakesItsPresetAndPlacedEffectsFromDataAssets) {
  AddAsset("demo/Preset.asset",
           {{"m_datas", {{{"Name", "Bloom"}, {"Enable", true}, {"Propertys", {{{"Key", "intensity"}, {"Value", "2"}}}}},
                         {{"Name", "FXAA"}, {"Enable", false}}}}});
  // Starts switched off and without an intensity, so that the changes made by the preset can be
  // told from the asset's own values.
  AddAsset("demo/Bloom.asset", {{"type", "TdBloom"}, {"Enable", false}, {"radius", 6}});
  PostProcessManager* manager =
      ManagerFrom({{"m_params", Ref("demo/Preset.asset")}, {"EffectList", {Ref("demo/Bloom.asset"), Ref("gone")}}});
  ASSERT_NE(manager->m_params.Get(), nullptr);
  manager->gameObject()->SetActive(true);
  // The placed effect keeps its place and its values; the preset switched it on and set its intensity.
  ASSERT_EQ(manager->EffectList.size(), 13u);
  auto* bloom = dynamic_cast<TdBloom*>(manager->EffectList[0].Get());
  ASSERT_NE(bloom, nullptr);
  EXPECT_FLOAT_EQ(bloom->radius, 6.0f);
  EXPECT_FLOAT_EQ(bloom->intensity, 2.0f);
  EXPECT_TRUE(bloom->Enable);
  EXPECT_FALSE(manager->GetEffectListPost<TdFXAA3>()->Enable);

  // A copy (written, then read) names the same assets, so it shares the
  // preset and the placed effect; effects the manager made itself stay behind.
  Json written = Json::object();
  engine::ReferenceTable refs;
  engine::Serializer s(engine::Serializer::Mode::Write, written, refs);
  manager->Transfer(s);
  ASSERT_EQ(written["EffectList"].size(), 13u);
  // This effect was made by the manager and comes from no asset, so there is no path to write and
  // its place is saved as null.
  EXPECT_TRUE(written["EffectList"][1].is_null());
  // The copy stays inactive, so the null places have not been filled yet and can be checked below.
  PostProcessManager* copy = ManagerFrom(written);
  EXPECT_EQ(copy->m_params.Get(), manager->m_params.Get());
  ASSERT_EQ(copy->EffectList.size(), 13u);
  EXPECT_EQ(copy->EffectList[0].Get(), bloom);
  EXPECT_EQ(copy->EffectList[1].Get(), nullptr);
}

TEST_F(PostProcessAssetTest, ReadersOfOneAssetShareItsObjectUntilTheAssetGoes) {
  engine::DataAsset* asset = AddAsset("p", {{"m_datas", {{{"Name", "Bloom"}, {"Enable", true}}}}});
  // Two separate reads of one path must end at the same preset object, and SourceOf leads from
  // that object back to its asset.
  PostProcessManager* first = ManagerFrom({{"m_params", Ref("p")}});
  PostProcessManager* second = ManagerFrom({{"m_params", Ref("p")}});
  PostProcessParams* shared = first->m_params.Get();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(second->m_params.Get(), shared);
  EXPECT_EQ(DataAssetView<PostProcessParams>::SourceOf(shared), asset);
  // The bundle unloads: the next look-up forgets the view and destroys what it made.
  engine::Object::DestroyImmediate(asset);
  // A second asset is needed to cause a look-up that succeeds, since "p" now resolves to null.
  // Reading it clears out the view of the destroyed asset, and the first manager's reference then
  // gives null.
  AddAsset("q", {{"m_datas", Json::array()}});
  ManagerFrom({{"m_params", Ref("q")}});
  EXPECT_EQ(first->m_params.Get(), nullptr);
  first->gameObject()->SetActive(true);  // starts without a preset
  EXPECT_TRUE(first->isActiveAndEnabled());
}

}  // namespace
