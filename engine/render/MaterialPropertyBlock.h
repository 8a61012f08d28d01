// MaterialPropertyBlock: per-draw values laid over a material (floats and
// ints, vectors, matrices, float, vector and matrix arrays and textures by
// property name or id) without changing it. A plain value: a recorded draw
// keeps a copy.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {

class RenderTexture;
class Texture2D;

class MaterialPropertyBlock {
 public:
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  // Copies count values; the array keeps the length it had if it was longer
  // (shaders see a fixed-size array).
  void SetVectorArray(std::string_view name, const Vector4* values, size_t count);
  void SetVectorArray(std::string_view name, const std::vector<Vector4>& values) {
    SetVectorArray(name, values.data(), values.size());
  }
  // Empty when the block has no array of that name.
  const std::vector<Vector4>& GetVectorArray(std::string_view name) const;
  // Float arrays keep their length the same way.
  void SetFloatArray(std::string_view name, const float* values, size_t count);
  const std::vector<float>& GetFloatArray(std::string_view name) const;
  // Ints are floats, as shaders see them.
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  // A matrix never set reads as the identity.
  void SetMatrix(std::string_view name, const Matrix4x4& value);
  Matrix4x4 GetMatrix(std::string_view name) const;
  // Matrix arrays keep their length like the other arrays.
  void SetMatrixArray(std::string_view name, const Matrix4x4* values, size_t count);
  const std::vector<Matrix4x4>& GetMatrixArray(std::string_view name) const;
  void SetTexture(std::string_view name, Texture2D* value);
  Texture2D* GetTexture(std::string_view name) const;
  // Render textures by name, kept apart from the plain textures.
  void SetTexture(std::string_view name, RenderTexture* value);
  RenderTexture* GetRenderTexture(std::string_view name) const;
  // By property id (Shader::PropertyToID), the same values as by name; a
  // caller setting every frame resolves the name once. An id PropertyToID
  // never gave is ignored and reads as never set.
  void SetVector(int nameID, const Vector4& value);
  Vector4 GetVector(int nameID) const;
  void SetFloat(int nameID, float value);
  float GetFloat(int nameID) const;
  void SetInt(int nameID, int value) { SetFloat(nameID, static_cast<float>(value)); }
  int GetInt(int nameID) const { return static_cast<int>(GetFloat(nameID)); }
  void SetMatrix(int nameID, const Matrix4x4& value);
  Matrix4x4 GetMatrix(int nameID) const;
  void SetFloatArray(int nameID, const float* values, size_t count);
  void SetVectorArray(int nameID, const Vector4* values, size_t count);
  void SetMatrixArray(int nameID, const Matrix4x4* values, size_t count);
  const std::vector<float>& GetFloatArray(int nameID) const;
  const std::vector<Vector4>& GetVectorArray(int nameID) const;
  const std::vector<Matrix4x4>& GetMatrixArray(int nameID) const;

  bool isEmpty() const {
    return m_floats.empty() && m_vectors.empty() && m_matrices.empty() && m_arrays.empty() && m_floatArrays.empty() &&
           m_matrixArrays.empty() && m_textures.empty() && m_renderTextures.empty();
  }
  void Clear();
  // Becomes a copy of other, reusing this block's arrays where other has the
  // same names (a recorded draw refilled every frame allocates nothing).
  void CopyFrom(const MaterialPropertyBlock& other);

 private:
  template <typename T>
  using Table = std::map<std::string, T, std::less<>>;
  Table<float> m_floats;
  Table<Vector4> m_vectors;
  Table<std::vector<Vector4>> m_arrays;
  Table<std::vector<float>> m_floatArrays;
  Table<Matrix4x4> m_matrices;
  Table<std::vector<Matrix4x4>> m_matrixArrays;
  Table<Ref<Texture2D>> m_textures;
  Table<Ref<RenderTexture>> m_renderTextures;
};

}  // namespace engine
