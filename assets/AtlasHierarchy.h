// AtlasHierarchy: the component through which a scene object carries an
// atlas description (AtlasData).
#pragma once

#include <string>

#include "assets/AtlasData.h"
#include "engine/Component.h"

namespace Lumora::GameFramework {

class AtlasHierarchy : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "AtlasHierarchy"; }
  void Transfer(engine::Serializer& s) override;

  AtlasData atlas;
};

}  // namespace Lumora::GameFramework
