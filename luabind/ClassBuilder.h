// The fluent registration API: one line per member.
//
//   binders.Class<engine::Transform>("engine.Transform", [](auto& c) {
//     c.Property<&Transform::Position, &Transform::SetPosition>("position")
//      .Method<&Transform::SetParent>("SetParent", Defaults(true))
//      .Method<&Transform::GetChild>("GetChild");
//   });
//   binders.Enum<Space>("engine.Space", [](auto& e) { e.Value("World", Space::World); });
//   binders.Class<ClickEvent>("engine.ClickEvent", NativeBaseOf<UIEvent<>>{});
//   binders.Delegate<void(int)>("System.Action_int");
//   binders.Extension<&SetGray>("SetGray");
//
// Members: Getter / Property (get, set), Field (data member), StaticField,
// StaticGetter / StaticProperty, Method (member functions are instance
// methods, free functions and lambdas static ones), SelfMethod (a free
// function whose first parameter is the instance), Constructor ("New"),
// Indexer, Event (a Multicast member, or a list with an EventAccess),
// ListField (a std::vector member as its exported list class), Raw (a
// lua_CFunction).
//
// Calls: overloads of one name are chosen by argument count and types, in the
// order registered; Defaults(...) supply trailing arguments that Lua leaves
// out; non-const reference parameters of value types are in-out (read when
// given and not nil) and come back as extra results after the return value;
// a C++ exception becomes a Lua error with its message.
#pragma once

#include <fmt/format.h>

#include <array>
#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "luabind/Convert.h"
#include "luabind/Delegate.h"
#include "luabind/EntryPoint.h"
#include "luabind/Error.h"
#include "luabind/Registry.h"

