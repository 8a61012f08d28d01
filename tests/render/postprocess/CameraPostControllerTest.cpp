// The quality switch: the row's post-processing switch turns the manager
// and the effects that were on at the first frame on and off in the right
// order, and the row's scale sets the post resolution, also with
// AlwaysEnable and whenever the quality changes.
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "render/postprocess/CameraPostController.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/effects/TdBloom.h"
#include "render/postprocess/effects/TdFXAA3.h"
#include "render/postprocess/effects/TdFinal.h"
#include "render/postprocess/effects/TdSSSS.h"
#include "render/quality/QualityFixture.h"

namespace {

using Lumora::GameFramework::CameraPostController;
using Lumora::GameFramework::GameSettingData;
using Lumora::GameFramework::QualityHelper;
using Lumora::GameFramework::QualitySettingLevel;

// Notes whether its switch was still on when the stack stopped it.
class SwitchProbe : public IPostProcess {
 public:
  SwitchProbe() : IPostProcess("SwitchProbe") {}
  void Init() override { Title = "Probe"; }
  void DoDisable() override {
    disabledWhileOn = Enable;
    IPostProcess::DoDisable();
  }
  void DoEnable(PostProcessHandle* handle) override {
    enabledWhileOn = Enable;
    IPostProcess::DoEnable(handle);
  }
  bool disabledWhileOn = false;
  bool enabledWhileOn = false;
};

class CameraPostControllerTest : public testing_support::QualityTest {
 protected:
  void SetUp() override {
    QualityTest::SetUp();
    FiveRows();  // LOW (1): no post-processing at 0.6; MEDIUM (2): on at 0.7
    GameSettingData::Instance().EnableMinResolution = false;
  }
  CameraPostController* Controlled(bool alwaysEnable = false) {
    object = engine::GameObject::Create("Main Camera");
    object->SetActive(false);
    object->AddComponent<engine::Camera>();
    manager = object->AddComponent<PostProcessManager>();
    probe = engine::Asset::Create<SwitchProbe>();
    probe->Init();
    probe->Enable = true;
    manager->EffectList.push_back(probe);
    auto* c = object->AddComponent<CameraPostController>();
    c->AlwaysEnable = alwaysEnable;
    object->SetActive(true);
    return c;
  }
  static void Level(QualitySettingLevel level) { QualityHelper::SetCurrentSettingLevel(level); }

  engine::GameObject* object = nullptr;
  PostProcessManager* manager = nullptr;
  SwitchProbe* probe = nullptr;
};

TEST_F(CameraPostControllerTest, ARowWithoutPostProcessingStopsTheManagerThenClearsTheCollectedSwitches) {
  Level(QualitySettingLevel::LOW);
  CameraPostController* c = Controlled();
  Step();
  EXPECT_FALSE(manager->enabled());
  EXPECT_FALSE(manager->Run);
  EXPECT_TRUE(probe->disabledWhileOn);  // stopped before its switch was cleared
  EXPECT_FALSE(probe->Enable);
  EXPECT_FALSE(manager->GetEffectListPost<TdFXAA3>()->Enable);
  EXPECT_FALSE(manager->GetEffectListPost<TdBloom>()->Enable);
  EXPECT_TRUE(manager->GetEffectListPost<TdFinal>()->Enable);
  ASSERT_EQ(c->effects().size(), 3u);  // the probe, FXAA and bloom; never the final stage or SSSS
  EXPECT_EQ(manager->StoredResolution().width, 648);
  EXPECT_EQ(manager->StoredResolution().height, 1440);

  // The quality comes back: the switches first, then the manager; each effect
  // gets its DoEnable at the next late frame.
  Level(QualitySettingLevel::MEDIUM);
  EXPECT_TRUE(manager->enabled());
  EXPECT_TRUE(manager->Run);
  EXPECT_TRUE(manager->GetEffectListPost<TdBloom>()->Enable);
  EXPECT_FALSE(manager->GetEffectListPost<TdSSSS>()->Enable);
  EXPECT_EQ(manager->StoredResolution().width, 756);
  Step();
  EXPECT_TRUE(probe->enabledWhileOn);
  EXPECT_TRUE(probe->LastEnable);
}

TEST_F(CameraPostControllerTest, AlwaysEnableKeepsTheManagerAndOnlyFollowsTheResolution) {
  Level(QualitySettingLevel::LOW);
  Controlled(true);
  Step();
  EXPECT_TRUE(manager->enabled());
  EXPECT_TRUE(probe->Enable);
  EXPECT_EQ(manager->StoredResolution().width, 648);
  Level(QualitySettingLevel::VERY_HIGH);
  EXPECT_EQ(manager->StoredResolution().width, 1080);
  EXPECT_EQ(manager->PostResolution().height, 2400);
  manager->SetEnabled(false);
  Level(QualitySettingLevel::HIGH);
  EXPECT_FALSE(manager->enabled());
}

TEST_F(CameraPostControllerTest, WithoutAManagerItDoesNothingAndListensToNothing) {
  auto* lonely = engine::GameObject::Create("Camera");
  auto* c = lonely->AddComponent<CameraPostController>();
  Step();
  EXPECT_EQ(c->manager(), nullptr);
  Level(QualitySettingLevel::MEDIUM);
  EXPECT_TRUE(c->effects().empty());

  // Destroyed controllers stop listening.
  Level(QualitySettingLevel::MEDIUM);
  CameraPostController* controlled = Controlled();
  Step();
  engine::Object::DestroyImmediate(controlled);
  Level(QualitySettingLevel::LOW);
  EXPECT_TRUE(manager->enabled());
}

}  // namespace
