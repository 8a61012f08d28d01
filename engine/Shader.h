// Shaders as named placeholders: no shader code runs in this engine, so a
// shader is its name, the properties it declares and its keywords; compute
// shaders are a name and their kernels; a variant collection lists shader
// and keyword sets to warm up. All are engine-owned assets. Bundles hold
// them as data assets:
//   {"kind": "Shader", "name": "UI/Default", "properties": ["_MainTex"], "keywords": ["CLIP_RECT"]}
//   {"kind": "ComputeShader", "name": "Blur", "kernels": ["CSMain"]}
//   {"kind": "ShaderVariantCollection", "variants": [{"shader": "UI/Default", "keywords": ["A"]}]}
//
// Index: Shader, ComputeShader, ShaderVariantCollection.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Asset.h"
#include "engine/Matrix4x4.h"
#include "engine/Serializer.h"
#include "engine/Vector.h"

namespace engine {

class ComputeBuffer;
class RenderTexture;
class ComputeShader;

// What a compute kernel sees while it runs: the shader's integers and the
// kernel's bound buffers and textures, and the id of the thread it runs as.
struct ComputeKernelContext {
  const ComputeShader* shader = nullptr;
  int kernel = -1;
  // The kernel's bindings, resolved once per dispatch.
  std::vector<std::pair<std::string, ComputeBuffer*>> buffers;
  std::vector<std::pair<std::string, RenderTexture*>> textures;
  int GetInt(std::string_view name) const;
  ComputeBuffer* GetBuffer(std::string_view name) const;
  RenderTexture* GetTexture(std::string_view name) const;
};
// Runs once per thread of the dispatch, with the thread's global id.
using ComputeKernelFunction = std::function<void(const ComputeKernelContext&, std::array<int, 3> id)>;
// Runs once for a whole dispatch with its thread counts (groups times the
// group size, none 0), for kernels doing too little per thread to pay for a
// call each; it must leave what running every thread in order would.
using ComputeKernelRangeFunction = std::function<void(const ComputeKernelContext&, std::array<int, 3> threads)>;
class Texture2D;

class Shader final : public Asset {
 public:
  static Shader* Create(std::string name, std::vector<std::string> properties = {},
                        std::vector<std::string> keywords = {});
  // A shader description ("kind" "Shader", a non-empty "name"); null otherwise.
  static Shader* FromJson(const Json& description);
  static bool IsDescription(const Json& description);

  // The live shader of that name, the earliest made first; null when there is none.
  static Shader* Find(std::string_view name);

  // Global shader properties, seen by every material that does not set its
  // own. The engine sets "_Time" as each frame begins: (t / 20, t, 2t, 3t),
  // t the scaled game time since start-up.
  static void SetGlobalVector(std::string_view name, const Vector4& value);
  static Vector4 GetGlobalVector(std::string_view name);
  static void SetGlobalFloat(std::string_view name, float value);
  static float GetGlobalFloat(std::string_view name);
  // Identity for a matrix never set.
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
  static Matrix4x4 GetGlobalMatrix(std::string_view name);
  static void SetGlobalInt(std::string_view name, int value);
  static int GetGlobalInt(std::string_view name);
  // Global arrays: the first set fixes the length (shaders see fixed-size
  // arrays); a later set copies what fits and keeps the rest. Empty when unset.
  static void SetGlobalFloatArray(std::string_view name, const float* values, size_t count);
  static const std::vector<float>& GetGlobalFloatArray(std::string_view name);
  static void SetGlobalVectorArray(std::string_view name, const Vector4* values, size_t count);
  static const std::vector<Vector4>& GetGlobalVectorArray(std::string_view name);
  static void SetGlobalMatrixArray(std::string_view name, const Matrix4x4* values, size_t count);
  static const std::vector<Matrix4x4>& GetGlobalMatrixArray(std::string_view name);
  // Global textures (held weakly) and keywords. A name holds a render
  // texture or a plain texture: setting one kind clears the other.
  static void SetGlobalTexture(std::string_view name, RenderTexture* texture);
  static RenderTexture* GetGlobalTexture(std::string_view name);
  static void SetGlobalTexture(std::string_view name, Texture2D* texture);
  static Texture2D* GetGlobalTexture2D(std::string_view name);
  static void SetGlobalTexture(std::string_view name, std::nullptr_t) {
    SetGlobalTexture(name, static_cast<RenderTexture*>(nullptr));
  }
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  // Forgets every global property (a new engine starts without them).
  static void ClearGlobals();
  // A process-wide id per property name, the same for every call.
  static int PropertyToID(std::string_view name);
  static const std::string& IDToProperty(int id);
  // The name of an id PropertyToID gave; null for any other id.
  static const std::string* FindProperty(int id);

