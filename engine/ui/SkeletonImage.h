// SkeletonImage: the skeletal animation runtime's UI graphic, as far as the
// client uses it so far: a graphic with a colour that tints the skeleton.
// Nothing is posed or drawn.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonImage : public Graphic {
 public:
  std::string TypeName() const override { return "SkeletonImage"; }
};

}  // namespace engine
