// Clip events and where they go. A clip carries events (time, function name,
// text, int); when an animator or a legacy animation passes one in the animation
// phase, it is sent by function name to the components of the animated
// object that registered that name (AnimationEventReceivers). Receivers are
// held weakly: a destroyed component is skipped and forgotten.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class GameObject;

struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  bool operator==(const AnimationEvent&) const = default;
};

class AnimationEventReceivers {
 public:
  using Handler = std::function<void(const AnimationEvent&)>;
  // The receiver's object gets events of that function name; a second
  // registration of the same name on the same receiver replaces the first.
  static void Register(Component* receiver, const std::string& functionName, Handler handler);
  // Every function name of the receiver.
  static void Unregister(Component* receiver);
  // Calls every live receiver on target registered under the event's
  // function name, in registration order; returns how many were called. A
  // handler that throws is logged and ends only itself.
  static int Send(GameObject* target, const AnimationEvent& event);
  static void Clear();

 private:
  struct Entry {
    Ref<Component> receiver;
    std::string functionName;
    std::shared_ptr<Handler> handler;
  };
  static std::vector<Entry>& Entries();
};

}  // namespace engine
