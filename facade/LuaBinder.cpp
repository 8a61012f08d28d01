#include "facade/LuaBinder.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "facade/Exports.h"
#include "facade/Manifest.h"
#include "lua/AnimationCurveList.h"
#include "lua/ComponentGatherer.h"
#include "lua/CsValueListTransfer.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaLogger.h"
#include "luabind/Registry.h"

namespace Lumora::GameFramework {

namespace {

using cobalt::lua::BinderTable;
using cobalt::lua::ClassKind;
using cobalt::lua::LuaException;
using cobalt::lua::Registry;
using LuaExport::EntryKind;
using LuaExport::ManifestEntry;

// The full name of a type in the current module, made in one buffer that
// every registration reuses.
const std::string& FullName(const Registry& r, std::string_view name) {
  thread_local std::string full;
  full.assign(r.ModulePath());
  if (!full.empty()) full += '.';
  full.append(name.data(), name.size());
  return full;
}

// One listed type in the current module: bound by its binder, or empty. A
// class's members (and the extension helpers it takes, when withExtensions)
// wait for its first touch; an enumeration has its values at once, their
// boxes and its helpers wait too.
cobalt::lua::ClassInfo& RegisterType(Registry& r, lua_State* L, const BinderTable& binders, std::string_view name,
                                     std::string_view base, cobalt::lua::Origin origin, bool isEnum,
                                     bool withExtensions) {
  const std::string& full = FullName(r, name);
  r.SetCurrent(full);
  const BinderTable::TypeBinder* binder = binders.FindType(full);
  ClassKind kind = isEnum ? ClassKind::Enum : ClassKind::Placeholder;
  if (binder) {
    if ((binder->kind == ClassKind::Enum) != isEnum) {
      throw LuaException(fmt::format("{} is listed as {} but bound as {}", full, isEnum ? "an enumeration" : "a class",
                                     cobalt::lua::ClassKindName(binder->kind)));
    }
    kind = binder->kind;
  }
  cobalt::lua::ClassInfo& cls = r.BeginClass(L, name, base, origin, kind);
  if (binder && isEnum) {
    binder->bind(r, L, cls);
    if (withExtensions) {
      const BinderTable* helpers = &binders;
      cls.addMembers = [helpers](Registry& reg, lua_State* S, cobalt::lua::ClassInfo& c) {
        helpers->AttachExtensionsTo(reg, S, c);
      };
    }
  } else if (binder) {
    binder->native(r, L, cls);
    // Two pointers, which std::function keeps without allocating.
    const BinderTable* helpers = withExtensions ? &binders : nullptr;
    cls.addMembers = [binder, helpers](Registry& reg, lua_State* S, cobalt::lua::ClassInfo& c) {
      binder->members(reg, S, c);
      if (helpers) helpers->AttachExtensionsTo(reg, S, c);
    };
  }
  r.EndClass(L, cls);
  return cls;
}

// The class table of Lumora.GameFramework.<from> also under <to>, outside the
// manifest (which keeps its entries and counts).
void AliasFrameworkClass(lua_State* L, const char* from, const char* to) {
  const int top = lua_gettop(L);
  lua_getglobal(L, "Lumora");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "GameFramework");
    if (lua_istable(L, -1)) {
      lua_pushstring(L, to);
      lua_pushstring(L, from);
      lua_rawget(L, -3);
      if (!lua_isnil(L, -1)) {
        lua_rawset(L, -3);
      }
    }
  }
  lua_settop(L, top);
}

// Templates and AddComponent name the value holders by type.
void RegisterComponentTypes() {
  engine::ComponentRegistry::Register<AnimationCurveList>("AnimationCurveList");
  engine::ComponentRegistry::Register<CsValueListTransfer>("CsValueListTransfer");
  engine::ComponentRegistry::Register<ComponentGatherer>("ComponentGatherer");
}

void RegisterTree(Registry& r, lua_State* L, const BinderTable& binders) {
  r.Reserve(LuaExport::Manifest().size());
  for (const ManifestEntry& e : LuaExport::Manifest()) {
    switch (e.kind) {
      case EntryKind::Module:
        r.SetCurrent(e.name.empty() ? std::string("the root module") : "module " + FullName(r, e.name));
        r.BeginModule(L, e.name);
        break;
      case EntryKind::End:
        r.EndModule(L);
        break;
      case EntryKind::Class:
      case EntryKind::Enum:
        RegisterType(r, L, binders, e.name, e.base, e.origin, e.kind == EntryKind::Enum, true);
        break;
      case EntryKind::Delegate: {
        const std::string& full = FullName(r, e.name);
        r.SetCurrent(full);
        const cobalt::lua::DelegateType* type = binders.FindDelegate(full);
        r.AddDelegate(L, e.name, type ? type : &cobalt::lua::UntypedDelegate(), e.origin);
        break;
      }
      case EntryKind::Preload:
      case EntryKind::PreloadEnum:
        break;
    }
  }
  // Types outside the manifest, which keeps its entries and counts as listed.
  r.BeginModule(L, "");
  RegisterType(r, L, binders, "LuaValueInfo", {}, cobalt::lua::Origin::Own, false, true);
  r.EndModule(L);
  r.SetCurrent("the class links");
  r.Finalize(L);
}

void RegisterPreloads(Registry& r, lua_State* L, const BinderTable& binders) {
  r.SetCurrent("the preload block");
  r.BeginPreload(L);
  for (const ManifestEntry& e : LuaExport::Manifest()) {
    if (e.kind != EntryKind::Preload && e.kind != EntryKind::PreloadEnum) continue;
    r.SetCurrent(std::string(e.name));
    const ManifestEntry entry = e;
    r.AddPreload(L, e.name, [entry, &binders](lua_State* S, Registry& reg) {
      const size_t dot = entry.name.rfind('.');
      const std::string_view module = dot == std::string_view::npos ? std::string_view() : entry.name.substr(0, dot);
      const std::string_view name = dot == std::string_view::npos ? entry.name : entry.name.substr(dot + 1);
      const int opened = reg.OpenModulePath(S, module);
      RegisterType(reg, S, binders, name, entry.base, entry.origin, entry.kind == EntryKind::PreloadEnum,
                   entry.kind == EntryKind::Preload);
      reg.Finalize(S);
      for (int i = 0; i < opened; ++i) reg.EndModule(S);
    });
  }
  r.EndPreload(L);
}

}  // namespace

void LuaBinder::Bind(cobalt::lua::State& state) {
  const double start = engine::Time::RealtimeSinceStartupAsDouble();
  lua_State* L = state.L();
  Registry& r = Registry::Of(L);
  const int top = lua_gettop(L);
  try {
    RegisterComponentTypes();
    const BinderTable& binders = LuaExport::Binders();
    RegisterTree(r, L, binders);
    RegisterPreloads(r, L, binders);
    AliasFrameworkClass(L, "CacheManaMovie", "CacheMovie");
  } catch (const std::exception& e) {
    cobalt::lua::LuaLogger::LogError(fmt::format("[LuaBinder] registering {} failed: {}", r.Current(), e.what()));
    lua_settop(L, top);
    throw;
  }
  r.SetCurrent({});
  const double elapsed = engine::Time::RealtimeSinceStartupAsDouble() - start;
  cobalt::lua::LuaLogger::Log(engine::StringFormat("Register lua type cost time: {0}", elapsed));
}

}  // namespace Lumora::GameFramework