  const std::vector<std::string>& properties() const { return m_properties; }
  const std::vector<std::string>& keywords() const { return m_keywords; }
  bool HasProperty(std::string_view property) const;
  bool isSupported() const { return true; }
  ~Shader() override;

 private:
  friend class Asset;
  Shader(std::string name, std::vector<std::string> properties, std::vector<std::string> keywords);
  std::vector<std::string> m_properties;
  std::vector<std::string> m_keywords;
  std::string m_findName;  // the name Find knows it by (the name it was made with)
};

class ComputeShader final : public Asset {
 public:
  static ComputeShader* Create(std::string name, std::vector<std::string> kernels = {});
  static ComputeShader* FromJson(const Json& description);
  static bool IsDescription(const Json& description);

  const std::vector<std::string>& kernels() const { return m_kernels; }
  bool HasKernel(std::string_view kernel) const;
  // The kernel's index; -1 (and an error) when it has none of that name.
  int FindKernel(std::string_view kernel) const;

  // Kernels are C++ functions, registered per (shader asset path, kernel
  // name) with their thread-group size; a shader named by that path runs it.
  // A second registration replaces the first.
  static void RegisterKernel(std::string path, std::string kernel, std::array<int, 3> threadGroupSize,
                             ComputeKernelFunction function);
  static void RegisterKernelRange(std::string path, std::string kernel, std::array<int, 3> threadGroupSize,
                                  ComputeKernelRangeFunction function);
  static bool HasRegisteredKernel(std::string_view path, std::string_view kernel);

  void SetInt(std::string_view name, int value);
  int GetInt(std::string_view name) const;
  // Bound weakly: a destroyed buffer or texture reads as none.
  void SetBuffer(int kernel, std::string_view name, ComputeBuffer* buffer);
  void SetTexture(int kernel, std::string_view name, RenderTexture* texture);
  ComputeBuffer* GetBuffer(int kernel, std::string_view name) const;
  RenderTexture* GetTexture(int kernel, std::string_view name) const;
  // Runs the kernel's function for every thread of every group; false (and
  // an error) for an unknown kernel or one without a registered function.
  bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);
  int dispatchCount() const { return m_dispatchCount; }

 private:
  friend class Asset;
  ComputeShader(std::string name, std::vector<std::string> kernels)
      : Asset(std::move(name)), m_kernels(std::move(kernels)) {}
  std::vector<std::string> m_kernels;
  std::map<std::string, int, std::less<>> m_ints;
  std::map<std::pair<int, std::string>, Ref<ComputeBuffer>, std::less<>> m_buffers;
  std::map<std::pair<int, std::string>, Ref<RenderTexture>, std::less<>> m_textures;
  int m_dispatchCount = 0;
};

class ShaderVariantCollection final : public Asset {
 public:
  struct ShaderVariant {
    std::string shader;
    std::vector<std::string> keywords;
  };
  static ShaderVariantCollection* Create(std::string name, std::vector<ShaderVariant> variants = {});
  static ShaderVariantCollection* FromJson(std::string name, const Json& description);
  static bool IsDescription(const Json& description);

  const std::vector<ShaderVariant>& variants() const { return m_variants; }
  int variantCount() const { return static_cast<int>(m_variants.size()); }
  // "Compiles" every variant: nothing to compile here; it records that it ran.
  void WarmUp() { m_warmedUp = true; }
  bool isWarmedUp() const { return m_warmedUp; }

 private:
  friend class Asset;
  ShaderVariantCollection(std::string name, std::vector<ShaderVariant> variants)
      : Asset(std::move(name)), m_variants(std::move(variants)) {}
  std::vector<ShaderVariant> m_variants;
  bool m_warmedUp = false;
};

}  // namespace engine
