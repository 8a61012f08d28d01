// Exported types of the sprite crowds: the sprite-frame animation objects,
// their configuration, the world sprite-frame animator and its effect targets,
// the sprite avatars and the level-of-detail avatars.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "facade/EngineExtension.h"
#include "facade/Exports.h"
#include "fx/avatar/AvatarInstancingObject.h"
#include "fx/avatar/AvatarSprite.h"
#include "fx/avatar/AvatarWorldMarchPlayer.h"
#include "fx/avatar/LodAvatar.h"
#include "fx/sprite/AnimSprite.h"
#include "fx/sprite/SpriteAnimConfig.h"
#include "fx/sprite/SpriteFrameFxTarget.h"
#include "fx/sprite/World2DSpriteFrameAnimatior.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::NativeBaseOf;

namespace {

// The sprite's computed position mapped into the canvas.
engine::Vector2 GetUIPosition(AnimBase& anim, engine::Canvas* canvas) {
  return EngineExtension::GetUIPosition(anim.Position, canvas);
}

// AnimBase's members, bound on AnimBase and again on AnimSprite (whose
// exported class has no base of its own).
template <typename C>
void AnimBaseMembers(C& c) {
  using A = AnimBase;
  c.template Method<&A::Init>("Init")
      .template Method<&A::SetDefaultAnimation>("SetDefaultAnimation")
      .template Method<static_cast<void (A::*)(const std::string&, bool)>(&A::Play)>("Play")
      .template Method<&A::Stop>("Stop")
      .template Method<&A::Resume>("Resume")
      .template Method<&A::Update>("Update")
      .template Method<&A::GetAnimLength>("GetAnimLength")
      .template Method<&A::SetPosition>("SetPosition")
      .template Method<static_cast<void (A::*)(float)>(&A::SetScale)>("SetScale")
      .template Method<static_cast<void (A::*)(float, float, float)>(&A::SetScale)>("SetScale")
      .template Method<&A::SetOnPlay>("SetOnPlay")
      .template Method<&A::SetOnStop>("SetOnStop")
      .template Method<&A::SetPlayStart>("SetPlayStart")
      .template Method<&A::SetPlayEnd>("SetPlayEnd")
      .template Method<&A::SetPlayUpdate>("SetPlayUpdate")
      .template Method<&A::SetSpeed>("SetSpeed")
      .template Method<&A::RandomSpeed>("RandomSpeed")
      .template Method<&A::Move>("Move")
      .template Method<&A::SetParent>("SetParent")
      .template Method<&A::SetVisible>("SetVisible")
      .template Method<&A::SetAlpha>("SetAlpha")
      .template Method<static_cast<void (A::*)(const engine::Color&)>(&A::SetColor)>("SetColor")
      .template Method<static_cast<void (A::*)(float, float, float)>(&A::SetColor)>("SetColor")
      .template Method<&A::SetLayer>("SetLayer")
      .template SelfMethod<&GetUIPosition>("GetUIPosition")
      .template Getter<&A::AnimName>("AnimName")
      .template Getter<&A::RenderIndex>("RenderIndex")
      .template Getter<&A::isColorDirty>("isColorDirty")
      .template Field<&A::Position>("Position")
      .template Field<&A::Scale>("Scale")
      .template Field<&A::m_Color>("m_Color")
      .template Field<&A::IsVisible>("IsVisible")
      .template Field<&A::isPlaying>("isPlaying")
      .template Field<&A::isMirror>("isMirror")
      .template Field<&A::isLoop>("isLoop")
      .template Field<&A::PlayTime>("PlayTime")
      .template Field<&A::m_Layer>("m_Layer")
      .template Field<&A::OnPlay>("OnPlay")
      .template Field<&A::OnStop>("OnStop")
      .template Field<&A::OnPlayStart>("OnPlayStart")
      .template Field<&A::OnPlayEnd>("OnPlayEnd")
      .template Field<&A::OnPlayUpdate>("OnPlayUpdate");
}

}  // namespace

