// The march types as the scripts reach them: a uniform mover and a rounded
// path with its section mover, driven with Lua callbacks.
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Transform.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "worldmap/motion/MarchBezierUniformSpeedMover.h"
#include "worldmap/motion/MarchRoundedPathMover.h"
#include "worldmap/motion/RoundedPath.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;
using engine::Vector3;

class MarchLuaTest : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }
  template <typename T>
  void SetGlobal(const char* name, T* value) {
    cobalt::lua::PushValue(lua->State()->L(), value);
    lua_setglobal(lua->State()->L(), name);
  }
};

TEST_F(MarchLuaTest, AUniformMoverRunsAndCallsTheScriptAtTheEnd) {
  auto* config = BezierCurveConfig::Create("march");
  auto info = std::make_shared<BezierCurveConfig::CurveInfo>();
  info->name = "road";
  info->curve.Points[1].Position = {1, 0, 0};
  info->curve.Points[2].Position = {2, 0, 0};
  config->curves.push_back(info);
  auto* mover = engine::GameObject::Create("march")->AddComponent<MarchBezierUniformSpeedMover>();
  mover->_bezierCurveConfig = config;
  mover->_bezierCurveConfigPath = "scene/march.asset";
  SetGlobal("mover", mover);
  Run(R"(
    ended = 0
    mover:Init("scene/march.asset", true, System.Action(function() ended = ended + 1 end))
    mover:StartMoving("road", 0.5, 1, 10, 0, 0)
  )");
  Step(1, 0.0f);
  EXPECT_EQ(mover->transform()->LocalPosition(), Vector3(12, 0, 0));
  Step(3, 0.5f);
  EXPECT_EQ(mover->transform()->LocalPosition(), Vector3(14, 0, 0));
  EXPECT_EQ(Global<int>("ended"), 1);
  Run(R"(
    mover:StartMoving("road", 0, 0, 0, 0, 0)
    mover:StopMoving()
    mover:FinishMoving()
  )");
  EXPECT_EQ(Global<int>("ended"), 2);
}

TEST_F(MarchLuaTest, ARoundedPathAndItsSectionMoverFromScripts) {
  auto* config = RoundedPathConfig::Create("lines");
  RoundedPathConfig::RoundedLine a, b;
  a.m_id = 5;
  a.m_points = {{{0, 0, 0}, 0.5f, false}, {{4, 0, 0}, 0.5f, false}};
  b.m_id = 6;
  b.m_points = {{{8, 0, 0}, 0.5f, false}, {{4, 0, 0}, 0.5f, false}};
  config->m_lines = {a, b};
  auto* path = engine::GameObject::Create("path")->AddComponent<RoundedPath>();
  path->m_config = config;
  auto* mover = engine::GameObject::Create("march")->AddComponent<MarchRoundedPathMover>();
  SetGlobal("path", path);
  SetGlobal("mover", mover);
  Run(R"(
    path:SetPath({5, 6}, true, {r = 1, g = 0.5, b = 0, a = 1}, 2, false)
    path:SetColor({r = 0, g = 1, b = 0, a = 1})
    pos, dir = path:GetPosAndDir(6, 0.5)
    px, dx = pos.x, dir.x
    changes = {}
    mover:Init(System.Action_int(function(id) changes[#changes + 1] = id end))
    mover:SetRoundedPath(path)
    mover:StartPathMove(5, 0, 500)
    mover:AppendPathSection(6, 0, 500)
  )");
  EXPECT_FLOAT_EQ(Global<float>("px"), 6.0f);
  EXPECT_FLOAT_EQ(Global<float>("dx"), 1.0f);
  ASSERT_FALSE(path->GetMesh()->colors().empty());
  EXPECT_EQ(path->GetMesh()->colors()[0].a, 2.0f);
  EXPECT_EQ(path->GetMesh()->colors()[0].g, 1.0f);
  Step(4, 0.25f);
  EXPECT_EQ(mover->transform()->Position(), Vector3(8, 0, 0));
  Run("count, first = #changes, changes[1]");
  EXPECT_EQ(Global<int>("count"), 1);
  EXPECT_EQ(Global<int>("first"), 6);
}

}  // namespace
