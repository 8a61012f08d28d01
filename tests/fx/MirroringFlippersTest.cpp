// Right-to-left mirroring reaches the tween and motion components through
// the flippers this layer registers: the position tween's end points are
// negated in x and the fill follower flips; without their bits, or while
// the language reads left to right, they stay.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/ui/UiTestUtil.h"
#include "fx/motion/Followers.h"
#include "fx/tween/MatrixTween.h"
#include "ui/UIReverse.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

class MirroringFlippersTest : public testing_support::CoreTest {
 protected:
  void TearDown() override {
    GameConfig::Language = "en";
    CoreTest::TearDown();
  }
};

TEST_F(MirroringFlippersTest, TweenAndFollowerFlipOnlyForRightToLeftAndTheirBits) {
  struct Case {
    const char* language;
    uint32_t kinds;
    bool flipped;
  };
  const uint32_t both = static_cast<uint32_t>(ReverseComponent::MatrixTweenPosition) |
                        static_cast<uint32_t>(ReverseComponent::FollowImageFillAmount);
  for (const Case c : {Case{"arab", both, true}, Case{"arab", 0, false}, Case{"en", both, false}}) {
    GameConfig::Language = c.language;
    engine::RectTransform* rt = ui_test::NewRect("Mover");
    rt->gameObject()->SetActive(false);
    auto* tween = rt->gameObject()->AddComponent<UITween::MatrixTweenPosition>();
    tween->PositionFrom = Vector3(10, 2, 3);
    tween->PositionTo = Vector3(-4, 5, 6);
    auto* follower = rt->gameObject()->AddComponent<FollowImageFillAmount>();
    rt->gameObject()->AddComponent<UIReverse>()->RevComponent = c.kinds;
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(tween->PositionFrom, c.flipped ? Vector3(-10, 2, 3) : Vector3(10, 2, 3)) << c.language << c.kinds;
    EXPECT_EQ(tween->PositionTo, c.flipped ? Vector3(4, 5, 6) : Vector3(-4, 5, 6)) << c.language << c.kinds;
    EXPECT_EQ(follower->isFlipped, c.flipped) << c.language << c.kinds;
  }
}

}  // namespace
