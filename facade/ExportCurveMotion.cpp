// Exported types of the curve motion controllers: the two curve move
// controllers and the two curve transform controllers, with their
// operations, state and callbacks. Their segment records stay native (the
// inspector and templates fill them); the scripts set starts, targets and
// times through the controllers' setters.
#include <functional>

#include "engine/Transform.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "fx/motion/CurveMoveController.h"
#include "fx/motion/CurveMoveController1.h"
#include "fx/motion/CurveTransformController.h"
#include "fx/motion/CurveTransformController1.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using engine::Vector3;

namespace {

// Binds four motion controllers through two shared templates, one for controllers that move a
// position and one for those that also drive rotation and scale. ExportCurveMotion opens a class
// for each controller and passes its builder to the matching template, which adds the common
// component members first and then the playback calls, state fields and end callbacks. T is the
// controller and C the builder type. A member named in a template must exist in both controllers
// that use it, and what belongs to one alone is added at its registration.
template <typename T, typename C>
void BindCurveMove(C& c) {
  // Component members come from the shared helper, so the list below holds just what the
  // controllers add to them.
  BindComponentMembers(c);
  // StartPlay is overloaded, so each cast selects one version: without arguments, or with two
  // vectors. The casts name CurveMoveControllerBase because a pointer to an inherited member has
  // the type of the class that declares it; moving StartPlay into a derived controller would stop
  // these lines from compiling. Both versions share one script name.
  c.template Method<static_cast<void (CurveMoveControllerBase::*)()>(&T::StartPlay)>("StartPlay")
      .template Method<static_cast<void (CurveMoveControllerBase::*)(const Vector3&, const Vector3&)>(&T::StartPlay)>(
          "StartPlay")
      .template Method<&T::SetStartTargetPos>("SetStartTargetPos")
      .template Method<&T::SetStartPos>("SetStartPos")
      .template Method<&T::SetTargetPos>("SetTargetPos")
      .template Method<&T::SetTargetTime>("SetTargetTime")
      .template Method<&T::Pause>("Pause")
      .template Method<&T::Resume>("Resume")
      .template Method<&T::Stop>("Stop")
      .template Method<&T::ClearCallbacks>("ClearCallbacks")
      .template Method<&T::EditorStartPlay>("EditorStartPlay")
      .template Method<&T::EditorUpdate>("EditorUpdate")
      .template Field<&T::isStartPlay>("isStartPlay")
      .template Field<&T::isEnablePlay>("isEnablePlay")
      .template Field<&T::isWorldPosition>("isWorldPosition")
      .template Field<&T::startPos>("startPos")
      .template Field<&T::onPlayEnd>("onPlayEnd")
      .template Field<&T::onSegmentPlayEnd>("onSegmentPlayEnd")
      .template Field<&T::isPlaying>("isPlaying")
      .template Field<&T::isPause>("isPause")
      .template Field<&T::cumulativeTime>("cumulativeTime")
      .template Field<&T::curPlayIndex>("curPlayIndex")
      .template Field<&T::totalDataCount>("totalDataCount")
      .template Field<&T::isEditorPlaying>("isEditorPlaying");
}

// Position, rotation and scale are three parallel channels, each with its own setters, playing
// flags, segment index, segment count and segment callback. A change to one channel's entries
// usually has to be repeated for the other two.
template <typename T, typename C>
void BindCurveTransform(C& c) {
  BindComponentMembers(c);
  // Here StartPlay needs no cast, which holds only while the name refers to a single function.
  // isPlaying and isEditorPlaying are getter functions, unlike in the move controllers, where they
  // are fields; the flags of the separate channels remain fields.
  c.template Method<&T::StartPlay>("StartPlay")
      .template Method<&T::SetStartPos>("SetStartPos")
      .template Method<&T::SetStartRot>("SetStartRot")
      .template Method<&T::SetStartScale>("SetStartScale")
      .template Method<&T::SetTargetPos>("SetTargetPos")
      .template Method<&T::SetTargetRot>("SetTargetRot")
      .template Method<&T::SetTargetScale>("SetTargetScale")
      .template Method<&T::Pause>("Pause")
      .template Method<&T::Resume>("Resume")
      .template Method<&T::Stop>("Stop")
      .template Method<&T::ClearCallbacks>("ClearCallbacks")
      .template Method<&T::EditorStartPlay>("EditorStartPlay")
      .template Method<&T::EditorUpdate>("EditorUpdate")
      .template Getter<&T::isPlaying>("isPlaying")
      .template Getter<&T::isEditorPlaying>("isEditorPlaying")
      .template Field<&T::isStartPlay>("isStartPlay")
      .template Field<&T::isEnablePlay>("isEnablePlay")
      .template Field<&T::isCtrlPos>("isCtrlPos")
      .template Field<&T::isCtrlRot>("isCtrlRot")
      .template Field<&T::isCtrlScale>("isCtrlScale")
      .template Field<&T::cumulativeTime>("cumulativeTime")
      .template Field<&T::isPosPlaying>("isPosPlaying")
      .template Field<&T::isRotPlaying>("isRotPlaying")
      .template Field<&T::isScalePlaying>("isScalePlaying")
      .template Field<&T::curPosPlayIndex>("curPosPlayIndex")
      .template Field<&T::curRotPlayIndex>("curRotPlayIndex")
      .template Field<&T::curScalePlayIndex>("curScalePlayIndex")
      .template Field<&T::totalPosDataCount>("totalPosDataCount")
      .template Field<&T::totalRotDataCount>("totalRotDataCount")
      .template Field<&T::totalScaleDataCount>("totalScaleDataCount")
      .template Field<&T::onPlayEnd>("onPlayEnd")
      .template Field<&T::onPosSegmentPlayEnd>("onPosSegmentPlayEnd")
      .template Field<&T::onRotSegmentPlayEnd>("onRotSegmentPlayEnd")
      .template Field<&T::onScaleSegmentPlayEnd>("onScaleSegmentPlayEnd")
      .template Field<&T::isPause>("isPause")
      .template Field<&T::isEditorPosPlaying>("isEditorPosPlaying")
      .template Field<&T::isEditorRotPlaying>("isEditorRotPlaying")
      .template Field<&T::isEditorScalePlaying>("isEditorScalePlaying");
}

}  // namespace

// T is written out in these calls because it cannot be deduced from the builder argument, while C
// is.
void ExportCurveMotion(BinderTable& b) {
  b.Class<CurveMoveController>("CurveMoveController", [](auto& c) { BindCurveMove<CurveMoveController>(c); });
  b.Class<CurveMoveController1>("CurveMoveController1", [](auto& c) {
    using T = CurveMoveController1;
    BindCurveMove<T>(c);
    // These two fields are bound here and not in BindCurveMove, which is also compiled for
    // CurveMoveController and may name only what both classes have.
    c.template Field<&T::isUseObjStartPos>("isUseObjStartPos").template Field<&T::startPosObj>("startPosObj");
  });
  b.Class<CurveTransformController>("CurveTransformController",
                                    [](auto& c) { BindCurveTransform<CurveTransformController>(c); });
  // Shares the whole binding with CurveTransformController and adds nothing, so the two offer
  // scripts the same member names.
  b.Class<CurveTransformController1>("CurveTransformController1",
                                     [](auto& c) { BindCurveTransform<CurveTransformController1>(c); });
}

}  // namespace Lumora::GameFramework::LuaExport
