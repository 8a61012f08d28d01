// UICanvasMesh: a graphic that draws an authored mesh flattened into its
// rectangle (the mesh's x-y bounds stretched over the rectangle, z dropped),
// and converts points between the mesh's coordinates and world space. An
// axis on which the mesh has no extent lands on the rectangle's pivot.
#pragma once

#include "engine/Mesh.h"
#include "engine/ui/Graphic.h"

namespace Lumora::GameFramework {

class UICanvasMesh : public engine::Graphic {
 public:
  UICanvasMesh() = default;
  std::string TypeName() const override { return "UICanvasMesh"; }
  void Transfer(engine::Serializer& s) override;

  engine::Mesh* Mesh() const { return m_mesh.Get(); }
  void SetMesh(engine::Mesh* mesh);

  // A mesh point to a world point.
  engine::Vector3 TransformVertex(const engine::Vector3& vertex) const;
  // A world point to a mesh point (z 0).
  engine::Vector3 InverseTransformVertex(const engine::Vector3& vertex) const;

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  engine::Vector3 ToLocal(const engine::Vector3& v) const;

  engine::Ref<engine::Mesh> m_mesh;
};

}  // namespace Lumora::GameFramework
