// Physics queries as scripts make them: a 3D ray cast answers whether it hit
// and the hit as a table (collider, transform, point, distance), bounded by
// distance and layer mask; a 2D pick answers its hit, with no collider when
// nothing contains the point.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using engine::Vector2;
using engine::Vector3;

class PhysicsLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
  }
  engine::GameObject* NewBody(const char* name, const Vector3& position) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go;
  }
  std::string Eval(const std::string& expression) {
    lua->State()->DoString("result = tostring(" + expression + ")");
    return lua->State()->GetGlobal<std::string>("result");
  }
};

TEST_F(PhysicsLuaTest, RayCastAnswersTheHitAsATable) {
  engine::GameObject* cube = NewBody("Cube", Vector3(0, 0, 5));
  cube->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 2);
  engine::GameObject* ball = NewBody("Ball", Vector3(0, 0, 10));
  ball->AddComponent<engine::SphereCollider>()->radius = 1.0f;
  cube->SetLayer(5);
  lua->State()->DoString(R"(
    ray = {origin = {x = 0, y = 0, z = 0}, direction = {x = 0, y = 0, z = 2}}
    function Cast(...)
      local ok, hit = engine.Physics.Raycast(ray, nil, ...)
      if not ok then return tostring(hit.collider) end
      return string.format("%s %s %.2f %.2f", hit.collider.gameObject.name, hit.transform.gameObject.name, hit.point.z, hit.distance)
    end
  )");
  // Nearest first; the distance bounds the ray, the mask picks the layers.
  EXPECT_EQ(Eval("Cast()"), "Cube Cube 4.00 4.00");
  EXPECT_EQ(Eval("Cast(3.5)"), "nil");
  EXPECT_EQ(Eval("Cast(100, 1)"), "Ball Ball 9.00 9.00");
  EXPECT_EQ(Eval("Cast(8, 1)"), "nil");
  // Layer 2 is outside the default layers.
  cube->SetLayer(2);
  ball->SetLayer(2);
  EXPECT_EQ(Eval("Cast()"), "nil");
  EXPECT_EQ(Eval("Cast(100, -1)"), "Cube Cube 4.00 4.00");
}

TEST_F(PhysicsLuaTest, TwoDimensionalPickFindsTheColliderContainingThePoint) {
  engine::GameObject* box = NewBody("Box", Vector3(1, 0, 0));
  box->AddComponent<engine::BoxCollider2D>()->size = Vector2(1, 2);
  lua->State()->DoString(R"(
    function Pick(x, y)
      local hit = engine.Physics2D.Raycast({x = x, y = y}, {x = 0, y = 0})
      if not hit.collider then return "none" end
      return string.format("%s %.1f,%.1f", hit.transform.gameObject.name, hit.point.x, hit.point.y)
    end
  )");
  EXPECT_EQ(Eval("Pick(1.4, 0.9)"), "Box 1.4,0.9");
  EXPECT_EQ(Eval("Pick(1.6, 0)"), "none");
}

}  // namespace
