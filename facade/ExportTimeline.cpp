// Exported types of the timelines: the engine's director and its delegate,
// the two timeline controllers, the common-marker receiver and the camera
// moves of plots.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlayableDirector.h"
#include "engine/Transform.h"
#include "facade/Exports.h"
#include "fx/timeline/AnimationTranstion.h"
#include "fx/timeline/CurveCameraMove.h"
#include "fx/timeline/SimpleTimelineController.h"
#include "fx/timeline/TimelineCommonMarkerReceiver.h"
#include "luabind/ClassBuilder.h"
#include "luabind/Delegate.h"
#include "luabind/LuaFunction.h"

// The director's played, paused and stopped events as the scripts' events.
// Scripts manage what they added: removal takes the last same delegate, and
// clearing (or assigning) drops the scripts' handlers only, so the native
// components' handlers (the timeline controllers') stay until their owners
// remove them by key.
template <>
struct cobalt::lua::EventAccess<engine::DirectorEvent> {
  using Signature = void(engine::PlayableDirector*);
  using Handler = engine::DirectorEvent::Handler;
  // target() gives null unless the stored callable is exactly a LuaDelegateInvoker of this
  // signature. A native lambda or an empty handler thus counts as not from a script, and this one
  // test decides what Clear removes and what Count includes.
  static bool FromScript(const Handler& h) { return h.target<LuaDelegateInvoker<Signature>>() != nullptr; }
  // The handler is added without a key, so script handlers are later found by comparing delegates
  // or by their type.
  static void Add(engine::DirectorEvent& ev, Handler f) { ev.Add(std::move(f)); }
  static void Remove(engine::DirectorEvent& ev, const Handler& f) {
    // An empty delegate matches nothing and is ignored. If a script added A, B and A again,
    // removing A leaves A and B, so each removal undoes one addition.
    if (f) ev.RemoveLast([&f](const Handler& h) { return SameDelegate(h, f); });
  }
  static void Clear(engine::DirectorEvent& ev) { ev.RemoveAll(&FromScript); }
  // Native handlers are left out of the number: with two controllers and one script listening, the
  // answer is 1.
  static int Count(const engine::DirectorEvent& ev) { return ev.Count(&FromScript); }
};

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using engine::PlayableDirector;

namespace {

// What both controllers offer; bound on each, as the scripts see two types.
template <typename T, typename C>
void BindController(C& c) {
  // T comes first because it must be spelled out by the caller, while C is deduced from the
  // builder. The lambdas call through T&, so they work whether T declares a method itself or
  // inherits it.
  c.template SelfMethod<[](T& t, PlayableDirector* d) { t.SetDirector(d); }>("SetDirector")
      .template SelfMethod<[](T& t) { t.Play(); }>("Play")
      .template SelfMethod<[](T& t) { t.Pause(); }>("Pause")
      .template SelfMethod<[](T& t) { t.Resume(); }>("Resume")
      .template SelfMethod<[](T& t) { t.Stop(); }>("Stop")
      .template SelfMethod<[](T& t) { return t.GetDuration(); }>("GetDuration")
      .template SelfMethod<[](T& t) { return t.GetTime(); }>("GetTime")
      .template SelfMethod<[](T& t, double time) { t.SetTime(time); }>("SetTime")
      .template SelfMethod<[](T& t, double frame, double fps) { t.SetFrameTime(frame, fps); }>("SetFrameTime")
      .template SelfMethod<[](T& t, const std::string& name, engine::Object* object) {
        // The object is taken as engine::Object*, so this one entry serves everything derived from
        // that base.
        t.SetTrackBinding(name, object);
      }>("SetTrackBinding")
      .template Property<[](const T& t) { return t.onPlay; }, [](T& t, std::function<void()> f) {
        // Assigning replaces the previous callback instead of adding to it, unlike the director's
        // events. Reading the property returns a copy of the std::function, and assigning an empty
        // one clears it. The same holds for onPause and onEnd.
        t.onPlay = std::move(f);
      }>("onPlay")
      .template Property<[](const T& t) { return t.onPause; }, [](T& t, std::function<void()> f) {
        t.onPause = std::move(f);
      }>("onPause")
      .template Property<[](const T& t) { return t.onEnd; }, [](T& t, std::function<void()> f) {
        t.onEnd = std::move(f);
      }>("onEnd");
}

}  // namespace

