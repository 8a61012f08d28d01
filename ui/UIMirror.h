// UIMirror: a mesh effect that completes a symmetric picture from one half
// (or one quarter): the graphic's mesh is squeezed into the lower-left part
// of its rectangle and mirrored onto the rest; a tiled image instead flips
// every second tile. Filled images are left alone.
#pragma once

#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

class UIMirror : public engine::BaseMeshEffect {
 public:
  enum class MirrorType { Horizontal = 0, Vertical = 1, Quarter = 2 };

  UIMirror() = default;
  std::string TypeName() const override { return "UIMirror"; }
  void Transfer(engine::Serializer& s) override;

  MirrorType mirrorType() const { return m_MirrorType; }
  // A different value is stored and the graphic's vertices rebuilt.
  void SetMirrorType(MirrorType type);
  // Sizes the rectangle to the sprite doubled along the mirrored axes
  // (anchors collapsed onto the lower one); only for an image with a sprite.
  void SetNativeSize();

  void ModifyMesh(engine::VertexHelper& vh) override;

  MirrorType m_MirrorType = MirrorType::Horizontal;
  bool m_isGradualMat = false;

 protected:
  void OnEnable() override;

 private:
  engine::RectTransform* rect();
  void SimpleStep(std::vector<engine::UIVertex>& verts, const engine::Rect& r);
  void SlicedStep(std::vector<engine::UIVertex>& verts, const engine::Rect& r);
  void TiledStep(std::vector<engine::UIVertex>& verts, const engine::Rect& r);
  void Mirror(std::vector<engine::UIVertex>& verts, const engine::Rect& r);
  void Normalise(engine::UIVertex& v, const engine::Rect& r) const;

  engine::Ref<engine::RectTransform> m_RectTransform;
};

}  // namespace Lumora::GameFramework
