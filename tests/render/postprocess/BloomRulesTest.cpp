// The bloom chain's sizing rules.
#include <gtest/gtest.h>

#include "render/postprocess/effects/TdBloom.h"

namespace {

TEST(BloomRulesTest, ChainLevelsAndSampleScaleFollowTheRadiusAndWidth) {
  struct Case {
    float radius;
    int halfWidth;
    int iterations;
    float sampleScale;
  };
  const Case cases[] = {
      {2.0f, 640, 3, 0.82193f},   // a 1280-wide source
      {2.0f, 960, 3, 1.40689f},   // a 1920-wide source
      {0.0f, 960, 1, 1.40689f},   // L 1.9: one level
      {-2.0f, 960, 1, 0.40689f},  // L below 1 still makes one level
      {7.0f, 4096, 8, 0.5f},      // L 11 is kept to 8 levels; the scale uses 11
  };
  for (const Case& c : cases) {
    const TdBloom::Chain chain = TdBloom::ChainFor(c.radius, c.halfWidth);
    EXPECT_EQ(chain.iterations, c.iterations) << c.radius << " " << c.halfWidth;
    EXPECT_NEAR(chain.sampleScale, c.sampleScale, 1e-5f) << c.radius << " " << c.halfWidth;
  }
}

TEST(BloomRulesTest, IntensityIsTwoToThePowerMinusOne) {
  EXPECT_FLOAT_EQ(TdBloom::IntensityValue(0.0f), 0.0f);
  EXPECT_NEAR(TdBloom::IntensityValue(1.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(TdBloom::IntensityValue(2.0f), 3.0f, 1e-5f);
}

}  // namespace
