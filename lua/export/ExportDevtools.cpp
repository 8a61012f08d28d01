// Exported types of the developer tools: the behaviour-tree debugging hooks
// and the scripts' Lua value records.
#include "devtools/BTreeDebugForLua.h"
#include "devtools/BTreeHelper.h"
#include "devtools/LuaValueInfo.h"
#include "lua/binding/ClassBuilder.h"
#include "lua/export/ExportDevtools.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// Takes whatever the scripts pass (a path, the node indexes as a table, a parameter).
int SetBTreeNodeOnTick(lua_State* /*L*/) {
  BTreeDebugForLua::SetBTreeNodeOnTick();
  return 0;
}

}  // namespace

void ExportDevtools(BinderTable& b) {
  b.Class<BTreeDebugForLua>("BTreeDebugForLua", [](auto& c) {
    c.Raw("SetBTreeNodeOnTick", &SetBTreeNodeOnTick, cobalt::lua::MemberKind::StaticMethod);
  });
  b.Class<BTreeHelper>("BTreeHelper", [](auto& c) {
    c.template Method<&BTreeHelper::UpdateBtreeList>("UpdateBtreeList")
        .template Method<&BTreeHelper::UpdateBtreeData>("UpdateBtreeData");
  });
  b.Class<LuaValueInfo>("LuaValueInfo", [](auto& c) {
    c.template Constructor<>()
        .template Field<&LuaValueInfo::name>("name")
        .template Field<&LuaValueInfo::valueType>("valueType")
        .template Field<&LuaValueInfo::valueStr>("valueStr")
        .template Field<&LuaValueInfo::isValue>("isValue");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
