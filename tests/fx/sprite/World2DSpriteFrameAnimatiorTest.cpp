// The world map's sprite-frame animator: the frame tables, facings folded onto
// the stored half circle and mirrored, one-shots chained into a loop or a
// stop, ticks only while seen, and the effect targets' poses.
#include "fx/sprite/World2DSpriteFrameAnimatior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/CoreFixture.h"
#include "core/ExTimer.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"

namespace {

using namespace Lumora::GameFramework;
using Kind = WorldFrameAnimConfigData::AnimType;

constexpr int kIdle = static_cast<int>(Kind::idle);
constexpr int kAttack = static_cast<int>(Kind::attack);
constexpr int kMove = static_cast<int>(Kind::move);
constexpr int kDie = static_cast<int>(Kind::die);

class World2DAnimatorTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // MakeConfig cuts 1x1 rects along these 256 columns, so up to 256 sprites differ before column
    // 0 is used again.
    texture = engine::Texture2D::Create(256, 4, engine::TextureFormat::RGBA32, "frames");
  }

  // kind -> (directions, frames per direction); every kind at `rate`.
  std::shared_ptr<WorldFrameAnimConfigData> MakeConfig(const std::vector<std::tuple<int, int, int>>& kinds,
                                                       int rate = 8) {
    WorldFrameAnimConfigData::FrameData frames;
    WorldFrameAnimConfigData::FrameRateData rates;
    for (const auto& [kind, directions, count] : kinds) {
      // Source directions and frames are keyed from 1, while the tables built by Init count from
      // 0.
      for (int d = 1; d <= directions; ++d) {
        for (int f = 1; f <= count; ++f) {
          frames[kind][d][f] = engine::Sprite::Create(texture, engine::Rect(static_cast<float>(next++ % 256), 0, 1, 1),
                                                      engine::Vector2(0.5f, 0.5f));
        }
      }
      rates[kind] = rate;
    }
    auto config = std::make_shared<WorldFrameAnimConfigData>();
    config->Init(frames, rates);
    return config;
  }

  // Each call overwrites `renderer`, so it belongs to the newest figure. With `start` false no
  // frame has run yet, and the caller can place the figure before its first step.
  World2DSpriteFrameAnimatior* NewAnimator(std::shared_ptr<WorldFrameAnimConfigData> config, bool start = true) {
    engine::GameObject* go = engine::GameObject::Create("figure");
    renderer = go->AddComponent<engine::SpriteRenderer>();
    auto* animator = go->AddComponent<World2DSpriteFrameAnimatior>();
    animator->animConfig = std::move(config);
    if (start) Step();
    return animator;
  }

  // The stored direction shown: the position of framesStart in the kind's table.
  int StoredDirection(const World2DSpriteFrameAnimatior& a) {
    const auto& config = *a.animConfig;
    // animIndex holds three ints per kind: where its pairs begin in directionIndex, its number of
    // directions, and its rate. For die in the table test, animIndex[9] = 10, and
    // directionIndex[10] = 20 is the first frame of its direction 0.
    const int first = config.animIndex[static_cast<size_t>(a.animType * 3)];
    for (int c = 0; c < config.animIndex[static_cast<size_t>(a.animType * 3 + 1)]; ++c) {
      if (config.directionIndex[static_cast<size_t>(first + 2 * c)] == a.framesStart) return c;
    }
    return -1;
  }

  // The list is searched by class name, so the answer is about `a` only while it is the one
  // animator listed. CoDiscard rules out an entry marked for removal but still in the list.
  bool Ticking(World2DSpriteFrameAnimatior* a) {
    ExTimer* timer = ExTimer::Instance();
    return timer && timer->Dump().find("World2DSpriteFrameAnimatior") != std::string::npos && !a->CoDiscard;
  }

  engine::Texture2D* texture = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
  int next = 0;
};

