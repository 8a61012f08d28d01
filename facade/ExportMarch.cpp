// The march types of the world map as the scripts reach them: rounded paths,
// the Bezier march movers, the path-section mover, the distance sensor and
// the flight tweens. Listed without a base: each carries the component
// members itself (the derived movers the base mover's too).
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "luabind/ClassBuilder.h"
#include "worldmap/motion/LinearTween.h"
#include "worldmap/motion/MarchBezierUniformSpeedMover.h"
#include "worldmap/motion/MarchBezierVariableSpeedMover.h"
#include "worldmap/motion/MarchDistanceSensor.h"
#include "worldmap/motion/MarchRoundedPathMover.h"
#include "worldmap/motion/ParabolaTween.h"
#include "worldmap/motion/RoundedPath.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using Action = std::function<void()>;

namespace {

// Init, StopMoving, FinishMoving and the base StartMoving of every mover.
template <typename M, typename Builder>
void BindMoverMembers(Builder& c) {
  // c refers to the caller's own builder, so these members join whatever the caller binds
  // afterwards.
  BindComponentMembers(c);
  // M has to be MarchBezierMover or a class derived from it, or the qualified StartMoving call
  // below does not compile. The qualification matters for derived movers: a StartMoving declared
  // there would hide the base's four-argument form from a plain m.StartMoving, and naming the base
  // also bypasses virtual dispatch.
  c.template SelfMethod<[](M& m, const std::string& path, bool isAsyncLoad, Action onMoveFinished) {
     m.Init(path, isAsyncLoad, std::move(onMoveFinished));
   }>("Init")
      .template SelfMethod<[](M& m, const std::string& name, float x, float y, float z) {
        m.MarchBezierMover::StartMoving(name, x, y, z);
      }>("StartMoving")
      .template SelfMethod<[](M& m) { m.StopMoving(); }>("StopMoving")
      .template SelfMethod<[](M& m) { m.FinishMoving(); }>("FinishMoving");
}

}  // namespace

