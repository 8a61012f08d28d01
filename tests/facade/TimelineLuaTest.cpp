// Timelines as scripts use them: the controller's callbacks and seeks, the
// director's own members, the marker receiver's seven parameters, the camera
// move's 1-based end call and the facade's timeline speed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/EngineFixture.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "fx/timeline/AnimationTranstion.h"
#include "fx/timeline/CurveCameraMove.h"
#include "fx/timeline/SimpleTimelineController.h"
#include "fx/timeline/TimelineCommonMarker.h"
#include "fx/timeline/TimelineCommonMarkerReceiver.h"
#include "fx/timeline/TimelineSimpleControllerNotifyTrack.h"
#include "lua/LuaHostFixture.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;
using engine::GameObject;
using engine::PlayableDirector;

// Builds a small timeline in C++, passes its director to Lua as a global, then steps frames and
// compares what the script's callbacks logged. Each callback appends a short string to a Lua
// table, and the joined table checks both the arguments and the order. Playback moves only through
// Step, so the step sizes decide which clips, markers and ends have been crossed at each check.
class TimelineLuaTest : public LuaScriptTest {
 protected:
  // Returns a stopped director on an active object, with two things to fire: a marker at 0.25 and
  // a notify clip at 0.5. They sit on separate tracks so that the script hears them through
  // different components, the marker through the receiver and the clip through the controller.
  PlayableDirector* MakeDirector() {
    auto timeline = std::make_shared<engine::TimelineAsset>();
    auto notify = std::make_shared<TimelineSimpleControllerNotifyTrack>();
    notify->name = "Notify";
    auto clip = std::make_shared<TimelineSimpleControllerNotifyAsset>();
    clip->template_.type = 7;
    clip->template_.param1 = 42;
    clip->template_.param3 = "three";
    notify->clips.push_back({0.5, 0.1, clip});
    auto markers = std::make_shared<TimelineSimpleControllerNotifyTrack>();
    markers->name = "Markers";
    auto marker = std::make_shared<CustomTimeline::TimelineCommonMarker>();
    marker->time = 0.25;
    marker->params1Type = 1;
    marker->params7String = "seven";
    markers->markers.push_back(marker);
    timeline->tracks = {notify, markers};
    // The clip is over by 0.6, so the fixed length is what puts the end at 1.0, the value
    // GetDuration is checked against.
    timeline->SetFixedDuration(1.0);
    GameObject* go = GameObject::Create("Plot");
    // The object stays inactive until the asset is set and the receiver is attached, so nothing
    // wakes half set up.
    go->SetActive(false);
    auto* d = go->AddComponent<PlayableDirector>();
    d->SetPlayOnAwake(false);
    d->SetPlayableAsset(timeline);
    go->AddComponent<CustomTimeline::TimelineCommonMarkerReceiver>();
    go->SetActive(true);
    return d;
  }
};

TEST_F(TimelineLuaTest, ScriptsPlayATimelineThroughItsController) {
  PlayableDirector* d = MakeDirector();
  auto* c = d->gameObject()->AddComponent<SimpleTimelineController>();
  SetGlobal("director", d);
  SetGlobal("go", d->gameObject());
  Run(R"(
    events = {}
    ctrl = go:GetComponent(SimpleTimelineController)
    ctrl:SetDirector(director)
    ctrl.onPlay = function() table.insert(events, "play") end
    ctrl.onEnd = function() table.insert(events, "end") end
    ctrl.onNotify = function(t, p1, p2, p3, p4) table.insert(events, t .. "/" .. p1 .. "/" .. p2 .. "/" .. p3 .. "/" .. p4) end
    receiver = go:GetComponent(CustomTimeline.TimelineCommonMarkerReceiver)
    receiver.onNotify = function(a, b, c, d, e, f, g) table.insert(events, "marker " .. a .. " " .. g) end
    ctrl:Play()
    duration = ctrl:GetDuration()
    state = director.state
  )");
  EXPECT_TRUE(d->playing());
  EXPECT_DOUBLE_EQ(Global<double>("duration"), 1.0);
  EXPECT_EQ(Global<int>("state"), 1);
  // The frames end at 0.3, 0.6 and 1.2, so each crosses exactly one thing: the marker at 0.25, the
  // clip at 0.5 and the end at 1.0. Moving a step across one of these times changes the joined log
  // below.
  Step(1, 0.3f);
  Step(1, 0.3f);
  Step(1, 0.6f);
  Run("joined = table.concat(events, ',')");
  // The clip left param2 and param4 unset, and they reach Lua as 0 and an empty string rather than
  // nil, which the handler's concatenation would fail on.
  EXPECT_EQ(Global<std::string>("joined"), "play,marker 1 seven,7/42/0/three/,end");
  EXPECT_NE(c, nullptr);

  Run(R"(
    ctrl:SetFrameTime(15, 30)
    t = ctrl:GetTime()
    director.time = 0.75
    t2 = director.time
    director:Stop()
    LuaHelper.SetTimelineSpeed(go, 3)
  )");
  // Frame 15 at 30 frames a second is 15 / 30 = 0.5 seconds.
  EXPECT_DOUBLE_EQ(Global<double>("t"), 0.5);
  EXPECT_DOUBLE_EQ(Global<double>("t2"), 0.75);
  EXPECT_FLOAT_EQ(d->rootPlayableSpeed(), 1.0f) << "a stopped director has no valid graph";
  d->Play();
  // The same call takes effect now that Play has made a graph. The nil target is ignored and does
  // not disturb the 3 set just before it.
  Run("LuaHelper.SetTimelineSpeed(go, 3)  LuaHelper.SetTimelineSpeed(nil, 2)");
  EXPECT_FLOAT_EQ(d->rootPlayableSpeed(), 3.0f);
  Step(1, 0.1f);
  // One frame of 0.1 at speed 3 gives 0.3, which also shows that Play after Stop starts from 0 and
  // not from the 0.75 set earlier.
  EXPECT_NEAR(d->time(), 0.3, 1e-6);
}

