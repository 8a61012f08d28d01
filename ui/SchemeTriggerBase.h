// SchemeTriggerBase: decides when its manager switches scheme. A trigger
// fires by index or by key through ExecuteScheme. Main thread.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Serializer.h"
#include "ui/SchemeControllerManager.h"

namespace Lumora::GameFramework {

class SchemeTriggerBase : public engine::Behaviour {
 public:
  struct SchemeData {
    bool useKey = false;
    int schemeIndex = 0;
    std::string schemeKey;
    void Transfer(engine::Serializer& s);
  };

  std::string TypeName() const override { return "SchemeTriggerBase"; }
  void Transfer(engine::Serializer& s) override;

  virtual void Trigger() = 0;
  // By key when useKey, else by index; nothing without a manager.
  void ExecuteScheme(const SchemeData& schemeData);

  engine::Ref<SchemeControllerManager> schemeManager;

 protected:
  // Takes the manager of its own object when none is set, then triggers.
  void Awake() override;
};

}  // namespace Lumora::GameFramework