void ExportTimeline(BinderTable& b) {
  // The three events bound below are served by the EventAccess specialization above. It must stay
  // ahead of this function, because C++ requires a specialization to be declared before the first
  // use that would instantiate the general template.
  b.Class<PlayableDirector>("engine.Playables.PlayableDirector", [](auto& c) {
    // The time goes through SetTime when written, duration and state have no setter, and the state
    // enum reaches scripts as its integer value.
    c.template Method<&PlayableDirector::Play>("Play")
        .template Method<&PlayableDirector::Pause>("Pause")
        .template Method<&PlayableDirector::Resume>("Resume")
        .template Method<&PlayableDirector::Stop>("Stop")
        .template Method<&PlayableDirector::Evaluate>("Evaluate")
        .template Property<&PlayableDirector::time, &PlayableDirector::SetTime>("time")
        .template Getter<&PlayableDirector::duration>("duration")
        .template Getter<[](const PlayableDirector& d) { return static_cast<int>(d.state()); }>("state")
        .template Property<&PlayableDirector::playOnAwake, &PlayableDirector::SetPlayOnAwake>("playOnAwake")
        .template Event<&PlayableDirector::played>("played")
        .template Event<&PlayableDirector::paused>("paused")
        .template Event<&PlayableDirector::stopped>("stopped");
  });
  // This signature must stay equal to EventAccess's Signature. FromScript looks for an invoker of
  // exactly that type, so a delegate built with another one would not be recognized as a script's
  // handler.
  b.Delegate<void(PlayableDirector*)>("System.Action_engine_Playables_PlayableDirector");

  b.Class<TimelineController>("TimelineController", [](auto& c) { BindController<TimelineController>(c); });
  b.Class<SimpleTimelineController>("SimpleTimelineController", [](auto& c) {
    // The shared members come from BindController, and onNotify is added afterwards because
    // TimelineController is not bound with it.
    BindController<SimpleTimelineController>(c);
    c.template Field<&SimpleTimelineController::onNotify>("onNotify");
  });
  b.Class<CustomTimeline::TimelineCommonMarkerReceiver>("CustomTimeline.TimelineCommonMarkerReceiver", [](auto& c) {
    c.template Field<&CustomTimeline::TimelineCommonMarkerReceiver::onNotify>("onNotify");
  });

  b.Class<CurveCameraMove>("CurveCameraMove", [](auto& c) {
    c.template Method<&CurveCameraMove::Play>("Play").template Method<&CurveCameraMove::PlayByIndex>("PlayByIndex");
  });
  b.Class<AnimationTranstion>("Lumora.GameFramework.AnimationTranstion", [](auto& c) {
    using A = AnimationTranstion;
    // The template argument names the C++ member and the string is the key scripts use. Renaming a
    // member here must therefore leave the string as it is, underscores included, or existing
    // scripts stop finding it.
    c.template Method<&A::GetActor>("GetActor")
        .template Method<&A::GetTimeLineManager>("GetTimeLineManager")
        .template Method<&A::GetGameObject_Timeline>("GetGameObject_Timeline")
        .template Method<&A::SetPlotCamera>("SetPlotCamera")
        .template Method<&A::GetPlotCamera_Root_LocalPosition>("GetPlotCamera_Root_LocalPosition")
        .template Method<&A::GetPlotCamera_Zoom_LocalPosition>("GetPlotCamera_Zoom_LocalPosition")
        .template Method<&A::GetPlotCamera_fieldOfView>("GetPlotCamera_fieldOfView")
        .template Field<&A::_CameraRoot>("_CameraRoot")
        .template Field<&A::_CameraZoom>("_CameraZoom")
        .template Field<&A::_Camera>("_Camera")
        .template Field<&A::_Plot_Timeline>("_Plot_Timeline")
        .template Field<&A::_Actors>("_Actors");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
