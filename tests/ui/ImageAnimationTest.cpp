// Sprite-frame animations on an image: the names each component shows, seen
// through a recording sprite-name hook, on a scripted clock.
#include "ui/ImageAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/SpriteSetterHelper.h"
#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "ui/ImageEx.h"

namespace {

using namespace Lumora::GameFramework;

class ImageAnimationTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SpriteSetterHelper::onSetSpriteName = [this](ISpriteSetter*, const std::string& name) { shown.push_back(name); };
    go = engine::GameObject::Create("Image", nullptr, std::make_unique<engine::RectTransform>(), true);
    image = go->AddComponent<ImageEx>();
  }
  static SpriteNames Names(std::vector<std::string> names) {
    return cobalt::lua::MakeArray(std::move(names));
  }
  using List = std::vector<std::string>;

  engine::GameObject* go = nullptr;
  ImageEx* image = nullptr;
  List shown;
};

// ---------------------------------------------------------------------------
// ImageAnimation

TEST_F(ImageAnimationTest, TwoLoopsThenTheSpecialFrameEachOneIntervalApartThenRest) {
  auto* anim = go->AddComponent<ImageAnimation>();
  anim->_image = image;
  anim->SetSpriteNameList(Names({"A", "B", "C"}), "X");
  anim->Play(2, 0.1f, 0);
  EXPECT_EQ(shown, List{"A"}) << "the launch frame at once";
  Step(1, 0.05f);
  EXPECT_EQ(shown, List{"A"});
  for (int i = 0; i < 12; ++i) Step(1, 0.05f);
  EXPECT_EQ(shown, (List{"A", "B", "C", "A", "B", "C", "X"}));
  Step(10, 0.1f);
  EXPECT_EQ(shown.size(), 7u) << "rests after the special frame";

  shown.clear();
  anim->SetSpriteNameList(Names({"A", "B", "C"}), "");
  anim->Play(2, 0.1f, 0);
  Step(20, 0.1f);
  EXPECT_EQ(shown, (List{"A", "B", "C", "A", "B", "C"})) << "without a special frame it rests on C";
}

TEST_F(ImageAnimationTest, LoopCountZeroLoopsForeverAndOneFrameOnceShowsItAndRests) {
  auto* anim = go->AddComponent<ImageAnimation>();
  anim->_image = image;
  anim->SetSpriteNameList(Names({"A", "B"}), "X");
  anim->Play(0, 0.1f, 0);
  Step(99, 0.1f);
  EXPECT_EQ(shown.size(), 100u);
  EXPECT_EQ(shown.back(), "B");

  shown.clear();
  anim->SetSpriteNameList(Names({"Only"}), "");
  anim->Play(1, 0.1f, 0);
  Step(5, 0.1f);
  // The loop's one step shows the frame again, then the animation rests.
  EXPECT_EQ(shown, (List{"Only", "Only"}));
}

TEST_F(ImageAnimationTest, ALaunchOutsideTheListDoesNothingAndTheLastFrameGoesOnWithTheFirst) {
  auto* anim = go->AddComponent<ImageAnimation>();
  anim->_image = image;
  anim->SetSpriteNameList(Names({"f0", "f1", "f2", "f3", "f4"}), "");
  anim->LoopCount = 0;
  anim->Play(5);
  anim->Play(-1);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(anim->isPlaying());
  anim->Play(4);
  Step(1, 0.1f);
  EXPECT_EQ(shown, (List{"f4", "f0"}));
}

TEST_F(ImageAnimationTest, OneFramePerCallAtMostTheRestCarries) {
  auto* anim = go->AddComponent<ImageAnimation>();
  anim->_image = image;
  anim->SetSpriteNameList(Names({"A", "B", "C", "D"}), "");
  anim->Play(1, 0.1f, 0);
  Step(1, 0.25f);
  EXPECT_EQ(shown, (List{"A", "B"}));
  Step(1, 0.0f);
  EXPECT_EQ(shown, (List{"A", "B", "C"})) << "0.15 s carried";
}

TEST_F(ImageAnimationTest, AListThatShrinksUnderAPlayingAnimationShowsNothingOutsideIt) {
  auto* anim = go->AddComponent<ImageAnimation>();
  anim->_image = image;
  SpriteNames names = Names({"A", "B", "C"});
  anim->SetSpriteNameList(names, "");
  anim->Play(0, 0.1f, 0);
  Step(1, 0.1f);  // B; C next
  names->resize(1);
  Step(3, 0.1f);  // frame 2 is gone: nothing, then frame 0 twice
  EXPECT_EQ(shown, (List{"A", "B", "A", "A"}));
  names->clear();
  Step(3, 0.1f);
  EXPECT_EQ(shown.size(), 4u);
}