namespace cobalt::lua {

template <typename... D>
struct DefaultArgs {
  std::tuple<D...> values;
};
struct NoDefaults {};

// Trailing default arguments of a method.
template <typename... D>
DefaultArgs<std::decay_t<D>...> Defaults(D&&... values) {
  return {std::tuple<std::decay_t<D>...>(std::forward<D>(values)...)};
}

namespace detail {

// ---------------------------------------------------------------- signatures

template <typename F>
struct Sig;
template <typename R, typename... A>
struct Sig<R (*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
  using Class = void;
};
template <typename R, typename... A>
struct Sig<R (*)(A...) noexcept> : Sig<R (*)(A...)> {};
template <typename C, typename R, typename... A>
struct Sig<R (C::*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
  using Class = C;
};
template <typename C, typename R, typename... A>
struct Sig<R (C::*)(A...) const> : Sig<R (C::*)(A...)> {};
template <typename C, typename R, typename... A>
struct Sig<R (C::*)(A...) noexcept> : Sig<R (C::*)(A...)> {};
template <typename C, typename R, typename... A>
struct Sig<R (C::*)(A...) const noexcept> : Sig<R (C::*)(A...)> {};
// Lambdas and other function objects are free functions.
template <typename F>
requires std::is_class_v<F>
struct Sig<F> : Sig<decltype(&F::operator())> {
  using Class = void;
};

template <typename T>
struct IsTupleType : std::false_type {};
template <typename... T>
struct IsTupleType<std::tuple<T...>> : std::true_type {};

// ---------------------------------------------------------------- self

// The instance a member is called on. A destroyed object fails here. One
// copy per class, shared by its members' thunks.
template <typename X>
[[gnu::noinline]] X& GetSelf(lua_State* L, int index, Borrow& borrow) {
  if constexpr (kIsObject<X>) {
    auto* box = ToBoxOf<ObjectBox>(L, index, BoxKind::Object);
    if (!box) ThrowBadSelf(L, index, TypeSlot<X>());
    if (!box->IsAlive()) ThrowSelfDestroyed(box);
    ClassInfo* want = Registry::Of(L).Find<X>();
    X* p = want && box->cls == want ? static_cast<X*>(box->ptr) : dynamic_cast<X*>(box->ptr);
    if (!p) ThrowBadSelf(L, index, TypeSlot<X>());
    borrow.owner = p;
    return *p;
  } else {
    auto* box = ToBoxOf<SharedBox>(L, index, BoxKind::Shared);
    if (!box) {
      if (auto* op = ToBoxOf<OpaqueBox>(L, index, BoxKind::Opaque)) {
        if (auto* p = std::any_cast<X*>(&op->value)) return **p;
      }
      ThrowBadSelf(L, index, TypeSlot<X>());
    }
    if (!box->IsAlive()) ThrowSelfDestroyed(box);
    X* p = SharedPtrOf<X>(box);
    if (!p) ThrowBadSelf(L, index, TypeSlot<X>());
    borrow.keep = box->keep;
    borrow.hasOwnerId = box->hasOwner;
    borrow.ownerId = box->owner;
    return *p;
  }
}

template <typename X>
bool SelfAccepts(lua_State* L, int index) {
  return IsBoxOf<X>(L, index);
}

// ---------------------------------------------------------------- arguments

// The value a setter is given (at 3: setters run as __newindex); errors
// name the property.
template <typename T>
T ReadSetValue(lua_State* L) {
  try {
    return Convert<T>::Get(L, 3);
  } catch (const ArgumentError& e) {
    RethrowValue(L, e.what());
  }
}

// Whether the value is a table whose fields `keys` are all numbers: what a
// vector's Get reads without an error.
inline bool HasNumberFields(lua_State* L, int index, std::initializer_list<const char*> keys) {
  if (!lua_istable(L, index)) return false;
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  for (const char* key : keys) {
    lua_getfield(L, index, key);
    const bool number = lua_type(L, -1) == LUA_TNUMBER;
    lua_pop(L, 1);
    if (!number) return false;
  }
  return true;
}

// Whether the value fits D as Get will read it (overload choice, first pass):
// the vector tables need every field as a number; the rest as Accepts.
template <typename D>
bool ExactlyAccepts(lua_State* L, int index) {
  if constexpr (std::is_same_v<D, engine::Vector2>) {
    return HasNumberFields(L, index, {"x", "y"});
  } else if constexpr (std::is_same_v<D, engine::Vector3>) {
    return HasNumberFields(L, index, {"x", "y", "z"});
  } else if constexpr (std::is_same_v<D, engine::Vector4> || std::is_same_v<D, engine::Quaternion>) {
    return HasNumberFields(L, index, {"x", "y", "z", "w"});
  } else {
    return Convert<D>::Accepts(L, index);
  }
}

// Reads one parameter; get() passes it to the call.
template <typename P>
struct ArgHolder {
  using D = std::remove_cvref_t<P>;
  static constexpr bool kOptional = false;
  D value;
  ArgHolder(lua_State* L, int index) : value(ReadArgument<D>(L, index)) {}
  template <typename Def>
  ArgHolder(lua_State* L, int index, const Def* def)
      : value(index > lua_gettop(L) ? D(*def) : ReadArgument<D>(L, index)) {}
  decltype(auto) get() {
    if constexpr (std::is_lvalue_reference_v<P>) {
      return static_cast<P>(value);
    } else {
      return std::move(value);
    }
  }
  int PushOut(lua_State*) { return 0; }
  static bool Accepts(lua_State* L, int index) { return Convert<D>::Accepts(L, index); }
  static bool AcceptsExactly(lua_State* L, int index) { return ExactlyAccepts<D>(L, index); }
};

// An object or a reference-class value passed by reference: the call works on it.
template <typename P>
requires(std::is_lvalue_reference_v<P>&& BoxedClass<std::remove_cvref_t<P>>) struct ArgHolder<P> {
  using D = std::remove_cvref_t<P>;
  static constexpr bool kOptional = false;
  D* ptr;
  ArgHolder(lua_State* L, int index) : ptr(Read(L, index)) {}
  static D* Read(lua_State* L, int index) {
    D* p = nullptr;
    try {
      if constexpr (kIsObject<D>) {
        p = ObjectAt<D>(L, index);
      } else {
        p = SharedAt<D>(L, index);
      }
    } catch (const ArgumentError& e) {
      RethrowArgument(index, e);
    }
    if (!p) ThrowNilArgument(L, index, TypeSlot<D>());
    return p;
  }
  P get() { return *ptr; }
  int PushOut(lua_State*) { return 0; }
  static bool Accepts(lua_State* L, int index) { return IsBoxOf<D>(L, index); }
  static bool AcceptsExactly(lua_State* L, int index) { return IsBoxOf<D>(L, index); }
};

// An in-out value: read when given (and not nil), returned after the call.
template <typename P>
requires(std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
         InOutValue<std::remove_cvref_t<P>>) struct ArgHolder<P> {
  using D = std::remove_cvref_t<P>;
  static constexpr bool kOptional = true;
  D value{};
  ArgHolder(lua_State* L, int index) {
    if (index <= lua_gettop(L) && !lua_isnil(L, index)) value = ReadArgument<D>(L, index);
  }
  template <typename Def>
  ArgHolder(lua_State* L, int index, const Def* def) : value(*def) {
    if (index <= lua_gettop(L) && !lua_isnil(L, index)) value = ReadArgument<D>(L, index);
  }
  D& get() { return value; }
  int PushOut(lua_State* L) {
    Convert<D>::Push(L, value);
    return 1;
  }
  static bool Accepts(lua_State* L, int index) { return lua_isnoneornil(L, index) || Convert<D>::Accepts(L, index); }
  static bool AcceptsExactly(lua_State* L, int index) {
    return lua_isnoneornil(L, index) || ExactlyAccepts<D>(L, index);
  }
};

// A setter's value read as parameter type P; errors name the property.
template <typename P>
ArgHolder<P> ReadSetArgument(lua_State* L) {
  try {
    return ArgHolder<P>(L, 3);
  } catch (const BadArgument& e) {
    RethrowValue(L, e.Detail());
  }
}

template <typename P, size_t I, size_t N, typename Def>
ArgHolder<P> MakeHolder(lua_State* L, int index, const Def* defs) {
  if constexpr (std::is_same_v<Def, NoDefaults>) {
    return ArgHolder<P>(L, index);
  } else {
    constexpr size_t K = std::tuple_size_v<decltype(defs->values)>;
    if constexpr (I + K >= N) {
      return ArgHolder<P>(L, index, &std::get<I + K - N>(defs->values));
    } else {
      return ArgHolder<P>(L, index);
    }
  }
}

template <typename Def>
constexpr size_t DefaultCount() {
  if constexpr (std::is_same_v<Def, NoDefaults>) {
    return 0;
  } else {
    return std::tuple_size_v<decltype(Def::values)>;
  }
}

// Lua arguments a call needs at least (trailing defaults and in-out values may go).
template <typename Def, typename... P>
constexpr int RequiredArgs() {
  constexpr size_t n = sizeof...(P);
  if constexpr (n == 0) {
    return 0;
  } else {
    constexpr bool optional[] = {ArgHolder<P>::kOptional...};
    size_t required = n - DefaultCount<Def>();
    while (required > 0 && optional[required - 1]) --required;
    return static_cast<int>(required);
  }
}

// ---------------------------------------------------------------- results

template <typename R>
int PushResult(lua_State* L, R&& r) {
  using D = std::remove_cvref_t<R>;
  if constexpr (IsTupleType<D>::value) {
    std::apply([L](auto&&... v) { (Convert<std::remove_cvref_t<decltype(v)>>::Push(L, v), ...); }, r);
    return static_cast<int>(std::tuple_size_v<D>);
  } else if constexpr (IsUniquePtr<D>::value) {
    Convert<D>::Push(L, r);
    return 1;
  } else {
    Convert<D>::Push(L, r);
    return 1;
  }
}

template <typename T>
struct IsPointerToBoxed : std::false_type {};
template <typename T>
struct IsPointerToBoxed<T*> : std::bool_constant<BoxedClass<std::remove_cv_t<T>> && !kIsObject<std::remove_cv_t<T>>> {};

// A result that may be a reference into the instance: it is borrowed for as
// long as the instance lives.
template <typename R>
int PushGot(lua_State* L, R&& r, const Borrow& borrow) {
  if constexpr (std::is_lvalue_reference_v<R>) {
    PushReference(L, r, borrow);
    return 1;
  } else if constexpr (IsPointerToBoxed<std::remove_cvref_t<R>>::value) {
    if (!r) {
      lua_pushnil(L);
    } else {
      PushReference(L, *r, borrow);
    }
    return 1;
  } else {
    return PushResult(L, std::forward<R>(r));
  }
}

// ---------------------------------------------------------------- methods

// F called from Lua. Member functions take the instance at 1 (as X); with
// SelfFirst, so does a free function's first parameter.
template <typename X, auto F, typename Def, bool SelfFirst>
struct MethodThunk {
  using S = Sig<decltype(F)>;
  using R = typename S::Result;
  using Params = typename S::Params;
  static constexpr bool kMember = !std::is_void_v<typename S::Class>;

