// Exported effect components: the battle bullets, beams, line links and log,
// the round-trip mover, the path lines with their component base, and the
// particle-parameter controllers.
#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Vector.h"
#include "facade/Exports.h"
#include "facade/ObjectMembers.h"
#include "fx/gpuanim/VisualEffectController.h"
#include "fx/gpuanim/VisualEffectCustomDataController.h"
#include "fx/gpuanim/VisualEffectMainController.h"
#include "fx/sprite/BattleBeamController.h"
#include "fx/sprite/BattleBulletController.h"
#include "fx/sprite/BattleLineRendererLinkController.h"
#include "fx/sprite/BattleLog.h"
#include "fx/sprite/RenderPathLine.h"
#include "fx/sprite/RoundTripCurvePosController.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using engine::Color;
using engine::Vector3;

namespace {

// The strip members both path lines share.
template <typename P, typename Builder>
void BindPathLine(Builder& c) {
  c.template SelfMethod<[](P& p, float sx, float sz, float ex, float ez, float y, const Color& color, float speed,
                           float time, float lengthRatio, float width) {
     p.Init(sx, sz, ex, ez, y, color, speed, time, lengthRatio, width);
   }>("Init")
      .template SelfMethod<[](P& p, float speed, float time, float lengthRatio) {
        p.SetSpeed(speed, time, lengthRatio);
      }>("SetSpeed")
      .template SelfMethod<[](P& p, const Color& color) { p.SetColor(color); }>("SetColor")
      .template Property<[](P& p) { return p.Pause(); }, [](P& p, bool v) { p.SetPause(v); }>("Pause")
      .template SelfMethod<[](P& p) { p.RefreshColor(); }>("RefreshColor")
      .template SelfMethod<[](P& p) { p.RefreshUV2(); }>("RefreshUV2");
}

// File errors reach the script as a Lua error.
void SaveBattleLog(const std::string& log, const std::string& path) { BattleLog::Save(log, path); }

template <typename R, typename Builder>
void BindRenderObject(Builder& c) {
  c.template SelfMethod<[](R& r) { r.Dispose(); }>("Dispose")
      .template SelfMethod<[](R& r) { r.DoInit(); }>("DoInit")
      .template SelfMethod<[](R& r) { r.DoShut(); }>("DoShut")
      .template SelfMethod<[](R& r, bool visible) { r.DoFade(visible); }>("DoFade")
      .template SelfMethod<[](R& r, bool visible, RenderObject::FadeCompleteHandler h) {
        r.Fade(visible, std::move(h));
      }>("Fade");
}

}  // namespace

