// The help desk's delegate: the help desk reports nothing through it.
#pragma once

#include <memory>

#include "platform/sdk/QbDelegates.h"

class TandrelHelpshiftDelegate : public qbgame::QbHelpshiftDelegate {
 public:
  static std::shared_ptr<TandrelHelpshiftDelegate> Instance() {
    if (!_instance) _instance = std::make_shared<TandrelHelpshiftDelegate>();
    return _instance;
  }
  static void CleanEvent() {}

 private:
  static inline std::shared_ptr<TandrelHelpshiftDelegate> _instance;
};
