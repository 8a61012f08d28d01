// Exported types of the developer tools: the behaviour-tree debugging hooks,
// the scripts' Lua value records and the profiler entry.
#include <string>

#include "devtools/BTreeDebugForLua.h"
#include "devtools/BTreeHelper.h"
#include "devtools/LuaValueInfo.h"
#include "devtools/ProfilerSample.h"
#include "facade/ExportDevtools.h"
#include "luabind/ClassBuilder.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

// Takes whatever the scripts pass (a path, the node indexes as a table, a parameter).
int SetBTreeNodeOnTick(lua_State* /*L*/) {
  BTreeDebugForLua::SetBTreeNodeOnTick();
  return 0;
}

// The sampling calls take whatever the scripts pass and do nothing here.
int AcceptAndIgnore(lua_State* /*L*/) { return 0; }

bool ProfilerIsEnable() { return ProfilerSample::IsEnable(); }
int ProfilerGetID(const std::string& name) { return ProfilerSample::GetID(name); }

}  // namespace

void ExportDevtools(BinderTable& b) {
  b.Class<BTreeDebugForLua>("BTreeDebugForLua", [](auto& c) {
    c.Raw("SetBTreeNodeOnTick", &SetBTreeNodeOnTick, cobalt::lua::MemberKind::StaticMethod);
  });
  b.Class<BTreeHelper>("BTreeHelper", [](auto& c) {
    c.template Method<&BTreeHelper::UpdateBtreeList>("UpdateBtreeList")
        .template Method<&BTreeHelper::UpdateBtreeData>("UpdateBtreeData");
  });
  b.Class<ProfilerSample>("Lumora.GameFramework.ProfilerSample", [](auto& c) {
    c.template StaticGetter<&ProfilerIsEnable>("IsEnable").template Method<&ProfilerGetID>("GetID");
    for (const char* name : {"BeginSample", "EndSample", "PushSample", "PopSample", "AddMarker", "Tag", "LogValue"}) {
      c.Raw(name, &AcceptAndIgnore, cobalt::lua::MemberKind::StaticMethod);
    }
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
