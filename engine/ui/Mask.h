// Mask: marks its object's graphic as a stencil mask for the graphics below
// it. Masked graphics count the enabled masks above them (up to the nearest
// canvas that sorts on its own) as their stencil depth and are drawn with a
// stencil material from the shared cache (StencilMaterial).
//
// The mask's own graphic writes its bit: as a material modifier on its
// object, a mask at depth d (the masks above it) hands out the variant that
// sets bit 1 << d where the bits of the masks above are all set (at depth 0:
// writes 1 everywhere it draws), drawing colour only with showMaskGraphic;
// and it sets its renderer's pop material to the variant that clears that bit
// again once the graphics below are drawn. It holds one cache reference on
// each variant, released when it makes new ones, is disabled or destroyed.
// Eight masks deep is the stencil's end: a deeper one writes nothing (logged).
// Enabling or disabling a mask marks the materials of every graphic at and
// below its object dirty, since their depths changed.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class Material;
class Transform;

class Mask : public Behaviour, public IMaterialModifier {
 public:
  std::string TypeName() const override { return "Mask"; }
  void Transfer(Serializer& s) override;
  // Written directly (templates, old code) it takes effect at the next
  // material rebuild; SetShowMaskGraphic marks the graphic at once.
  bool showMaskGraphic = true;
  void SetShowMaskGraphic(bool value);
  bool MaskEnabled() const { return isActiveAndEnabled(); }
  // The graphic on the mask's object; null when there is none.
  Graphic* graphic() const;

  Material* GetModifiedMaterial(Material* baseMaterial) override;
  // The variants handed out last (null while the mask writes nothing).
  Material* maskMaterial() const { return m_MaskMaterial.Get(); }
  Material* unmaskMaterial() const { return m_UnmaskMaterial.Get(); }

  static constexpr int kMaxStencilDepth = 8;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReleaseMaterials();
  Ref<Material> m_MaskMaterial;
  Ref<Material> m_UnmaskMaterial;
};

// Stencil depths of masked graphics.
class MaskUtilities {
 public:
  // The nearest canvas at or above the transform that overrides sorting, else its root canvas.
  static Transform* FindRootSortOverrideCanvas(const Transform* start);
  // The enabled masks strictly above the transform, counted up to and including stopAfter.
  static int GetStencilDepth(const Transform* transform, const Transform* stopAfter);
  // Marks the material of every graphic at and below the mask's object dirty.
  static void NotifyStencilStateChanged(const Component* mask);
};

}  // namespace engine
