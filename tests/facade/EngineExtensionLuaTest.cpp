// The extension helpers as the scripts reach them through the exported tree:
// methods of every type their first parameter accepts, out-parameters as
// results, defaults, destroyed objects as Lua errors, and the native-only
// helpers left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;
using engine::Vector3;

class EngineExtensionLuaTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    LuaScriptTest::SetUp();
    go = engine::GameObject::Create("Panel", nullptr, std::make_unique<engine::RectTransform>(), true);
    rect = static_cast<engine::RectTransform*>(go->transform());
    rect->SetSizeDelta({120, 30});
    image = go->AddComponent<engine::Image>();
    SetGlobal("go", go);
    SetGlobal("rect", static_cast<engine::Component*>(rect));
    SetGlobal("image", static_cast<engine::Component*>(image));
  }

  engine::GameObject* go = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::Image* image = nullptr;
};

TEST_F(EngineExtensionLuaTest, HelpersAreMethodsOfEveryAcceptingType) {
  Run(R"(
    image:SetLocalPositionX(5)         -- a component: its transform
    rect:SetLocalPositionY(6)          -- the transform itself
    go:SetPositionEx(1, 2, 3)          -- the scene-object overload
    x, y, z = image:GetPositionEx()
    lx = rect:GetLocalPositionX()
    h = image:GetRectHeight()
    w, hh = rect:GetRectSize()
    sx = image:GetSizeDeltaX()
    ay = rect:GetAnchoredPositionY()
    rect:SetAnchoredPositionY(-7)
    ay2 = image:GetAnchoredPositionY()
  )");
  EXPECT_EQ(Global<float>("x"), 1.0f);
  EXPECT_EQ(Global<float>("y"), 2.0f);
  EXPECT_EQ(Global<float>("z"), 3.0f);
  EXPECT_EQ(Global<float>("lx"), 1.0f);
  EXPECT_EQ(Global<float>("h"), 30.0f);
  EXPECT_EQ(Global<float>("w"), 120.0f);
  EXPECT_EQ(Global<float>("hh"), 30.0f);
  EXPECT_EQ(Global<float>("sx"), 120.0f);
  EXPECT_EQ(Global<float>("ay"), 2.0f);
  EXPECT_EQ(Global<float>("ay2"), -7.0f);
  Run("has = engine.UI.Image.SetLocalPositionX ~= nil and engine.GameObject.SetPositionEx ~= nil "
      "and engine.Transform.GetPath ~= nil");
  EXPECT_TRUE(Global<bool>("has"));
}

TEST_F(EngineExtensionLuaTest, DefaultsPathsAndVectors) {
  auto* child = engine::GameObject::Create("TxtTitle", rect, std::make_unique<engine::RectTransform>(), true);
  SetGlobal("title", child->transform());
  Run(R"(
    rect:RotateAxisY(90)               -- relativeTo defaults to the object's own axes
    rect:RotateAxisY(90, engine.Space.World)
    yaw = rect:GetEulerAngleY()
    path = title:GetPath(nil)
    count = #path
    first = path[1]
    v = title:GetLocalScale()
    scaleX = v.x
  )");
  EXPECT_NEAR(Global<float>("yaw"), 180.0f, 1e-3f);
  EXPECT_EQ(Global<int>("count"), 1);
  EXPECT_EQ(Global<std::string>("first"), "TxtTitle");
  EXPECT_EQ(Global<float>("scaleX"), 1.0f);
}

TEST_F(EngineExtensionLuaTest, DestroyedObjectsAndWrongKindsAreLuaErrors) {
  engine::GameObject* plain = engine::GameObject::Create("plain");
  SetGlobal("plainT", plain->transform());
  engine::GameObject* doomed = engine::GameObject::Create("doomed");
  SetGlobal("doomed", doomed->transform());
  engine::Object::Destroy(doomed);
  Step();
  Run(R"(
    ok1, err1 = pcall(function() doomed:SetLocalPositionX(1) end)
    ok2, err2 = pcall(function() plainT:SetSizeDeltaX(1) end)
    ok3 = pcall(function() return image:GetLayoutGroupPaddingTop() end)
    top = image:GetLayoutGroupPaddingTop()
  )");
  EXPECT_FALSE(Global<bool>("ok1"));
  EXPECT_FALSE(Global<bool>("ok2"));
  EXPECT_NE(Global<std::string>("err2").find("null"), std::string::npos) << Global<std::string>("err2");
  EXPECT_TRUE(Global<bool>("ok3"));  // a component looked up and missing does nothing
  EXPECT_EQ(Global<int>("top"), 0);
}

