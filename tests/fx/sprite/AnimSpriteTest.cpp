// Sprite-frame animation objects: play callbacks and their order, the end of
// looping and one-shot animations, facing directions and the dead band,
// scales, positions and speed.
#include "fx/sprite/AnimSprite.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "fx/sprite/SpriteAnimConfig.h"
#include "fx/sprite/SpritePreview.h"
#include "fx/sprite/SpriteTestSupport.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

class AnimSpriteTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    data = sprite_test::MakeFigure("soldier", 64, nullptr);
    sprite_test::AddAnim(*data, "walk", 1.0f, true, 8, 4);
    sprite_test::AddAnim(*data, "attack", 1.0f, false, 8, 4);
    sprite_test::AddAnim(*data, "die", 2.0f, false, 2, 4, true);
    sprite_test::AddAnim(*data, "frozen", 0.0f, true, 1, 4);
  }

  std::unique_ptr<AnimSprite> NewSprite() {
    auto anim = std::make_unique<AnimSprite>();
    anim->SetAnimData(data);
    anim->Init("soldier");
    auto record = [this](const char* kind) {
      return [this, kind](const std::string& name, float progress) {
        events.push_back(fmt::format("{} {} {}", kind, name, progress));
      };
    };
    anim->SetOnPlay(record("play"));
    anim->SetOnStop(record("stop"));
    anim->SetPlayStart(record("start"));
    anim->SetPlayEnd(record("end"));
    anim->SetPlayUpdate(record("update"));
    return anim;
  }

  std::shared_ptr<SpriteAnimData> data;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(AnimSpriteTest, ALoopWrapsWithEndStartAndUpdate) {
  auto anim = NewSprite();
  anim->Play("walk", true);
  EXPECT_EQ(events, (Events{"play walk 0", "start walk 0"}));
  events.clear();
  anim->Update(1.25f);
  EXPECT_EQ(events, (Events{"end walk 1", "start walk 0", "update walk 0.25"}));
  EXPECT_FLOAT_EQ(anim->m_animTime, 0.25f);
  EXPECT_TRUE(anim->isPlaying);
  EXPECT_EQ(anim->AnimIndex(), 1);
  // The playing name is never restarted.
  events.clear();
  anim->Play("walk", true);
  EXPECT_TRUE(events.empty());
}

TEST_F(AnimSpriteTest, AOneShotWithoutDefaultStopsOnItsFirstFrame) {
  auto anim = NewSprite();
  anim->Play("attack", false);
  anim->Update(0.5f);
  EXPECT_EQ(anim->AnimIndex(), 2);
  events.clear();
  anim->Update(0.75f);
  EXPECT_EQ(events, (Events{"end attack 1", "stop attack 1", "update attack 1"}));
  EXPECT_FALSE(anim->isPlaying);
  EXPECT_FLOAT_EQ(anim->m_animTime, 0.0f);
  EXPECT_EQ(anim->AnimIndex(), 0);
  events.clear();
  anim->Update(0.5f);  // idle: nothing moves
  EXPECT_TRUE(events.empty());
  anim->Play("attack", false);  // still the current name
  EXPECT_FALSE(anim->isPlaying);
}

TEST_F(AnimSpriteTest, AOneShotHandsOverToTheDefault) {
  auto anim = NewSprite();
  anim->SetDefaultAnimation("walk");
  anim->Play("attack", false);
  events.clear();
  anim->Update(1.1f);
  EXPECT_EQ(events, (Events{"end attack 1", "stop attack 1.1", "play walk 0", "start walk 0", "update walk 0"}));
  EXPECT_EQ(anim->AnimName(), "walk");
  EXPECT_TRUE(anim->isLoop);

  // Without the follow-up switch it stops instead.
  auto other = NewSprite();
  other->SetDefaultAnimation("walk");
  other->AutoPlayNextAnimation = false;
  other->Play("attack", false);
  other->Update(1.5f);
  EXPECT_FALSE(other->isPlaying);
  EXPECT_EQ(other->AnimName(), "attack");
}

