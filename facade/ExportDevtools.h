// The export area of the developer tools (kept apart from Exports.h, so that
// adding it rebuilds only the binder table).
#pragma once

namespace cobalt::lua {
class BinderTable;
}

namespace Lumora::GameFramework::LuaExport {

void ExportDevtools(cobalt::lua::BinderTable& binders);  // behaviour-tree hooks, Lua value records, profiler entry

}  // namespace Lumora::GameFramework::LuaExport