  template <typename... P>
  struct Shape;
  template <typename P0, typename... P>
  struct Shape<P0, P...> {
    using First = P0;
    using Rest = std::tuple<P...>;
  };

  static int Invoke(lua_State* L, const void* data) {
    return Guard(L, [L, data] { return Run(L, static_cast<const Def*>(data), static_cast<Params*>(nullptr)); });
  }

  template <typename... P>
  static int Run(lua_State* L, const Def* defs, std::tuple<P...>*) {
    if constexpr (kMember) {
      Borrow borrow;
      X& self = GetSelf<X>(L, 1, borrow);
      return Apply<P...>(L, defs, borrow, 2, std::index_sequence_for<P...>{},
                         [&self](auto&&... a) -> decltype(auto) { return (self.*F)(std::forward<decltype(a)>(a)...); });
    } else if constexpr (SelfFirst) {
      return RunSelfFirst(L, defs, static_cast<std::tuple<P...>*>(nullptr));
    } else {
      return Apply<P...>(L, defs, Borrow{}, 1, std::index_sequence_for<P...>{},
                         [](auto&&... a) -> decltype(auto) { return F(std::forward<decltype(a)>(a)...); });
    }
  }

  template <typename P0, typename... P>
  static int RunSelfFirst(lua_State* L, const Def* defs, std::tuple<P0, P...>*) {
    using SelfT = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P0>>>;
    Borrow borrow;
    SelfT& self = GetSelf<SelfT>(L, 1, borrow);
    return Apply<P...>(L, defs, borrow, 2, std::index_sequence_for<P...>{}, [&self](auto&&... a) -> decltype(auto) {
      if constexpr (std::is_pointer_v<P0>) {
        return F(&self, std::forward<decltype(a)>(a)...);
      } else {
        return F(self, std::forward<decltype(a)>(a)...);
      }
    });
  }

  template <typename... P, size_t... I, typename Call>
  static int Apply(lua_State* L, [[maybe_unused]] const Def* defs, const Borrow& borrow, [[maybe_unused]] int first,
                   std::index_sequence<I...>, Call&& call) {
    std::tuple<ArgHolder<P>...> h{MakeHolder<P, I, sizeof...(P), Def>(L, first + static_cast<int>(I), defs)...};
    int n = 0;
    if constexpr (std::is_void_v<R>) {
      call(std::get<I>(h).get()...);
    } else {
      n = PushGot<R>(L, call(std::get<I>(h).get()...), borrow);
    }
    ((n += std::get<I>(h).PushOut(L)), ...);
    return n;
  }

  template <typename... P>
  static constexpr std::pair<int, int> Arity(std::tuple<P...>*) {
    constexpr int self = (kMember || SelfFirst) ? 1 : 0;
    if constexpr (SelfFirst && !kMember) {
      return ArityRest(static_cast<std::tuple<P...>*>(nullptr));
    } else {
      return {self + RequiredArgs<Def, P...>(), self + static_cast<int>(sizeof...(P))};
    }
  }
  template <typename P0, typename... P>
  static constexpr std::pair<int, int> ArityRest(std::tuple<P0, P...>*) {
    return {1 + RequiredArgs<Def, P...>(), 1 + static_cast<int>(sizeof...(P))};
  }

  // The checks of every Lua argument position, self first.
  template <typename... P>
  static constexpr auto ChecksOf(std::tuple<P...>*) {
    if constexpr (kMember) {
      return std::array<AcceptFn, 1 + sizeof...(P)>{&SelfAccepts<X>, &ArgHolder<P>::Accepts...};
    } else if constexpr (SelfFirst) {
      return SelfFirstChecks(static_cast<std::tuple<P...>*>(nullptr));
    } else {
      return std::array<AcceptFn, sizeof...(P)>{&ArgHolder<P>::Accepts...};
    }
  }
  template <typename P0, typename... P>
  static constexpr auto SelfFirstChecks(std::tuple<P0, P...>*) {
    using SelfT = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P0>>>;
    return std::array<AcceptFn, 1 + sizeof...(P)>{&SelfAccepts<SelfT>, &ArgHolder<P>::Accepts...};
  }
  static constexpr auto kChecks = ChecksOf(static_cast<Params*>(nullptr));

