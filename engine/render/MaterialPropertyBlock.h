// MaterialPropertyBlock: per-draw values laid over a material (floats,
// vectors, vector arrays and textures by property name) without changing
// it. A plain value: a recorded draw keeps a copy.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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
  void SetTexture(std::string_view name, Texture2D* value);
  Texture2D* GetTexture(std::string_view name) const;
  // Render textures by name, kept apart from the plain textures.
  void SetTexture(std::string_view name, RenderTexture* value);
  RenderTexture* GetRenderTexture(std::string_view name) const;
  // By property id (Shader::PropertyToID), the same values as by name.
  void SetVector(int nameID, const Vector4& value);
  Vector4 GetVector(int nameID) const;

  bool isEmpty() const { return m_floats.empty() && m_vectors.empty() && m_arrays.empty() && m_floatArrays.empty() && m_textures.empty() &&
                                m_renderTextures.empty(); }
  void Clear();

 private:
  template <typename T>
  using Table = std::map<std::string, T, std::less<>>;
  Table<float> m_floats;
  Table<Vector4> m_vectors;
  Table<std::vector<Vector4>> m_arrays;
  Table<std::vector<float>> m_floatArrays;
  Table<Ref<Texture2D>> m_textures;
  Table<Ref<RenderTexture>> m_renderTextures;
};

}  // namespace engine
