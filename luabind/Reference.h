// Handles to Lua values held by native code: registry references that know
// whether their state is still open. A released handle, or one whose state
// was closed, counts as absent; calling it does nothing.
//
// Function: typed calls and invokes with up to eight arguments. Table: raw
// field access, and calls of tables that have a __call metamethod.
//
// Every push and call goes to CallThread(): the coroutine that called into
// native code when there is one (a coroutine has its own stack; the main
// thread's is not to be touched while it waits in resume), else the main
// thread. Each leaves that stack as it found it. A call from native code
// that runs outside any Lua call goes to the state's call thread instead
// (StateAnchor::callThread): the traceback handler waits in its first slot,
// so such a call pushes nothing but the function and its arguments.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/MainThread.h"
#include "luabind/Error.h"
#include "luabind/LuaApi.h"
#include "luabind/Stack.h"

namespace cobalt::lua {

class State;

// Shared by a state and every handle made from it. The state clears L when
// it closes; handles test it before touching the registry.
struct StateAnchor {
  lua_State* L = nullptr;
  State* owner = nullptr;
  int tracebackRef = LUA_NOREF;
  // A thread of the state that rests empty but for the traceback handler in
  // its first slot; busy while a call runs on it (a call made meanwhile goes
  // to CallThread() as any nested call does). Null once the state closed.
  lua_State* callThread = nullptr;
  bool callThreadBusy = false;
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

namespace detail {

// The native functions Lua is running on this OS thread (EntryScope in
// EntryPoint.h keeps it): the Lua thread of the innermost one, null outside
// every native call, and how many are nested.
struct EntryFrame {
  lua_State* running = nullptr;
  int depth = 0;
};
inline thread_local EntryFrame t_entry;

}  // namespace detail

// The thread native code pushes onto and calls on for anchor's state: the one
// the innermost native call from Lua runs on, when it is one of this state's,
// else the main thread.
inline lua_State* CallThread(const StateAnchor& anchor) {
  lua_State* running = detail::t_entry.running;
  if (running && running != anchor.L && AnchorOf(running) == &anchor) return running;
  return anchor.L;
}

namespace detail {

// One protected call from native code into Lua, under the traceback
// handler: at rest on the state's call thread when no native function from
// Lua is running on this OS thread (the handler is in place), else on
// CallThread() with the handler pushed. Push the function and its arguments
// onto L(), then Run. The stack is restored when the call ends, results
// included; a call without results on the call thread leaves nothing to
// restore.
class ProtectedCall {
 public:
  // slots: what the call pushes. The call thread at rest has room for the
  // function and eight arguments (and LuaJIT grows a stack as it is pushed
  // onto); elsewhere the room is checked.
  ProtectedCall(StateAnchor& anchor, int slots) {
    if (!t_entry.running && !anchor.callThreadBusy && anchor.callThread) [[likely]] {
      m_L = anchor.callThread;
      m_handler = 1;
      m_busy = &anchor.callThreadBusy;
      *m_busy = true;
    } else {
      Elsewhere(anchor, slots);
    }
  }
  ProtectedCall(const ProtectedCall&) = delete;
  ProtectedCall& operator=(const ProtectedCall&) = delete;
  ~ProtectedCall() {
    if (m_dirty) lua_settop(m_L, m_busy ? 1 : m_handler - 1);
    if (m_busy) *m_busy = false;
  }

  lua_State* L() const { return m_L; }
  // Calls what was pushed above the handler (the function and nargs
  // arguments); its nresults results are then on top. A Lua error comes
  // back as LuaException.
  void Run(int nargs, int nresults) {
    const int status = lua_pcall(m_L, nargs, nresults, m_handler);
    if (status != 0) throw MakeException(m_L, status);
    m_dirty = nresults != 0 || !m_busy;
  }

 private:
  // Nested in a call from Lua (or in one on the call thread): on
  // CallThread(), the handler pushed.
  [[gnu::noinline]] void Elsewhere(StateAnchor& anchor, int slots) {
    m_L = CallThread(anchor);
    m_handler = lua_gettop(m_L) + 1;
    if (!lua_checkstack(m_L, slots + 1)) throw LuaException("Lua stack overflow");
    lua_rawgeti(m_L, LUA_REGISTRYINDEX, anchor.tracebackRef);
  }

  lua_State* m_L = nullptr;
  int m_handler = 0;
  bool* m_busy = nullptr;
  bool m_dirty = true;
};

}  // namespace detail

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
  // Releases the reference; the handle reads as absent from then on. Only on
  // the engine's main thread (engine/MainThread.h), which owns the state.
  void Dispose() {
    if (IsAlive()) {
      engine::MainThread::Check("lua::Reference::Dispose");
      luaL_unref(CallThread(*m_anchor), LUA_REGISTRYINDEX, m_ref);
    }
    m_ref = LUA_NOREF;
  }
  // Pushes the value onto L, a thread of the handle's state (nil when absent).
  void PushValue(lua_State* L) const {
    if (IsAlive()) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    } else {
      lua_pushnil(L);
    }
  }
  // The same onto Thread(); nothing once the state has closed.
  void PushValue() const {
    if (lua_State* L = Thread()) PushValue(L);
  }
  // The main thread of the handle's state; null once it has closed.
  lua_State* L() const { return m_anchor ? m_anchor->L : nullptr; }
  // Where a push or call from native code goes now (CallThread); null once closed.
  lua_State* Thread() const { return m_anchor && m_anchor->L ? CallThread(*m_anchor) : nullptr; }
  const AnchorPtr& Anchor() const { return m_anchor; }
  int Ref() const { return m_ref; }

 protected:
  // Calls the referenced value with the arguments (see ProtectedCall); its
  // nresults results are then on top of call.L().
  template <typename... Args>
  void CallPrepared(detail::ProtectedCall& call, int nresults, const Args&... args) const {
    static_assert(sizeof...(Args) <= 8, "calls carry at most eight arguments");
    lua_State* L = call.L();
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ref);
    (Marshal<std::decay_t<Args>>::Push(L, args), ...);
    call.Run(static_cast<int>(sizeof...(Args)), nresults);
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
    detail::ProtectedCall call(*m_anchor, static_cast<int>(sizeof...(Args)) + 1);
    CallPrepared(call, 0, args...);
  }

  // The first result as R (R's default for nil or none, or when absent).
  template <typename R, typename... Args>
  R InvokeAs(const Args&... args) const {
    if (!IsAlive()) return R{};
    detail::ProtectedCall call(*m_anchor, static_cast<int>(sizeof...(Args)) + 1);
    CallPrepared(call, 1, args...);
    return GetOrDefault<R>(call.L(), -1);
  }
};

class Table : public Reference {
 public:
  using Reference::Reference;

  // Raw field read; R's default when the field is nil.
  template <typename R, typename K>
  R Get(const K& key) const {
    if (!IsAlive()) return R{};
    lua_State* L = CallThread(*m_anchor);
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
    lua_State* L = CallThread(*m_anchor);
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
    lua_State* L = CallThread(*m_anchor);
    PushValue(L);
    size_t n = lua_objlen(L, -1);
    lua_pop(L, 1);
    return n;
  }
  // Calls the table itself (through its __call metamethod).
  template <typename... Args>
  void Call(const Args&... args) const {
    if (!IsAlive()) return;
    detail::ProtectedCall call(*m_anchor, static_cast<int>(sizeof...(Args)) + 1);
    CallPrepared(call, 0, args...);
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
