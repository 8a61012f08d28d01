// EffectHideMark: keeps an effect object hidden once its hierarchy has been
// switched off: disabled while its own object is still active in itself,
// it deactivates that object, so the effect does not show again when the
// hierarchy comes back.
#pragma once

#include <string>

#include "engine/Component.h"

class EffectHideMark : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "EffectHideMark"; }

 protected:
  void OnDisable() override;
};
