// The fixed step: steps at a fixed interval of scaled time within the
// frame, a cap per frame, removal during a step, and a failing step.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/FixedStep.h"
#include "engine/Time.h"

namespace {

using engine::FixedStep;

class FixedStepTest : public testing_support::EngineTest {};

TEST_F(FixedStepTest, StepsFollowScaledTimeAtTheInterval) {
  int steps = 0;
  FixedStep::Add([&] { ++steps; }, "counter");
  Step(60);  // one second of 1/60 frames
  EXPECT_EQ(steps, 50);
  engine::Time::SetTimeScale(0.5f);
  Step(60);
  EXPECT_EQ(steps, 75);
  engine::Time::SetTimeScale(0.0f);
  Step(10);
  EXPECT_EQ(steps, 75);
  engine::Time::SetTimeScale(1.0f);
  FixedStep::SetDeltaTime(0.1f);
  FixedStep::SetDeltaTime(-1.0f);  // ignored
  EXPECT_EQ(FixedStep::DeltaTime(), 0.1f);
}

TEST_F(FixedStepTest, ALongFrameTakesAtMostItsCapAndDropsTheRest) {
  int steps = 0;
  FixedStep::Add([&] { ++steps; });
  Step(1, 1.0f);
  EXPECT_EQ(steps, FixedStep::kMaxStepsPerFrame);
  Step(1, 0.02f);
  EXPECT_EQ(steps, FixedStep::kMaxStepsPerFrame + 1);  // nothing carried over
}

TEST_F(FixedStepTest, AStepRemovedDuringARoundDoesNotRunAndAFailingOneIsLogged) {
  std::vector<int> order;
  int second = 0;
  FixedStep::Add([&] {
    order.push_back(1);
    FixedStep::Remove(second);
  });
  second = FixedStep::Add([&] { order.push_back(2); });
  FixedStep::Add([] { throw std::runtime_error("boom"); }, "Broken");
  FixedStep::Add([&] { order.push_back(3); });
  Step(1, 0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(m_log.Contains("Broken.FixedUpdate: boom"));
  EXPECT_EQ(FixedStep::Count(), 3);
}

}  // namespace
