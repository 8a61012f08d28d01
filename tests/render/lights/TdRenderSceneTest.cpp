// Scene point lights: at most three lights and their count, the culling
// mask, the current scene's activation, the tier gate and the colour rule.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Shader.h"
#include "engine/SystemInfo.h"
#include "render/lights/TdRenderMgr.h"
#include "render/lights/TdRenderScene.h"

namespace {

// Scene builds a root with child lights, and the scene component collects them on its first frame,
// so a test takes a Step before it reads the published globals. Only one scene is current at a
// time, which is why several tests build two and watch their roots' activation.
class TdRenderSceneTest : public testing_support::CoreTest {
 protected:
  void TearDown() override {
    // The reported system values are global, so the tier changed by one test must not reach the
    // next.
    engine::SystemInfo::Reset();
    CoreTest::TearDown();
  }
  // Light i stands at x = i, which lets a test tell from the position which lights were published.
  // A light belongs to the scene when its culling mask shares a bit with the scene mask.
  TdRenderScene* Scene(const char* name, int lights, int lightMask = 1, int sceneMask = 1) {
    auto* root = engine::GameObject::Create(name);
    for (int i = 0; i < lights; ++i) {
      auto* go = engine::GameObject::Create("light", root->transform());
      go->transform()->SetPosition({static_cast<float>(i), 0, 0});
      auto* l = go->AddComponent<engine::Light>();
      l->SetCullingMask(lightMask);
      l->SetColor({1, 0.5f, 0, 1});
      l->SetIntensity(2.0f);
    }
    auto* s = root->AddComponent<TdRenderScene>();
    // Setting the mask after the component is added is early enough, because the lights are
    // matched on the first frame.
    s->LightMask = sceneMask;
    return s;
  }
  static int Count() { return engine::Shader::GetGlobalInt("_POINT_LIGHT_COUNT"); }
};

TEST_F(TdRenderSceneTest, FiveMatchingLightsPublishTheFirstThreeWithTheColourRule) {
  Scene("town", 5);
  Step();
  EXPECT_EQ(Count(), 3);
  const auto& positions = engine::Shader::GetGlobalVectorArray("_POINT_LIGHT_POSITION");
  const auto& colors = engine::Shader::GetGlobalVectorArray("_POINT_LIGHT_COLOR");
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_EQ(positions[2], engine::Vector4(2, 0, 0, 10));
  // Colour times intensity is raised to the power 2.2: red is (1 * 2)^2.2 = 4.595 and green (0.5 *
  // 2)^2.2 = 1. The intensity itself travels in w.
  EXPECT_NEAR(colors[0].x, 4.595f, 1e-3f);
  EXPECT_NEAR(colors[0].y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(colors[0].z, 0.0f);
  EXPECT_FLOAT_EQ(colors[0].w, 2.0f);
}

TEST_F(TdRenderSceneTest, LightsOutsideTheMaskNeverRegisterAndTheSceneStaysActive) {
  // 4 and 1 share no bit, so no light matches and the scene never becomes the current one. The
  // later scene therefore has nothing to deactivate, and the id stays 0.
  TdRenderScene* other = Scene("other", 2, 4, 1);
  Step();
  EXPECT_EQ(other->ObjId, 0);
  Scene("town", 1);
  Step();
  EXPECT_TRUE(other->gameObject()->activeSelf());
}

TEST_F(TdRenderSceneTest, ASecondSceneDeactivatesTheFirstAndItsDestructionBringsItBack) {
  TdRenderScene* first = Scene("first", 1);
  Step();
  TdRenderScene* second = Scene("second", 2);
  Step();
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(Count(), 2);
  // Destroy takes effect with the following frame. Only then does the first scene become active
  // again and publish its single light.
  engine::Object::Destroy(second->gameObject());
  Step();
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(Count(), 1);
}

TEST_F(TdRenderSceneTest, BelowTheTopTierNothingIsWrittenWhileASceneIsRegistered) {
  engine::SystemInfoValues values = engine::SystemInfo::Current();
  values.graphicsTier = 2;
  engine::SystemInfo::Set(values);
  // Two lights could never give 7, so finding it unchanged proves that nothing was written.
  engine::Shader::SetGlobalInt("_POINT_LIGHT_COUNT", 7);
  Scene("town", 2);
  Step();
  EXPECT_EQ(Count(), 7);
}

TEST_F(TdRenderSceneTest, TheFirstFrameLogsTheRootAndItsLightCount) {
  Scene("town", 1);
  Step();
  EXPECT_TRUE(m_log.Contains("TdRenderScene started town: 1 point lights"));
}

}  // namespace