void ExportBattleEffects(BinderTable& b) {
  b.Class<BattleBulletController>("BattleBulletController", [](auto& c) {
    using B = BattleBulletController;
    BindComponentMembers(c);
    c.template Method<&B::StartLineFly>("StartLineFly")
        .template Method<&B::StartParabolaFly>("StartParabolaFly")
        .template Method<&B::Init>("Init")
        .template Method<&B::UpdateTransform>("UpdateTransform")
        .template Method<&B::DoEnd>("DoEnd")
        .template StaticField<&B::isGlobalPause>("IsGlobalPause")
        .template StaticField<&B::globalSpeed>("GlobalSpeed")
        .template Property<&B::IsIgnoreGlobalPause, &B::SetIgnoreGlobalPause>("IsIgnoreGlobalPause")
        .template Field<&B::onEnd>("onEnd")
        .template Field<&B::curveList>("curveList");
  });

  b.Class<BattleBeamController>("BattleBeamController", [](auto& c) {
    using B = BattleBeamController;
    BindComponentMembers(c);
    c.template Method<static_cast<void (B::*)(const Vector3&, const Vector3&)>(&B::SetFromTo)>("SetFromTo")
        .template Method<static_cast<void (B::*)(float, float, float, float, float, float)>(&B::SetFromTo)>(
            "SetFromTo")
        .template Method<&B::SetLength>("SetLength")
        .template Method<&B::SetShapeLength>("SetShapeLength")
        .template Method<&B::SetRendererLengthScale>("SetRendererLengthScale")
        .template Method<&B::Apply>("Apply")
        .template Method<&B::AddParticle>("AddParticle")
        .template Getter<&B::ShapeLength>("ShapeLength")
        .template Getter<&B::RendererLengthScale>("RendererLengthScale")
        .template Getter<[](B& beam) { return beam.particles; }>("Particles");
  });

  b.Class<BattleLineRendererLinkController>("BattleLineRendererLinkController", [](auto& c) {
    using L = BattleLineRendererLinkController;
    BindComponentMembers(c);
    c.template Method<&L::SetTwoPoints>("SetTwoPoints")
        .template SelfMethod<[](L& l, float x1, float y1, float z1, float x2, float y2, float z2) {
          l.SetTwoPoints(Vector3(x1, y1, z1), Vector3(x2, y2, z2));
        }>("SetTwoPoints")
        .template Method<&L::SetPoint>("SetPoint")
        .template SelfMethod<[](L& l, int index, float x, float y, float z) { l.SetPoint(index, Vector3(x, y, z)); }>(
            "SetPoint")
        .template Method<&L::SetPoint1>("SetPoint1")
        .template Method<&L::SetPoint2>("SetPoint2")
        .template Method<&L::SetPointCount>("SetPointCount")
        .template Method<&L::AddLineRenderer>("AddLineRenderer")
        .template Method<&L::EnsureLineRenderers>("EnsureLineRenderers")
        .template Getter<[](L& l) { return l.lineRenderers; }>("LineRenderers");
  });

  b.Class<BattleLog>("BattleLog", [](auto& c) {
    c.template Method<&SaveBattleLog>("Save");
  });

  b.Class<RoundTripCurvePosController>("RoundTripCurvePosController", [](auto& c) {
    using R = RoundTripCurvePosController;
    BindComponentMembers(c);
    c.template Method<static_cast<void (R::*)()>(&R::StartPlay)>("StartPlay")
        .template Method<static_cast<void (R::*)(float, float, float, const Vector3&, const Vector3&,
                                                 engine::Transform*, engine::Transform*)>(&R::StartPlay)>("StartPlay")
        .template Method<&R::UpdateWhenGoing>("UpdateWhenGoing")
        .template Method<&R::UpdateBackPosition>("UpdateBackPosition")
        .template Getter<&R::GoTime>("GoTime")
        .template Field<&R::isStartPlay>("isStartPlay")
        .template Field<&R::isEnablePlay>("isEnablePlay")
        .template Field<&R::goSpeed>("goSpeed")
        .template Field<&R::pauseTime>("pauseTime")
        .template Field<&R::backTime>("backTime")
        .template Field<&R::startPos>("startPos")
        .template Field<&R::targetPos>("targetPos")
        .template Field<&R::backTarget>("backTarget")
        .template Field<&R::goDistanceMax>("goDistanceMax")
        .template Field<&R::goOffsetMax>("goOffsetMax")
        .template Field<&R::goRigidityBase>("goRigidityBase")
        .template Field<&R::goSegmentLengthBase>("goSegmentLengthBase")
        .template Field<&R::goSegmentLengthMaxBase>("goSegmentLengthMaxBase")
        .template Field<&R::onStart>("onStart")
        .template Field<&R::onBack>("onBack")
        .template Field<&R::onEnd>("onEnd")
        .template Field<&R::isPlaying>("isPlaying");
  });

  b.Delegate<void(bool)>("RenderObject.FadeCompleteHandler");
  b.Class<RenderObject>("RenderObject", [](auto& c) {
    BindComponentMembers(c);
    BindRenderObject<RenderObject>(c);
  });

  b.Class<RenderPathLine>("RenderPathLine", [](auto& c) {
    BindComponentMembers(c);
    BindRenderObject<RenderPathLine>(c);
    BindPathLine<RenderPathLine>(c);
  });

  b.Class<RenderPathLineEx>("RenderPathLineEx", [](auto& c) {
    using P = RenderPathLineEx;
    c.template Constructor<[] { return P(); }>()
        .template SelfMethod<[](P& p, engine::GameObject* go) { p.Create(go); }>("Create")
        .template SelfMethod<[](P& p) { p.CleanUp(); }>("CleanUp");
    BindPathLine<P>(c);
  });

  b.Class<VisualEffectController>("VisualEffectController", [](auto& c) {
    using V = VisualEffectController;
    BindComponentMembers(c);
    c.template Property<&V::Speed, &V::SetSpeed>("Speed");
  });

  b.Class<VisualEffectCustomDataController>("VisualEffectCustomDataController", [](auto& c) {
    using V = VisualEffectCustomDataController;
    BindComponentMembers(c);
    c.template Method<&V::SetX>("SetX")
        .template Method<&V::SetY>("SetY")
        .template Method<&V::SetZ>("SetZ")
        .template Method<&V::SetW>("SetW")
        .template Method<&V::SetVector>("SetVector")
        .template Method<&V::Flush>("Flush");
  });

  b.Class<VisualEffectMainController>("VisualEffectMainController", [](auto& c) {
    using V = VisualEffectMainController;
    BindComponentMembers(c);
    c.template Method<static_cast<void (V::*)(float)>(&V::SetStartSize)>("SetStartSize")
        .template Method<static_cast<void (V::*)(float, float)>(&V::SetStartSize)>("SetStartSize")
        .template Method<&V::SetSimulationSpeed>("SetSimulationSpeed");
  });

  b.Class<VisualEffectShapeController>("VisualEffectShapeController", [](auto& c) {
    using V = VisualEffectShapeController;
    BindComponentMembers(c);
    c.template Method<&V::SetAngle>("SetAngle")
        .template Method<&V::SetLength>("SetLength")
        .template Method<&V::SetRadius>("SetRadius")
        .template Method<&V::SetShapePosition>("SetShapePosition")
        .template Method<&V::SetShapePositionEx>("SetShapePositionEx")
        .template Method<&V::SetShapeRotation>("SetShapeRotation")
        .template Method<&V::SetShapeRotationEx>("SetShapeRotationEx")
        .template Method<&V::SetShapeScale>("SetShapeScale")
        .template Method<&V::SetShapeScaleEx>("SetShapeScaleEx");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
