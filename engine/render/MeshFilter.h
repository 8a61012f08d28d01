// MeshFilter holds the mesh an object shows; MeshRenderer draws it with its
// materials. Data only, like every renderer here.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  std::string TypeName() const override { return "MeshFilter"; }
  void Transfer(Serializer& s) override;

  // The mesh shared with every filter that holds it; null without one.
  Mesh* sharedMesh() const { return m_mesh.Get(); }
  void SetSharedMesh(Mesh* mesh) { m_mesh = mesh; }

 private:
  Ref<Mesh> m_mesh;
};

// Its property block is what a shader reads on top of the material.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  std::string TypeName() const override { return "MeshRenderer"; }
  // Copies the renderer's block into block.
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
    ++m_blockWrites;
  }
  const MaterialPropertyBlock& propertyBlock() const { return m_block; }
  int blockWrites() const { return m_blockWrites; }

  // The enabled mesh renderers on active objects, in the order they were
  // enabled (the camera pass counts the ones each camera would draw).
  static const std::vector<MeshRenderer*>& enabledRenderers();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialPropertyBlock m_block;
  int m_blockWrites = 0;
};

}  // namespace engine
