// City scene helpers: the fog's fade and hide, its blink start, the
// controller's fog creation, buildings snapping to half cells and planar
// shadows keeping their bounds; the dissolve effect's lifetime through the
// packed demo's fog template.
#include <gtest/gtest.h>

#include "assets/LoadModule.h"
#include "assets/ResourceModule.h"
#include "common/EngineFixture.h"
#include "common/PackedDemo.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/TweenPackage.h"
#include "engine/render/MeshFilter.h"
#include "garden/scenes/CityBuilding.h"
#include "garden/scenes/CityFog.h"
#include "garden/scenes/CityMapController.h"
#include "garden/scenes/PlaneShadowEx.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

// Builds fogs by hand from a root and a child mesh, without templates or content modules. The city
// tests in it that need no fog use only the engine set up by the base fixture.
class CityScenesTest : public testing_support::EngineTest {
 protected:
  // The fog component sits on the root and its Item is the child, so hiding the item leaves the
  // component active and able to run. FadeSpeed is set before any Init.
  CityFog* MakeFog(float fadeSpeed) {
    auto* go = engine::GameObject::Create("fog");
    auto* item = engine::GameObject::Create("fog_mesh", go->transform());
    auto* renderer = item->AddComponent<engine::MeshRenderer>();
    m_shared = engine::Material::Create("fog", engine::Shader::Find("City/Fog"));
    renderer->SetSharedMaterial(m_shared);
    auto* fog = go->AddComponent<CityFog>();
    fog->Item = item->transform();
    fog->FadeSpeed = fadeSpeed;
    return fog;
  }
  // The material last given to a fog's renderer, kept to tell it apart from the one the fog makes
  // for itself.
  engine::Material* m_shared = nullptr;
};

// Init(false) hides the item and makes no material. Init(true) gives the fog a material of its
// own, so fading one fog does not change others that use the shared one.
TEST_F(CityScenesTest, InitShowsTheItemOnItsOwnMaterialAtAlphaOne) {
  CityFog* fog = MakeFog(10);
  fog->Init(false);
  EXPECT_FALSE(fog->Item->gameObject()->activeSelf());
  EXPECT_EQ(fog->FogMaterial(), nullptr);
  fog->Init(true);
  EXPECT_TRUE(fog->Item->gameObject()->activeSelf());
  ASSERT_NE(fog->FogMaterial(), nullptr);
  EXPECT_NE(fog->FogMaterial(), m_shared);
  EXPECT_EQ(fog->FogMaterial()->GetFloat("_Alpha"), 1.0f);
}

// No Step runs here: with speed 0 there is no fade to wait for, so Dissolve has to hide the item
// before it returns.
TEST_F(CityScenesTest, DissolveWithFadeSpeedZeroHidesAtOnceAndSetsNoFade) {
  CityFog* fog = MakeFog(0);
  fog->Init(true);
  fog->Dissolve();
  EXPECT_FALSE(fog->Item->gameObject()->activeSelf());
  EXPECT_FALSE(fog->IsFading());
  EXPECT_EQ(fog->EffectInstance(), nullptr);
}

TEST_F(CityScenesTest, AtFadeSpeedTenTheFogIsGoneAfterATenthOfASecond) {
  CityFog* fog = MakeFog(10);
  fog->Init(true);
  fog->Dissolve();
  EXPECT_TRUE(fog->IsFading());
  Step(1, 0.05f);
  // Alpha falls by speed times frame time: 1 - 10 * 0.05 = 0.5.
  EXPECT_NEAR(fog->Alpha(), 0.5f, 1e-5f);
  EXPECT_NEAR(fog->FogMaterial()->GetFloat("_Alpha"), 0.5f, 1e-5f);
  EXPECT_TRUE(fog->Item->gameObject()->activeSelf());
  Step(1, 0.05f);
  // The second step takes off the other 0.5. The comparison is exact, so the fade must end on 0
  // itself, and the item is hidden in that same step.
  EXPECT_EQ(fog->Alpha(), 0.0f);
  EXPECT_EQ(fog->FogMaterial()->GetFloat("_Alpha"), 0.0f);
  EXPECT_FALSE(fog->Item->gameObject()->activeSelf());
  EXPECT_FALSE(fog->IsFading());
  // Shown again at alpha 1.
  fog->Init(true);
  EXPECT_EQ(fog->FogMaterial()->GetFloat("_Alpha"), 1.0f);
  EXPECT_TRUE(fog->Item->gameObject()->activeSelf());
}

