// CanvasRenderer: what a graphic hands to its canvas to draw: the mesh
// recorded at its last rebuild (UI vertices in the graphic's local space and
// triangles over them), the material and texture it is drawn with, and the
// cull flag that hides the drawing while the object stays active; a mask's
// renderer also keeps the material drawn after the graphics below it (its
// pop material, which clears the mask's stencil bit again). Every
// graphic gets one on its object. A mesh may also be set whole from outside
// (a graphic that builds its own).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Material;
class Mesh;
class Texture2D;

class CanvasRenderer final : public Component {
 public:
  CanvasRenderer() = default;
  std::string TypeName() const override { return "CanvasRenderer"; }

  // A culled renderer draws nothing; its graphic skips rebuilds until it is shown again.
  bool cull() const { return m_cull; }
  void SetCull(bool value) { m_cull = value; }

  // Records a copy of the vertex list.
  void SetMesh(const VertexHelper& vh);
  // Records a prebuilt mesh: positions, colours (white without), first UVs
  // and the triangles of every sub-mesh (a triangle naming a missing vertex
  // is left out). Null clears the mesh.
  void SetMesh(const Mesh* mesh);
  // No mesh, no material, no texture.
  void Clear();

  const std::vector<UIVertex>& vertices() const { return m_vertices; }
  const std::vector<int>& indices() const { return m_indices; }
  int vertexCount() const { return static_cast<int>(m_vertices.size()); }
  // How many times a mesh was recorded (each rebuild records one).
  int meshUpdateCount() const { return m_meshUpdates; }

  // The material drawn with and the texture it samples.
  Material* GetMaterial() const { return m_material.Get(); }
  void SetMaterial(Material* material, Texture2D* texture);
  Texture2D* GetTexture() const { return m_texture.Get(); }
  void SetTexture(Texture2D* texture);
  int materialUpdateCount() const { return m_materialUpdates; }

  // Materials drawn once the graphics below this one are drawn (a mask
  // undoing its stencil write). Setting one at an index past the count grows
  // the count; null at the last index shrinks it.
  int popMaterialCount() const { return static_cast<int>(m_popMaterials.size()); }
  void SetPopMaterial(Material* material, int index);
  Material* GetPopMaterial(int index) const;

 private:
  bool m_cull = false;
  std::vector<UIVertex> m_vertices;
  std::vector<int> m_indices;
  Ref<Material> m_material;
  Ref<Texture2D> m_texture;
  std::vector<Ref<Material>> m_popMaterials;
  int m_meshUpdates = 0;
  int m_materialUpdates = 0;
};

}  // namespace engine
