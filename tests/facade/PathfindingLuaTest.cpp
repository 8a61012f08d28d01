// The path finding types as the scripts drive them: a manager made with
// CreateInstance and Init, an agent sent with SetDest whose delegates are
// Lua functions, the nearest-point search, and the debug views' members.
#include <gtest/gtest.h>

#include "core/Loom.h"
#include "engine/GameObject.h"
#include "garden/pathfinding/AreaMask.h"
#include "garden/pathfinding/PathAgent.h"
#include "garden/pathfinding/PathManager.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;

class PathfindingLuaTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    LuaScriptTest::SetUp();
    Lumora::GameFramework::Loom::ResetAfterTeardown();
    agent = engine::GameObject::Create("Walker")->AddComponent<PathAgent>();
    SetGlobal("agent", agent);
  }
  void TearDown() override {
    agent->SetPathManager(nullptr);
    LuaScriptTest::TearDown();
  }
  PathAgent* agent = nullptr;
};

TEST_F(PathfindingLuaTest, ScriptsBuildAManagerAndWalkAnAgent) {
  Run(R"(
    mgr = PathManager.CreateInstance()
    mgr:Init(0, 0, 10, 4, 2)
    mgr:SetItems(0, 0, 10, 4, true)
    mgr:SetItem(4.2, 1.2, false)
    rows, cols = mgr.Row, mgr.mCol
    blocked = mgr:CanMove(2, 8)
    mgr.ShowLog = false
    agent:Init()
    agent:SetPathManager(mgr)
    agent.Speed = 4
    events = {}
    agent.onResultPath = System.Action_bool_bool(function(found, fixed)
      events[#events + 1] = "result " .. tostring(found) .. " " .. tostring(fixed)
    end)
    agent.onStartPath = System.Action(function() events[#events + 1] = "start" end)
    agent.onFinishPath = System.Action(function() events[#events + 1] = "finish" end)
    agent:SetPosition(0.5, 0, 0.5)
    agent:SetDest(9.5, 3.5, 0)
    searching = agent.IsSearch
    id = agent.SearchID
  )");
  EXPECT_EQ(Global<int>("rows"), 8);
  EXPECT_EQ(Global<int>("cols"), 20);
  EXPECT_FALSE(Global<bool>("blocked"));
  EXPECT_TRUE(Global<bool>("searching"));
  EXPECT_EQ(Global<int>("id"), 1);
  Lumora::GameFramework::Loom::WaitForWorkers();
  Step();
  Run(R"(
    walking, length = agent.IsPathing, agent.PathLen
    for i = 1, 20 do agent:UpdateLogic(0.25) end
    remain = agent.RemainDistance
    summary = table.concat(events, ",")
    nearFound, nearX, nearZ = nil, nil, nil
    agent.onFinishFindPoints = System.Action_bool_int_int(function(found, x, z) nearFound, nearX, nearZ = found, x, z end)
    agent:FindNearPoints(9.5, 3.5, {0.5, 0.5, 7.5, 2.5})
    arrive = mgr:IsArrivePoint(0.5, 0.5, 9.5, 3.5)
  )");
  EXPECT_TRUE(Global<bool>("walking"));
  EXPECT_GT(Global<float>("length"), 9.0f);
  EXPECT_FLOAT_EQ(Global<float>("remain"), 0.0f);
  EXPECT_EQ(Global<std::string>("summary"), "result true false,start,finish");
  EXPECT_TRUE(Global<bool>("nearFound"));
  EXPECT_EQ(Global<int>("nearX"), 7);
  EXPECT_EQ(Global<int>("nearZ"), 2);
  EXPECT_TRUE(Global<bool>("arrive"));
}

TEST_F(PathfindingLuaTest, AreaMaskMembers) {
  auto* area = engine::GameObject::Create("Area")->AddComponent<AreaMask>();
  SetGlobal("area", area);
  Run(R"(
    area:InitAreas(2, 3, 5, 4)
    area:SetArea(4, 3, 9, "A1")
    size = area.mRow * 10 + area.mCol
  )");
  EXPECT_EQ(Global<int>("size"), 45);
  EXPECT_EQ(area->GetValue(1, 1), 9);
}

}  // namespace
