// Mask: marks its object's graphic as a stencil mask for the graphics below
// it. Masked graphics count the enabled masks above them (up to the nearest
// canvas that sorts on its own) as their stencil depth and are drawn with a
// stencil material from the shared cache (StencilMaterial). The mask's own
// stencil write is not modelled yet.
#pragma once

#include "engine/Component.h"

namespace engine {

class Canvas;
class Transform;

class Mask : public Behaviour {
 public:
  std::string TypeName() const override { return "Mask"; }
  void Transfer(Serializer& s) override;
  bool showMaskGraphic = true;
  bool MaskEnabled() const { return isActiveAndEnabled(); }
};

// Stencil depths of masked graphics.
class MaskUtilities {
 public:
  // The nearest canvas at or above the transform that overrides sorting, else its root canvas.
  static Transform* FindRootSortOverrideCanvas(const Transform* start);
  // The enabled masks strictly above the transform, counted up to and including stopAfter.
  static int GetStencilDepth(const Transform* transform, const Transform* stopAfter);
};

}  // namespace engine
