// Exported types of the vertex-texture animation: the scripts' controller
// with its global pause and speed, play, pause, stop, the per-object speed,
// the effect joints' positions and the clip-end callback.
#include <string>

#include "facade/Exports.h"
#include "fx/gpuanim/GPUAnimatorController.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

void ExportGPUAnim(BinderTable& b) {
  using C = GPUAnimatorController;
  b.Class<C>("GPUAnimatorController", [](auto& c) {
    c.template StaticProperty<&C::IsGlobalPause, &C::SetIsGlobalPause>("IsGlobalPause")
        .template StaticProperty<&C::GlobalSpeed, &C::SetGlobalSpeed>("GlobalSpeed")
        .template Property<&C::IsIgnoreGlobalPause, &C::SetIsIgnoreGlobalPause>("IsIgnoreGlobalPause")
        .template Property<&C::Speed, &C::SetSpeed>("Speed")
        .template Field<&C::onClipPlayEnd>("onClipPlayEnd")
        .template Method<&C::Play>("Play")
        .template Method<&C::Pause>("Pause")
        .template Method<&C::Stop>("Stop")
        // x, y and z come back as the call's results.
        .template Method<&C::GetNodePosition>("GetNodePosition");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