  // The same, as the values will be read (the first pass of the choice).
  template <typename... P>
  static constexpr auto ExactChecksOf(std::tuple<P...>*) {
    if constexpr (kMember) {
      return std::array<AcceptFn, 1 + sizeof...(P)>{&SelfAccepts<X>, &ArgHolder<P>::AcceptsExactly...};
    } else if constexpr (SelfFirst) {
      return SelfFirstExactChecks(static_cast<std::tuple<P...>*>(nullptr));
    } else {
      return std::array<AcceptFn, sizeof...(P)>{&ArgHolder<P>::AcceptsExactly...};
    }
  }
  template <typename P0, typename... P>
  static constexpr auto SelfFirstExactChecks(std::tuple<P0, P...>*) {
    using SelfT = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P0>>>;
    return std::array<AcceptFn, 1 + sizeof...(P)>{&SelfAccepts<SelfT>, &ArgHolder<P>::AcceptsExactly...};
  }
  static constexpr auto kExactChecks = ExactChecksOf(static_cast<Params*>(nullptr));

  static int Direct(lua_State* L) { return Invoke(L, nullptr); }

  static Overload Make(const void* defaults) {
    const auto [lo, hi] = Arity(static_cast<Params*>(nullptr));
    Overload ov;
    ov.invoke = &Invoke;
    ov.data = defaults;
    if constexpr (std::is_same_v<Def, NoDefaults>) ov.direct = &EntryPoint<&Direct>;
    ov.minArgs = lo;
    ov.maxArgs = hi;
    ov.accepts = kChecks.data();
    ov.exact = kExactChecks.data();
    ov.acceptCount = static_cast<int>(kChecks.size());
    return ov;
  }
};

// ---------------------------------------------------------------- properties

template <typename F>
struct SecondParam;
template <typename C, typename R, typename A>
struct SecondParam<R (C::*)(A)> {
  using Type = A;
};
template <typename C, typename R, typename A>
struct SecondParam<R (C::*)(A) noexcept> {
  using Type = A;
};

template <typename X, auto G>
int GetterThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using GT = decltype(G);
    if constexpr (std::is_member_object_pointer_v<GT>) {
      return PushGot<decltype((self.*G))>(L, self.*G, borrow);
    } else if constexpr (std::is_member_function_pointer_v<GT>) {
      return PushGot<decltype((self.*G)())>(L, (self.*G)(), borrow);
    } else {
      return PushGot<decltype(G(self))>(L, G(self), borrow);
    }
  });
}

template <typename X, auto S>
int SetterThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using ST = decltype(S);
    if constexpr (std::is_member_object_pointer_v<ST>) {
      using M = std::remove_cvref_t<decltype(self.*S)>;
      self.*S = ReadSetValue<M>(L);
    } else if constexpr (std::is_member_function_pointer_v<ST>) {
      using V = std::tuple_element_t<0, typename Sig<ST>::Params>;
      ArgHolder<V> value = ReadSetArgument<V>(L);
      (self.*S)(value.get());
    } else {
      using V = std::tuple_element_t<1, typename Sig<ST>::Params>;
      ArgHolder<V> value = ReadSetArgument<V>(L);
      S(self, value.get());
    }
    return 0;
  });
}

template <auto P>
inline constexpr bool kIsVariable =
    std::is_pointer_v<decltype(P)> && !std::is_function_v<std::remove_pointer_t<decltype(P)>>;

// Static getters are called by Lua itself (a class's static index hands the
// read on to them as a tail call), so each is an entry point of its own.
template <auto G>
int StaticGetterBody(lua_State* L) {
  return Guard(L, [L] {
    if constexpr (kIsVariable<G>) {
      return PushGot<decltype((*G))>(L, *G, Borrow{});
    } else {
      return PushGot<decltype(G())>(L, G(), Borrow{});
    }
  });
}
template <auto G>
int StaticGetterThunk(lua_State* L) {
  return EntryPoint<&StaticGetterBody<G>>(L);
}

template <auto S>
int StaticSetterThunk(lua_State* L) {
  return Guard(L, [L] {
    if constexpr (kIsVariable<S>) {
      using M = std::remove_cvref_t<decltype(*S)>;
      *S = ReadSetValue<M>(L);
    } else {
      using V = std::tuple_element_t<0, typename Sig<decltype(S)>::Params>;
      ArgHolder<V> value = ReadSetArgument<V>(L);
      S(value.get());
    }
    return 0;
  });
}

// A member of the object an accessor returns (a static state record).
// A static getter too: an entry point of its own.
template <auto A, auto M>
int StaticMemberGetBody(lua_State* L) {
  return Guard(L, [L] { return PushGot<decltype((A().*M))>(L, A().*M, Borrow{}); });
}
template <auto A, auto M>
int StaticMemberGetThunk(lua_State* L) {
  return EntryPoint<&StaticMemberGetBody<A, M>>(L);
}

template <auto A, auto M>
int StaticMemberSetThunk(lua_State* L) {
  return Guard(L, [L] {
    using V = std::remove_cvref_t<decltype(A().*M)>;
    A().*M = ReadSetValue<V>(L);
    return 0;
  });
}

// obj[key]: G is a member function (key) or a free function (X&, key).
template <auto G>
consteval bool IndexerTakesString() {
  using P = typename Sig<decltype(G)>::Params;
  using K = std::remove_cvref_t<std::tuple_element_t<std::is_member_function_pointer_v<decltype(G)> ? 0 : 1, P>>;
  return std::is_same_v<K, std::string> || std::is_same_v<K, std::string_view> || std::is_same_v<K, const char*>;
}
template <auto G>
inline constexpr bool kStringKey = IndexerTakesString<G>();

template <typename X, auto G>
int IndexGetThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using GT = decltype(G);
    if constexpr (std::is_member_function_pointer_v<GT>) {
      using K = std::tuple_element_t<0, typename Sig<GT>::Params>;
      ArgHolder<K> key(L, 2);
      return PushGot<decltype((self.*G)(key.get()))>(L, (self.*G)(key.get()), borrow);
    } else {
      using K = std::tuple_element_t<1, typename Sig<GT>::Params>;
      ArgHolder<K> key(L, 2);
      return PushGot<decltype(G(self, key.get()))>(L, G(self, key.get()), borrow);
    }
  });
}