// ---------------------------------------------------------------------------
// ImageSequence

TEST_F(ImageAnimationTest, ASequenceWithoutRepeatShowsEachFrameOnceAndPauseHoldsIt) {
  auto* seq = go->AddComponent<ImageSequence>();
  seq->repeat = false;
  seq->interval = 0.2f;
  seq->SetSpriteList(Names({"s0", "s1", "s2"}));
  seq->Play();
  Step(1, 0.1f);
  EXPECT_EQ(shown, List{"s0"});
  seq->Pause();
  Step(5, 0.2f);
  EXPECT_EQ(shown, List{"s0"});
  seq->Resume();
  Step(1, 0.0f);
  EXPECT_EQ(shown, (List{"s0", "s1"})) << "the next frame within a frame";
  Step(10, 0.2f);
  EXPECT_EQ(shown, (List{"s0", "s1", "s2"}));
  EXPECT_FALSE(seq->isPlaying());
}

TEST_F(ImageAnimationTest, ASequenceStartedOutsideItsFramesLogsAndDoesNotPlay) {
  auto* seq = go->AddComponent<ImageSequence>();
  seq->SetSpriteList(Names({"s0", "s1"}));
  seq->Play(5);
  Step(3, 0.2f);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(m_log.Contains("PlaySequence Error, index:5, sprites count:2"));
}

// ---------------------------------------------------------------------------
// ImageSpriteList

TEST_F(ImageAnimationTest, ASpriteListClampsItsIndexAndSetsTheSpriteDirectly) {
  auto* texture = engine::Texture2D::Create(8, 8, engine::TextureFormat::RGBA32, "t");
  std::vector<engine::Ref<engine::Sprite>> sprites;
  for (int i = 0; i < 3; ++i) {
    sprites.emplace_back(
        engine::Sprite::Create(texture, engine::Rect(static_cast<float>(i), 0, 1, 1), engine::Vector2(0.5f, 0.5f)));
  }
  auto* list = go->AddComponent<ImageSpriteList>();
  list->sprites = sprites;
  Step();
  EXPECT_EQ(image->sprite(), sprites[0].Get());
  const std::vector<std::pair<int, int>> cases = {{2, 2}, {-3, 0}, {99, 2}, {1, 1}};
  for (const auto& [index, expected] : cases) {
    list->curIndex = index;
    Step();
    EXPECT_EQ(image->sprite(), sprites[static_cast<size_t>(expected)].Get()) << index;
  }
  EXPECT_TRUE(shown.empty()) << "not through the sprite names";
}

// ---------------------------------------------------------------------------
// SimpleSpriteAnimation

TEST_F(ImageAnimationTest, PatternNamesPadWithZerosAndNeverCut) {
  const struct {
    int number, zeros;
    const char* name;
  } cases[] = {{9, 2, "p09"}, {10, 2, "p10"}, {11, 2, "p11"}, {9, 0, "p9"},  {0, 2, "p00"},
               {0, 0, "p0"},  {123, 2, "p123"}, {1, 3, "p001"}, {-1, 3, "p00-1"}};
  for (const auto& c : cases) EXPECT_EQ(SimpleSpriteAnimation::FrameName("p", c.number, c.zeros), c.name);

  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->AddAnimationByInfo("run", "p", 9, 11, 2);
  anim->AddAnimationByInfo("none", "p", 3, 2, 2);
  ASSERT_EQ(anim->animations.size(), 1u);
  EXPECT_EQ(*anim->animations[0]->spriteNames, (List{"p09", "p10", "p11"}));
}

TEST_F(ImageAnimationTest, ReverseWithoutLoopRunsToTheFirstFrameAndStops) {
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->AddAnimationByInfo("a", "f", 0, 3, 0);
  anim->fps = 10.0f;
  anim->Play("a", false, false, true);
  Step(10, 0.1f);
  // The step past the first frame clamps, stops and shows the first again.
  EXPECT_EQ(shown, (List{"f3", "f2", "f1", "f0", "f0"}));
  EXPECT_FALSE(anim->isPlay);
  EXPECT_EQ(anim->currentIndex, 0);
}