TEST_F(AnimSpriteTest, AOneShotThatIsTheDefaultEndsAtEveryWrapWithoutAStart) {
  auto anim = NewSprite();
  anim->Play("attack", false);
  anim->SetDefaultAnimation("attack");  // playing: only stored
  EXPECT_FALSE(anim->isLoop);
  for (int cycle = 0; cycle < 2; ++cycle) {
    events.clear();
    anim->Update(1.0f);
    EXPECT_EQ(events.front(), "end attack 1");
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("start"); }),
              0);
    EXPECT_TRUE(anim->isPlaying);
    EXPECT_FLOAT_EQ(anim->m_animTime, 0.0f);
  }
}

// Each callback may clear itself from inside (a script setting its field to
// nil): it runs to its end, is not heard again, and the others go on.
TEST_F(AnimSpriteTest, EveryCallbackMayClearItselfFromInside) {
  const std::string tag = "a tag too long to be kept inside the string itself";
  using Clear = void (*)(AnimSprite&);
  struct Case {
    const char* kind;
    Clear clear;
  } cases[] = {
      {"play", [](AnimSprite& a) { a.SetOnPlay(nullptr); }},
      {"stop", [](AnimSprite& a) { a.SetOnStop(nullptr); }},
      {"start", [](AnimSprite& a) { a.SetPlayStart(nullptr); }},
      {"end", [](AnimSprite& a) { a.SetPlayEnd(nullptr); }},
      {"update", [](AnimSprite& a) { a.SetPlayUpdate(nullptr); }},
      {"visible", [](AnimSprite& a) { a.onChangeVisible = nullptr; }},
      {"layer", [](AnimSprite& a) { a.onChangeLayer = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    events.clear();
    auto anim = NewSprite();
    AnimSprite* a = anim.get();
    const std::string heard = fmt::format("{} {}", c.kind, tag);
    auto clearing = [this, a, &c, heard] {
      c.clear(*a);
      events.push_back(heard);
    };
    const std::string kind = c.kind;
    PlayEvent play = [clearing](const std::string&, float) { clearing(); };
    if (kind == "play") anim->SetOnPlay(play);
    if (kind == "stop") anim->SetOnStop(play);
    if (kind == "start") anim->SetPlayStart(play);
    if (kind == "end") anim->SetPlayEnd(play);
    if (kind == "update") anim->SetPlayUpdate(play);
    if (kind == "visible") anim->onChangeVisible = [clearing](bool) { clearing(); };
    if (kind == "layer") anim->onChangeLayer = [clearing](int) { clearing(); };
    for (int pass = 0; pass < 2; ++pass) {
      anim->Play("walk", true);
      anim->Update(1.25f);
      anim->SetVisible(pass == 1);
      anim->SetLayer(pass + 1);
      anim->Play("attack", false);
      anim->Update(1.5f);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), heard), 1);
    EXPECT_FALSE(anim->isPlaying) << "the one-shot still ran to its stop";
    EXPECT_EQ(anim->AnimName(), "attack");
  }
}