template <typename X, auto S>
int IndexSetThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using ST = decltype(S);
    if constexpr (std::is_member_function_pointer_v<ST>) {
      using K = std::tuple_element_t<0, typename Sig<ST>::Params>;
      using V = std::tuple_element_t<1, typename Sig<ST>::Params>;
      ArgHolder<K> key(L, 2);
      ArgHolder<V> value(L, 3);
      (self.*S)(key.get(), value.get());
    } else {
      using K = std::tuple_element_t<1, typename Sig<ST>::Params>;
      using V = std::tuple_element_t<2, typename Sig<ST>::Params>;
      ArgHolder<K> key(L, 2);
      ArgHolder<V> value(L, 3);
      S(self, key.get(), value.get());
    }
    return 0;
  });
}

// ---------------------------------------------------------------- list members

// A list member as a box of its exported list class, borrowed from the
// instance, so that the list's own members work on the member itself; a
// table when the list type is not exported.
template <typename X, auto M>
int ListGetThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using V = std::remove_cvref_t<decltype(self.*M)>;
    Registry& r = Registry::Of(L);
    ClassInfo* cls = r.Find<V>();
    if (!cls || cls->kind != ClassKind::Reference) {
      Convert<V>::Push(L, self.*M);
      return 1;
    }
    void* p = &(self.*M);
    std::shared_ptr<void> keep = borrow.keep ? std::shared_ptr<void>(borrow.keep, p) : nullptr;
    r.PushShared(L, cls, std::move(keep), p, borrow.owner);
    if (borrow.hasOwnerId && !borrow.owner) {
      auto* box = static_cast<SharedBox*>(lua_touserdata(L, -1));
      box->hasOwner = true;
      box->owner = borrow.ownerId;
    }
    return 1;
  });
}

// obj.list = list copies a list box's entries; a table works as well.
template <typename X, auto M>
int ListSetThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using V = std::remove_cvref_t<decltype(self.*M)>;
    if (IsBoxOf<V>(L, 3)) {
      V copy = *SharedAt<V>(L, 3);
      self.*M = std::move(copy);
    } else {
      self.*M = ReadSetValue<V>(L);
    }
    return 0;
  });
}

// ---------------------------------------------------------------- events

template <typename Ev>
struct EventOpsOf {
  using Access = EventAccess<Ev>;
  using Callback = std::function<typename Access::Signature>;
  static void Add(lua_State* L, void* target, int index) {
    Guard(L, [&] {
      Access::Add(*static_cast<Ev*>(target), ReadArgument<Callback>(L, index));
      return 0;
    });
  }
  static void Remove(lua_State* L, void* target, int index) {
    Guard(L, [&] {
      Access::Remove(*static_cast<Ev*>(target), ReadArgument<Callback>(L, index));
      return 0;
    });
  }
  static void Clear(void* target) { Access::Clear(*static_cast<Ev*>(target)); }
  static int Count(const void* target) { return Access::Count(*static_cast<const Ev*>(target)); }
  static const EventOps& Ops() {
    static const EventOps ops{&Add, &Remove, &Clear, &Count};
    return ops;
  }
};

template <typename X, auto M>
int EventGetThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    using Ev = std::remove_cvref_t<decltype(self.*M)>;
    auto* box = static_cast<EventBox*>(lua_newuserdata(L, sizeof(EventBox)));
    new (box) EventBox();
    box->kind = BoxKind::Event;
    box->target = &(self.*M);
    box->keep = borrow.keep;
    if (borrow.owner) {
      box->hasOwner = true;
      box->owner = borrow.owner->Id();
    } else if (borrow.hasOwnerId) {
      box->hasOwner = true;
      box->owner = borrow.ownerId;
    }
    box->ops = &EventOpsOf<Ev>::Ops();
    Registry::Of(L).PushEventMeta(L);
    lua_setmetatable(L, -2);
    return 1;
  });
}

// obj.ev = ev (what `obj.ev = obj.ev + f` assigns) keeps the list; nil
// clears it; a delegate or function replaces it.
template <typename X, auto M>
int EventSetThunk(lua_State* L) {
  return Guard(L, [L] {
    Borrow borrow;
    X& self = GetSelf<X>(L, 1, borrow);
    auto& ev = self.*M;
    if (auto* box = ToBoxOf<EventBox>(L, 3, BoxKind::Event)) {
      if (box->target == &ev) return 0;
      throw ArgumentError("an event can only be assigned to itself");
    }
    using Access = EventAccess<std::remove_cvref_t<decltype(ev)>>;
    Access::Clear(ev);
    if (!lua_isnil(L, 3)) Access::Add(ev, ReadSetValue<std::function<typename Access::Signature>>(L));
    return 0;
  });
}

// ---------------------------------------------------------------- setup

template <typename X, typename... A>
std::shared_ptr<X> MakeShared(A... args) {
  return std::make_shared<X>(std::move(args)...);
}

inline int RawInvoke(lua_State* L, const void* data) { return (*static_cast<const lua_CFunction*>(data))(L); }

template <typename X>
void BindClassNative(Registry& r, ClassInfo& cls, ClassKind kind) {
  cls.kind = kind;
  r.BindNative(cls, TypeSlot<X>(), typeid(X));
  cls.pointerType = &typeid(X*);
  if constexpr (kIsObject<X>) {
    cls.isInstance = [](engine::Object* o) { return dynamic_cast<X*>(o) != nullptr; };
    cls.toAny = [](const BoxHeader* h) { return std::any(dynamic_cast<X*>(static_cast<const ObjectBox*>(h)->ptr)); };
    r.AddAnyPusher(typeid(X*),
                   [](lua_State* L, const std::any& v) { Registry::Of(L).PushObject(L, std::any_cast<X*>(v)); });
  } else if constexpr (!std::is_abstract_v<X>) {
    cls.toAny = [](const BoxHeader* h) { return std::any(static_cast<X*>(static_cast<const SharedBox*>(h)->ptr)); };
    r.AddAnyPusher(typeid(X*), [](lua_State* L, const std::any& v) { Convert<X*>::Push(L, std::any_cast<X*>(v)); });
    r.AddAnyPusher(typeid(std::shared_ptr<X>), [](lua_State* L, const std::any& v) {
      Convert<std::shared_ptr<X>>::Push(L, std::any_cast<const std::shared_ptr<X>&>(v));
    });
    if constexpr (std::is_copy_constructible_v<X>) {
      r.AddAnyPusher(typeid(X), [](lua_State* L, const std::any& v) { PushCopy<X>(L, std::any_cast<const X&>(v)); });
      if (kind == ClassKind::Value) {
        cls.toAny = [](const BoxHeader* h) {
          return std::any(*static_cast<const X*>(static_cast<const SharedBox*>(h)->ptr));
        };
      }
    }
  }
}

}  // namespace detail

