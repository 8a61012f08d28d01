// SoundItem and CameraDistanceSoundControl on the sound module, and the
// clean-up tick's allocations once warm.
#include "platform/sound/SoundItem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assets/config/GameSettingData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "platform/sound/CameraDistanceSoundControl.h"
#include "platform/sound/AllocationCounter.h"
#include "platform/sound/SoundFixture.h"

namespace {

using namespace sound_testing;

TEST_F(SoundTest, ASoundItemPlaysItsCuesWhenEnabledAndStopsWhenDisabled) {
  engine::GameObject* go = engine::GameObject::Create("flyer");
  go->SetActive(false);
  auto* item = go->AddComponent<SoundItem>();
  item->CueNames = {"ui_click", "vo_hello"};
  go->SetActive(true);
  ASSERT_NE(item->Source(), nullptr);
  EXPECT_TRUE(item->Source()->use3D());
  EXPECT_EQ(Active("ui_click"), 1);
  EXPECT_EQ(Active("vo_hello"), 1);
  for (const auto& p : audio->Playbacks()) EXPECT_EQ(p.source, item->Source()->SourceId());
  go->SetActive(false);
  EXPECT_EQ(Active("ui_click"), 0);

  // The scene pause holds plays back, except on items that ignore it.
  SoundItem::SetScenePause(true);
  item->Play("ui_click");
  EXPECT_EQ(Active("ui_click"), 0);
  item->isIgnoreScenePause = true;
  item->Play("ui_click");
  EXPECT_EQ(Active("ui_click"), 1);
  SoundItem::SetScenePause(false);
}

TEST_F(SoundTest, ASoundItemNeitherPositionedNorStandAloneUsesTheSharedSources) {
  auto* item = engine::GameObject::Create("button")->AddComponent<SoundItem>();
  item->use3D = false;
  item->standaloneIn2D = false;
  item->Play(std::vector<std::string>{"ui_click"});
  EXPECT_EQ(item->Source(), nullptr);
  ASSERT_EQ(Active("ui_click"), 1);
  EXPECT_EQ(audio->Playbacks().back().source, sound->SoundSource()->SourceId());
  item->Stop();  // no source of its own: nothing
  EXPECT_EQ(Active("ui_click"), 1);
}

class DistanceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    CameraDistanceSoundControl::gameRunning = [] { return true; };
    GameSettingData::Instance().SoundDistanceControls = {{"Ambience", "Distance"}};
    camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    control = camera->gameObject()->AddComponent<CameraDistanceSoundControl>();
    control->TargetCamera = camera;
  }
  float Applied() const { return audio->Control("Ambience", "Distance"); }
  void MoveTo(float z) {
    camera->transform()->SetLocalPosition(engine::Vector3(0, 0, z));
    Step();
  }
  engine::Camera* camera = nullptr;
  CameraDistanceSoundControl* control = nullptr;
};

TEST_F(DistanceTest, TheDistanceMapsOntoTheRangeAndSmallMovesAreIgnored) {
  control->Param = engine::Vector4(10, 20, 0, 1);
  MoveTo(15);
  EXPECT_FLOAT_EQ(Applied(), 0.5f);
  MoveTo(15.05f);
  EXPECT_FLOAT_EQ(control->Value(), 15.0f);
  EXPECT_FLOAT_EQ(Applied(), 0.5f);
  MoveTo(30);
  EXPECT_FLOAT_EQ(Applied(), 1.0f);
  // Its own pairs, when it has them.
  control->Controls = {{"Birds", "Range"}};
  MoveTo(12);
  EXPECT_FLOAT_EQ(audio->Control("Birds", "Range"), 0.2f);
  EXPECT_FLOAT_EQ(Applied(), 1.0f);
  // An orthographic camera's size is its distance.
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(18);
  Step();
  EXPECT_FLOAT_EQ(audio->Control("Birds", "Range"), 0.8f);
}

TEST_F(DistanceTest, ARangeOfNoWidthAppliesNothing) {
  control->Param = engine::Vector4(10, 10, 0, 1);
  MoveTo(5);
  MoveTo(15);
  EXPECT_TRUE(std::isnan(Applied()));
  EXPECT_FLOAT_EQ(control->Value(), 15.0f);
}

TEST_F(DistanceTest, WithoutTheGameRunningItDisablesItself) {
  Step();  // the first one starts while the game runs
  CameraDistanceSoundControl::gameRunning = nullptr;
  auto* other = engine::GameObject::Create("other")->AddComponent<CameraDistanceSoundControl>();
  Step();
  EXPECT_FALSE(other->enabled());
  EXPECT_TRUE(control->enabled()) << "started while the game ran";
}

TEST_F(SoundTest, TheCleanUpTickAllocatesNothingOnceWarm) {
  audio->SetCueDuration("ui_click", 100.0);
  for (int i = 0; i < 8; ++i) sound->Play(engine::Vector3(static_cast<float>(i), 0, 0), "ui_click");
  sound->Play("bgm_main");
  sound->Play("vo_hello");
  sound->CleanUp();
  sound->CleanUp();
  size_t allocations = 0;
  {
    testing_support::AllocationCounter counter;
    for (int i = 0; i < 100; ++i) {
      Clock().Advance(0.5);
      sound->CleanUp();
    }
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(sound->PositionSources(), 8u);
}

}  // namespace
