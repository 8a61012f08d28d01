// SchemeControllerManager: switches every scheme controller it lists to one
// scheme index, or to every data set carrying a key. Without an authored
// list it takes the controllers of its object and its active descendants
// when it wakes. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

class SchemeControllerManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SchemeControllerManager"; }
  void Transfer(engine::Serializer& s) override;

  // ApplyScheme(schemeIndex, true) on every present controller, in list order.
  void SwitchScheme(int schemeIndex);
  // Nothing for an empty key.
  void ApplySchemeByKey(const std::string& schemeKey);
  // The first time only: Initialize on every present controller.
  void CheckInitialize();

  int startSchemeIndex = 0;
  bool isApplyStartScheme = false;
  std::string note;
  // Empty counts as absent.
  std::vector<engine::Ref<SchemeControllerBase>> schemeControllers;
  bool isInitialize = false;

 protected:
  void Awake() override;
};

}  // namespace Lumora::GameFramework