// ---------------------------------------------------------------- builders

template <typename X>
class ClassBuilder {
 public:
  ClassBuilder(Registry& r, lua_State* L, ClassInfo& cls) : m_r(r), m_L(L), m_cls(cls) {}

  ClassInfo& Info() { return m_cls; }

  template <auto G>
  ClassBuilder& Getter(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::GetterThunk<X, G>, false);
    m_r.AddMemberRecord(m_cls, name, MemberKind::Property, true, false);
    return *this;
  }
  template <auto G, auto S>
  ClassBuilder& Property(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::GetterThunk<X, G>, false);
    m_r.AddSetter(m_L, m_cls, name, &detail::SetterThunk<X, S>, false);
    m_r.AddMemberRecord(m_cls, name, MemberKind::Property, true, true);
    return *this;
  }
  // A data member: read and written (read-only when const).
  template <auto M>
  ClassBuilder& Field(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::GetterThunk<X, M>, false);
    constexpr bool writable = !std::is_const_v<std::remove_reference_t<decltype(std::declval<X&>().*M)>>;
    if constexpr (writable) m_r.AddSetter(m_L, m_cls, name, &detail::SetterThunk<X, M>, false);
    m_r.AddMemberRecord(m_cls, name, MemberKind::Field, true, writable);
    return *this;
  }
  // A static variable (its address).
  template <auto P>
  ClassBuilder& StaticField(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::StaticGetterThunk<P>, true);
    constexpr bool writable = !std::is_const_v<std::remove_pointer_t<decltype(P)>>;
    if constexpr (writable) m_r.AddSetter(m_L, m_cls, name, &detail::StaticSetterThunk<P>, true);
    m_r.AddMemberRecord(m_cls, name, MemberKind::StaticField, true, writable);
    return *this;
  }
  // A field of the record that accessor A returns, as a static field.
  template <auto A, auto M>
  ClassBuilder& StaticMember(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::StaticMemberGetThunk<A, M>, true);
    m_r.AddSetter(m_L, m_cls, name, &detail::StaticMemberSetThunk<A, M>, true);
    m_r.AddMemberRecord(m_cls, name, MemberKind::StaticField, true, true);
    return *this;
  }
  template <auto G>
  ClassBuilder& StaticGetter(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::StaticGetterThunk<G>, true);
    m_r.AddMemberRecord(m_cls, name, MemberKind::StaticProperty, true, false);
    return *this;
  }
  template <auto G, auto S>
  ClassBuilder& StaticProperty(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::StaticGetterThunk<G>, true);
    m_r.AddSetter(m_L, m_cls, name, &detail::StaticSetterThunk<S>, true);
    m_r.AddMemberRecord(m_cls, name, MemberKind::StaticProperty, true, true);
    return *this;
  }
  template <auto F>
  ClassBuilder& Method(std::string_view name) {
    using T = detail::MethodThunk<X, F, NoDefaults, false>;
    m_r.AddOverload(m_cls, name, T::Make(nullptr), T::kMember ? MemberKind::Method : MemberKind::StaticMethod);
    return *this;
  }
  template <auto F, typename... D>
  ClassBuilder& Method(std::string_view name, DefaultArgs<D...> defaults) {
    using Def = DefaultArgs<D...>;
    using T = detail::MethodThunk<X, F, Def, false>;
    const void* data = m_r.Keep(std::make_shared<const Def>(std::move(defaults)));
    m_r.AddOverload(m_cls, name, T::Make(data), T::kMember ? MemberKind::Method : MemberKind::StaticMethod);
    return *this;
  }
  // A free function whose first parameter (X&, const X& or X*) is the instance.
  template <auto F>
  ClassBuilder& SelfMethod(std::string_view name) {
    using T = detail::MethodThunk<X, F, NoDefaults, true>;
    m_r.AddOverload(m_cls, name, T::Make(nullptr), MemberKind::Method);
    return *this;
  }
  template <auto F, typename... D>
  ClassBuilder& SelfMethod(std::string_view name, DefaultArgs<D...> defaults) {
    using Def = DefaultArgs<D...>;
    using T = detail::MethodThunk<X, F, Def, true>;
    const void* data = m_r.Keep(std::make_shared<const Def>(std::move(defaults)));
    m_r.AddOverload(m_cls, name, T::Make(data), MemberKind::Method);
    return *this;
  }
  // "New" from a factory (returning X, X*, shared_ptr<X> or unique_ptr<X>).
  template <auto F>
  ClassBuilder& Constructor() {
    using T = detail::MethodThunk<X, F, NoDefaults, false>;
    m_r.AddOverload(m_cls, "New", T::Make(nullptr), MemberKind::Constructor);
    return *this;
  }
  // "New" from X's constructor taking A...; the value is shared with Lua.
  template <typename... A>
  ClassBuilder& Constructor() {
    return Constructor<&detail::MakeShared<X, A...>>();
  }
  template <auto G, auto S = nullptr>
  ClassBuilder& Indexer() {
    m_cls.indexGet = &detail::IndexGetThunk<X, G>;
    m_cls.indexByString = detail::kStringKey<G>;
    if constexpr (!std::is_null_pointer_v<decltype(S)>) m_cls.indexSet = &detail::IndexSetThunk<X, S>;
    m_r.AddMemberRecord(m_cls, "Item", MemberKind::Indexer, true, !std::is_null_pointer_v<decltype(S)>);
    return *this;
  }
  // An event member (a Multicast, or any list with an EventAccess):
  // obj.ev + f, obj.ev - f, obj.ev:Add(f), ...
  template <auto M>
  ClassBuilder& Event(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::EventGetThunk<X, M>, false);
    m_r.AddSetter(m_L, m_cls, name, &detail::EventSetThunk<X, M>, false);
    m_r.AddMemberRecord(m_cls, name, MemberKind::Event, true, true);
    return *this;
  }
  // A std::vector data member that scripts see as its exported list class.
  template <auto M>
  ClassBuilder& ListField(std::string_view name) {
    m_r.AddGetter(m_L, m_cls, name, &detail::ListGetThunk<X, M>, false);
    m_r.AddSetter(m_L, m_cls, name, &detail::ListSetThunk<X, M>, false);
    m_r.AddMemberRecord(m_cls, name, MemberKind::Field, true, true);
    return *this;
  }
  ClassBuilder& Raw(std::string_view name, lua_CFunction f, MemberKind kind = MemberKind::Method) {
    Overload ov;
    ov.invoke = &detail::RawInvoke;
    ov.data = m_r.Keep(std::make_shared<const lua_CFunction>(f));
    ov.minArgs = 0;
    ov.maxArgs = INT_MAX;
    m_r.AddOverload(m_cls, name, ov, kind);
    return *this;
  }

 private:
  Registry& m_r;
  lua_State* m_L;
  ClassInfo& m_cls;
};

