// The material, render and render-settings marks: the registry of named
// materials, greying by per-renderer copies, partial render-settings
// snapshots, and the effect that stays hidden after its hierarchy was off.
#include <gtest/gtest.h>

#include <string>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/RenderSettings.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/scene/EffectHideMark.h"
#include "render/scene/MaterialMark.h"
#include "render/scene/RenderMark.h"
#include "render/scene/RenderSettingsController.h"

namespace {

using engine::GameObject;
using engine::Material;

// Builds small scenes of game objects, drives the mark and settings components directly, and reads
// the outcome back from their public fields, the materials and the live render settings. Marks are
// looked up by name in a static registry, so the fixture clears it after each test, or one test's
// names would still be taken in the next. The helpers attach renderer and material before the
// mark, because a mark on an active object wakes inside AddComponent and picks up its name and
// material there. Tests that depend on frame work call Step before they check.
class MarksTest : public testing_support::CoreTest {
 protected:
  void TearDown() override {
    // The static mark state goes first, while the base fixture has not yet been torn down.
    MaterialMark::ResetStatics();
    CoreTest::TearDown();
  }
  // The counter gives each call its own shader name, Test/Mark1, Test/Mark2 and so on across the
  // tests of one run. The shader declares _Lerp so that a write through a mark can be read back
  // from the material.
  static Material* NewMaterial(const char* name) {
    static int n = 0;
    return Material::Create(name, engine::Shader::Create(std::string("Test/Mark") + std::to_string(++n), {"_Lerp"}));
  }
  static MaterialMark* Mark(const char* objectName, Material* mat) {
    auto* go = GameObject::Create(objectName);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    return go->AddComponent<MaterialMark>();
  }
};

TEST_F(MarksTest, TheFirstMarkOfANameStaysRegisteredWhenADuplicateGoes) {
  Material* first = NewMaterial("first");
  Material* second = NewMaterial("second");
  MaterialMark* a = Mark("HotmapPlane", first);
  // Neither mark is given a name, so both fall back to the object name and compete for one
  // registry key.
  MaterialMark* b = Mark("HotmapPlane", second);
  EXPECT_EQ(a->m_mat.Get(), first) << "an empty material takes the renderer's shared one";
  EXPECT_EQ(MaterialMark::Find("HotmapPlane"), a);

  // Immediate destruction lets the registry be checked on the next line without stepping a frame.
  engine::Object::DestroyImmediate(b->gameObject());
  ASSERT_EQ(MaterialMark::Find("HotmapPlane"), a) << "the duplicate held no entry, so it takes none away";
  MaterialMark::SetMatFloat("HotmapPlane", "_Lerp", 0.5f);
  EXPECT_FLOAT_EQ(first->GetFloat("_Lerp"), 0.5f);
  EXPECT_FLOAT_EQ(second->GetFloat("_Lerp"), 0.0f);

  engine::Object::DestroyImmediate(a->gameObject());
  EXPECT_EQ(MaterialMark::Find("HotmapPlane"), nullptr);
  MaterialMark::SetMatFloat("HotmapPlane", "_Lerp", 1.0f);  // unregistered: nothing
  EXPECT_FLOAT_EQ(first->GetFloat("_Lerp"), 0.5f);
}

TEST_F(MarksTest, AMarkWithoutANameTakesItsObjectsName) {
  auto* go = GameObject::Create("object");
  auto* mark = go->AddComponent<MaterialMark>();  // awake with no renderer: no material
  EXPECT_EQ(mark->m_name, "object");
  EXPECT_EQ(mark->m_mat.Get(), nullptr);
  MaterialMark::SetMatFloat("object", "_Lerp", 1.0f);  // a mark without material does nothing
}

TEST_F(MarksTest, GreyingCopiesOnceAndTurningBackRestoresTheStoredMaterials) {
  Material* shared0 = NewMaterial("a");
  Material* shared1 = NewMaterial("b");
  auto* root = GameObject::Create("root");
  auto* r1 = root->AddComponent<engine::MeshRenderer>();
  r1->SetSharedMaterials({shared0, shared1});
  auto* child = GameObject::Create("child", root->transform());
  auto* r2 = child->AddComponent<engine::MeshRenderer>();
  r2->SetSharedMaterial(shared0);
  auto* hidden = GameObject::Create("hidden", root->transform());
  hidden->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared1);
  // Switched off before the mark is added, because the mark gathers its renderers as it wakes.
  // That leaves r1 and r2 in m_dic.
  hidden->SetActive(false);

  auto* mark = root->AddComponent<RenderMark>();
  ASSERT_EQ(mark->m_dic.size(), 2u) << "the renderers of the object and its active descendants";
  // Counted after the scene is complete, so later differences come from greying alone.
  const size_t before = engine::Asset::LiveCount();

  mark->SetGray(true);
  Material* copy = r1->sharedMaterials()[0].Get();
  ASSERT_NE(copy, shared0);
  EXPECT_TRUE(copy->IsKeywordEnabled(RenderMark::kGrayKeyword));
  EXPECT_TRUE(r1->sharedMaterials()[1]->IsKeywordEnabled(RenderMark::kGrayKeyword));
  EXPECT_FALSE(shared0->IsKeywordEnabled(RenderMark::kGrayKeyword)) << "the shared materials stay as they were";
  mark->SetGray(true);
  EXPECT_EQ(r1->sharedMaterials()[0].Get(), copy) << "an unchanged state copies nothing again";
  // Two slots on r1 and one on r2 make three copies. shared0 is used by both renderers and is
  // copied once for each, not once overall.
  EXPECT_EQ(engine::Asset::LiveCount(), before + 3);

