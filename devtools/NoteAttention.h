// An editor aid: a marker that draws attention to its object; no fields, no behaviour.
#pragma once

#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class NoteAttention : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "NoteAttention"; }
};

}  // namespace Lumora::GameFramework
