// LuaFunction: the handle native code holds to a Lua function (event
// handlers, the registered update function, callbacks handed to native
// operations). Typed calls and invokes take up to eight arguments; a Lua
// error comes back as cobalt::lua::LuaException. A released handle, or one
// whose state was closed, counts as absent and calling it does nothing.
//
// FromNative makes a handle whose body is C++ (hosts without a state, tests);
// its arguments arrive as std::any in order.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

#include "luabind/LuaTable.h"
#include "luabind/Reference.h"

namespace Lumora::GameFramework {

class LuaFunction : public cobalt::lua::Function {
 public:
  using Arguments = std::vector<std::any>;
  using Body = std::function<std::any(const Arguments&)>;

  using Function::Function;
  LuaFunction() = default;

  static std::shared_ptr<LuaFunction> FromNative(Body body);

  bool IsAlive() const { return m_body ? true : Function::IsAlive(); }
  void Dispose() {
    m_body = nullptr;
    Function::Dispose();
  }

  template <typename... Args>
  void Call(const Args&... args) const {
    if (m_body) [[unlikely]] {
      CallNative(args...);
      return;
    }
    Function::Call(args...);
  }
  // The first result as a dynamic value: empty for nil or none.
  template <typename... Args>
  std::any Invoke(const Args&... args) const {
    if (m_body) [[unlikely]] return CallNative(args...);
    return Function::InvokeAs<std::any>(args...);
  }
  // The first result as R; R's default for nil, none or a native result of another type.
  template <typename R, typename... Args>
  R InvokeAs(const Args&... args) const {
    if (m_body) [[unlikely]] {
      std::any result = CallNative(args...);
      if (const R* value = std::any_cast<R>(&result)) return *value;
      return R{};
    }
    return Function::InvokeAs<R>(args...);
  }

 private:
  // Kept apart so that a call of a Lua function stays small enough to inline.
  template <typename... Args>
  [[gnu::noinline]] std::any CallNative(const Args&... args) const {
    return m_body(Arguments{std::any(args)...});
  }

  Body m_body;
};

// A handle that is null or no longer alive counts as absent.
inline bool IsLive(const std::shared_ptr<LuaFunction>& f) { return f && f->IsAlive(); }

}  // namespace Lumora::GameFramework
