// The bracket around every native function the binding layer gives Lua
// (methods, properties, delegate calls, constructors, metamethods, loaders):
// EntryPoint<F> is what gets registered in F's place.
//
// - It notes the Lua thread the call runs on, so that native code calling
//   back into Lua uses that thread's stack (CallThread in Reference.h).
// - It bounds how deeply native code and Lua call into each other on one OS
//   thread (a listener that raises its own event, a delegate that calls
//   itself): past kMaxCallDepth the call fails with the Lua error "callback
//   nesting too deep", long before the C stack or the Lua stack gives out.
// - With COBALT_LUA_STACK_CHECK (debug and sanitizer builds) it asserts that
//   the call left the stacks balanced: nothing above its arguments but its
//   results on its own thread, and the main thread's top unchanged when it
//   ran on a coroutine. A failure names the function and aborts.
//
// Finalizers (__gc) go through GcEntryPoint: tracked and checked, never
// refused, since a finalizer that fails would leave its native value alive.
#pragma once

#include "luabind/LuaApi.h"
#include "luabind/Reference.h"

#ifdef COBALT_LUA_STACK_CHECK
#include <cstdio>
#include <cstdlib>
#endif

namespace cobalt::lua {

// Native calls from Lua that may be nested on one thread.
inline constexpr int kMaxCallDepth = 200;

namespace detail {

class EntryScope {
 public:
  explicit EntryScope(lua_State* L) : m_saved(t_entry) {
    t_entry.running = L;
    ++t_entry.depth;
#ifdef COBALT_LUA_STACK_CHECK
    m_L = L;
    m_top = lua_gettop(L);
    StateAnchor* anchor = AnchorOf(L);
    if (anchor && anchor->L && anchor->L != L) {
      m_main = anchor->L;
      m_mainTop = lua_gettop(m_main);
    }
#endif
  }
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
  // Also on the way out of a Lua error, which unwinds through native frames.
  ~EntryScope() { t_entry = m_saved; }

#ifdef COBALT_LUA_STACK_CHECK
  // Checks the stacks on a normal return of `results` values.
  int Leave(int results, const char* what) const {
    const int top = lua_gettop(m_L);
    if (results < 0 || top < results || top - results > m_top) Fail(what, "its own thread", m_top, top, results);
    if (m_main && lua_gettop(m_main) != m_mainTop) Fail(what, "the main thread", m_mainTop, lua_gettop(m_main), 0);
    return results;
  }

 private:
  [[noreturn]] static void Fail(const char* what, const char* stack, int before, int after, int results) {
    std::fprintf(stderr,
                 "Lua stack unbalanced by the native function %s: the top of %s went from %d to %d (%d results)\n",
                 what, stack, before, after, results);
    std::abort();
  }

  lua_State* m_L = nullptr;
  int m_top = 0;
  lua_State* m_main = nullptr;
  int m_mainTop = 0;
#else
 private:
#endif
  EntryFrame m_saved;
};

// F itself: the name the stack check reports.
template <lua_CFunction F>
const char* EntryName() {
  return __PRETTY_FUNCTION__;
}

template <lua_CFunction F>
int RunEntered(lua_State* L) {
  EntryScope scope(L);
#ifdef COBALT_LUA_STACK_CHECK
  return scope.Leave(F(L), EntryName<F>());
#else
  return F(L);
#endif
}

}  // namespace detail

template <lua_CFunction F>
int EntryPoint(lua_State* L) {
  if (detail::t_entry.depth >= kMaxCallDepth) return luaL_error(L, "callback nesting too deep");
  return detail::RunEntered<F>(L);
}

template <lua_CFunction F>
int GcEntryPoint(lua_State* L) {
  return detail::RunEntered<F>(L);
}

}  // namespace cobalt::lua