TEST_F(TimelineLuaTest, ScriptsSubscribeToTheDirectorsPlayedPausedAndStoppedEvents) {
  PlayableDirector* d = MakeDirector();
  auto* c = d->gameObject()->AddComponent<SimpleTimelineController>();
  SetGlobal("director", d);
  SetGlobal("ctrl", c);
  Run(R"(
    events = {}
    ctrl:SetDirector(director)
    ctrl.onEnd = function() table.insert(events, "ctrl end") end
    owner = {tag = "owner"}
    function onPlayed(self, dir) table.insert(events, self.tag .. " played " .. tostring(dir == director)) end
    director.played = director.played + System.Action_engine_Playables_PlayableDirector(onPlayed, owner)
    director.paused:Add(function(dir) table.insert(events, "paused " .. tostring(dir.time)) end)
    director.stopped = director.stopped + function(dir) table.insert(events, "stopped " .. dir.state) end
    counts = director.played:Count() .. director.paused:Count() .. director.stopped:Count()
    director:Play()
  )");
  // Three counts of 1 joined as text, not a sum.
  EXPECT_EQ(Global<std::string>("counts"), "111") << "the controller's own handlers are not the scripts' to count";
  // Puts the time at 0.25, the value the paused handler logs.
  Step(1, 0.25f);
  d->Pause();
  // Resume raises played again, hence the second "owner played true" in the log.
  d->Resume();
  d->Stop();
  // Takes each handler away in a different way: by subtracting a delegate built anew from the same
  // function and owner, by Clear, and by assigning nil. The second play, pause and stop may then
  // log nothing but the controller's end.
  Run(R"(
    joined = table.concat(events, ",")
    director.played = director.played - System.Action_engine_Playables_PlayableDirector(onPlayed, owner)
    director.paused:Clear()
    director.stopped = nil
    events = {}
    director:Play()
    director:Pause()
    director:Stop()
    after = table.concat(events, ",")
  )");
  EXPECT_EQ(Global<std::string>("joined"), "owner played true,paused 0.25,owner played true,ctrl end,stopped 0");
  EXPECT_EQ(Global<std::string>("after"), "ctrl end") << "clearing keeps the controller's handlers";
  // Counted from C++, the one handler left on each event is the controller's own, which the
  // script's Count left out.
  EXPECT_EQ(d->played.Count(), 1);
  EXPECT_EQ(d->paused.Count(), 1);
  EXPECT_EQ(d->stopped.Count(), 1);

  // A handler that fails is logged and the others still run.
  Run(R"(
    director.played:Add(function() error("boom") end)
    director.played:Add(function() table.insert(events, "still") end)
    events = {}
  )");
  // Has to exist before Play, since the failing handler writes its error during that call.
  testing_support::LogCapture logs;
  d->Play();
  Run("joined = table.concat(events, ',')");
  EXPECT_EQ(Global<std::string>("joined"), "still");
  EXPECT_TRUE(logs.Contains("boom"));
}

TEST_F(TimelineLuaTest, ScriptsMoveCamerasAndReadThePlotRig) {
  auto* move = GameObject::Create("Camera")->AddComponent<CurveCameraMove>();
  for (float x : {0.0f, 4.0f}) {
    auto p = std::make_shared<CameraPoint>();
    p->Position = engine::Vector3(x, 0, 0);
    move->cameraPoints.push_back(p);
  }
  auto curve = std::make_shared<MoveCurve>();
  curve->Duration = 1.0f;
  curve->IsLinear = true;
  move->moveCurves.push_back(curve);
  // The move runs from point 0 to point 1, and the Lua callback reports the same pair as 1-2.
  move->moveInfos.push_back(std::make_shared<MoveInfo>(MoveInfo{0, 1, 0}));
  auto* plot = GameObject::Create("Plot")->AddComponent<AnimationTranstion>();
  auto* cam = GameObject::Create("PlotCam")->AddComponent<engine::Camera>();
  cam->SetFieldOfView(33.0f);
  plot->_Camera = cam;
  SetGlobal("move", move);
  SetGlobal("plot", plot);
  Run(R"(
    owner = {name = "owner"}
    move:PlayByIndex(0, owner, function(self, from, to) ended = self.name .. " " .. from .. "-" .. to end)
    fov = plot:GetPlotCamera_fieldOfView()
    noActor = plot:GetActor("nobody") == nil
  )");
  // 1.5 seconds in all, past the curve's duration of 1.0, so the end call has run.
  Step(3, 0.5f);
  EXPECT_EQ(Global<std::string>("ended"), "owner 1-2");
  EXPECT_FLOAT_EQ(Global<float>("fov"), 33.0f);
  EXPECT_TRUE(Global<bool>("noActor"));
}

}  // namespace