TEST_F(CityScenesTest, BlinkStartsAtTheEnginesTime) {
  CityFog* fog = MakeFog(10);
  fog->SetBlink();  // no material yet: nothing
  fog->Init(true);
  // Moves the clock to about 0.75 s, so that a start time left at 0 cannot pass for the engine's
  // time.
  Step(3, 0.25f);
  fog->SetBlink();
  EXPECT_FLOAT_EQ(fog->FogMaterial()->GetFloat("_BlinkStart"), engine::Shader::GetGlobalVector("_Time").y);
  EXPECT_GT(fog->FogMaterial()->GetFloat("_BlinkStart"), 0.0f);
}

TEST_F(CityScenesTest, AControllerWithoutAFogDoesNothing) {
  auto* controller = engine::GameObject::Create("city")->AddComponent<CityMapController>();
  // A path is set, so the missing fog below comes from the false argument and not from an empty
  // path.
  controller->FogPath = "demo/city/city_fog.prefab";
  controller->InitFog(false);
  controller->SetFogDissolve();
  controller->SetFogBlink();
  EXPECT_EQ(controller->Fog(), nullptr);
  EXPECT_EQ(controller->transform()->ChildCount(), 0);
  // No resource module: the fog template cannot come, and no fog is kept.
  controller->InitFog(true);
  EXPECT_EQ(controller->Fog(), nullptr);
}

// The results are those of doubling, cutting off the fraction and halving: 2.26 gives 4.52, 4,
// 2.0, and -1.24 gives -2.48, -2, -1.0. Rounding down would turn -1.24 into -1.5. Values already
// on a half cell stay put.
TEST(CityBuildingTest, FixPositionSnapsToHalfCellsTowardZero) {
  struct Case {
    float in, out;
  };
  for (const Case& c : {Case{2.26f, 2.0f}, Case{-1.24f, -1.0f}, Case{1.74f, 1.5f}, Case{-0.7f, -0.5f}, Case{0.49f, 0.0f},
                        Case{-0.49f, 0.0f}, Case{3.5f, 3.5f}, Case{-2.0f, -2.0f}}) {
    EXPECT_EQ(CityBuilding::SnapHalf(c.in), c.out) << c.in;
  }
}

// The snap is applied to the local x and z, and the building's id is left alone.
TEST_F(CityScenesTest, FixPositionKeepsY) {
  auto* building = engine::GameObject::Create("building")->AddComponent<CityBuilding>();
  building->SetBID(42);
  building->transform()->SetLocalPosition(Vector3(2.26f, 3.0f, -1.24f));
  building->FixPosition();
  EXPECT_EQ(building->transform()->LocalPosition(), Vector3(2.0f, 3.0f, -1.0f));
  EXPECT_EQ(building->BID(), 42);
}

