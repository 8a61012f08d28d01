#include "luabind/Delegate.h"

#include <fmt/format.h>

#include "luabind/EntryPoint.h"
#include "luabind/Registry.h"
#include "luabind/Stack.h"

namespace cobalt::lua {

namespace {

bool SameValue(const std::shared_ptr<Reference>& x, const std::shared_ptr<Reference>& y) {
  if (!x || !y) return !x && !y;
  if (x == y) return true;
  if (!x->IsAlive() || !y->IsAlive() || y->L() != x->L()) return false;
  lua_State* L = x->Thread();
  x->PushValue(L);
  y->PushValue(L);
  const bool equal = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return equal;
}

DelegateBox* CheckDelegate(lua_State* L, int index) { return ToBoxOf<DelegateBox>(L, index, BoxKind::Delegate); }

// The delegate at index, or a one-entry delegate of type for a Lua function
// there; null for nil. Raises for anything else.
std::shared_ptr<const DelegateObject> DelegateAt(lua_State* L, int index, const DelegateObject* like) {
  if (lua_isnoneornil(L, index)) return nullptr;
  if (DelegateBox* box = CheckDelegate(L, index)) return box->d;
  if (lua_type(L, index) == LUA_TFUNCTION) {
    return detail::MakeLuaDelegate(L, index, 0, like ? like->type : &UntypedDelegate(), like ? like->name : "");
  }
  throw ArgumentError(fmt::format("delegate or function expected, got {}", detail::TypeNameAt(L, index)));
}

int DelegateCall(lua_State* L) {
  DelegateBox* box = CheckDelegate(L, 1);
  if (!box) return luaL_error(L, "a delegate expected");
  const DelegateObject* d = box->d.get();
  const int nargs = lua_gettop(L) - 1;
  const int base = nargs + 1;
  for (const DelegateEntry& e : d->entries) {
    lua_settop(L, base);
    if (e.fn) {
      if (!e.fn->IsAlive()) continue;
      // Onto the stack of the thread that called: a coroutine has its own.
      luaL_checkstack(L, nargs + 3, "delegate call");
      e.fn->PushValue(L);
      int n = nargs;
      if (e.self) {
        e.self->PushValue(L);
        ++n;
      }
      for (int i = 2; i <= base; ++i) lua_pushvalue(L, i);
      lua_call(L, n, LUA_MULTRET);
    } else if (e.native && d->type->callNative) {
      d->type->callNative(L, *e.native, 2);
    }
  }
  return lua_gettop(L) - base;
}

int DelegateEq(lua_State* L) {
  DelegateBox* a = CheckDelegate(L, 1);
  DelegateBox* b = CheckDelegate(L, 2);
  lua_pushboolean(L, a && b && (a->d == b->d || SameEntries(*a->d, *b->d)));
  return 1;
}

int DelegateAdd(lua_State* L) {
  return detail::Protect(L, [L] {
    DelegateBox* a = CheckDelegate(L, 1);
    DelegateBox* b = CheckDelegate(L, 2);
    const DelegateObject* like = a ? a->d.get() : (b ? b->d.get() : nullptr);
    auto left = DelegateAt(L, 1, like);
    auto right = DelegateAt(L, 2, like);
    if (!left || !right) {
      detail::PushDelegate(L, left ? left : right);  // nil when both are
      return 1;
    }
    auto sum = std::make_shared<DelegateObject>(*left);
    sum->entries.insert(sum->entries.end(), right->entries.begin(), right->entries.end());
    detail::PushDelegate(L, std::move(sum));
    return 1;
  });
}

// The last run of x's entries inside d goes; an empty result is nil.
int DelegateSub(lua_State* L) {
  return detail::Protect(L, [L] {
    DelegateBox* a = CheckDelegate(L, 1);
    if (!a) {
      lua_pushnil(L);
      return 1;
    }
    auto x = DelegateAt(L, 2, a->d.get());
    if (!x || x->entries.empty()) {
      lua_pushvalue(L, 1);
      return 1;
    }
    const auto& all = a->d->entries;
    const auto& sub = x->entries;
    for (size_t start = all.size() >= sub.size() ? all.size() - sub.size() + 1 : 0; start-- > 0;) {
      bool match = true;
      for (size_t k = 0; k < sub.size() && match; ++k) match = SameEntry(all[start + k], sub[k]);
      if (!match) continue;
      auto rest = std::make_shared<DelegateObject>(*a->d);
      rest->entries.erase(rest->entries.begin() + static_cast<std::ptrdiff_t>(start),
                          rest->entries.begin() + static_cast<std::ptrdiff_t>(start + sub.size()));
      if (rest->entries.empty()) {
        lua_pushnil(L);
      } else {
        detail::PushDelegate(L, std::move(rest));
      }
      return 1;
    }
    lua_pushvalue(L, 1);
    return 1;
  });
}

int DelegateToString(lua_State* L) {
  DelegateBox* box = CheckDelegate(L, 1);
  const std::string& name = box ? box->d->name : std::string();
  lua_pushfstring(L, "delegate %s (%d)", name.empty() ? "?" : name.c_str(),
                  box ? static_cast<int>(box->d->entries.size()) : 0);
  return 1;
}

int DelegateConstructor(lua_State* L) {
  auto* type = static_cast<const DelegateType*>(lua_touserdata(L, lua_upvalueindex(1)));
  const char* name = lua_tostring(L, lua_upvalueindex(2));
  return detail::Protect(L, [L, type, name] {
    if (lua_type(L, 1) != LUA_TFUNCTION) {
      throw ArgumentError(
          fmt::format("bad argument #1 to '{}' (function expected, got {})", name, detail::TypeNameAt(L, 1)));
    }
    int selfIndex = 0;
    if (lua_gettop(L) >= 2 && !lua_isnil(L, 2)) {
      if (!lua_istable(L, 2)) {
        throw ArgumentError(
            fmt::format("bad argument #2 to '{}' (table expected, got {})", name, detail::TypeNameAt(L, 2)));
      }
      selfIndex = 2;
    }
    detail::PushDelegate(L, detail::MakeLuaDelegate(L, 1, selfIndex, type, name));
    return 1;
  });
}

}  // namespace

const DelegateType& UntypedDelegate() {
  static const DelegateType type{};
  return type;
}

bool SameEntry(const DelegateEntry& a, const DelegateEntry& b) {
  if (!a.fn || !b.fn) return !a.fn && !b.fn && a.native == b.native;
  return SameValue(a.fn, b.fn) && SameValue(a.self, b.self);
}

bool SameEntries(const DelegateObject& a, const DelegateObject& b) {
  if (a.entries.size() != b.entries.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    if (!SameEntry(a.entries[i], b.entries[i])) return false;
  }
  return true;
}

namespace detail {

void PushDelegate(lua_State* L, std::shared_ptr<const DelegateObject> d) {
  if (!d) {
    lua_pushnil(L);
    return;
  }
  Registry& r = Registry::Of(L);
  auto* box = static_cast<DelegateBox*>(lua_newuserdata(L, sizeof(DelegateBox)));
  new (box) DelegateBox();
  box->kind = BoxKind::Delegate;
  box->d = std::move(d);
  r.PushDelegateMeta(L);
  lua_setmetatable(L, -2);
}

std::shared_ptr<DelegateObject> MakeLuaDelegate(lua_State* L, int fnIndex, int selfIndex, const DelegateType* type,
                                                std::string name) {
  auto anchor = SharedAnchorOf(L);
  auto d = std::make_shared<DelegateObject>();
  d->type = type ? type : &UntypedDelegate();
  d->name = std::move(name);
  DelegateEntry e;
  e.fn = std::make_shared<Reference>(anchor, L, fnIndex);
  if (selfIndex != 0) e.self = std::make_shared<Reference>(anchor, L, selfIndex);
  d->entries.push_back(std::move(e));
  return d;
}

void MakeDelegateMeta(lua_State* L) {
  lua_newtable(L);
  const std::pair<const char*, lua_CFunction> fields[] = {
      {"__call", &EntryPoint<&DelegateCall>},         {"__eq", &EntryPoint<&DelegateEq>},  {"__add", &EntryPoint<&DelegateAdd>},
      {"__sub", &EntryPoint<&DelegateSub>},           {"__gc", &GcEntryPoint<&BoxGc>},
      {"__tostring", &EntryPoint<&DelegateToString>}};
  for (const auto& [key, f] : fields) {
    lua_pushcfunction(L, f);
    lua_setfield(L, -2, key);
  }
}

void PushDelegateConstructor(lua_State* L, const DelegateType* type, const std::string& fullName) {
  lua_pushlightuserdata(L, const_cast<DelegateType*>(type ? type : &UntypedDelegate()));
  lua_pushlstring(L, fullName.data(), fullName.size());
  lua_pushcclosure(L, &EntryPoint<&DelegateConstructor>, 2);
}

}  // namespace detail

}  // namespace cobalt::lua
