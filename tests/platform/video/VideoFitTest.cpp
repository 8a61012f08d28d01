// Fitting a video into an area and into a UI image.
#include "platform/video/VideoPlayerBase.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Lumora::GameFramework;

TEST(VideoFit, TheRulesFitWidthHeightOrNothingWithHalvesToEven) {
  struct Case {
    AspectRatio aspect;
    int width, height, videoWidth, videoHeight;
    // The offset that centres the picture, then its size. A negative offset means that the picture
    // reaches beyond the area.
    VideoPlayerBase::Fit want;
  };
  // The size is rounded first and the offset is taken from the rounded size. FitOutside in 1000 x
  // 500 gives a height of 562.5, rounded to the even 562, and y = (500 - 562) / 2 = -31. In 500 x
  // 1000 the width is 1777.78, so 1778, and x = (500 - 1778) / 2 = -639. A video width of 0 has no
  // aspect to fit, so the area comes back unchanged.
  const std::vector<Case> cases = {
      // r = 2 is not below e = 1.7778: the height is fitted (888.89 -> 889, 55.5 -> 56).
      {AspectRatio::FitInside, 1000, 500, 1920, 1080, {56, 0, 889, 500}},
      {AspectRatio::FitInside, 500, 1000, 1920, 1080, {0, 360, 500, 281}},  // 359.5 -> 360
      {AspectRatio::FitOutside, 1000, 500, 1920, 1080, {0, -31, 1000, 562}},
      {AspectRatio::FitOutside, 500, 1000, 1920, 1080, {-639, 0, 1778, 1000}},
      {AspectRatio::FitWidth, 1000, 500, 1920, 1080, {0, 0, 1000, 562}},
      {AspectRatio::NotFit, 1000, 500, 1920, 1080, {0, 0, 1000, 500}},
      {AspectRatio::FitInside, 1000, 500, 0, 1080, {0, 0, 1000, 500}},
      // 2.5 rounds to 2, 3.5 to 4.
      {AspectRatio::FitInside, 105, 100, 100, 100, {2, 0, 100, 100}},
      {AspectRatio::FitInside, 107, 100, 100, 100, {4, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    const VideoPlayerBase::Fit f = VideoPlayerBase::FixResolution(c.aspect, c.width, c.height, c.videoWidth,
                                                                  c.videoHeight);
    EXPECT_EQ(f.x, c.want.x) << c.width << "x" << c.height << " aspect " << static_cast<int>(c.aspect);
    EXPECT_EQ(f.y, c.want.y) << c.width << "x" << c.height << " aspect " << static_cast<int>(c.aspect);
    EXPECT_EQ(f.w, c.want.w) << c.width << "x" << c.height << " aspect " << static_cast<int>(c.aspect);
    EXPECT_EQ(f.h, c.want.h) << c.width << "x" << c.height << " aspect " << static_cast<int>(c.aspect);
  }
}

// The rules above are plain arithmetic; these tests create game objects and so need the engine
// running.
class VideoImageFit : public testing_support::EngineTest {};

TEST_F(VideoImageFit, AnUnsizedImageFitsIntoTheDefaultAreaAtTheCentre) {
  auto* go = engine::GameObject::Create("video", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* rect = static_cast<engine::RectTransform*>(go->transform());
  // A size of zero is what makes the fit fall back to the default area.
  rect->SetSizeDelta(engine::Vector2(0, 0));
  // The screen is 1080 high: the area is 640 x 1136; NotFit keeps it.
  VideoPlayerBase::FixResolution(AspectRatio::NotFit, rect, 1920, 1080);
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(640, 1136));
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.5f, 0.5f));
  // A sized image: its size delta, truncated.
  rect->SetSizeDelta(engine::Vector2(1000.7f, 500.2f));
  // Fitted by height: 500 * 1920 / 1080 = 888.89, rounded to 889.
  VideoPlayerBase::FixResolution(AspectRatio::FitInside, rect, 1920, 1080);
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(889, 500));
}

}  // namespace