TEST_F(ImageAnimationTest, ASlowFrameSkipsFramesAndShowsOnlyTheLast) {
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->AddAnimationByInfo("a", "f", 0, 5, 0);
  anim->fps = 10.0f;
  anim->Play("a", false, true, false);
  Step(1, 0.3f + 1e-4f);
  EXPECT_EQ(shown, (List{"f0", "f3"}));
  EXPECT_EQ(anim->currentIndex, 3);
}

TEST_F(ImageAnimationTest, ANegativeSpeedStandsStillInsteadOfLoopingForever) {
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->AddAnimationByInfo("a", "f", 0, 5, 0);
  anim->Play("a", false, true, false);
  anim->SetCurrentPlaySpeed(-1.0f);
  Step(5, 0.5f);
  anim->SetPlaySpeed(-1.0f);
  Step(5, 0.5f);
  anim->fps = -5.0f;  // a negative scene rate
  anim->Play("a", false, true, false);
  Step(5, 0.5f);
  EXPECT_EQ(shown, (List{"f0", "f0"}));
  EXPECT_EQ(anim->currentIndex, 0);
}

// A frame time of 1e-12 was never taken off the time in float: the update
// never returned. A long frame moved every frame it had filled.
TEST_F(ImageAnimationTest, ATinyFrameTimeStandsStillAndAFrameMovesAtMostEightFrames) {
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->AddAnimationByInfo("a", "f", 0, 19, 0);
  anim->fps = 10.0f;
  anim->Play("a", false, true, false);
  anim->SetCurrentFPS(1e12f);
  Step(2, 0.05f);
  anim->SetCurrentPlaySpeed(1e11f);
  Step(2, 0.05f);
  EXPECT_EQ(shown, List{"f0"});
  EXPECT_EQ(anim->currentIndex, 0);

  anim->SetCurrentFPS(10.0f);
  Step(1, 1.05f);
  EXPECT_EQ(anim->currentIndex, 8) << "the rest dropped";
  EXPECT_EQ(anim->time, 0.0f);
  Step(1, 5.0f);
  EXPECT_EQ(anim->currentIndex, 16);
  Step(1, 0.15f);
  EXPECT_EQ(anim->currentIndex, 17);
  EXPECT_NEAR(anim->time, 0.05f, 1e-5f);
  EXPECT_EQ(shown, (List{"f0", "f8", "f16", "f17"}));
}

TEST_F(ImageAnimationTest, RandomStartsNeverTakeTheLastFrameAndFollowTheSeed) {
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  anim->AddAnimationByInfo("four", "f", 0, 3, 0);
  anim->AddAnimationByInfo("two", "g", 0, 1, 0);
  std::vector<int> starts;
  engine::Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    anim->Play("four", true, true, false);
    ASSERT_LT(anim->currentIndex, 3);
    starts.push_back(anim->currentIndex);
    anim->Play("two", true, true, false);
    ASSERT_EQ(anim->currentIndex, 0);
  }
  EXPECT_NE(std::find(starts.begin(), starts.end(), 2), starts.end());
  engine::Random::InitState(7);
  for (int i = 0; i < 5; ++i) {
    anim->Play("four", true, true, false);
    EXPECT_EQ(anim->currentIndex, starts[static_cast<size_t>(i)]);
    anim->Play("two", true, true, false);
  }
}

TEST_F(ImageAnimationTest, AddAnimationKeepsTheCallersListAndUnknownNamesChangeNothing) {
  auto* anim = go->AddComponent<SimpleSpriteAnimation>();
  SpriteNames names = Names({"a0", "a1", "a2"});
  anim->AddAnimation("a", names);
  anim->AddAnimation("", names);
  anim->AddAnimation("empty", Names({}));
  ASSERT_EQ(anim->animations.size(), 1u);
  EXPECT_EQ(anim->animations[0]->spriteNames, names);
  anim->Play("missing", false, true, false);
  EXPECT_FALSE(anim->isPlay);
  anim->fps = 10.0f;
  anim->Play("a", false, true, false);
  names->resize(1);
  Step(3, 0.1f);
  EXPECT_EQ(shown, (List{"a0", "a0"})) << "frames outside the shrunk list show nothing";
  anim->Stop();
  EXPECT_EQ(anim->currentIndex, 0);
}

}  // namespace