TEST_F(EngineExtensionLuaTest, NativeOnlyHelpersAreNotExported) {
  Run(R"(
    absent = engine.Component.ClockwiseAngle == nil and engine.Transform.ClockwiseAngle == nil
        and engine.GameObject.GetComponentOrAdd == nil and engine.Component.GetComponentOrAdd == nil
  )");
  EXPECT_TRUE(Global<bool>("absent"));
}

TEST_F(EngineExtensionLuaTest, LayoutTypesCarryTheirMembers) {
  auto* element = go->AddComponent<engine::LayoutElement>();
  SetGlobal("element", element);
  Run(R"(
    element:SetLayoutElementMinWidthAndHeight(40, 30)
    element.preferredWidth = 12
  )");
  EXPECT_EQ(element->minHeight(), 40.0f);
  EXPECT_EQ(element->minWidth(), 30.0f);
  EXPECT_EQ(element->preferredWidth(), 12.0f);
}

}  // namespace

namespace {

// Each overload of FaceToDirection from a script: out slots given (nil) pick
// the out form, which answers the angles and leaves the object alone.
TEST_F(EngineExtensionLuaTest, EveryFaceToDirectionFormIsReachable) {
  rect->SetPosition({1, 0, 1});
  rect->SetEulerAngles({0, 30, 0});
  Run(R"(
    x, y, z = rect:FaceToDirection({x = 5, y = 0, z = 1}, nil, nil, nil)
    kept = rect:GetEulerAngleY()
    ax, ay, az = rect:FaceToDirection({x = 1, y = 0, z = 5}, 0, 0, 0)
    rect:FaceToDirection({x = 1, y = 0, z = 0})
    yawVector = rect:GetEulerAngleY()
    rect:FaceToDirection(-1, 0, 0)
    yawFloats = rect:GetEulerAngleY()
    rect:FaceToDirection({x = 5, y = 0, z = 1}, 0.25)
  )");
  EXPECT_NEAR(Global<float>("x"), 0.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("y"), 90.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("z"), 0.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("kept"), 30.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("ay"), 0.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("yawVector"), 90.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("yawFloats"), 270.0f, 1e-3f);
  Step(30);  // the timed form turns by a tween
  EXPECT_NEAR(rect->EulerAngles().y, 90.0f, 1e-2f);
}

// Each overload of ScreenToWorldPoint, the camera's own included: a 2-vector
// table is told from a 3-vector one, three out slots give three numbers.
TEST_F(EngineExtensionLuaTest, EveryScreenToWorldPointFormIsReachable) {
  engine::GameObject* eye = engine::GameObject::Create("Eye");
  eye->transform()->SetPosition({3, 10, -2});
  eye->transform()->SetEulerAngles({90, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  SetGlobal("cam", static_cast<engine::Component*>(camera));
  const engine::Vector3 centre = camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::Width()) / 2, static_cast<float>(engine::Screen::Height()) / 2, 10});
  SetGlobal("sx", static_cast<float>(engine::Screen::Width()) / 2);
  SetGlobal("sy", static_cast<float>(engine::Screen::Height()) / 2);
  Run(R"(
    own = cam:ScreenToWorldPoint({x = sx, y = sy, z = 10})
    floats = cam:ScreenToWorldPoint(sx, sy)
    given = cam:ScreenToWorldPoint(sx, sy, {x = 9, y = 9, z = 9})
    vector2 = cam:ScreenToWorldPoint({x = sx, y = sy})
    vector2Given = cam:ScreenToWorldPoint({x = sx, y = sy}, nil)
    ox, oy, oz = cam:ScreenToWorldPoint(sx, sy, nil, nil, nil)
  )");
  EXPECT_NEAR(Global<engine::Vector3>("own").x, centre.x, 1e-3f);
  EXPECT_NEAR(Global<engine::Vector3>("own").z, centre.z, 1e-3f);
  for (const char* name : {"floats", "given", "vector2", "vector2Given"}) {
    SCOPED_TRACE(name);
    const engine::Vector3 p = Global<engine::Vector3>(name);
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, -2.0f, 1e-3f);
  }
  EXPECT_NEAR(Global<float>("ox"), 3.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("oy"), 0.0f, 1e-3f);
  EXPECT_NEAR(Global<float>("oz"), -2.0f, 1e-3f);
}

// A component's name is its object's, the transform's as any other's.
TEST_F(EngineExtensionLuaTest, AComponentIsNamedAfterItsObject) {
  Run(R"(
    imageName, rectName = image.name, rect.name
    image.name = "Banner"
    renamed = go.name
  )");
  EXPECT_EQ(Global<std::string>("imageName"), "Panel");
  EXPECT_EQ(Global<std::string>("rectName"), "Panel");
  EXPECT_EQ(Global<std::string>("renamed"), "Banner");
}

}  // namespace