// Registers eight classes under names prefixed with Lumora.GameFramework. Members bound with
// SelfMethod are lambdas that take the object first and forward the remaining arguments; those
// that need no adapting are bound by member pointer.
void ExportMarch(BinderTable& b) {
  b.Class<RoundedPath>("Lumora.GameFramework.RoundedPath", [](auto& c) {
    using P = RoundedPath;
    BindComponentMembers(c);
    // Defaults(false) covers the last parameter, notMesh, so a call that stops after speed draws
    // on false for it.
    c.template SelfMethod<[](P& p, const std::vector<int32_t>& ids, bool isForward, const engine::Color& color,
                             float speed, bool notMesh) { p.SetPath(ids, isForward, color, speed, notMesh); }>(
         "SetPath", cobalt::lua::Defaults(false))
        .template SelfMethod<[](P& p, const engine::Color& color) { p.SetColor(color); }>("SetColor")
        .template SelfMethod<[](P& p, float speed) { p.SetSpeed(speed); }>("SetSpeed")
        // The position, then the direction.
        .template SelfMethod<[](const P& p, int32_t id, float lerp) {
          // The C++ method returns the position and writes the direction through its third
          // argument. The tuple holds copies of both, so nothing refers to these locals after the
          // return.
          engine::Vector3 dir;
          const engine::Vector3 pos = p.GetPosAndDir(id, lerp, dir);
          return std::make_tuple(pos, dir);
        }>("GetPosAndDir");
  });

  b.Class<MarchBezierMover>("Lumora.GameFramework.MarchBezierMover",
                            [](auto& c) { BindMoverMembers<MarchBezierMover>(c); });
  b.Class<MarchBezierUniformSpeedMover>("Lumora.GameFramework.MarchBezierUniformSpeedMover", [](auto& c) {
    using M = MarchBezierUniformSpeedMover;
    BindMoverMembers<M>(c);
    // Adds a second StartMoving beside the shared one: four arguments (name, x, y, z) reach the
    // base form, six reach this one.
    c.template SelfMethod<[](M& m, const std::string& name, float movedProportion, float remainingMovingTime, float x,
                             float y, float z) { m.StartMoving(name, movedProportion, remainingMovingTime, x, y, z); }>(
        "StartMoving");
  });
  b.Class<MarchBezierVariableSpeedMover>("Lumora.GameFramework.MarchBezierVariableSpeedMover", [](auto& c) {
    using M = MarchBezierVariableSpeedMover;
    BindMoverMembers<M>(c);
    // The types match the uniform mover's six-argument form, but the second and third arguments
    // mean something else. With 0.5 and 8, the uniform mover gets a moved proportion of 0.5 and a
    // remaining time of 8, while this one gets a speed of 0.5 and an elapsed time of 8.
    c.template SelfMethod<[](M& m, const std::string& name, float moveSpeed, float elapsedMovingTime, float x, float y,
                             float z) { m.StartMoving(name, moveSpeed, elapsedMovingTime, x, y, z); }>("StartMoving");
  });

  b.Class<MarchRoundedPathMover>("Lumora.GameFramework.MarchRoundedPathMover", [](auto& c) {
    using M = MarchRoundedPathMover;
    BindComponentMembers(c);
    // BindMoverMembers is not used for this class, so Init takes just a callback with an int, and
    // movement goes through the path methods instead of StartMoving. The lambda passes the
    // RoundedPath on as a raw pointer and takes no ownership of it.
    c.template SelfMethod<[](M& m, std::function<void(int)> onChanged) { m.Init(std::move(onChanged)); }>("Init")
        .template SelfMethod<[](M& m, RoundedPath* path) { m.SetRoundedPath(path); }>("SetRoundedPath")
        .template Method<&M::StartPathMove>("StartPathMove")
        .template Method<&M::AppendPathSection>("AppendPathSection")
        .template Method<&M::UpdatePathSection>("UpdatePathSection")
        .template Method<&M::StopPathMove>("StopPathMove");
  });

  b.Class<MarchDistanceSensor>("Lumora.GameFramework.MarchDistanceSensor", [](auto& c) {
    using S = MarchDistanceSensor;
    BindComponentMembers(c);
    // The callback receives a bool. StartMonitoring hands the C++ result back to the script, so
    // the return in its lambda has to stay; the target is passed on as a raw pointer.
    c.template SelfMethod<[](S& s, std::function<void(bool)> onTrigger) { s.Init(std::move(onTrigger)); }>("Init")
        .template SelfMethod<[](S& s, engine::Transform* target, float distance) {
          return s.StartMonitoring(target, distance);
        }>("StartMonitoring")
        .template SelfMethod<[](S& s) { s.StopMonitoring(); }>("StopMonitoring");
  });

  b.Class<LinearTween>("Lumora.GameFramework.LinearTween", [](auto& c) {
    using T = LinearTween;
    BindComponentMembers(c);
    // The callback may be left out after the seven floats; Run then receives an empty Action, and
    // invoking an empty std::function throws std::bad_function_call.
    c.template SelfMethod<[](T& t, float bx, float by, float bz, float ex, float ey, float ez, float flyTime,
                             Action onCompleted) { t.Run(bx, by, bz, ex, ey, ez, flyTime, std::move(onCompleted)); }>(
         "Run", cobalt::lua::Defaults(Action()))
        .template SelfMethod<[](T& t) { t.Cleanup(); }>("Cleanup");
  });

  b.Class<ParabolaTween>("Lumora.GameFramework.ParabolaTween", [](auto& c) {
    using T = ParabolaTween;
    BindComponentMembers(c);
    // The two Run forms share their first four floats and carry no y coordinate. They part at the
    // fifth argument: Run(0, 0, 10, 10, callback) uses the short form, while Run(0, 0, 10, 10, 5,
    // 1, 3, callback) sets flySpeed 5, sourceFlyHeight 1 and maxFlyHeight 3. Neither declares a
    // default for the callback, in contrast to LinearTween.
    c.template SelfMethod<[](T& t, float bx, float bz, float ex, float ez, Action onCompleted) {
       t.Run(bx, bz, ex, ez, std::move(onCompleted));
     }>("Run")
        .template SelfMethod<[](T& t, float bx, float bz, float ex, float ez, float flySpeed, float sourceFlyHeight,
                                float maxFlyHeight, Action onCompleted) {
          t.Run(bx, bz, ex, ez, flySpeed, sourceFlyHeight, maxFlyHeight, std::move(onCompleted));
        }>("Run")
        .template SelfMethod<[](T& t) { t.Cleanup(); }>("Cleanup")
        .template Field<&T::IsRotation>("IsRotation");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