TEST_F(World2DAnimatorTest, TheTablesOfTheBuildStep) {
  auto config = MakeConfig({{kIdle, 5, 4}, {kDie, 2, 3}});
  // Idle's five direction pairs fill ten ints, so die's begin at 10. Kinds without frames hold -1
  // in all three places.
  EXPECT_EQ(config->animIndex, (std::vector<int>{0, 5, 8, -1, -1, -1, -1, -1, -1, 10, 2, 8, -1, -1, -1}));
  // Pairs of first frame and frame count: idle's directions start at 0, 4, 8, 12 and 16, then
  // die's at 20 and 23.
  EXPECT_EQ(config->directionIndex, (std::vector<int>{0, 4, 4, 4, 8, 4, 12, 4, 16, 4, 20, 3, 23, 3}));
  EXPECT_EQ(config->frames.size(), 26u);
  EXPECT_TRUE(config->CheckAnimation(kDie));
  EXPECT_FALSE(config->CheckAnimation(kAttack));
  EXPECT_FALSE(config->CheckAnimation(7));
  // Mirroring doubles the stored count, 2 * 5 = 10. An absent kind doubles its -1 to -2, and an
  // index outside the table gives a plain -1.
  EXPECT_EQ(config->GetDirectionCount(kIdle), 10);
  EXPECT_EQ(config->GetDirectionCount(kAttack), -2);
  EXPECT_EQ(config->GetDirectionCount(9), -1);
  EXPECT_EQ(config->GetFrameRate(kAttack), -1);
  EXPECT_EQ(config->GetFrameRate(-1), 8);
  EXPECT_EQ(config->GetAnimationFrameCount(kDie), 3);
  EXPECT_EQ(config->GetAnimationFrameCount(kAttack), 0);
  // Set to 9 so that the zeros below prove both outputs are written for an absent kind too.
  int count = 9, angleType = 9;
  EXPECT_EQ(config->GetSprites(kAttack, 30.0f, count, angleType), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(angleType, 0);
}

TEST_F(World2DAnimatorTest, FacingsFoldOntoTheStoredHalfCircle) {
  auto* animator = NewAnimator(MakeConfig({{kIdle, 5, 4}}));
  struct Case {
    float angle;
    int stored;
    bool flipped;
    int angleIndex;
  };
  // Five stored directions sit 45° apart from 180° to 360°, so 270 is (270 - 180) / 45 = 2. The
  // other half is mirrored and its angleIndex is 8 - stored: 90 gives 6, 0 gives 4, and 180 wraps
  // from 8 to 0. Both ends of the half circle count as mirrored.
  for (const Case& c : {Case{270, 2, false, 2}, Case{90, 2, true, 6}, Case{180, 0, true, 0}, Case{0, 4, true, 4},
                        Case{315, 3, false, 3}, Case{-90, 2, false, 2}}) {
    animator->SetAnimAngle(c.angle);
    EXPECT_EQ(StoredDirection(*animator), c.stored) << c.angle;
    EXPECT_EQ(renderer->flipX(), c.flipped) << c.angle;
    EXPECT_EQ(animator->angleIndex, c.angleIndex) << c.angle;
    EXPECT_EQ(renderer->sprite(), animator->GetSprite(animator->framesStart)) << c.angle;
  }
  EXPECT_FLOAT_EQ(animator->AnimAngle(), 270.0f);

  // Four stored directions: eight sectors edged at multiples of 45°.
  auto four = MakeConfig({{kIdle, 4, 1}});
  int count = 0, angleType = 0;
  four->GetSprites(kIdle, 0.0f, count, angleType);  // folded to 180
  // 180 / 45 = 4 would be one past the last sector, so the far edge belongs to sector 3.
  EXPECT_EQ(angleType, 3);
  EXPECT_EQ(four->GetSprites(kIdle, 0.0f, count, angleType), 3);
  // 200° lies 20° into the stored half, inside the first 45° sector.
  EXPECT_EQ(four->GetSprites(kIdle, 200.0f, count, angleType), 0);
  EXPECT_EQ(angleType, 0);
}

TEST_F(World2DAnimatorTest, AOneShotIntoAStopEndsOnItsLastFrameOutOfTheTimerList) {
  auto* animator = NewAnimator(MakeConfig({{kIdle, 5, 4}, {kDie, 5, 3}}));
  // Called by hand because this test sets up no camera whose culling would report the figure as
  // seen.
  animator->OnBecameVisible();
  animator->PlayThenStopAnimation(kDie);
  EXPECT_FLOAT_EQ(animator->CoTime(), 0.125f);
  EXPECT_TRUE(Ticking(animator));
  // One step per die frame at 1 / 8 s. The third finds no frame left, so the index stays at offset
  // 2 and updating ends.
  Step(3, 0.125f);
  EXPECT_EQ(animator->curFrameIndex, animator->framesStart + 2);
  EXPECT_FALSE(animator->m_needUpdate);
  Step(2, 0.125f);
  EXPECT_EQ(animator->curFrameIndex, animator->framesStart + 2) << "the last die frame stays";
  EXPECT_EQ(renderer->sprite(), animator->GetSprite(animator->framesStart + 2));
  EXPECT_FALSE(Ticking(animator));
}

TEST_F(World2DAnimatorTest, AOneShotReturnsToTheLoopItInterrupted) {
  auto* animator = NewAnimator(MakeConfig({{kIdle, 5, 4}, {kAttack, 5, 2}, {kMove, 5, 2}}));
  animator->OnBecameVisible();
  animator->Play(kIdle, true);
  Step(2, 0.125f);
  animator->Play(kAttack, false);
  EXPECT_EQ(animator->nextAnimType, kIdle);
  // Only one of attack's two frames has passed, so move cuts in while the one-shot is still
  // running.
  Step(1, 0.125f);
  animator->Play(kMove, false);  // the follow-up stays idle
  EXPECT_EQ(animator->nextAnimType, kIdle);
  EXPECT_EQ(animator->AnimType(), kMove);
  Step(2, 0.125f);
  EXPECT_EQ(animator->AnimType(), kIdle);
  EXPECT_EQ(animator->nextAnimType, World2DSpriteFrameAnimatior::noneAnimType);
  // Eight steps take the four idle frames round twice, enough to show that the loop does not end
  // like a one-shot.
  Step(8, 0.125f);
  EXPECT_EQ(animator->AnimType(), kIdle) << "looping";
  EXPECT_TRUE(Ticking(animator));
  // A kind the figure lacks is ignored.
  animator->SetAnimType(kDie);
  EXPECT_EQ(animator->AnimType(), kIdle);
}

TEST_F(World2DAnimatorTest, TicksFollowVisibilityAndResumeAtTheSameOffset) {
  // A camera at the origin looking along +z: the figure is seen at z 10, not at z -10.
  engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  // Not started yet: the figure must be out of sight before its first frame.
  auto* animator = NewAnimator(MakeConfig({{kIdle, 5, 4}}), false);
  engine::Transform* figure = animator->transform();
  figure->SetPosition(engine::Vector3(0, 0, -10));
  Step();
  animator->Play(kIdle, true);
  Step(3, 0.125f);
  EXPECT_EQ(animator->curFrameOffset, 0) << "not seen yet";
  figure->SetPosition(engine::Vector3(0, 0, 10));
  // Ticks come before culling within a frame, so this step only makes the figure visible. The two
  // steps after it give offset 2.
  Step(1, 0.125f);  // this frame's culling finds it
  ASSERT_TRUE(renderer->isVisible());
  Step(2, 0.125f);
  EXPECT_EQ(animator->curFrameOffset, 2);
  figure->SetPosition(engine::Vector3(0, 0, -10));
  Step(1, 0.125f);  // ticked once more before this frame's culling
  ASSERT_FALSE(renderer->isVisible());
  // The late tick brought the offset from 2 to 3, so the step after the resume wraps it to (3 + 1)
  // % 4 = 0.
  const int held = animator->curFrameOffset;
  Step(5, 0.125f);
  EXPECT_EQ(animator->curFrameOffset, held);
  EXPECT_FALSE(Ticking(animator));
  figure->SetPosition(engine::Vector3(0, 0, 10));
  Step(1, 0.125f);
  EXPECT_EQ(animator->curFrameOffset, held);
  Step(1, 0.125f);
  EXPECT_EQ(animator->curFrameOffset, (held + 1) % 4) << "on from the same offset";
  // Destroyed while a lazy removal waits: it leaves the list at once.
  renderer->SetVisibleByCulling(false);
  engine::Object::DestroyImmediate(animator->gameObject());
  // A list entry that outlived the figure would be ticked here, after its object is gone.
  Step(2, 0.125f);
}

TEST_F(World2DAnimatorTest, AnimationTimesInWholeSecondsAndRates) {
  auto twelve = MakeConfig({{kIdle, 1, 12}, {kAttack, 1, 7}}, 8);
  auto* animator = NewAnimator(twelve);
  // Whole-number division: 12 frames at rate 8 give 1, not 1.5, and 7 frames give 0. The tick
  // interval keeps its fraction.
  EXPECT_FLOAT_EQ(animator->GetAnimationTime(kIdle), 1.0f);
  EXPECT_FLOAT_EQ(animator->GetAnimationTime(kAttack), 0.0f);
  EXPECT_FLOAT_EQ(animator->CoTime(), 0.125f);
  auto* still = NewAnimator(MakeConfig({{kIdle, 1, 12}}, 0));
  EXPECT_FLOAT_EQ(still->GetAnimationTime(kIdle), 0.0f);
  still->OnBecameVisible();
  still->Play(kIdle, true);
  Step(4, 0.125f);
  EXPECT_EQ(still->curFrameOffset, 0) << "a rate of 0 never advances";
  auto* none = NewAnimator(nullptr);
  EXPECT_FLOAT_EQ(none->GetAnimationTime(kIdle), 0.0f);
}

TEST_F(World2DAnimatorTest, RandomStartsAndEffectPoses) {
  // With 50 frames per direction, six random starts are very unlikely to be all the same.
  auto config = MakeConfig({{kIdle, 5, 50}});
  engine::GameObject* go = engine::GameObject::Create("figure");
  renderer = go->AddComponent<engine::SpriteRenderer>();
  engine::GameObject* fxGo = engine::GameObject::Create("fx");
  auto* target = fxGo->AddComponent<SpriteFrameFxTarget>();
  target->fxConfigs.resize(8);
  for (int i = 0; i < 8; ++i) {
    SpriteFrameFxTarget::FxConfig pose;
    pose.transform = fxGo->transform();
    pose.transformData._localPos = true;
    // x carries the list's index, so the object's position tells which pose was applied.
    pose.transformData.localPos = engine::Vector3(static_cast<float>(i), 0, 0);
    target->fxConfigs[static_cast<size_t>(i)].fxConfig.push_back(pose);
  }
  auto* animator = go->AddComponent<World2DSpriteFrameAnimatior>();
  animator->animConfig = config;
  animator->randomAnimation = true;
  animator->spriteFrameFxTargets.emplace_back(target);
  Step();
  std::vector<int> starts;
  // Each angle falls in another facing, so each call restarts the animation and moves the target
  // to another pose.
  for (float angle : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f}) {
    animator->SetAnimAngle(angle);
    starts.push_back(animator->curFrameOffset);
    EXPECT_LT(animator->curFrameOffset, 50);
    EXPECT_EQ(target->configIndex, animator->angleIndex);
    EXPECT_EQ(fxGo->transform()->LocalPosition().x, static_cast<float>(animator->angleIndex));
  }
  std::sort(starts.begin(), starts.end());
  // After sorting, unequal ends prove that at least two draws differ, not that all six do.
  EXPECT_NE(starts.front(), starts.back()) << "each restart draws its own frame";
  target->SetFixConfigIndex(9);  // beyond the lists: ignored
  EXPECT_EQ(fxGo->transform()->LocalPosition().x, static_cast<float>(animator->angleIndex));
}

}  // namespace
