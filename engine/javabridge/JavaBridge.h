// The engine's Java bridge: static methods and fields of Java classes by
// class and member name, and proxies through which Java calls back into C++
// by interface method name. On Linux there is no Java: the headless side
// answers through C++ classes registered under the Java class names (their
// simple names), and every call is recorded so tests can read what would
// have crossed the bridge. Calls into Java: main thread only. A proxy may be
// called from any thread, as Java calls it on its own threads.
//
// Index: JavaValue, JavaProxy, JavaException, HeadlessJavaClass, JavaBridge,
// AndroidJavaClass.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::javabridge {

// A boxed Java null argument (monostate is "no value": a void answer).
struct JavaNull {
  bool operator==(const JavaNull&) const = default;
};

class JavaProxy;
// A Java object read from a static field; the headless side names it.
struct JavaObject {
  std::string className;
};

// A Java argument or result: void, boolean, int, float, String, byte[],
// long, double, null, an interface proxy or an object.
using JavaValue = std::variant<std::monostate, bool, int32_t, float, std::string, std::vector<uint8_t>, int64_t,
                               double, JavaNull, std::shared_ptr<JavaProxy>, std::shared_ptr<const JavaObject>>;

// Raised for a missing method and for an exception on the Java side; what()
// is the Java message.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A C++ object standing for a Java implementation of an interface. Java
// calls its methods by name; Invoke hands them to the handler, on whatever
// thread Java calls from. The handler is set once, at creation.
class JavaProxy {
 public:
  using Handler = std::function<JavaValue(std::string_view method, const std::vector<JavaValue>& args)>;
  JavaProxy(std::string interfaceName, Handler handler)
      : m_interface(std::move(interfaceName)), m_handler(std::move(handler)) {}
  const std::string& InterfaceName() const { return m_interface; }
  JavaValue Invoke(std::string_view method, const std::vector<JavaValue>& args) const {
    return m_handler ? m_handler(method, args) : JavaValue{};
  }

 private:
  std::string m_interface;
  Handler m_handler;
};

// A Java class's stand-in on the headless side.
class HeadlessJavaClass {
 public:
  virtual ~HeadlessJavaClass() = default;
  // The answer of a static method; monostate for void. A stand-in that
  // plays Java strictly throws JavaException for a method it lacks.
  virtual JavaValue CallStatic(std::string_view method, const std::vector<JavaValue>& args) = 0;
  // A static field's value; monostate when the class has no such field.
  virtual JavaValue GetStaticField(std::string_view /*field*/) { return {}; }
};

struct JavaCall {
  std::string className;
  std::string method;  // the field's name for a field read
  std::vector<JavaValue> args;
  bool fieldRead = false;
};

class AndroidJavaClass;

class JavaBridge {
 public:
  // Replaces what answers for the class name; null removes it.
  static void Register(const std::string& className, std::shared_ptr<HeadlessJavaClass> cls);
  static bool IsRegistered(std::string_view className);
  // The class's handle, none when no such class exists on this side.
  static std::optional<AndroidJavaClass> FindClass(std::string_view className);
  // Records the call and returns the registered class's answer. A class that
  // is not registered is logged once per name and answers monostate. A
  // JavaException of the class comes out of here.
  static JavaValue CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args);
  // Records the read; monostate for a missing class or field.
  static JavaValue GetStaticField(std::string_view className, std::string_view field);
  // A proxy implementing the named Java interface.
  static std::shared_ptr<JavaProxy> CreateProxy(std::string interfaceName, JavaProxy::Handler handler);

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
    return As<R>(JavaBridge::CallStatic(m_className, method, {JavaValue(std::forward<Args>(args))...}));
  }
  // With the arguments already boxed.
  JavaValue CallStaticArgs(std::string_view method, std::vector<JavaValue> args) const {
    return JavaBridge::CallStatic(m_className, method, std::move(args));
  }
  JavaValue GetStatic(std::string_view field) const { return JavaBridge::GetStaticField(m_className, field); }

  template <typename R>
  static R As(JavaValue value) {
    if (R* r = std::get_if<R>(&value)) return std::move(*r);
    return R{};
  }

 private:
  std::string m_className;
};

}  // namespace engine::javabridge
