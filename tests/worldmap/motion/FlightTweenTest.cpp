// The flight tweens on the scaled frame time.
#include "worldmap/motion/LinearTween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "worldmap/motion/ParabolaTween.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Vector3;

class FlightTweenTest : public testing_support::CoreTest {
 protected:
  template <typename T>
  T* Make() {
    return engine::GameObject::Create("flyer")->AddComponent<T>();
  }
  static Vector3 Pos(engine::Component* c) { return c->transform()->LocalPosition(); }
  int landed = 0;
};

TEST_F(FlightTweenTest, ALinearFlightArrivesOnTimeAndCallsOnce) {
  auto* t = Make<LinearTween>();
  t->Run(0, 0, 0, 4, 0, 0, 0.5f, [this] { ++landed; });
  // Run turns the object along its path at once, before any step.
  EXPECT_EQ(t->transform()->Forward(), Vector3(1, 0, 0));
  // 0.25 of 0.5 s is half the flight, so x is 2 of 4.
  Step(1, 0.25f);
  EXPECT_EQ(Pos(t), Vector3(2, 0, 0));
  Step(1, 0.25f);
  EXPECT_EQ(Pos(t), Vector3(4, 0, 0));
  EXPECT_EQ(landed, 1);
  Step(3, 0.25f);
  EXPECT_EQ(landed, 1);
  EXPECT_FALSE(t->IsTweening());

  engine::Time::SetTimeScale(0.5f);
  t->Run(0, 0, 0, 0, 0, 4, 1.0f, [this] { ++landed; });
  // Two steps of 0.5 s at half scale make 0.5 s of the 1 s flight.
  Step(2, 0.5f);
  EXPECT_EQ(Pos(t), Vector3(0, 0, 2)) << "scaled time";
  t->Cleanup();
  // Eight steps add 2 s of scaled time, more than the flight had left, so only Cleanup can have
  // stopped it.
  Step(8, 0.5f);
  EXPECT_EQ(Pos(t), Vector3(0, 0, 2));
  EXPECT_EQ(landed, 1) << "no callback after Cleanup";
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(FlightTweenTest, AFlightOfNoTimeArrivesAtItsFirstUpdate) {
  auto* t = Make<LinearTween>();
  t->Run(1, 1, 1, 3, 1, 1, 0.0f, [this] { ++landed; });
  EXPECT_EQ(Pos(t), Vector3(1, 1, 1));
  // Both the duration and the step are 0, so progress cannot be their quotient; the flight still
  // has to end.
  Step(1, 0.0f);
  EXPECT_EQ(Pos(t), Vector3(3, 1, 1));
  EXPECT_EQ(landed, 1);
}

TEST_F(FlightTweenTest, AParabolaPeaksHalfwayAndLandsWhereItsMovementStands) {
  auto* t = Make<ParabolaTween>();
  t->Run(0, 0, 4, 0, [this] { ++landed; });
  EXPECT_EQ(Pos(t), Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(t->_verticalFlySpeed, 0.625f);
  EXPECT_FLOAT_EQ(t->_gravity, 0.1875f);
  // Four units at 0.5 a second take 8 s. The height after 4 s is 1 + 0.625 * 4 - 0.1875 * 16 / 2 =
  // 2, and after 8 s it is 1 + 5 - 6 = 0.
  EXPECT_FLOAT_EQ(t->_horizontalFlySpeed, 0.5f);
  Step(8, 0.5f);
  EXPECT_NEAR(Pos(t).y, 2.0f, 1e-5f);
  EXPECT_NEAR(Pos(t).x, 2.0f, 1e-5f);
  Step(7, 0.5f);
  EXPECT_EQ(landed, 0);
  Step(1, 0.5f);
  EXPECT_EQ(landed, 1) << "after 8 s";
  EXPECT_NEAR(Pos(t).x, 4.0f, 1e-4f);
  EXPECT_EQ(Pos(t).y, 0.0f);
  EXPECT_FALSE(t->IsTweening());

  auto* other = Make<ParabolaTween>();
  other->IsRotation = false;
  // Adding 10 instead of 1 tells this landing from the first flight's: 11 means one of each.
  other->Run(0, 0, 6, 0, 1.0f, 0.0f, 3.0f, [this] { landed += 10; });
  // With IsRotation off the object keeps facing along z although it flies along x.
  EXPECT_EQ(other->transform()->Forward(), Vector3(0, 0, 1));
  Step(3, 1.0f);
  EXPECT_NEAR(Pos(other).y, 3.0f, 1e-4f);
  Step(3, 1.0f);
  EXPECT_EQ(landed, 11);
}

TEST_F(FlightTweenTest, AParabolaInPlaceLandsAtItsFirstUpdate) {
  auto* t = Make<ParabolaTween>();
  t->Run(2, 2, 2, 2, [this] { ++landed; });
  Step(1, kStep);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(Pos(t), Vector3(2, 0, 2));
  EXPECT_FALSE(std::isnan(Pos(t).x));
}

}  // namespace
