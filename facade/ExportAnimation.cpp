// Exported types of animation: the engine's animator and its state records,
// the animator proxy and sequences, the rig and animator clip-event
// controllers and the look-at controller.
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "facade/Exports.h"
#include "fx/avatar/AnimatorProxy.h"
#include "fx/avatar/AnimatorSequence.h"
#include "fx/avatar/AvatarRigEventCtrl.h"
#include "fx/sprite/AnimationPlayList.h"
#include "fx/sprite/AnimatorEventCtrl.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using engine::Animator;
using engine::AnimatorClipInfo;
using engine::AnimatorStateInfo;

void ExportAnimation(BinderTable& b) {
  b.Class<Animator>("engine.Animator", [](auto& c) {
    c.template Property<&Animator::speed, &Animator::SetSpeed>("speed")
        .template Getter<&Animator::hasBoundPlayables>("hasBoundPlayables")
        .template Getter<&Animator::layerCount>("layerCount")
        .template Method<&Animator::Play>("Play", Defaults(-1, Animator::kDefaultTime))
        .template Method<&Animator::SetTrigger>("SetTrigger")
        .template Method<&Animator::GetCurrentAnimatorStateInfo>("GetCurrentAnimatorStateInfo")
        .template Method<&Animator::GetCurrentAnimatorClipInfo>("GetCurrentAnimatorClipInfo");
  });
  b.Class<AnimatorStateInfo>("engine.AnimatorStateInfo", [](auto& c) {
    c.template Field<&AnimatorStateInfo::normalizedTime>("normalizedTime")
        .template Field<&AnimatorStateInfo::length>("length")
        .template Field<&AnimatorStateInfo::speed>("speed")
        .template Field<&AnimatorStateInfo::speedMultiplier>("speedMultiplier")
        .template Field<&AnimatorStateInfo::loop>("loop")
        .template Method<&AnimatorStateInfo::IsName>("IsName");
  });
  b.Class<AnimatorClipInfo>("engine.AnimatorClipInfo", [](auto& c) {
    c.template Field<&AnimatorClipInfo::weight>("weight");
  });

  b.Class<AnimatorProxy>("Lumora.GameFramework.AnimatorProxy", [](auto& c) {
    using P = AnimatorProxy;
    c.template Field<&P::animator>("animator")
        .template Field<&P::animatorRig>("animatorRig")
        .template Field<&P::DefaultAnimName>("DefaultAnimName")
        .template Getter<&P::CurrentAnimName>("CurrentAnimName")
        .template Getter<&P::NormalizeTime>("NormalizeTime")
        .template Method<static_cast<void (P::*)(const std::string&)>(&P::Play)>("Play")
        .template Method<static_cast<void (P::*)(const std::string&, int)>(&P::Play)>("Play")
        .template Method<static_cast<void (P::*)(const std::string&, int, float)>(&P::Play)>("Play")
        .template Method<&P::GetAnimationTime>("GetAnimationTime")
        .template Method<&P::SetAngle>("SetAngle")
        .template Method<&P::AddEvent>("AddEvent")
        .template Method<&P::ClearEvent>("ClearEvent");
  });
  b.Class<AnimatorSequenceEx>("Lumora.GameFramework.AnimatorSequenceEx", [](auto& c) {
    using S = AnimatorSequenceEx;
    c.template Field<&S::animator>("animator")
        .template Field<&S::avatar>("avatar")
        .template Method<&S::AddNextName>("AddNextName", Defaults(1, false));
  });
  b.Class<AvatarRigEventCtrl>("Lumora.GameFramework.AvatarRigEventCtrl", [](auto& c) {
    using E = AvatarRigEventCtrl;
    c.template Field<&E::IgnoreEnable>("IgnoreEnable")
        .template Method<&E::Init>("Init", Defaults(std::vector<std::string>{}))
        .template Method<&E::SetPlayStart>("SetPlayStart")
        .template Method<&E::SetPlayEnd>("SetPlayEnd")
        .template Method<&E::SetPlayUpdate>("SetPlayUpdate")
        .template Method<&E::SetTriggerEvent>("SetTriggerEvent")
        .template Method<static_cast<void (*)(bool)>(&E::EnableAnimatorEvent)>("EnableAnimatorEvent")
        .template Method<&E::ClearAllAnimatorEvent>("ClearAllAnimatorEvent");
  });
  b.Delegate<void(const std::string&, float)>("Lumora.GameFramework.AvatarRigEventCtrl.PlayEvent");

  b.Class<AnimatorEventCtrl>("AnimatorEventCtrl", [](auto& c) {
    using E = AnimatorEventCtrl;
    c.template Field<&E::animator>("animator")
        .template Field<&E::IgnoreEnable>("IgnoreEnable")
        .template Field<&E::OnPlayStart>("OnPlayStart")
        .template Field<&E::OnPlayEnd>("OnPlayEnd")
        .template Field<&E::OnPlayUpdate>("OnPlayUpdate")
        .template Field<&E::OnTriggerEvent>("OnTriggerEvent")
        .template Method<&E::Init>("Init", Defaults(std::vector<std::string>{}))
        .template Method<&E::RegisterEvent>("RegisterEvent")
        .template Method<&E::RegisterAnim>("RegisterAnim")
        .template Method<&E::SetPlayStart>("SetPlayStart")
        .template Method<&E::SetPlayEnd>("SetPlayEnd")
        .template Method<&E::SetPlayUpdate>("SetPlayUpdate")
        .template Method<&E::SetTriggerEvent>("SetTriggerEvent")
        .template Method<&E::DoEventFunc>("DoEventFunc")
        .template Method<&E::DoPlayStart>("DoPlayStart")
        .template Method<&E::DoPlayEnd>("DoPlayEnd")
        .template Method<static_cast<void (*)(bool)>(&E::EnableAnimatorEvent)>("EnableAnimatorEvent")
        .template Method<&E::ClearAnimatorEvent>("ClearAnimatorEvent")
        .template Method<&E::ClearAllAnimatorEvent>("ClearAllAnimatorEvent");
  });
  b.Class<LookAtIKController>("LookAtIKController", [](auto& c) {
    c.template Method<&LookAtIKController::SetLookAtTarget>("SetLookAtTarget");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
