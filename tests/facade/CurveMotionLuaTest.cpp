// The curve move and transform controllers as the scripts drive them:
// setters, start and stop, the segment and end callbacks as Lua functions,
// the state fields, and the start object of CurveMoveController1.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "fx/motion/CurveMoveController.h"
#include "fx/motion/CurveMoveController1.h"
#include "fx/motion/CurveTransformController.h"
#include "fx/motion/CurveTransformController1.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using engine::GameObject;
using engine::Vector3;
using namespace Lumora::GameFramework;

class CurveMotionLuaTest : public LuaScriptTest {};

// Two controllers run side by side. move plays both of its segments to the end, while move1 is
// paused right after its start and held for the second script. Segment numbers are zero-based, in
// SetTargetPos as in the segment callback.
TEST_F(CurveMotionLuaTest, ScriptsDriveTheMoveControllers) {
  auto* move = GameObject::Create("move")->AddComponent<CurveMoveController>();
  // Sized from C++ before the script runs, so that index 1 in SetTargetPos and SetTargetTime has
  // an entry to write to.
  move->curveMoveDatas.resize(2);
  auto* move1 = GameObject::Create("move1")->AddComponent<CurveMoveController1>();
  move1->curveMoveDatas.resize(1);
  GameObject* start = GameObject::Create("start");
  start->transform()->SetPosition(Vector3(0, 3, 0));
  SetGlobal("move", move);
  SetGlobal("move1", move1);
  SetGlobal("start", start->transform());
  Run(R"(
    segments = {}
    move.onSegmentPlayEnd = function(i) segments[#segments + 1] = i end
    move.onPlayEnd = function() ended = move.curPlayIndex end
    move:SetTargetPos(1, 4, 4, 0)
    move:SetTargetTime(1, 0.5)
    move:StartPlay({x = 0, y = 0, z = 0}, {x = 4, y = 0, z = 0})
    playing = move.isPlaying
    count = move.totalDataCount

    move1.isUseObjStartPos = true
    move1.startPosObj = start
    move1:SetTargetPos(0, 2, 3, 0)
    move1:StartPlay()
    move1:Pause()
    paused = move1.isPause
    startY = move1.transform.position.y
  )");
  EXPECT_TRUE(Global<bool>("playing"));
  EXPECT_EQ(Global<int>("count"), 2);
  EXPECT_TRUE(Global<bool>("paused"));
  // move1 takes its start from the object at (0, 3, 0) and is paused before a frame has passed, so
  // its y is still 3.
  EXPECT_FLOAT_EQ(Global<float>("startY"), 3.0f);
  // Half a second into segment 0 puts move midway between the two points given to StartPlay.
  Step(1, 0.5f);
  EXPECT_EQ(move->transform()->Position(), Vector3(2, 0, 0));
  // Three more steps bring the time to 2 s. Segment 0 ends at 1 s and segment 1 at 1.5 s, so the
  // last step must add no further report.
  Step(3, 0.5f);
  Run("n, first, second = #segments, segments[1], segments[2]");
  EXPECT_EQ(Global<int>("n"), 2);
  EXPECT_EQ(Global<int>("first"), 0);
  EXPECT_EQ(Global<int>("second"), 1);
  // When onPlayEnd runs, curPlayIndex has already moved past the last segment, from 1 to 2.
  EXPECT_EQ(Global<int>("ended"), 2);
  EXPECT_EQ(move->transform()->Position(), Vector3(4, 4, 0));
  // Stop(false) ends the first play silently and Stop(true) ends the second with the callback. The
  // editor play is then advanced by hand through EditorUpdate, without a Step.
  Run(R"(
    move1:Resume()
    stopped = 0
    move1.onPlayEnd = function() stopped = stopped + 1 end
    move1:Stop(false)
    move1:StartPlay()
    move1:Stop(true)
    editing = (function() move1:EditorStartPlay() return move1.isEditorPlaying end)()
    move1:EditorUpdate(0.5)
    x = move1.transform.position.x
  )");
  EXPECT_EQ(Global<int>("stopped"), 1);
  EXPECT_TRUE(Global<bool>("editing"));
  // 0.5 s of a 1 s segment, on the way from x = 0 to the target x = 2.
  EXPECT_FLOAT_EQ(Global<float>("x"), 1.0f);
}

TEST_F(CurveMotionLuaTest, ScriptsDriveTheTransformControllers) {
  auto* turn = GameObject::Create("turn")->AddComponent<CurveTransformController>();
  turn->rotDatas->datas.resize(1);
  auto* grow = GameObject::Create("grow")->AddComponent<CurveTransformController1>();
  grow->scaleDatas->datas.resize(2);
  grow->scaleDatas->isUseStartObj = true;
  SetGlobal("turn", turn);
  SetGlobal("grow", grow);
  Run(R"(
    turn.isCtrlRot = true
    turn:SetStartRot(0, 350, 0)
    turn:SetTargetRot(0, 0, 10, 0)
    turnEnds = 0
    turn.onRotSegmentPlayEnd = function(i) turnSegment = i end
    turn.onPlayEnd = function() turnEnds = turnEnds + 1 end
    turn:StartPlay()

    grow.isCtrlScale = true
    grow:SetStartScale(1, 1, 1)
    grow:SetTargetScale(0, 2, 2, 2)
    grow:SetTargetScale(1, 4, 4, 4)
    grow.onScaleSegmentPlayEnd = function(i) growSegment = i end
    grow.onPlayEnd = function() growEnded = not grow.isPlaying end
    grow:StartPlay()
    growPlaying = grow.isScalePlaying and grow.isPlaying
  )");
  // Set to true above; the script's own start scale has to win over a start object.
  EXPECT_FALSE(grow->scaleDatas->isUseStartObj);
  EXPECT_TRUE(Global<bool>("growPlaying"));
  Step(1, 0.5f);
  // The angles are blended as plain numbers, not along the shorter arc: halfway from 350 to 10 is
  // (350 + 10) / 2 = 180, where the short way would pass through 0.
  EXPECT_LT(engine::Quaternion::Angle(turn->transform()->Rotation(), engine::Quaternion::Euler(Vector3(0, 180, 0))),
            0.05f);
  Step(1, 0.75f);  // turn ends (no end callback), grow is in its second segment
  Step(1, 1.0f);
  Run("turnPlaying = turn.isPlaying");
  EXPECT_FALSE(Global<bool>("turnPlaying"));
  EXPECT_EQ(Global<int>("turnSegment"), 0);
  // The rotation reported its segment but not its end: running out by itself does not call
  // onPlayEnd here, unlike on grow.
  EXPECT_EQ(Global<int>("turnEnds"), 0);
  EXPECT_EQ(Global<int>("growSegment"), 1);
  // The callback stored "not isPlaying", so the flag must be cleared before the callback is made.
  EXPECT_TRUE(Global<bool>("growEnded"));
  EXPECT_EQ(grow->transform()->LocalScale(), Vector3(4, 4, 4));
  // The first Stop(true) calls onPlayEnd even though the play is over; after ClearCallbacks the
  // second one has nothing to call, which leaves the count at 1.
  Run("turn:Stop(true) turn:ClearCallbacks() turn:Stop(true)");
  EXPECT_EQ(Global<int>("turnEnds"), 1);
}

}  // namespace
