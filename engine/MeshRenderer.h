// MeshRenderer: a renderer of a mesh, with the per-renderer property block
// that a shader reads on top of the material (data only: what the block
// holds is what would be drawn).
#pragma once

#include <map>
#include <string>

#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  void SetVector(const std::string& name, const Vector4& value) { m_vectors[name] = value; }
  Vector4 GetVector(const std::string& name) const {
    auto it = m_vectors.find(name);
    return it == m_vectors.end() ? Vector4() : it->second;
  }
  void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
  float GetFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
  }
  bool HasVector(const std::string& name) const { return m_vectors.count(name) != 0; }
  bool isEmpty() const { return m_vectors.empty() && m_floats.empty(); }
  void Clear() {
    m_vectors.clear();
    m_floats.clear();
  }

 private:
  std::map<std::string, Vector4> m_vectors;
  std::map<std::string, float> m_floats;
};

class MeshRenderer : public Renderer {
 public:
  std::string TypeName() const override { return "MeshRenderer"; }
  // Copies the renderer's block into block (cleared first).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_block = block;
    ++m_blockWrites;
  }
  const MaterialPropertyBlock& propertyBlock() const { return m_block; }
  int blockWrites() const { return m_blockWrites; }

 private:
  MaterialPropertyBlock m_block;
  int m_blockWrites = 0;
};

}  // namespace engine
