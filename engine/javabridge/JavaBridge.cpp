#include "engine/javabridge/JavaBridge.h"

#include <set>

#include "engine/Log.h"

namespace engine::javabridge {
namespace {

// The std::less<> comparators let a string_view be looked up without building a std::string.
struct BridgeState {
  std::map<std::string, std::shared_ptr<HeadlessJavaClass>, std::less<>> classes;
  std::vector<JavaCall> calls;
  std::set<std::string, std::less<>> reportedMissing;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

}  // namespace

void JavaBridge::Register(const std::string& className, std::shared_ptr<HeadlessJavaClass> cls) {
  if (cls) {
    State().classes[className] = std::move(cls);
  } else {
    State().classes.erase(className);
  }
}

bool JavaBridge::IsRegistered(std::string_view className) { return State().classes.contains(className); }

std::optional<AndroidJavaClass> JavaBridge::FindClass(std::string_view className) {
  if (!IsRegistered(className)) return std::nullopt;
  return AndroidJavaClass(std::string(className));
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, std::vector<JavaValue> args) {
  BridgeState& state = State();
  // Logged before the class runs, so a call that ends in a JavaException still appears; args is
  // copied because the class needs it below.
  state.calls.push_back({std::string(className), std::string(method), args, false});
  auto it = state.classes.find(className);
  if (it == state.classes.end()) {
    // emplace reports true only when the name is new, which limits the warning to one per class
    // until Reset.
    if (state.reportedMissing.emplace(className).second) {
      Debug::LogWarningFormat("JavaBridge: no class {} on this platform; its calls answer nothing", className);
    }
    return {};
  }
  // The class may re-register while it answers: keep it alive.
  std::shared_ptr<HeadlessJavaClass> cls = it->second;
  return cls->CallStatic(method, args);
}

JavaValue JavaBridge::GetStaticField(std::string_view className, std::string_view field) {
  BridgeState& state = State();
  state.calls.push_back({std::string(className), std::string(field), {}, true});
  auto it = state.classes.find(className);
  if (it == state.classes.end()) return {};
  std::shared_ptr<HeadlessJavaClass> cls = it->second;
  return cls->GetStaticField(field);
}

std::shared_ptr<JavaProxy> JavaBridge::CreateProxy(std::string interfaceName, JavaProxy::Handler handler) {
  return std::make_shared<JavaProxy>(std::move(interfaceName), std::move(handler));
}

// This refers to the live log: later calls append to it and may move its elements.
const std::vector<JavaCall>& JavaBridge::Calls() { return State().calls; }

void JavaBridge::ClearCalls() { State().calls.clear(); }

void JavaBridge::Reset() {
  BridgeState& state = State();
  state.classes.clear();
  state.calls.clear();
  state.reportedMissing.clear();
}

}  // namespace engine::javabridge
