// Delegates between Lua and native code. A delegate is an immutable
// invocation list: entries that call a Lua function (with or without a self
// table as first argument) or a native function. Delegate constructors make
// one-entry delegates from Lua: `System.Action_int(f)` or `(f, self)`;
// `d1 + d2` appends, `d - x` removes the last occurrence of x's entries, and
// two delegates are equal when their entries are: the same function with the
// same self. Native code receives a std::function that runs the list in order
// (the result is the last entry's); SameDelegate compares two such functions,
// so native multicast lists can remove what Lua added.
//
// A call into a script may destroy any engine object, those it was handed
// included. Where one raise calls several callbacks (the entries of one
// delegate, the callbacks of a Multicast), an engine object passed by
// pointer is held as a weak handle for the raise: a callback after the one
// that destroyed it gets null, never the freed pointer.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "luabind/Reference.h"

namespace cobalt::lua {

namespace detail {

template <typename A>
constexpr bool IsObjectPointer() {
  using P = std::remove_cv_t<A>;
  if constexpr (std::is_pointer_v<P>) {
    using T = std::remove_cv_t<std::remove_pointer_t<P>>;
    if constexpr (std::is_class_v<T>) return std::is_base_of_v<engine::Object, T>;
  }
  return false;
}

// One argument of a raise as each of its callbacks gets it: as passed, or
// for an engine object pointer, through a weak handle taken when the raise
// began. (The tag keeps the constructor out of copy overloads: an argument
// that converts from anything, a std::any, would otherwise recurse there.)
template <typename A, bool = IsObjectPointer<A>()>
struct HeldArgument {
  HeldArgument(std::in_place_t, A& argument) : value(argument) {}
  A& value;
  A& Get() const { return value; }
};

template <typename A>
struct HeldArgument<A, true> {
  HeldArgument(std::in_place_t, A object) : ref(object) {}
  engine::Ref<std::remove_pointer_t<std::remove_cv_t<A>>> ref;
  A Get() const { return ref.Get(); }
};

}  // namespace detail

struct DelegateObject;

// A delegate signature. Types without a native signature (Lua only) have no
// makeNative; invoking their delegates from Lua still works.
struct DelegateType {
  const std::type_info* signature = nullptr;
  // A std::function of the signature over the delegate, as a dynamic value.
  std::any (*makeNative)(std::shared_ptr<const DelegateObject> d) = nullptr;
  // Calls a native entry with the Lua arguments from firstArg; pushes results.
  int (*callNative)(lua_State* L, const std::any& native, int firstArg) = nullptr;
};

// The Lua-only delegate type.
const DelegateType& UntypedDelegate();

struct DelegateEntry {
  std::shared_ptr<Reference> fn;           // a Lua function, or null for a native entry
  std::shared_ptr<Reference> self;         // the first argument, when given
  std::shared_ptr<const std::any> native;  // a std::function of the type's signature
};

struct DelegateObject {
  const DelegateType* type = nullptr;
  std::string name;  // the constructor it came from
  std::vector<DelegateEntry> entries;
};

// Whether two entries call the same thing.
bool SameEntry(const DelegateEntry& a, const DelegateEntry& b);
bool SameEntries(const DelegateObject& a, const DelegateObject& b);

// The callable inside the std::functions handed to native code; its call
// operator is in Convert.h.
template <typename Sig>
struct LuaDelegateInvoker;

template <typename R, typename... A>
struct LuaDelegateInvoker<R(A...)> {
  std::shared_ptr<const DelegateObject> d;
  R operator()(A... args) const;
};

// Whether two native callbacks are the same delegate: both empty, or both
// made from Lua delegates with equal entries.
template <typename R, typename... A>
bool SameDelegate(const std::function<R(A...)>& a, const std::function<R(A...)>& b) {
  if (!a || !b) return !a && !b;
  const auto* x = a.template target<LuaDelegateInvoker<R(A...)>>();
  const auto* y = b.template target<LuaDelegateInvoker<R(A...)>>();
  return x && y && (x->d == y->d || SameEntries(*x->d, *y->d));
}

// An ordered list of native callbacks (an event member). Removal takes the
// last callback that is the same delegate; invoking runs a copy of the list,
// so callbacks may add or remove while it runs.
template <typename Sig>
class Multicast;

template <typename R, typename... A>
class Multicast<R(A...)> {
 public:
  using Callback = std::function<R(A...)>;
  void Add(Callback f) {
    if (f) m_list.push_back(std::move(f));
  }
  bool Remove(const Callback& f) {
    for (size_t i = m_list.size(); i-- > 0;) {
      if (SameDelegate(m_list[i], f)) {
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  void Clear() { m_list.clear(); }
  int Count() const { return static_cast<int>(m_list.size()); }
  void Invoke(A... args) const {
    InvokeWhile([] { return true; }, args...);
  }
  // As Invoke, but stops before the next callback once alive() is false:
  // for a raiser that one of the callbacks may destroy, with this list.
  template <typename Alive>
  void InvokeWhile(const Alive& alive, A... args) const {
    const auto list = m_list;
    const std::tuple<detail::HeldArgument<A>...> held{detail::HeldArgument<A>(std::in_place, args)...};
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0 && !alive()) return;
      std::apply([&](const auto&... h) { list[i](h.Get()...); }, held);
    }
  }

 private:
  std::vector<Callback> m_list;
};

// How an event member is reached from Lua (ev + f, ev - f, Clear, Count): its
// signature and those four operations. A Multicast is one; another layer's
// callback list becomes one by specialising this where it is bound.
template <typename Ev>
struct EventAccess;

template <typename R, typename... A>
struct EventAccess<Multicast<R(A...)>> {
  using Signature = R(A...);
  static void Add(Multicast<R(A...)>& ev, std::function<R(A...)> f) { ev.Add(std::move(f)); }
  static void Remove(Multicast<R(A...)>& ev, const std::function<R(A...)>& f) { ev.Remove(f); }
  static void Clear(Multicast<R(A...)>& ev) { ev.Clear(); }
  static int Count(const Multicast<R(A...)>& ev) { return ev.Count(); }
};

namespace detail {

// Pushes a delegate box for d.
void PushDelegate(lua_State* L, std::shared_ptr<const DelegateObject> d);
// A one-entry delegate calling the Lua function at fnIndex (with the value at
// selfIndex first, when selfIndex is not 0).
std::shared_ptr<DelegateObject> MakeLuaDelegate(lua_State* L, int fnIndex, int selfIndex, const DelegateType* type,
                                                std::string name);

}  // namespace detail

}  // namespace cobalt::lua