template <typename E>
class EnumBuilder {
 public:
  EnumBuilder(Registry& r, lua_State* L, ClassInfo& cls) : m_r(r), m_L(L), m_cls(cls) {}
  EnumBuilder& Value(std::string_view name, E value) {
    m_r.AddEnumValue(m_L, m_cls, name, static_cast<int64_t>(value));
    return *this;
  }

 private:
  Registry& m_r;
  lua_State* m_L;
  ClassInfo& m_cls;
};

// A binder's declaration that its class's native type derives from B
// (reference and value classes), so that members bound on B's class work on
// its values: given beside the member list, since tying a class to its type
// must not run the list (that waits for the class's first touch).
template <typename B>
struct NativeBaseOf {};

namespace detail {

template <typename X, typename B>
void* ToNativeBase(void* p) {
  return static_cast<B*>(static_cast<X*>(p));
}

// A member list that adds nothing.
struct NoMembers {
  template <typename C>
  void operator()(C&) const {}
};

// A list that captures nothing is made where it runs: its binder's halves are
// plain functions, which std::function keeps without allocating.
template <typename F>
inline constexpr bool kStatelessList = std::is_empty_v<F> && std::is_default_constructible_v<F>;

template <typename X, ClassKind K, typename B, typename F>
struct ClassHalves {
  static void Native(Registry& r, lua_State*, ClassInfo& cls) {
    BindClassNative<X>(r, cls, K);
    if constexpr (!std::is_void_v<B>) {
      static_assert(std::is_base_of_v<B, X>);
      cls.toBase = &ToNativeBase<X, B>;
    }
  }
  static void Members(Registry& r, lua_State* L, ClassInfo& cls) {
    ClassBuilder<X> b(r, L, cls);
    F{}(b);
  }
  static void Both(Registry& r, lua_State* L, ClassInfo& cls) {
    Native(r, L, cls);
    Members(r, L, cls);
  }
};

template <typename E, typename F>
struct EnumHalves {
  static void Native(Registry& r, lua_State*, ClassInfo& cls) {
    r.BindNative(cls, TypeSlot<E>(), typeid(E));
    cls.toAny = [](const BoxHeader* h) { return std::any(static_cast<E>(static_cast<const EnumBox*>(h)->value)); };
    r.AddAnyPusher(typeid(E), [](lua_State* S, const std::any& v) { Convert<E>::Push(S, std::any_cast<E>(v)); });
  }
  static void Members(Registry& r, lua_State* L, ClassInfo& cls) {
    EnumBuilder<E> b(r, L, cls);
    F{}(b);
  }
  static void Both(Registry& r, lua_State* L, ClassInfo& cls) {
    Native(r, L, cls);
    Members(r, L, cls);
  }
};

// Full names looked up without making a string of them.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace detail

// The binders of every exported type by full Lua name, filled once per
// process by the export areas and applied to each new state.
class BinderTable {
 public:
  using Bind = std::function<void(Registry& r, lua_State* L, ClassInfo& cls)>;
  // bind does both halves: native ties the class to its C++ type (what
  // pushes, type checks and casts need), members adds what scripts call,
  // which may wait for the class's first touch (ClassInfo::addMembers).
  struct TypeBinder {
    ClassKind kind;
    Bind bind;
    Bind native;
    Bind members;
  };
  template <typename V>
  using ByName = std::unordered_map<std::string, V, detail::NameHash, std::equal_to<>>;