  mark->SetGray(false);
  // The frame gives a deferred destruction of the copies time to happen before the live count is
  // read.
  Step();
  EXPECT_EQ(r1->sharedMaterials()[0].Get(), shared0);
  EXPECT_EQ(r1->sharedMaterials()[1].Get(), shared1);
  EXPECT_EQ(r2->sharedMaterial(), shared0);
  EXPECT_EQ(engine::Asset::LiveCount(), before) << "no copy is left alive";
}

TEST_F(MarksTest, ASnapshotCoversOnlyItsFlaggedSettings) {
  auto& live = engine::RenderSettings::Current();
  live.fog = false;
  live.fogColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
  live.fogDensity = 0.25f;
  const engine::Color ambient = live.ambientSkyColor;

  auto* c = GameObject::Create("settings")->AddComponent<RenderSettingsController>();
  // A field with a leading underscore is the flag that includes a setting; its namesake without
  // the underscore holds the value.
  c->renderSettingsData._fog = true;
  c->renderSettingsData.fog = true;
  c->renderSettingsData._fogColor = true;
  c->renderSettingsData.fogColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  c->renderSettingsData.fogDensity = 0.9f;  // not flagged
  // Given a value but no flag, so the live ambient colour must still equal the one saved above.
  c->renderSettingsData.skyColorOrAmbientColor = engine::Color(0, 1, 0, 1);

  // With true, the live values are recorded before they are overwritten. The origin therefore
  // holds fog off while the live fog is on; recording afterwards would leave nothing to restore.
  c->ApplyRenderSettings(true);
  EXPECT_TRUE(live.fog);
  EXPECT_EQ(live.fogColor, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(live.fogDensity, 0.25f);
  EXPECT_EQ(live.ambientSkyColor, ambient);
  EXPECT_FALSE(c->OriginRenderSettingsData().fog);
  EXPECT_TRUE(c->OriginRenderSettingsData()._fogColor) << "the origin keeps the snapshot's flags";

  // Changed between apply and restore on purpose: a restore that ignored the flags would overwrite
  // this 0.5.
  live.fogDensity = 0.5f;
  c->RestoreRenderSettings();
  EXPECT_FALSE(live.fog);
  EXPECT_EQ(live.fogColor, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_FLOAT_EQ(live.fogDensity, 0.5f) << "an unflagged setting is left alone";

  // Without recording, the origin stays.
  live.fogColor = engine::Color(0, 0, 1, 1);
  c->ApplyRenderSettings(false);
  EXPECT_EQ(c->OriginRenderSettingsData().fogColor, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));

  // Live fog is red here from the apply above, and saving takes that red into the controller's own
  // snapshot. The next apply brings it back over the black set in between.
  c->SaveCurrentRenderSettings();
  live.fogColor = engine::Color(0, 0, 0, 1);
  c->ApplyRenderSettings(false);
  EXPECT_EQ(live.fogColor, engine::Color(1.0f, 0.0f, 0.0f, 1.0f)) << "saved from the live value of the last apply";

  auto* other = GameObject::Create("other")->AddComponent<RenderSettingsController>();
  // What is copied is the recorded origin, the first fog colour, and not the red of the snapshot.
  other->CopyOriginRenderSettingsData(c);
  EXPECT_EQ(other->OriginRenderSettingsData().fogColor, engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(MarksTest, StartApplyRecordsAndAppliesOnTheFirstFrame) {
  auto& live = engine::RenderSettings::Current();
  live.haloStrength = 0.5f;
  auto* c = GameObject::Create("settings")->AddComponent<RenderSettingsController>();
  // Setting this after AddComponent is still in time, since the apply waits for the first frame.
  // An origin of 0.5 next to a live 2.0 shows that recording came before writing.
  c->isStartApply = true;
  c->renderSettingsData._haloStrength = true;
  c->renderSettingsData.haloStrength = 2.0f;
  Step();
  EXPECT_FLOAT_EQ(live.haloStrength, 2.0f);
  EXPECT_FLOAT_EQ(c->OriginRenderSettingsData().haloStrength, 0.5f);
}

TEST_F(MarksTest, AnEffectSwitchedOffWithItsParentStaysHidden) {
  auto* parent = GameObject::Create("parent");
  auto* effect = GameObject::Create("effect", parent->transform());
  effect->AddComponent<EffectHideMark>();
  // The parent's change leaves a child's own active flag alone, so without the mark the effect
  // would return with the parent. The mark clears that flag, and only an explicit SetActive on the
  // effect shows it again.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(effect->activeInHierarchy());

  effect->SetActive(true);
  auto* mark = effect->GetComponent<EffectHideMark>();
  mark->SetEnabled(false);
  EXPECT_FALSE(effect->activeSelf()) << "disabling only the component hides the object too";
}

}  // namespace
