// Turns a player's clip-end and clip-event callbacks into authored events
// without arguments. Hooked at its first frame; the player's earlier
// handlers keep being called first.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/UIEvent.h"
#include "fx/avatar/CustomAnimatorController.h"

namespace Lumora::GameFramework {

class CustomAnimatorControllerEngineEvent : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "CustomAnimatorControllerEngineEvent"; }
  // "onClipPlayEnd" and "onTriggerEvent" are authored call lists.
  void Transfer(engine::Serializer& s) override;

  engine::Ref<CustomAnimatorController> customAnimatorController;
  engine::UIEvent<> onClipPlayEnd;
  engine::UIEvent<> onTriggerEvent;

 protected:
  void Start() override;

 private:
  std::vector<engine::PersistentCall> m_endCalls;
  std::vector<engine::PersistentCall> m_triggerCalls;
  engine::Lifetime m_lifetime;
};

}  // namespace Lumora::GameFramework
