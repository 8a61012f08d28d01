// Authored listeners of UI events: what a template lists under an event's
// key, as {"target": {"ref": id}, "method": name, "argument": value}. Read,
// each becomes an authored listener of the event (which removing listeners
// leaves); written, the list goes out as it came in, so clones keep it.
// Methods are found by name: "SetActive" (the target's object, a bool) and
// "set_enabled" (a behaviour, a bool) are built in; upper layers register
// more at start-up. An entry with no target or an unknown method is logged
// and left out; a target destroyed later makes its call do nothing. An event
// with arguments calls them the same way: the authored argument is what the
// method gets, the event's own arguments are not passed on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Serializer.h"
#include "engine/ui/UIEvent.h"

namespace engine {

struct PersistentCall {
  Ref<Object> target;
  std::string method;
  Json argument;
};

class PersistentCalls {
 public:
  // Calls the method on a live target; false when the target does not fit.
  using Method = std::function<bool(Object* target, const Json& argument)>;
  static void Register(const std::string& name, Method method);
  static const Method* Find(std::string_view name);

  // Reads or writes the calls under key; reading adds each valid one to event.
  template <typename... Args>
  static void Transfer(Serializer& s, std::string_view key, std::vector<PersistentCall>& calls,
                       UIEvent<Args...>& event) {
    Transfer(s, key, calls, [&event](std::function<void()> call) {
      event.AddPersistentListener([call = std::move(call)](Args...) { call(); });
    });
  }

 private:
  static void Transfer(Serializer& s, std::string_view key, std::vector<PersistentCall>& calls,
                       const std::function<void(std::function<void()>)>& addListener);
};

}  // namespace engine
