// ComponentGatherer: a scene component holding named component references
// (ComponentInfo) that designers set on a template, for the scripts to find
// components by name. Nothing native reads or fills it.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "lua/ComponentInfo.h"
#include "luabind/Array.h"

namespace Lumora::GameFramework {

class ComponentGatherer : public engine::Behaviour {
 public:
  ComponentGatherer() = default;
  std::string TypeName() const override { return "ComponentGatherer"; }
  // Data: "componentNames" (strings) and "components" (references), one
  // entry of each per ComponentInfo.
  void Transfer(engine::Serializer& s) override;

  cobalt::lua::ArrayRef<std::shared_ptr<ComponentInfo>> components;
};

}  // namespace Lumora::GameFramework