TEST_F(AnimSpriteTest, EqualSectorsAndTheDeadBand) {
  auto anim = NewSprite();
  anim->Play("walk", true);
  struct Case {
    int from;
    float angle;
    int expected;
  };
  const Case cases[] = {
      {0, 22.4f, 0}, {0, 22.6f, 0}, {0, 23.0f, 1}, {2, 22.6f, 2}, {4, 22.6f, 1},
      {3, 350.0f, 0}, {0, 350.0f, 0}, {0, -10.0f, 0}, {7, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // Reach the starting direction away from any band.
    anim->SetAngle(static_cast<float>(c.from) * 45.0f);
    ASSERT_EQ(anim->Direction(), c.from);
    const int computed = anim->SetAngle(c.angle);
    EXPECT_EQ(anim->Direction(), c.expected) << c.from << " -> " << c.angle;
    EXPECT_EQ(computed, c.angle == 22.6f ? 1 : c.expected) << "the computed direction is returned";
  }
  anim->SetAngle(-10.0f);
  EXPECT_FLOAT_EQ(anim->Angle(), 350.0f);
  // The neighbours last and 0 switch at once.
  anim->SetAngle(337.0f);
  ASSERT_EQ(anim->Direction(), 7);
  anim->SetAngle(337.6f);
  EXPECT_EQ(anim->Direction(), 0);
}

TEST_F(AnimSpriteTest, FacingFromAVector) {
  auto anim = NewSprite();
  struct Case {
    Vector3 v;
    float angle;
  };
  for (const Case& c : {Case{{1, 0, 0}, 270.0f}, Case{{-1, 0, 0}, 90.0f}, Case{{0, -1, 0}, 0.0f},
                        Case{{0, 0, 0}, 0.0f}, Case{{0, 1, 5}, 180.0f}}) {
    anim->SetAngle(c.v);
    EXPECT_NEAR(anim->Angle(), c.angle, 1e-3f) << c.v.x << "," << c.v.y;
  }
}

TEST_F(AnimSpriteTest, AnAnimationWithFewerClipsResetsTheDirection) {
  auto anim = NewSprite();
  anim->Play("walk", true);
  anim->SetAngle(180.0f);
  ASSERT_EQ(anim->Direction(), 4);
  anim->Play("die", false);
  EXPECT_EQ(anim->Direction(), 0);
  EXPECT_EQ(anim->animClip, &data->GetItem("die")->clips[0]);
  anim->SetAngle(180.0f);  // two clips: sectors of 180°
  EXPECT_EQ(anim->Direction(), 1);
  EXPECT_TRUE(anim->isMirror);
}

TEST_F(AnimSpriteTest, CustomSectorsOutsideEveryClipChangeNothing) {
  data->customAngle = true;
  SpriteAnimData::AnimData* anim = data->AddItem("look", 1.0f, true);
  anim->clips.push_back({false, 0, 3, 4, 0, 300.0f, 60.0f});  // wraps through 0
  anim->clips.push_back({true, 4, 7, 4, 0, 90.0f, 180.0f});
  auto sprite = NewSprite();
  sprite->Play("look", true);
  EXPECT_EQ(sprite->SetAngle(120.0f), 1);
  EXPECT_EQ(sprite->Direction(), 1);
  EXPECT_EQ(sprite->SetAngle(200.0f), -1);
  EXPECT_EQ(sprite->Direction(), 1) << "the sprite keeps its direction";
  EXPECT_EQ(sprite->animClip, &data->GetItem("look")->clips[1]);
  EXPECT_EQ(sprite->SetAngle(10.0f), 0);
  EXPECT_EQ(sprite->SetAngle(310.0f), 0);
}

TEST_F(AnimSpriteTest, ScalesFollowAtOnceOrAtTheNextFrame) {
  data->sourceSize = 200;
  auto anim = NewSprite();
  anim->SetScale(2.0f, 2.0f, 1.0f);
  EXPECT_EQ(anim->SourceScale(), Vector3(1, 1, 1));
  EXPECT_EQ(anim->Scale, Vector3(2, 2, 1));
  anim->SetScale(4.0f);
  EXPECT_EQ(anim->m_Scale, Vector3(4, 4, 1));
  EXPECT_EQ(anim->Scale, Vector3(2, 2, 1));
  anim->Play("walk", true);
  anim->Update(0.0f);  // the first frame is chosen
  EXPECT_EQ(anim->Scale, Vector3(4, 4, 1));
  EXPECT_EQ(anim->SourceScale(), Vector3(2, 2, 1));
  // Malformed data: no division by a zero size.
  data->sourceSize = 0;
  anim->ResetScale();
  EXPECT_EQ(anim->SourceScale(), Vector3(4, 4, 1));
}

TEST_F(AnimSpriteTest, PositionsWithFrameOffsetsAndTheDepthFix) {
  auto anim = NewSprite();
  anim->Play("walk", true);
  anim->SetFixZ(true, 0.0f);
  for (const auto& [p, z] : {std::pair{Vector3(100, 10, 0), 0.0f}, std::pair{Vector3(0, 10, 0), 1.0f}}) {
    anim->SetPosition(p.x, p.y, p.z);
    anim->Update(0.0f);
    EXPECT_NEAR(anim->Position.z, z, 1e-5f);
  }
  // Not playing: the position is not recomputed.
  anim->Stop();
  anim->Move(5, 0, 0);
  anim->Update(0.1f);
  EXPECT_EQ(anim->Position.x, 0.0f);

  // The frame's own offset, scaled, and mirrored with the clip.
  auto fixed = NewSprite();
  fixed->fixSpritePos = true;
  fixed->SetFixZ(false, 0.0f);
  fixed->SetScale(2.0f, 3.0f, 1.0f);
  fixed->Play("die", false);
  fixed->SetAngle(180.0f);  // direction 1: mirrored, frames 4..7
  fixed->SetFrameByNormalize(0.5f);
  EXPECT_EQ(fixed->AnimIndex(), 6);
  EXPECT_EQ(fixed->Position, Vector3(-12, 36, 0));
}

TEST_F(AnimSpriteTest, SpeedsAndLengths) {
  auto anim = NewSprite();
  anim->SetSpeed(1.5f);
  anim->RandomSpeed(2.0f, 2.0f);
  anim->RandomSpeed(2.0f, 2.0f);
  EXPECT_FLOAT_EQ(anim->m_PlaySpeed, 6.0f);
  anim->SetSpeed(0.0f);
  anim->SetSpeed(-1.0f);
  EXPECT_FLOAT_EQ(anim->m_PlaySpeed, 6.0f);
  EXPECT_FLOAT_EQ(anim->GetAnimLength("die"), 4.0f);
  EXPECT_FLOAT_EQ(anim->GetDuration("die"), 2.0f);
  EXPECT_FLOAT_EQ(anim->GetAnimLength("nothing"), 0.0f);
  EXPECT_EQ(anim->GetAnimList(), (std::vector<std::string>{"walk", "attack", "die", "frozen"}));
}

TEST_F(AnimSpriteTest, AZeroLengthAnimationShowsItsFirstFrame) {
  auto anim = NewSprite();
  anim->Play("frozen", true);
  events.clear();
  anim->Update(0.5f);
  anim->Update(0.5f);
  EXPECT_EQ(anim->AnimIndex(), 0);
  EXPECT_FLOAT_EQ(anim->m_animTime, 0.0f);
  EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);
  EXPECT_TRUE(events.empty());
}

