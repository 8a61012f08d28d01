// UITrail: shows the trail of the trail renderer on its object inside a
// canvas. Before each camera renders the object the trail is baked for the
// canvas's camera; before the canvases render (at most once a frame) the
// bake is brought into the graphic's local space and handed to the canvas
// renderer, so the trail draws, sorts and masks like UI. The graphic never
// builds geometry of its own and never takes pointer hits.
#pragma once

#include <vector>

#include "engine/Mesh.h"
#include "engine/TrailRenderer.h"
#include "engine/ui/MaskableGraphic.h"

namespace Lumora::GameFramework {

class UITrail : public engine::MaskableGraphic {
 public:
  UITrail() = default;
  std::string TypeName() const override { return "UITrail"; }
  void Transfer(engine::Serializer& s) override;

  // Always false.
  void SetRaycastTarget(bool value) override;
  // The trail renderer's shared material (none without a renderer).
  engine::Material* material() const override;
  void SetMaterial(engine::Material* material) override;
  // The renderer's shared material in place of the base, masked as usual.
  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;

  engine::Mesh* mesh() const { return m_mesh.Get(); }

  engine::Ref<engine::TrailRenderer> m_trailRender;
  bool m_isDirtyMesh = false;
  int m_frameCount = -1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void UpdateGeometry() override {}

 private:
  void OnWillRenderObject();
  void OnCanvasesWillRender();

  engine::Ref<engine::Mesh> m_mesh;
  int m_canvasListener = 0;
  int m_willRenderId = 0;
  static std::vector<engine::Vector3> s_vertices;
  static std::vector<engine::Color32> s_colors;
};

}  // namespace Lumora::GameFramework
