// Native callbacks made from Lua functions. MakeDelegate<Sig> wraps a Lua
// function as a std::function<Sig>: a call marshals the arguments, a result
// is read back as Sig's return type; a released function makes the callback
// do nothing (and return the default). DelegateFactory is the per-state table
// of named callback types that the exported API converts by name.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "luabind/Reference.h"

namespace cobalt::lua {

template <typename Sig>
struct DelegateMaker;

template <typename R, typename... A>
struct DelegateMaker<R(A...)> {
  template <typename F>
  static std::function<R(A...)> Make(std::shared_ptr<F> func) {
    return [func = std::move(func)](A... args) -> R {
      if constexpr (std::is_void_v<R>) {
        func->Call(args...);
      } else {
        return func->template InvokeAs<R>(args...);
      }
    };
  }
};

template <typename Sig, typename F>
std::function<Sig> MakeDelegate(std::shared_ptr<F> func) {
  if (!func) return {};
  return DelegateMaker<Sig>::Make(std::move(func));
}

class DelegateFactory {
 public:
  using Maker = std::function<std::any(std::shared_ptr<Function>)>;

  // Empties the table; the exported API registers its callback types after.
  static void Init() { Makers().clear(); }

  template <typename Sig>
  static void Register(const std::string& typeName) {
    Makers()[typeName] = [](std::shared_ptr<Function> f) { return std::any(MakeDelegate<Sig>(std::move(f))); };
  }
  static bool Has(const std::string& typeName) { return Makers().count(typeName) != 0; }
  // A std::function of the registered type in a std::any; empty when unknown.
  static std::any Create(const std::string& typeName, std::shared_ptr<Function> func) {
    auto it = Makers().find(typeName);
    return it == Makers().end() ? std::any{} : it->second(std::move(func));
  }

 private:
  static std::map<std::string, Maker>& Makers() {
    static std::map<std::string, Maker> table;
    return table;
  }
};

}  // namespace cobalt::lua