TEST_F(AnimSpriteTest, AMissingFrameIsLoggedAndKeepsTheLastOffset) {
  data->skin.sprites.resize(6);
  auto anim = NewSprite();
  anim->fixSpritePos = true;
  anim->Play("walk", true);
  anim->SetAngle(45.0f);  // frames 4..7
  anim->SetFrameByTime(0.25f);
  EXPECT_EQ(anim->spritePos, engine::Vector2(5, 10));
  anim->SetFrameByTime(0.5f);
  EXPECT_EQ(anim->AnimIndex(), 6);
  EXPECT_EQ(anim->animSkinInfo, nullptr);
  EXPECT_EQ(anim->spritePos, engine::Vector2(5, 10));
  EXPECT_TRUE(m_log.Contains("not find sprite[soldier]-[6/6]"));
}

TEST_F(AnimSpriteTest, TheConfigurationListsItsFigures) {
  SpriteAnimConfig config;
  ASSERT_EQ(config.angleCurve.length(), 2);
  EXPECT_FLOAT_EQ(config.angleCurve.Evaluate(180.0f), 1.0f);
  EXPECT_FALSE(config.ExistSprite("soldier"));
  config.Add(data);
  EXPECT_TRUE(config.ExistSprite("soldier"));
  EXPECT_EQ(config.Find("soldier"), data);
  EXPECT_EQ(data->GetItem("")->key, "walk");
  EXPECT_EQ(data->GetItem("none"), nullptr);
  data->atlases.push_back({512});
  EXPECT_EQ(data->GetAtlasSize(0), 512);
  EXPECT_EQ(data->GetAtlasSize(3), 0);

  auto* preview = engine::GameObject::Create("Preview")->AddComponent<SpritePreview>();
  preview->index = 3;
  preview->Init(std::make_shared<SpriteAnimConfig>(config));
  EXPECT_EQ(preview->index, 0);
  EXPECT_EQ(preview->spriteList, (std::vector<std::string>{"无", "soldier"}));
}

}  // namespace
