// The facade's rotation math and coordinate conversion, driven by
// tests/facade/scripts/LuaHelperMath.lua with cameras built here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a fixed set of cameras and objects, publishes them under the names the script uses, and
// leaves the assertions to the Lua cases. The expected numbers in the script depend on the screen
// size, positions and angles chosen in SetUp, so changing one here can break cases that never
// mention it. The objects are made after OpenScript because Set needs the Lua state.
class LuaHelperMathTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperMath");
    engine::Screen::SetResolution(1280, 640);
    engine::Camera* ortho = NewCamera({0, 0, -10}, {0, 0, 0});
    ortho->SetOrthographic(true);
    // Half the view height is 5 and 1280 / 640 gives an aspect of 2, so this camera sees x from
    // -10 to 10 and y from -5 to 5.
    ortho->SetOrthographicSize(5);
    Set("ortho", ortho);
    // Standing at z 5 and looking along +z, this camera has the origin behind it.
    engine::Camera* behind = NewCamera({0, 0, 5}, {0, 0, 0});
    behind->SetOrthographic(true);
    Set("behind", behind);
    // At height 10 and pitched down by 45 degrees, its centre ray meets the ground 10 units ahead,
    // at the origin.
    Set("persp", NewCamera({0, 10, -10}, {45, 0, 0}));
    Set("tilted", NewCamera({0, 10, -8}, {30, 0, 20}));
    const float toRadians = 3.1415927f / 180.0f;
    // Built from the tilted camera's numbers above and must change with them: sin 20 is about
    // 0.342 and -8 / tan 30 about -13.86, so the shift is about -4.74. It takes the camera's z of
    // -8, not its height of 10.
    state->SetGlobal("TILT_SHIFT", std::sin(20 * toRadians) * (-8.0f / std::tan(30 * toRadians)));
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->SetLocalPosition({1, 0, 1});
    Set("mover", mover);
    GameObject* parent = GameObject::Create("Parent");
    // The quarter turn makes the child's local and world headings differ by 90 degrees, so a
    // mix-up of the two shows.
    parent->transform()->SetEulerAngles({0, 90, 0});
    Set("turned", GameObject::Create("Turned", parent->transform()));
  }
  static engine::Camera* NewCamera(const Vector3& position, const Vector3& euler) {
    auto* go = GameObject::Create("camera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
};

TEST_F(LuaHelperMathTest, SignedTurnsAnglesAndRotations) {
  Run("SignedTurns");
  Run("AnglesAndRotations");
}

TEST_F(LuaHelperMathTest, HeadingsTakeTheParentRotation) { Run("Headings"); }

TEST_F(LuaHelperMathTest, ScreenPointsOntoTheGroundAndThePlanes) { Run("ScreenToGround"); }

TEST_F(LuaHelperMathTest, VisibilityByDesignSizeScreenAndViewportMargins) { Run("Visibility"); }

TEST_F(LuaHelperMathTest, TheBandIsACapsuleWithAnUnclampedFoot) { Run("Bands"); }

// A zero-length segment used to divide 0 by 0: every point inside, a NaN foot.
TEST_F(LuaHelperMathTest, AZeroLengthSegmentIsTheDiscAroundItsStart) { Run("ZeroLengthSegment"); }

TEST_F(LuaHelperMathTest, TheCameraTiltShiftUsesTheCameraWorldZ) { Run("CameraTilt"); }

}  // namespace