  template <typename X, typename F>
  void Class(std::string fullName, F f) {
    AddClass<X, detail::kIsObject<X> ? ClassKind::Object : ClassKind::Reference, void>(std::move(fullName),
                                                                                      std::move(f));
  }
  // The same for a class whose native type derives from B's.
  template <typename X, typename B, typename F>
  void Class(std::string fullName, NativeBaseOf<B>, F f) {
    static_assert(!detail::kIsObject<X>, "objects find their class by their dynamic type");
    AddClass<X, ClassKind::Reference, B>(std::move(fullName), std::move(f));
  }
  template <typename X, typename B>
  void Class(std::string fullName, NativeBaseOf<B> base) {
    Class<X>(std::move(fullName), base, detail::NoMembers{});
  }
  template <typename X, typename F>
  void ValueClass(std::string fullName, F f) {
    AddClass<X, ClassKind::Value, void>(std::move(fullName), std::move(f));
  }
  template <typename X, typename F>
  void StaticClass(std::string fullName, F f) {
    AddClass<X, ClassKind::Static, void>(std::move(fullName), std::move(f));
  }
  template <typename E, typename F>
  void Enum(std::string fullName, F f) {
    using H = detail::EnumHalves<E, F>;
    if constexpr (detail::kStatelessList<F>) {
      AddType(std::move(fullName), ClassKind::Enum, &H::Both, &H::Native, &H::Members);
    } else {
      Bind members = [f](Registry& r, lua_State* L, ClassInfo& cls) {
        EnumBuilder<E> b(r, L, cls);
        f(b);
      };
      AddType(std::move(fullName), ClassKind::Enum, Both(&H::Native, members), &H::Native, std::move(members));
    }
  }
  template <typename Sig>
  void Delegate(std::string fullName) {
    AddDelegate(std::move(fullName), &DelegateTypeOf<Sig>::Type());
  }
  // A free function attached as a method to the class of its first
  // parameter's type, or to every class whose native type derives from it.
  // With `only` (a class registered late, from the preload block) the
  // helper attaches to that class alone, by the same rule.
  template <auto F>
  void Extension(std::string name) {
    m_extensions.push_back({std::move(name), &AttachExtension<F>});
  }

  // Room for this many binders, so that filling the table does not rehash.
  void Reserve(size_t types) { m_types.reserve(types); }

  const TypeBinder* FindType(std::string_view fullName) const {
    auto it = m_types.find(fullName);
    return it == m_types.end() ? nullptr : &it->second;
  }
  const DelegateType* FindDelegate(std::string_view fullName) const {
    auto it = m_delegates.find(fullName);
    return it == m_delegates.end() ? nullptr : it->second;
  }
  void AttachExtensions(Registry& r, lua_State* L) const {
    for (const ExtensionEntry& e : m_extensions) e.attach(r, L, nullptr, e.name);
  }
  // The helpers of one class registered after the others (a preload).
  void AttachExtensionsTo(Registry& r, lua_State* L, ClassInfo& cls) const {
    for (const ExtensionEntry& e : m_extensions) e.attach(r, L, &cls, e.name);
  }
  const ByName<TypeBinder>& Types() const { return m_types; }
  const ByName<const DelegateType*>& Delegates() const { return m_delegates; }

 private:
  // Attaches one helper, to `only` or to the classes it fits.
  using Attach = void (*)(Registry& r, lua_State* L, ClassInfo* only, const std::string& name);
  struct ExtensionEntry {
    std::string name;
    Attach attach;
  };
  template <auto F>
  static void AttachExtension(Registry& r, lua_State*, ClassInfo* only, const std::string& name) {
    using P0 = std::tuple_element_t<0, typename detail::Sig<decltype(F)>::Params>;
    using SelfT = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P0>>>;
    using T = detail::MethodThunk<SelfT, F, NoDefaults, true>;
    const Overload ov = T::Make(nullptr);
    ClassInfo* cls = r.Find<SelfT>();
    // As things stood when `only` was finalized: a class registered later
    // (a preload required since) does not take the helper from it.
    if (cls && only && cls->index >= only->horizon) cls = nullptr;
    if (cls) {
      if (!only || cls == only) r.AddOverload(*cls, name, ov, MemberKind::Extension);
      return;
    }
    // What `catch (SelfT*)` decides for a thrown null pointer of the class's
    // native type, asked of the type information the way the exception
    // runtime asks it, without throwing (a throw each cost microseconds,
    // thousands of them a Bind).
    const auto derives = [](const ClassInfo& c) {
      if (!c.pointerType) return false;
      void* thrown = nullptr;
      return typeid(SelfT*).__do_catch(c.pointerType, &thrown, 1);
    };
    if (only) {
      if (derives(*only)) r.AddOverload(*only, name, ov, MemberKind::Extension);
      return;
    }
    for (const ClassInfo& c : r.Classes()) {
      if (derives(c)) r.AddOverload(const_cast<ClassInfo&>(c), name, ov, MemberKind::Extension);
    }
  }

  template <typename X, ClassKind K, typename B, typename F>
  void AddClass(std::string fullName, F f) {
    using H = detail::ClassHalves<X, K, B, F>;
    if constexpr (detail::kStatelessList<F>) {
      AddType(std::move(fullName), K, &H::Both, &H::Native, &H::Members);
    } else {
      Bind members = [f](Registry& r, lua_State* L, ClassInfo& cls) {
        ClassBuilder<X> b(r, L, cls);
        f(b);
      };
      AddType(std::move(fullName), K, Both(&H::Native, members), &H::Native, std::move(members));
    }
  }
  static Bind Both(Bind native, Bind members) {
    return [native = std::move(native), members = std::move(members)](Registry& r, lua_State* L, ClassInfo& cls) {
      native(r, L, cls);
      members(r, L, cls);
    };
  }
  void AddType(std::string fullName, ClassKind kind, Bind both, Bind native, Bind members) {
    auto [it, added] = m_types.try_emplace(std::move(fullName),
                                           TypeBinder{kind, std::move(both), std::move(native), std::move(members)});
    if (!added) throw LuaException("binder for " + it->first + " added twice");
  }
  void AddDelegate(std::string fullName, const DelegateType* type) {
    auto [it, added] = m_delegates.try_emplace(std::move(fullName), type);
    if (!added) throw LuaException("delegate " + it->first + " added twice");
  }

  ByName<TypeBinder> m_types;
  ByName<const DelegateType*> m_delegates;
  std::vector<ExtensionEntry> m_extensions;
};

}  // namespace cobalt::lua
