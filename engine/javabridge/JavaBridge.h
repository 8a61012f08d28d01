// The engine's Java bridge: static methods of Java classes called by class
// and method name. On Linux there is no Java: the headless side answers
// through C++ classes registered under the Java class names, and every call
// is recorded so tests can read what would have crossed the bridge.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::javabridge {

// A Java argument or result: void, boolean, int, float, String or byte[].
using JavaValue = std::variant<std::monostate, bool, int32_t, float, std::string, std::vector<uint8_t>>;

struct JavaCall {
  std::string className;
  std::string method;
  std::vector<JavaValue> args;
};

// A Java class's stand-in on the headless side.
class HeadlessJavaClass {
 public:
  virtual ~HeadlessJavaClass() = default;
  // The answer of a static method; monostate for void or an unknown method.
  virtual JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>& args) = 0;
};

class JavaBridge {
 public:
  // Replaces what answers for the class name; null removes it.
  static void Register(const std::string& className, std::shared_ptr<HeadlessJavaClass> cls);
  static bool IsRegistered(std::string_view className);
  // Records the call and returns the registered class's answer. A class that
  // is not registered is logged once per name and answers monostate.
  static JavaValue CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args);

  static const std::vector<JavaCall>& Calls();
  static void ClearCalls();
  // No classes, no calls.
  static void Reset();
};

// A handle of one Java class, as the game keeps them.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : m_className(std::move(className)) {}
  const std::string& ClassName() const { return m_className; }

  template <typename... Args>
  void CallStatic(std::string_view method, Args&&... args) const {
    JavaBridge::CallStatic(m_className, method, {JavaValue(std::forward<Args>(args))...});
  }
  // The answer as R; a missing or differently typed answer gives R's default.
  template <typename R, typename... Args>
  R CallStatic(std::string_view method, Args&&... args) const {
    JavaValue value = JavaBridge::CallStatic(m_className, method, {JavaValue(std::forward<Args>(args))...});
    if (R* r = std::get_if<R>(&value)) return std::move(*r);
    return R{};
  }

 private:
  std::string m_className;
};

}  // namespace engine::javabridge
