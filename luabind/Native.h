// Native functions for Lua. Any C++ callable becomes a Lua function: its
// parameters are read from the Lua arguments in order, its result is pushed
// (a std::tuple gives several results, void none). A plain lua_CFunction is
// registered as it is (inside the entry bracket of EntryPoint.h, as every native
// function here). Errors follow Error.h: a C++ exception raised inside
// becomes a Lua error "bad argument #n (...)" or the exception's text.
//
// Index: FunctionTraits, PushFunction<F>() for a compile-time function
// (no per-call indirection), PushFunction(callable) for closures.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "luabind/EntryPoint.h"
#include "luabind/Error.h"
#include "luabind/LuaApi.h"
#include "luabind/Stack.h"

namespace cobalt::lua {

template <typename F>
struct FunctionTraits : FunctionTraits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct FunctionTraits<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <typename R, typename... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};
template <typename R, typename... A>
struct FunctionTraits<R(A...)> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...)> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};

namespace detail {

template <typename T>
struct IsTuple : std::false_type {};
template <typename... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

template <typename T>
std::remove_cvref_t<T> GetArgument(lua_State* L, int index) {
  try {
    return Marshal<std::remove_cvref_t<T>>::Get(L, index);
  } catch (const ArgumentError& e) {
    throw ArgumentError(fmt::format("bad argument #{} ({})", index, e.what()));
  }
}

template <typename R>
int PushResults(lua_State* L, R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (IsTuple<D>::value) {
    std::apply([L](const auto&... v) { (Marshal<std::remove_cvref_t<decltype(v)>>::Push(L, v), ...); },
               result);
    return static_cast<int>(std::tuple_size_v<D>);
  } else {
    Marshal<D>::Push(L, result);
    return 1;
  }
}

// Reads the arguments, calls f, pushes what it returns.
template <typename F, typename R, typename... A, size_t... I>
int CallNative(lua_State* L, F& f, std::tuple<A...>*, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(GetArgument<A>(L, static_cast<int>(I) + 1)...);
    return 0;
  } else {
    // The arguments are read before the call (strings stay valid while on the stack).
    std::tuple<std::remove_cvref_t<A>...> args{GetArgument<A>(L, static_cast<int>(I) + 1)...};
    return PushResults(L, std::apply(f, std::move(args)));
  }
}

template <typename F>
int Dispatch(lua_State* L, F& f) {
  using Traits = FunctionTraits<std::remove_cvref_t<F>>;
  using Args = typename Traits::Args;
  return CallNative<F, typename Traits::Result>(L, f, static_cast<Args*>(nullptr),
                                                std::make_index_sequence<std::tuple_size_v<Args>>{});
}

template <auto F>
int StaticThunk(lua_State* L) {
  return Protect(L, [L] {
    auto f = F;
    return Dispatch(L, f);
  });
}

template <typename C>
int ClosureThunk(lua_State* L) {
  return Protect(L, [L] {
    auto* c = static_cast<C*>(lua_touserdata(L, lua_upvalueindex(1)));
    return Dispatch(L, *c);
  });
}

template <typename C>
int ClosureGc(lua_State* L) {
  static_cast<C*>(lua_touserdata(L, 1))->~C();
  return 0;
}

}  // namespace detail

// Pushes a Lua function that calls F (a function pointer known at compile
// time, or a lua_CFunction).
template <auto F>
void PushFunction(lua_State* L) {
  if constexpr (std::is_convertible_v<decltype(F), lua_CFunction>) {
    lua_pushcfunction(L, &EntryPoint<static_cast<lua_CFunction>(F)>);
  } else {
    lua_pushcfunction(L, &EntryPoint<&detail::StaticThunk<F>>);
  }
}

// Pushes a Lua function that owns a copy of the callable; Lua's collector
// destroys it.
template <typename C>
void PushFunction(lua_State* L, C&& callable) {
  using D = std::remove_cvref_t<C>;
  if constexpr (std::is_convertible_v<D, lua_CFunction> && std::is_pointer_v<D>) {
    lua_pushcfunction(L, callable);
  } else {
    void* mem = lua_newuserdata(L, sizeof(D));
    new (mem) D(std::forward<C>(callable));
    if constexpr (!std::is_trivially_destructible_v<D>) {
      lua_createtable(L, 0, 1);
      lua_pushcfunction(L, &GcEntryPoint<&detail::ClosureGc<D>>);
      lua_setfield(L, -2, "__gc");
      lua_setmetatable(L, -2);
    }
    lua_pushcclosure(L, &EntryPoint<&detail::ClosureThunk<D>>, 1);
  }
}

}  // namespace cobalt::lua
