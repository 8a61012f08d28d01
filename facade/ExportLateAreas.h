// Export areas added after Exports.h settled (kept apart from it, so that
// adding one rebuilds only the binder table).
#pragma once

namespace cobalt::lua {
class BinderTable;
}

namespace Lumora::GameFramework::LuaExport {

void ExportEngineBases(cobalt::lua::BinderTable& binders);  // textures, maskable graphics, the event system's bases
void ExportPackageComponents(cobalt::lua::BinderTable& binders);  // the Bezier path, the audio source behaviour

}  // namespace Lumora::GameFramework::LuaExport
