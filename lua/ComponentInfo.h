// ComponentInfo: one named component reference of a ComponentGatherer, set
// on a template in the editor; the scripts look components up by the name.
#pragma once

#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Lumora::GameFramework {

struct ComponentInfo {
  ComponentInfo() = default;
  ComponentInfo(std::string name_, engine::Component* component_) : name(std::move(name_)), component(component_) {}

  std::string name;
  engine::Ref<engine::Component> component;
};

}  // namespace Lumora::GameFramework
