// Handles to Lua values held by native code: registry references that know
// whether their state is still open. A released handle, or one whose state
// was closed, counts as absent; calling it does nothing.
//
// Function: typed calls and invokes with up to eight arguments. Table: raw
// field access, and calls of tables that have a __call metamethod.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "lua/binding/Error.h"
#include "lua/binding/LuaApi.h"
#include "lua/binding/Stack.h"

namespace cobalt::lua {

class State;

// Shared by a state and every handle made from it. The state clears L when
// it closes; handles test it before touching the registry.
struct StateAnchor {
  lua_State* L = nullptr;
  State* owner = nullptr;
  int tracebackRef = LUA_NOREF;
  std::weak_ptr<StateAnchor> self;
};
using AnchorPtr = std::shared_ptr<StateAnchor>;

// The anchor of the state that owns L (kept in its registry).
inline constexpr const char* kAnchorKey = "cobalt.lua.anchor";
inline StateAnchor* AnchorOf(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kAnchorKey);
  auto* anchor = static_cast<StateAnchor*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return anchor;
}
inline AnchorPtr SharedAnchorOf(lua_State* L) {
  StateAnchor* anchor = AnchorOf(L);
  if (!anchor) throw LuaException("Lua state without a binding anchor");
  return anchor->self.lock();
}

class Reference {
 public:
  Reference() = default;
  // Takes a reference to the value at index (the value stays on the stack).
  Reference(AnchorPtr anchor, int index) : Reference(anchor, anchor->L, index) {}
  // The same for a value on the stack of one of the state's coroutines (the
  // registry is shared, the reference is the state's).
  Reference(AnchorPtr anchor, lua_State* from, int index) : m_anchor(std::move(anchor)) {
    lua_pushvalue(from, index);
    m_ref = luaL_ref(from, LUA_REGISTRYINDEX);
  }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;
  ~Reference() { Dispose(); }

  bool IsAlive() const { return m_anchor && m_anchor->L && m_ref > 0; }
  // Releases the reference; the handle reads as absent from then on.
  void Dispose() {
    if (IsAlive()) luaL_unref(m_anchor->L, LUA_REGISTRYINDEX, m_ref);
    m_ref = LUA_NOREF;
  }
  // Pushes the value (nil when absent). Requires a live state.
  void PushValue() const {
    if (IsAlive()) {
      lua_rawgeti(m_anchor->L, LUA_REGISTRYINDEX, m_ref);
    } else if (m_anchor && m_anchor->L) {
      lua_pushnil(m_anchor->L);
    }
  }
  lua_State* L() const { return m_anchor ? m_anchor->L : nullptr; }
  const AnchorPtr& Anchor() const { return m_anchor; }
  int Ref() const { return m_ref; }

 protected:
  // Calls the referenced value with the arguments under the traceback
  // handler. On success the handler and nresults results are left on the
  // stack (the handler below them) for the caller to read and pop.
  template <typename... Args>
  void CallPrepared(int nresults, const Args&... args) const {
    static_assert(sizeof...(Args) <= 8, "calls carry at most eight arguments");
    constexpr int nargs = static_cast<int>(sizeof...(Args));
    lua_State* L = m_anchor->L;
    if (!lua_checkstack(L, nargs + 2)) throw LuaException("Lua stack overflow");
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_anchor->tracebackRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    if constexpr (nargs > 0) {
      const int base = lua_gettop(L) - 2;
      try {
        (Marshal<std::decay_t<Args>>::Push(L, args), ...);
      } catch (...) {
        lua_settop(L, base);
        throw;
      }
    }
    // The handler sits below the function and its arguments.
    const int status = lua_pcall(L, nargs, nresults, -(nargs + 2));
    if (status != 0) {
      LuaException e = detail::MakeException(L, status);
      lua_settop(L, -3);  // the error and the handler
      throw e;
    }
  }

  AnchorPtr m_anchor;
  int m_ref = LUA_NOREF;
};

class Function : public Reference {
 public:
  using Reference::Reference;

  // Calls the function; a Lua error comes back as LuaException. Nothing when
  // the handle is absent.
  template <typename... Args>
  void Call(const Args&... args) const {
    if (!IsAlive()) return;
    CallPrepared(0, args...);
    lua_settop(m_anchor->L, -2);
  }

  // The first result as R (R's default for nil or none, or when absent).
  template <typename R, typename... Args>
  R InvokeAs(const Args&... args) const {
    if (!IsAlive()) return R{};
    lua_State* L = m_anchor->L;
    CallPrepared(1, args...);
    struct Restore {
      lua_State* L;
      ~Restore() { lua_settop(L, -3); }
    } restore{L};
    return GetOrDefault<R>(L, -1);
  }
};

class Table : public Reference {
 public:
  using Reference::Reference;

  // Raw field read; R's default when the field is nil.
  template <typename R, typename K>
  R Get(const K& key) const {
    if (!IsAlive()) return R{};
    lua_State* L = m_anchor->L;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    Marshal<std::decay_t<K>>::Push(L, key);
    lua_rawget(L, -2);
    struct Restore {
      lua_State* L;
      int top;
      ~Restore() { lua_settop(L, top); }
    } restore{L, top};
    return GetOrDefault<R>(L, -1);
  }
  // Raw field write.
  template <typename K, typename V>
  void Set(const K& key, const V& value) const {
    if (!IsAlive()) return;
    lua_State* L = m_anchor->L;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    try {
      Marshal<std::decay_t<K>>::Push(L, key);
      Marshal<std::decay_t<V>>::Push(L, value);
    } catch (...) {
      lua_settop(L, top);
      throw;
    }
    lua_rawset(L, -3);
    lua_settop(L, top);
  }
  size_t Length() const {
    if (!IsAlive()) return 0;
    PushValue();
    size_t n = lua_objlen(m_anchor->L, -1);
    lua_pop(m_anchor->L, 1);
    return n;
  }
  // Calls the table itself (through its __call metamethod).
  template <typename... Args>
  void Call(const Args&... args) const {
    if (!IsAlive()) return;
    CallPrepared(0, args...);
    lua_settop(m_anchor->L, -2);
  }
};

// Handles of Function and Table kinds (and classes derived from them) are
// read as new references and pushed as their value; nil reads as null.
template <typename H>
  requires std::derived_from<H, Reference>
struct Marshal<std::shared_ptr<H>> {
  static constexpr int kType = std::derived_from<H, Function> ? LUA_TFUNCTION : LUA_TTABLE;
  // L may be a coroutine of the handle's state; a handle of another state is nil.
  static void Push(lua_State* L, const std::shared_ptr<H>& h) {
    if (h && h->IsAlive() && (h->L() == L || AnchorOf(L) == h->Anchor().get())) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, h->Ref());
    } else {
      lua_pushnil(L);
    }
  }
  static std::shared_ptr<H> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    if (lua_type(L, index) != kType) detail::ThrowExpected(L, index, lua_typename(L, kType));
    return std::make_shared<H>(SharedAnchorOf(L), L, index);
  }
};

}  // namespace cobalt::lua
