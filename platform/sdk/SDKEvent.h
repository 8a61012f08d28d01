// SDKEvent: the sixteen event types through which the SDK delegates hand
// the SDK's results to the game and the scripts. Each holds any number of
// listeners, calls them in the order added, and drops one (by its id, or
// the last one that is the same delegate) or all. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/UIEvent.h"
#include "luabind/Delegate.h"
#include "platform/sdk/QbDelegates.h"
#include "platform/sdk/QbError.h"
#include "platform/sdk/QbSession.h"
#include "platform/sdk/QbUtilTypes.h"

template <typename... Args>
class SDKEventOf : public engine::UIEvent<Args...> {
 public:
  using Listener = typename engine::UIEvent<Args...>::Listener;
  // The last listener that is the same delegate; false when none is.
  bool RemoveListenerOf(const Listener& listener) {
    return this->RemoveLastListenerIf([&](const Listener& l) { return cobalt::lua::SameDelegate(l, listener); });
  }
};

class SDKEvent {
 public:
  using ErrorPtr = std::shared_ptr<qbgame::QbError>;
  using SessionPtr = std::shared_ptr<qbgame::QbSession>;

  class SDKEmptyEvent : public SDKEventOf<> {};
  class SDKSessionEvent : public SDKEventOf<SessionPtr> {};
  class SDKBoolSessionEvent : public SDKEventOf<bool, SessionPtr> {};
  class SDKBoolStringEvent : public SDKEventOf<bool, std::string> {};
  class SDKErrorEvent : public SDKEventOf<ErrorPtr> {};
  class SDKStringErrorEvent : public SDKEventOf<std::string, ErrorPtr> {};
  class SDKStringEvent : public SDKEventOf<std::string> {};
  class SDKStringStringEvent : public SDKEventOf<std::string, std::string> {};
  class SDKStringStringStringEvent : public SDKEventOf<std::string, std::string, std::string> {};
  class SDKStringintStringEvent : public SDKEventOf<std::string, int, std::string> {};
  class SDKIntEvent : public SDKEventOf<int> {};
  class SDKListProductEvent : public SDKEventOf<qbgame::QbProductList> {};
  class SDKRequestPermissionResultEvent : public SDKEventOf<std::optional<qbgame::QbDictionary>> {};
  class SDKErrorStringStringEvent : public SDKEventOf<ErrorPtr, std::string, std::string> {};
  class SDKStringIntIntErrorEvent : public SDKEventOf<std::string, int, int, ErrorPtr> {};
  class SDKIntStringErrorEvent : public SDKEventOf<int, std::string, ErrorPtr> {};
};