TEST_F(CityScenesTest, APlaneShadowThatDoesNotMoveLeavesItsBoundsAfterTheFirstRefresh) {
  auto* go = engine::GameObject::Create("shadow");
  // Kept inactive while it is put together, so that m_scale is already set when the component
  // wakes on SetActive(true).
  go->SetActive(false);
  go->transform()->SetPosition(Vector3(1, 0, 2));
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto* shadow = go->AddComponent<PlaneShadowEx>();
  shadow->m_scale = 3.0f;
  go->SetActive(true);
  EXPECT_EQ(shadow->m_renderer.Get(), renderer);
  // The first refresh comes with the activation, before any Step. Its write count is the baseline
  // for the checks below.
  const int writes = renderer->boundsWrites();
  EXPECT_GT(writes, 0);
  EXPECT_TRUE(renderer->HasSetBounds());
  EXPECT_EQ(renderer->bounds().center, Vector3(1, 0, 2));
  // Five frames without movement must not write again; the move after them must, and the centre
  // follows the object.
  Step(5);
  EXPECT_EQ(renderer->boundsWrites(), writes);
  go->transform()->SetPosition(Vector3(4, 0, 2));
  Step();
  EXPECT_GT(renderer->boundsWrites(), writes);
  EXPECT_EQ(renderer->bounds().center, Vector3(4, 0, 2));
}

TEST_F(CityScenesTest, TheBoundsAreTheAutomaticBoxScaled) {
  auto* go = engine::GameObject::Create("shadow");
  go->SetActive(false);
  auto* mesh = new engine::Mesh("quad");
  // These two corners span a box of size (2, 0, 2), which a scale of 2 turns into (4, 0, 4).
  mesh->SetVertices({Vector3(-1, 0, -1), Vector3(1, 0, 1)});
  mesh->RecalculateBounds();
  go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  auto* shadow = go->AddComponent<PlaneShadowEx>();
  shadow->m_scale = 2.0f;
  go->SetActive(true);
  EXPECT_EQ(renderer->bounds().Size(), Vector3(4, 0, 4));
  // Scaling the bounds already set would give (8, 0, 8) here.
  shadow->RefreshBound(true);  // from the automatic box again, not the scaled one
  EXPECT_EQ(renderer->bounds().Size(), Vector3(4, 0, 4));
}

// --- the dissolve effect, through the packed demo's templates --------------------------

class CityFogDemoTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The skip returns from SetUp, so the content modules are not started and the test body does
    // not run.
    if (!testing_support::MountPackedDemo()) GTEST_SKIP() << "no packed demo";
    testing_support::StartContentModules();
  }
  // Drives the two modules by hand before each engine frame, all with the same time step, so
  // loading moves on together with the tweens.
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      LoadModule::Instance()->Update(dt);
      ResourceModule::Instance()->Update(dt);
      Step(1, dt);
    }
  }
};

TEST_F(CityFogDemoTest, TheDissolveEffectLivesDissolveTimeFromTheLastDissolve) {
  auto* controller = engine::GameObject::Create("city")->AddComponent<CityMapController>();
  controller->FogPath = "demo/city/city_fog.prefab";
  controller->InitFog(true);
  CityFog* fog = controller->Fog();
  ASSERT_NE(fog, nullptr);
  EXPECT_TRUE(fog->Item->gameObject()->activeSelf());
  // The frame counts below rely on this value: an effect is released one second after the last
  // dissolve.
  EXPECT_EQ(fog->DissolveTime, 1.0f);

  controller->SetFogDissolve();
  engine::GameObject* first = fog->EffectInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->Parent(), fog->transform());
  // The single running tween is the delayed release of the effect.
  EXPECT_EQ(engine::TweenPackage::RunningCount(), 1);
  Frames(5, 0.1f);
  // Called 0.5 s into the first effect. It has to cancel the pending release and start a new one,
  // otherwise the old one would end the effect at 1.0 s.
  controller->SetFogDissolve();
  ASSERT_NE(fog->EffectInstance(), nullptr);
  // The first call's delayed release went with the second call.
  EXPECT_EQ(engine::TweenPackage::RunningCount(), 1);
  Frames(7, 0.1f);  // 1.2 s after the first dissolve, 0.7 s after the second
  EXPECT_NE(fog->EffectInstance(), nullptr);
  // Now 1.1 s after the second dissolve, just past its release.
  Frames(4, 0.1f);
  EXPECT_EQ(fog->EffectInstance(), nullptr);
  EXPECT_FALSE(fog->Item->gameObject()->activeSelf());
}

}  // namespace
