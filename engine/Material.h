// Material: a property bag for a named shader: floats (ints are floats, as
// shaders see them), colours, vectors, matrices and textures by property
// name, keywords and a render queue. Nothing is drawn with it here; whatever
// records a draw keeps a snapshot (a copy) of the material it was given.
// Engine-owned like every asset. A property that was never set reads as zero
// (an identity matrix, no texture).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace engine {

class Material;
class RenderTexture;
class Shader;
class Texture2D;
class Texture3D;
class Texture2DArray;

// A material's state at one moment, as a recorded call keeps it: later
// changes to the material do not reach it. Reads like the material.
struct MaterialSnapshot {
  template <typename T>
  using Table = std::map<std::string, T, std::less<>>;

  Ref<Material> source;  // the material copied (null once it is gone)
  std::string name;
  std::string shaderName;
  Table<float> floats;
  Table<Color> colors;
  Table<Vector4> vectors;
  Table<Matrix4x4> matrices;
  Table<Ref<Texture2D>> textures;
  std::vector<std::string> keywords;
  int renderQueue = -1;

  float GetFloat(std::string_view property) const;
  Vector4 GetVector(std::string_view property) const;
  Color GetColor(std::string_view property) const;
  Texture2D* GetTexture(std::string_view property) const;
  RenderTexture* GetRenderTexture(std::string_view property) const;

  Table<Ref<Object>> renderTextures;  // render-texture properties
  Table<Ref<Object>> textureArrays;   // texture-array properties
  Texture2DArray* GetTextureArray(std::string_view property) const;
};

class Material final : public Asset {
 public:
  // Named after its shader ("" without one).
  static Material* Create(Shader* shader);
  static Material* Create(std::string name, Shader* shader);
  // A copy: the source's name, shader, properties, keywords and queue.
  static Material* Create(const Material& source);

  // A material description in a bundle:
  //   {"kind": "Material", "shader": "UI/Emoji", "floats": {"_Cutoff": 0.5},
  //    "colors": {"_Color": [1, 1, 1, 1]}, "keywords": ["A"], "renderQueue": 3000,
  //    "textures": {"_MainTex": "ui/emoji/emoji_atlas.png"}}
  // The shader is the live one of that name, else a new one; textures are
  // asset paths resolved through the asset layer (none without it).
  static bool IsDescription(const Json& description);
  static Material* FromJson(std::string name, const Json& description);

  // The shared material the UI draws with when a graphic has none of its own
  // (shader "UI/Default"); made again after the engine that owned it stopped.
  static Material* defaultUIMaterial();

  Shader* shader() const { return m_shader.Get(); }
  void SetShader(Shader* shader);

  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInt(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Vector4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Matrix4x4 GetMatrix(std::string_view name) const;
  void SetMatrix(std::string_view name, const Matrix4x4& value);
  Texture2D* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture2D* value);
  // By property id (Shader::PropertyToID), the same properties as by name.
  Texture2D* GetTexture(int nameID) const;
  void SetTexture(int nameID, Texture2D* value);
  Vector4 GetVector(int nameID) const;
  void SetVector(int nameID, const Vector4& value);
  // Render textures bound as texture properties, kept apart from the
  // image textures above.
  RenderTexture* GetRenderTexture(std::string_view name) const;
  void SetRenderTexture(std::string_view name, RenderTexture* value);
  // Volume textures (colour lookup cubes) and vector arrays, kept apart too.
  Texture3D* GetTexture3D(std::string_view name) const;
  void SetTexture3D(std::string_view name, Texture3D* value);
  const std::vector<Vector4>& GetVectorArray(std::string_view name) const;
  void SetVectorArray(std::string_view name, const std::vector<Vector4>& values);
  // Texture arrays, likewise kept apart (null when unset or gone).
  Texture2DArray* GetTextureArray(std::string_view name) const;
  void SetTextureArray(std::string_view name, Texture2DArray* value);

  // "_MainTex" and "_Color".
  Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(Texture2D* texture) { SetTexture("_MainTex", texture); }
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& value) { SetColor("_Color", value); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // In the order they were enabled.
  const std::vector<std::string>& shaderKeywords() const { return m_keywords; }

  // Whether draws of this material may be batched as instances.
  bool enableInstancing() const { return m_enableInstancing; }
  void SetEnableInstancing(bool enable) { m_enableInstancing = enable; }

  // -1: the shader's own queue.
  int renderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int queue) { m_renderQueue = queue; }

  // Takes over every property, keyword and the queue of the other material (not its shader or name).
  void CopyPropertiesFromMaterial(const Material& other);

  // A copy of the current state, for whatever records a draw.
  MaterialSnapshot Snapshot() const;
  // The same state written over into (its tables' nodes reused): what a draw
  // recorded every frame uses, so that it allocates nothing once warm.
  void SnapshotInto(MaterialSnapshot& into) const;

 private:
  friend class Asset;
  Material(std::string name, Shader* shader);

  template <typename T>
  using Table = std::map<std::string, T, std::less<>>;

  Ref<Shader> m_shader;
  Table<float> m_floats;
  Table<Color> m_colors;
  Table<Vector4> m_vectors;
  Table<Matrix4x4> m_matrices;
  Table<Ref<Texture2D>> m_textures;
  Table<Ref<Object>> m_renderTextures;
  Table<Ref<Object>> m_textureArrays;
  std::vector<std::string> m_keywords;
  int m_renderQueue = -1;
  Table<Ref<Object>> m_textures3D;
  Table<std::vector<Vector4>> m_vectorArrays;
  bool m_enableInstancing = false;
};

}  // namespace engine
