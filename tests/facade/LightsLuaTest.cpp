// The lights as the scripts reach them: the facade's point-light group
// state, the day/night light's static percent and events, and the building
// lights' default layer and switches.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/render/MeshFilter.h"
#include "facade/LuaBinder.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "render/lights/BuildingWithLighting.h"
#include "render/lights/DayNightLight.h"
#include "render/lights/PointLightEx.h"

namespace {

using Lumora::GameFramework::BuildingWithLighting;
using Lumora::GameFramework::DayNightLight;

// Calls light exports through one-line Lua chunks and checks the result on the native lights and
// statics. SetUp builds a bare state and binds the facade to it, with no script file involved.
// Each test prepares its objects in C++, and Call runs the code at once, so effects are checked
// without stepping a frame.
class LightsLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    state = std::make_unique<cobalt::lua::State>();
    Lumora::GameFramework::LuaBinder::Bind(*state);
  }
  // The leading = makes Lua use the rest of the chunk name as it stands, so an error message shows
  // the very line that failed.
  void Call(const std::string& code) { state->DoString(code, "=" + code); }
};

TEST_F(LightsLuaTest, TheFacadeSetsAPointLightGroupState) {
  auto* go = engine::GameObject::Create("point");
  // The object stays inactive until the group is assigned, so PointLightEx first becomes active
  // with group 3 already in place. The light is added before it for the same reason.
  go->SetActive(false);
  auto* light = go->AddComponent<engine::Light>();
  go->AddComponent<PointLightEx>()->m_stateGroup = 3;
  go->SetActive(true);
  Call("LuaHelper.SetPointLightGroupState(3, 2)");
  EXPECT_FLOAT_EQ(light->intensity(), 1.5f);
}

TEST_F(LightsLuaTest, TheDayNightStaticsAndBuildingMembersAreBound) {
  // Starts at a value no percent takes, so hearing 0.9 proves that the event fired.
  float heard = -1.0f;
  DayNightLight::onPercentChange.AddListener([&](float p, bool) { heard = p; });
  Call("Lumora.GameFramework.DayNightLight.SetDayNightPercent(0.9, true)");
  EXPECT_FLOAT_EQ(DayNightLight::Percent, 0.9f);
  EXPECT_FLOAT_EQ(heard, 0.9f);
  Call("Lumora.GameFramework.DayNightLight.SetDayNightSpeed(3)");
  EXPECT_FLOAT_EQ(DayNightLight::Speed, 3.0f);

  Call("Lumora.GameFramework.BuildingWithLighting.DefaultLayer = 5");
  EXPECT_EQ(BuildingWithLighting::DefaultLayer, 5u);
  auto* go = engine::GameObject::Create("building");
  auto* building = go->AddComponent<BuildingWithLighting>();
  // The target renderer is set before the script switches the lights on, so the building has
  // something to light when the call arrives.
  building->target = go->AddComponent<engine::MeshRenderer>();
  Set("building", building);
  Call("building:SetEnableLightOn(true, true)");
  // The switch is checked through the shared set of lit buildings rather than a flag on the
  // building.
  EXPECT_TRUE(BuildingWithLighting::InLightSet(building));
}

}  // namespace
