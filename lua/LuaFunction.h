// Handle to a Lua function held by native code. Calls marshal their
// arguments in order; a disposed or dead handle counts as absent.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Lumora::GameFramework {

class LuaFunction {
 public:
  using Arguments = std::vector<std::any>;
  using Body = std::function<std::any(const Arguments&)>;

  // A handle whose body is native code (hosts without a Lua state, tests).
  static std::shared_ptr<LuaFunction> FromNative(Body body);

  virtual ~LuaFunction() = default;

  virtual bool IsAlive() const { return static_cast<bool>(m_body); }
  // Releases the function; the handle reads as absent from then on.
  virtual void Dispose() { m_body = nullptr; }

  template <typename... Args>
  void Call(const Args&... args) {
    CallWith(Arguments{std::any(args)...});
  }
  // The function's first result, or empty when it returned none.
  template <typename... Args>
  std::any Invoke(const Args&... args) {
    return CallWith(Arguments{std::any(args)...});
  }

 protected:
  LuaFunction() = default;
  virtual std::any CallWith(const Arguments& args) { return m_body ? m_body(args) : std::any{}; }

 private:
  Body m_body;
};

// A handle that is null or no longer alive counts as absent.
inline bool IsLive(const std::shared_ptr<LuaFunction>& f) { return f && f->IsAlive(); }

}  // namespace Lumora::GameFramework
