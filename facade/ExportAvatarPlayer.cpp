// Exported types of the playable-graph clip player: play and forced play by
// index, name or clip, pause, resume, stop, the per-player speed and global
// switches, the dynamic clips and the end and event callbacks.
#include <string>

#include "engine/Animation.h"
#include "facade/Exports.h"
#include "fx/avatar/CustomAnimatorController.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportAvatarPlayer(BinderTable& b) {
  using C = CustomAnimatorController;
  using engine::AnimationClip;
  b.Class<C>("CustomAnimatorController", [](auto& c) {
    c.template StaticProperty<&C::IsGlobalPause, &C::SetIsGlobalPause>("IsGlobalPause")
        .template StaticProperty<&C::GlobalSpeed, &C::SetGlobalSpeed>("GlobalSpeed")
        .template Property<&C::IsIgnoreGlobalPause, &C::SetIsIgnoreGlobalPause>("IsIgnoreGlobalPause")
        .template Property<&C::Speed, &C::SetSpeed>("Speed")
        .template Getter<&C::ClipCount>("ClipCount")
        .template Field<&C::onClipPlayEnd>("onClipPlayEnd")
        .template Field<&C::onEventTrigger>("onEventTrigger")
        .template Method<static_cast<void (C::*)(int, float, bool)>(&C::Play)>("Play")
        .template Method<static_cast<void (C::*)(const std::string&, float, bool)>(&C::Play)>("Play")
        .template SelfMethod<[](C* self, AnimationClip* clip, float t, bool normalized) { self->Play(clip, t, normalized); }>(
            "Play")
        .template Method<static_cast<void (C::*)(int, float, bool)>(&C::ForcePlay)>("ForcePlay")
        .template Method<static_cast<void (C::*)(const std::string&, float, bool)>(&C::ForcePlay)>("ForcePlay")
        .template SelfMethod<[](C* self, AnimationClip* clip, float t, bool normalized) {
          self->ForcePlay(clip, t, normalized);
        }>("ForcePlay")
        .template Method<&C::AddPlayQueue>("AddPlayQueue")
        .template Method<&C::Pause>("Pause")
        .template Method<&C::Resume>("Resume")
        .template Method<&C::Stop>("Stop")
        .template SelfMethod<[](C* self, AnimationClip* clip) { self->AddClip(clip); }>("AddClip")
        .template Method<&C::RemoveClip>("RemoveClip")
        .template Method<&C::RemoveAllClip>("RemoveAllClip");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