void ExportSprites(BinderTable& b) {
  b.Delegate<void(const std::string&, float)>("PlayEvent");
  b.Class<AnimBase>("AnimBase", [](auto& c) { AnimBaseMembers(c); });
  b.Class<AnimSprite>("AnimSprite", NativeBaseOf<AnimBase>{}, [](auto& c) {
    using S = AnimSprite;
    AnimBaseMembers(c);
    c.template Method<static_cast<void (S::*)(const std::string&, float)>(&S::Play)>("Play")
        .template Method<static_cast<int (S::*)(const engine::Vector3&)>(&S::SetAngle)>("SetAngle")
        .template Method<static_cast<int (S::*)(float)>(&S::SetAngle)>("SetAngle")
        .template Method<&S::SetFixZ>("SetFixZ")
        .template Method<&S::ResetScale>("ResetScale")
        .template Method<&S::GetDuration>("GetDuration")
        .template Method<&S::GetAnimList>("GetAnimList")
        .template Method<&S::SetFrameByTime>("SetFrameByTime")
        .template Method<&S::SetFrameByNormalize>("SetFrameByNormalize")
        .template Property<&S::FixAngleCurve, &S::SetFixAngleCurve>("FixAngleCurve")
        .template Field<&S::fixZ>("FixZ")
        .template Field<&S::AutoPlayNextAnimation>("AutoPlayNextAnimation")
        .template Getter<&S::Angle>("Angle")
        .template Getter<&S::Direction>("Direction")
        .template Getter<&S::AnimIndex>("AnimIndex")
        .template Getter<&S::SourceScale>("SourceScale")
        .template Getter<&S::Material>("Material")
        .template Getter<&S::MaterialName>("MaterialName")
        .template Getter<&S::Key>("Key")
        .template Getter<&S::Skin>("Skin")
        .template Getter<&S::NormalizedTime>("NormalizedTime");
  });
  b.Class<SpriteAnimConfig>("SpriteAnimConfig", [](auto& c) {
    using C = SpriteAnimConfig;
    // The curve is read by reference: scripts edit the configuration's own
    // curve, which lives as long as their reference to it.
    c.template Field<&C::spriteMap>("spriteMap")
        .template Field<&C::angleCurve>("angleCurve")
        .template Method<&C::ExistSprite>("ExistSprite");
  });
  b.Class<World2DSpriteFrameAnimatior>("World2DSpriteFrameAnimatior", [](auto& c) {
    using W = World2DSpriteFrameAnimatior;
    c.template Property<&W::AnimType, &W::SetAnimType>("AnimType")
        .template Property<&W::AnimAngle, &W::SetAnimAngle>("AnimAngle")
        .template Method<&W::Play>("Play")
        .template Method<&W::PlayThenLoopAnimation>("PlayThenLoopAnimation")
        .template Method<&W::PlayThenStopAnimation>("PlayThenStopAnimation")
        .template Method<&W::Stop>("Stop")
        .template Method<&W::LoadSpriteRenderer>("LoadSpriteRenderer")
        .template Method<&W::GetAnimationTime>("GetAnimationTime")
        .template Method<&W::GetSprite>("GetSprite")
        .template Field<&W::isPlayOnStart>("isPlayOnStart")
        .template Field<&W::randomAnimation>("randomAnimation")
        .template Field<&W::spriteRenderer>("spriteRenderer")
        .template Field<&W::framesStart>("framesStart")
        .template Field<&W::framesCount>("framesCount")
        .template Field<&W::angleIndex>("angleIndex");
  });
  b.Class<SpriteFrameFxTarget>("SpriteFrameFxTarget", [](auto& c) {
    using T = SpriteFrameFxTarget;
    c.template Method<&T::SetFixConfigIndex>("SetFixConfigIndex")
        .template Method<&T::UpdateFx>("UpdateFx")
        .template Field<&T::configIndex>("configIndex");
  });

  b.Class<AvatarSprite>("Lumora.GameFramework.AvatarSprite", [](auto& c) {
    using S = AvatarSprite;
    c.template Method<&S::Play>("Play")
        .template Method<&S::OnUpdate>("OnUpdate")
        .template Method<&S::GetAnimationTime>("GetAnimationTime")
        .template Property<&S::Direction, &S::SetDirection>("Direction")
        .template Property<&S::Angle, &S::SetAngle>("Angle")
        .template Property<&S::Speed, &S::SetSpeed>("Speed")
        .template Property<&S::currentTime, &S::SetRatio>("Ratio")
        .template Field<&S::GpuSimulation>("GpuSimulation")
        .template Field<&S::Target>("Target")
        .template Field<&S::Config>("Config")
        .template Field<&S::DefaultAnimName>("DefaultAnimName");
  });
  b.Class<AvatarInstancingObject>("Lumora.GameFramework.AvatarInstancingObject", [](auto& c) {
    using I = AvatarInstancingObject;
    c.template Constructor<&I::New>()
        .template Method<&I::Play>("Play")
        .template Property<&I::Speed, &I::SetSpeed>("Speed")
        .template Property<&I::Direction, &I::SetDirection>("Direction")
        .template Property<&I::Angle, &I::SetAngle>("Angle")
        .template Field<&I::offset>("offset")
        .template Field<&I::frame>("frame")
        .template Property<&I::localPosition, static_cast<void (I::*)(const engine::Vector3&)>(&I::SetLocalPosition)>(
            "localPosition")
        .template Property<&I::localScale, static_cast<void (I::*)(const engine::Vector3&)>(&I::SetLocalScale)>(
            "localScale")
        .template Method<static_cast<void (I::*)(const engine::Vector3&)>(&I::SetLocalPosition)>("SetLocalPosition")
        .template Method<static_cast<void (I::*)(float, float, float)>(&I::SetLocalPosition)>("SetLocalPosition")
        .template Method<static_cast<void (I::*)(const engine::Vector3&)>(&I::SetLocalScale)>("SetLocalScale")
        .template Method<static_cast<void (I::*)(float)>(&I::SetLocalScale)>("SetLocalScale")
        .template Method<&I::MoveLocal>("MoveLocal")
        .template Method<&I::StopMove>("StopMove")
        .template Method<&I::UpdateData>("UpdateData")
        .template Method<&I::Dispose>("Dispose")
        .template Method<&I::GetAnimationTime>("GetAnimationTime");
  });
  b.Class<AvatarWorldMarchPlayer>("Lumora.GameFramework.AvatarWorldMarchPlayer", [](auto& c) {
    using M = AvatarWorldMarchPlayer;
    c.template Method<&M::Play>("Play")
        .template Method<&M::Stop>("Stop")
        .template Method<&M::ResetPosition>("ResetPosition")
        .template Method<&M::PlayAll>("PlayAll")
        .template Method<&M::StopAll>("StopAll")
        .template Method<&M::ResetAll>("ResetAll")
        .template Field<&M::targetOffset>("targetOffset")
        .template Field<&M::moveSpeed>("moveSpeed")
        .template Field<&M::pauseDuration>("pauseDuration");
  });
  b.Class<LodAvatar>("Lumora.GameFramework.LodAvatar", [](auto& c) {
    using L = LodAvatar;
    c.template Method<&L::Play>("Play")
        .template Method<&L::SetPause>("SetPause")
        .template Method<&L::SetSpeed>("SetSpeed")
        .template Method<&L::SetFrameByTime>("SetFrameByTime")
        .template Method<&L::GetAnimList>("GetAnimList")
        .template Method<&L::GetDuration>("GetDuration")
        .template Property<&L::AutoPlayNextAnimation, &L::SetAutoPlayNextAnimation>("AutoPlayNextAnimation")
        .template Property<&L::Show3D, &L::SetShow3D>("Show3D")
        .template Field<&L::model>("model")
        .template Field<&L::sprite>("sprite")
        .template Field<&L::defaultAnimName>("defaultAnimName")
        .template Field<&L::currentAnimName>("currentAnimName")
        .template Field<&L::switchType>("switchType")
        .template Field<&L::HideIfNull>("HideIfNull");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
