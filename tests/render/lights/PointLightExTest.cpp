// Custom point lights: group states (also for lights enabled later), the
// late-frame republish, the empty slot, the hand-over when the publishing
// light goes, and the override component's take-over and restore.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Mathf.h"
#include "engine/Shader.h"
#include "render/lights/PointLightEx.h"
#include "render/lights/PointLightExCtrl.h"

namespace {

// Each light publishes under its id, which is its slot in shader arrays of three entries. One
// enabled light acts as the instance that writes the arrays for all, normally late in the frame,
// so most tests take a Step before they read Colors.
class PointLightExTest : public testing_support::CoreTest {
 protected:
  // Id and group are set while the object is inactive, because enabling the light places it in its
  // slot and applies any state its group already has. A group of -1 leaves it outside the group
  // states.
  PointLightEx* Light(int id, int group = -1, engine::Vector3 at = {}) {
    auto* go = engine::GameObject::Create("point");
    go->SetActive(false);
    go->transform()->SetPosition(at);
    auto* l = go->AddComponent<engine::Light>();
    l->SetRange(2.0f);
    auto* p = go->AddComponent<PointLightEx>();
    p->m_id = id;
    p->m_stateGroup = group;
    go->SetActive(true);
    return p;
  }
  static const std::vector<engine::Vector4>& Colors() {
    return engine::Shader::GetGlobalVectorArray("_Point_LightColor");
  }
};

TEST_F(PointLightExTest, AGroupStateSetsBothLightsAndTheNextLateFrameRepublishes) {
  PointLightEx* a = Light(0, 3);
  PointLightEx* b = Light(1, 3);
  Step();
  // The arrays have three entries even with two lights, so a shader can loop over a fixed size.
  ASSERT_EQ(Colors().size(), 3u);
  EXPECT_FLOAT_EQ(Colors()[0].x, 1.0f);
  PointLightEx::SetGroupState(3, 2);
  // The engine light changes inside the call itself; only the published colours wait for the late
  // frame.
  EXPECT_FLOAT_EQ(a->pointLight()->intensity(), 1.5f);
  EXPECT_FLOAT_EQ(b->pointLight()->intensity(), 1.5f);
  // The publishing light sees its own change first; the other's follows a frame later.
  Step(2);
  // Colours are published in linear space. White at intensity 1.5 gives 1.5 per channel, which is
  // then converted.
  EXPECT_NEAR(Colors()[0].x, engine::Mathf::GammaToLinearSpace(1.5f), 1e-5f);
  EXPECT_NEAR(Colors()[1].x, engine::Mathf::GammaToLinearSpace(1.5f), 1e-5f);
}

TEST_F(PointLightExTest, AStateSetBeforeItsLightsExistAppliesWhenTheyAreEnabled) {
  // Group 5 has no lights yet, so its state must be stored by group number and picked up when a
  // light is enabled.
  PointLightEx::SetGroupState(5, 0);
  PointLightEx* a = Light(0, 5);
  EXPECT_EQ(a->m_state, 0);
  EXPECT_FLOAT_EQ(a->pointLight()->intensity(), 0.0f);
}

TEST_F(PointLightExTest, AnEmptySlotMovesPointsAwayWithAZeroColour) {
  PointLightEx* a = Light(0, -1, {1, 2, 3});
  Step();
  const auto& m = engine::Shader::GetGlobalMatrixArray("_Point_WorldToLight");
  ASSERT_EQ(m.size(), 3u);
  // The matrix shifts points by 1000 in y, far outside the unit sphere in which a light acts.
  // Together with the zero colour, an unused slot adds nothing.
  EXPECT_EQ(m[1].MultiplyPoint3x4({0, 0, 0}), engine::Vector3(0, 1000, 0));
  EXPECT_EQ(Colors()[1], engine::Vector4(0, 0, 0, 0));
  // Slot 0: the light's unit sphere of radius 2 around (1, 2, 3).
  EXPECT_EQ(m[0].MultiplyPoint3x4({3, 2, 3}), engine::Vector3(1, 0, 0));
  (void)a;
}

TEST_F(PointLightExTest, DisablingThePublishingLightRepublishesTheRestAtOnce) {
  PointLightEx* a = Light(0);
  Light(1);
  Step();
  ASSERT_EQ(PointLightEx::Instance(), a);
  a->SetEnabled(false);
  // There is no Step before this check: the leaving light publishes once more itself, with its own
  // slot cleared and the other kept.
  EXPECT_EQ(Colors()[0], engine::Vector4(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(Colors()[1].x, 1.0f);
  // On the next frame a remaining light has taken over the role of the instance.
  Step();
  EXPECT_NE(PointLightEx::Instance(), nullptr);
}

TEST_F(PointLightExTest, AControlEnabledFirstTakesTheLightOverAndRestoresItOnDisable) {
  auto* ctrl = engine::GameObject::Create("ctrl")->AddComponent<PointLightExCtrl>();
  // The data is filled in while the control is off, so that enabling it already sees id 1 and not
  // the defaults.
  ctrl->SetEnabled(false);
  ctrl->m_newData.SetData(1, 0.5f, 0.0f, 0.0f, 1.0f, 4.0f, 0.0f, 2.0f, 3.0f);
  ctrl->SetEnabled(true);
  // The light arrives after its control, so the take-over has to happen when the light is enabled.
  // The control keeps the old values for the way back.
  PointLightEx* p = Light(1);
  EXPECT_TRUE(ctrl->m_isSetOldData);
  EXPECT_FLOAT_EQ(p->pointLight()->color().r, 0.5f);
  EXPECT_FLOAT_EQ(p->OverloadIntensity(), 3.0f);
  // Here the light is disabled, not the control. It must still get its own colour, intensity and
  // overload intensity back, and the control must forget the saved values so that they are not
  // applied twice.
  p->SetEnabled(false);
  EXPECT_FALSE(ctrl->m_isSetOldData);
  EXPECT_FLOAT_EQ(p->pointLight()->color().r, 1.0f);
  EXPECT_FLOAT_EQ(p->pointLight()->intensity(), 1.0f);
  EXPECT_FLOAT_EQ(p->OverloadIntensity(), 1.5f);
}

TEST_F(PointLightExTest, TwoControlsEachFollowTheirOwnLight) {
  PointLightExCtrl* ctrls[2];
  for (int id = 0; id < 2; ++id) {
    auto* go = engine::GameObject::Create("ctrl");
    go->SetActive(false);
    ctrls[id] = go->AddComponent<PointLightExCtrl>();
    // The reds differ, 0.25 for id 0 and 0.5 for id 1, so a mix-up of the two lights would show.
    ctrls[id]->m_newData.SetData(id, 0.25f * static_cast<float>(id + 1), 0, 0, 1, 1, 0, 1, 1.5f);
    go->SetActive(true);
  }
  PointLightEx* a = Light(0);
  PointLightEx* b = Light(1);
  EXPECT_TRUE(ctrls[0]->m_isSetOldData);
  EXPECT_TRUE(ctrls[1]->m_isSetOldData);
  EXPECT_FLOAT_EQ(a->pointLight()->color().r, 0.25f);
  EXPECT_FLOAT_EQ(b->pointLight()->color().r, 0.5f);
  // Only the light with the same id is restored; the other stays under its own control.
  ctrls[1]->SetEnabled(false);
  EXPECT_FLOAT_EQ(b->pointLight()->color().r, 1.0f);
  EXPECT_FLOAT_EQ(a->pointLight()->color().r, 0.25f);
}

}  // namespace
