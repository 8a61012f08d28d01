/*
 * Keeps shader state on the CPU side and runs compute kernels as ordinary C++ functions. Live
 * shaders, registered kernels, global values and property ids sit in function-local statics, which
 * are built on first use and shared by the whole process; they have no lock of their own. A
 * compute shader is only a name, a kernel list and its bindings: Dispatch joins it to code by
 * looking up its name and the kernel's name in the registry, so registration has to come first.
 * The JSON factories check a description with IsDescription and return null when it doesn't fit.
 */
#include "engine/Shader.h"

#include <algorithm>
#include <map>

#include "engine/ComputeBuffer.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Live shaders by name, in the order they were made.
std::map<std::string, std::vector<Shader*>, std::less<>>& ShadersByName() {
  // The transparent comparator std::less<> lets Find search with a string_view without building a
  // string.
  static std::map<std::string, std::vector<Shader*>, std::less<>> table;
  return table;
}

bool IsKind(const Json& description, std::string_view kind) {
  if (!description.is_object()) return false;
  auto it = description.find("kind");
  // The type is checked before get, which would throw on a value that isn't a string.
  return it != description.end() && it->is_string() && it->get<std::string>() == kind;
}

// A list of strings; anything else in the list is skipped.
std::vector<std::string> Strings(const Json& description, const char* key) {
  // A missing key or a value that isn't an array gives an empty list; ["a", 3, "b"] gives a and b.
  std::vector<std::string> out;
  auto it = description.find(key);
  if (it == description.end() || !it->is_array()) return out;
  for (const Json& item : *it) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

// An absent name and one of the wrong type both come back empty, which the shader and compute
// shader checks reject.
std::string NameOf(const Json& description) {
  auto it = description.find("name");
  return it != description.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// --- Shader ------------------------------------------------------------------

Shader::Shader(std::string name, std::vector<std::string> properties, std::vector<std::string> keywords)
    : Asset(std::move(name)), m_properties(std::move(properties)), m_keywords(std::move(keywords)), m_findName(Name()) {
  // The shader is filed under m_findName, and the destructor searches by that same copy, so the
  // entry is found again whatever Name() returns by then.
  ShadersByName()[m_findName].push_back(this);
}

// The table holds plain pointers, so a shader must leave it before its memory goes. Others of the
// same name stay listed.
Shader::~Shader() {
  auto& table = ShadersByName();
  auto it = table.find(m_findName);
  if (it == table.end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) table.erase(it);
}

Shader* Shader::Create(std::string name, std::vector<std::string> properties, std::vector<std::string> keywords) {
  return Asset::Create<Shader>(std::move(name), std::move(properties), std::move(keywords));
}

bool Shader::IsDescription(const Json& description) {
  return IsKind(description, "Shader") && !NameOf(description).empty();
}

Shader* Shader::FromJson(const Json& description) {
  if (!IsDescription(description)) return nullptr;
  return Create(NameOf(description), Strings(description, "properties"), Strings(description, "keywords"));
}

Shader* Shader::Find(std::string_view name) {
  auto& table = ShadersByName();
  auto it = table.find(name);
  // Among live shaders of one name the oldest wins; when it is destroyed, the next oldest takes
  // its place.
  return it == table.end() || it->second.empty() ? nullptr : it->second.front();
}

bool Shader::HasProperty(std::string_view property) const {
  return std::find(m_properties.begin(), m_properties.end(), property) != m_properties.end();
}

// --- ComputeShader -------------------------------------------------------------

ComputeShader* ComputeShader::Create(std::string name, std::vector<std::string> kernels) {
  return Asset::Create<ComputeShader>(std::move(name), std::move(kernels));
}

bool ComputeShader::IsDescription(const Json& description) {
  return IsKind(description, "ComputeShader") && !NameOf(description).empty();
}

ComputeShader* ComputeShader::FromJson(const Json& description) {
  if (!IsDescription(description)) return nullptr;
  return Create(NameOf(description), Strings(description, "kernels"));
}

bool ComputeShader::HasKernel(std::string_view kernel) const {
  return std::find(m_kernels.begin(), m_kernels.end(), kernel) != m_kernels.end();
}

// The index is what SetBuffer, SetTexture and Dispatch take as their kernel. With kernels Clear
// and Blur, Blur gives 1. The -1 for an unknown name is refused by Dispatch; HasKernel asks the
// same question without logging.
int ComputeShader::FindKernel(std::string_view kernel) const {
  auto it = std::find(m_kernels.begin(), m_kernels.end(), kernel);
  if (it == m_kernels.end()) {
    Debug::LogError(fmt::format("compute shader '{}' has no kernel '{}'", Name(), kernel));
    return -1;
  }
  return static_cast<int>(it - m_kernels.begin());
}

namespace {

// Each registration fills either function, called once per thread id, or range, called once for
// the whole dispatch, and leaves the other empty.
struct RegisteredKernel {
  std::array<int, 3> threadGroupSize{1, 1, 1};
  ComputeKernelFunction function;
  ComputeKernelRangeFunction range;
};

std::map<std::pair<std::string, std::string>, RegisteredKernel, std::less<>>& KernelRegistry() {
  static std::map<std::pair<std::string, std::string>, RegisteredKernel, std::less<>> registry;
  return registry;
}

}  // namespace

void ComputeShader::RegisterKernel(std::string path, std::string kernel, std::array<int, 3> threadGroupSize,
                                   ComputeKernelFunction function) {
  // Sizes below 1 are raised to 1, so {8, 0, -2} becomes {8, 1, 1}. A zero would make the product
  // in Dispatch zero and the kernel would never run.
  for (int& n : threadGroupSize) n = std::max(1, n);
  // Assigning the whole entry means the latest registration for a path and kernel wins, even over
  // one made through RegisterKernelRange.
  KernelRegistry()[{std::move(path), std::move(kernel)}] = {threadGroupSize, std::move(function), {}};
}

void ComputeShader::RegisterKernelRange(std::string path, std::string kernel, std::array<int, 3> threadGroupSize,
                                        ComputeKernelRangeFunction function) {
  for (int& n : threadGroupSize) n = std::max(1, n);
  KernelRegistry()[{std::move(path), std::move(kernel)}] = {threadGroupSize, {}, std::move(function)};
}

bool ComputeShader::HasRegisteredKernel(std::string_view path, std::string_view kernel) {
  return KernelRegistry().contains(std::pair<std::string, std::string>(path, kernel));
}

void ComputeShader::SetInt(std::string_view name, int value) {
  auto it = m_ints.find(name);
  if (it == m_ints.end()) {
    m_ints.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

// A name never set reads as 0, the same as one set to 0.
int ComputeShader::GetInt(std::string_view name) const {
  auto it = m_ints.find(name);
  return it == m_ints.end() ? 0 : it->second;
}

void ComputeShader::SetBuffer(int kernel, std::string_view name, ComputeBuffer* buffer) {
  // Bindings belong to one kernel index, so a buffer used by two kernels must be set for both.
  // Setting the name again replaces the binding, and passing null keeps the entry but empties it.
  m_buffers[{kernel, std::string(name)}] = Ref<ComputeBuffer>(buffer);
}

void ComputeShader::SetTexture(int kernel, std::string_view name, RenderTexture* texture) {
  m_textures[{kernel, std::string(name)}] = Ref<RenderTexture>(texture);
}

ComputeBuffer* ComputeShader::GetBuffer(int kernel, std::string_view name) const {
  auto it = m_buffers.find(std::pair<int, std::string>(kernel, name));
  return it == m_buffers.end() ? nullptr : it->second.Get();
}

RenderTexture* ComputeShader::GetTexture(int kernel, std::string_view name) const {
  auto it = m_textures.find(std::pair<int, std::string>(kernel, name));
  return it == m_textures.end() ? nullptr : it->second.Get();
}

// Runs the kernel to its end before returning. False means that the index is out of range or that
// no function is registered; a dispatch with a zero group count succeeds and is counted, yet calls
// nothing.
bool ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
  if (kernel < 0 || kernel >= static_cast<int>(m_kernels.size())) {
    Debug::LogError(fmt::format("compute shader '{}': no kernel {} to dispatch", Name(), kernel));
    return false;
  }
  // The asset's Name() serves as the path here, so it must equal the path given at registration.
  auto it = KernelRegistry().find(std::pair<std::string, std::string>(Name(), m_kernels[static_cast<size_t>(kernel)]));
  if (it == KernelRegistry().end() || (!it->second.function && !it->second.range)) {
    Debug::LogError(fmt::format("compute shader '{}': kernel '{}' has no function", Name(),
                                m_kernels[static_cast<size_t>(kernel)]));
    return false;
  }
  ++m_dispatchCount;
  const auto [sx, sy, sz] = it->second.threadGroupSize;
  ComputeKernelContext context;
  context.shader = this;
  context.kernel = kernel;
  // The context gets its own list of this kernel's bindings, so a kernel that rebinds buffers or
  // textures affects later dispatches only. Ints aren't copied: the context reads them from the
  // shader at each call.
  for (const auto& [key, buffer] : m_buffers) {
    if (key.first == kernel) context.buffers.emplace_back(key.second, buffer.Get());
  }
  for (const auto& [key, texture] : m_textures) {
    if (key.first == kernel) context.textures.emplace_back(key.second, texture.Get());
  }
  // Turns groups into threads per axis, with negative counts taken as zero. Groups (2, 1, 1) of
  // size (8, 8, 1) give 16 by 8 by 1, so 128 calls of a per-thread function.
  const int nx = std::max(0, groupsX) * sx, ny = std::max(0, groupsY) * sy, nz = std::max(0, groupsZ) * sz;
  if (it->second.range) {
    const ComputeKernelRangeFunction range = it->second.range;  // it may register again while it runs
    // A range function gets the three totals in one call and does its own looping, so it is
    // skipped when an axis is empty.
    if (nx > 0 && ny > 0 && nz > 0) range(context, {nx, ny, nz});
    return true;
  }
  const ComputeKernelFunction& run = it->second.function;
  // Thread ids are run one after another, x fastest and z slowest, and all of them share one
  // context.
  for (int z = 0; z < nz; ++z) {
    for (int y = 0; y < ny; ++y) {
      for (int x = 0; x < nx; ++x) run(context, {x, y, z});
    }
  }
  return true;
}

// A context without a shader reads every int as 0.
int ComputeKernelContext::GetInt(std::string_view name) const { return shader ? shader->GetInt(name) : 0; }

// Returns null for a name that wasn't bound to this kernel as well as for an empty binding.
ComputeBuffer* ComputeKernelContext::GetBuffer(std::string_view name) const {
  for (const auto& [n, buffer] : buffers) {
    if (n == name) return buffer;
  }
  return nullptr;
}

RenderTexture* ComputeKernelContext::GetTexture(std::string_view name) const {
  for (const auto& [n, texture] : textures) {
    if (n == name) return texture;
  }
  return nullptr;
}

// --- ShaderVariantCollection -----------------------------------------------------

ShaderVariantCollection* ShaderVariantCollection::Create(std::string name, std::vector<ShaderVariant> variants) {
  return Asset::Create<ShaderVariantCollection>(std::move(name), std::move(variants));
}

// Only the kind is required, because the name is passed to FromJson separately.
bool ShaderVariantCollection::IsDescription(const Json& description) {
  return IsKind(description, "ShaderVariantCollection");
}

ShaderVariantCollection* ShaderVariantCollection::FromJson(std::string name, const Json& description) {
  if (!IsDescription(description)) return nullptr;
  std::vector<ShaderVariant> variants;
  if (auto it = description.find("variants"); it != description.end() && it->is_array()) {
    // A malformed variant is skipped and the rest are kept; with none left the collection is still
    // created, empty. Shaders are stored by name and not looked up, so they needn't exist yet.
    for (const Json& v : *it) {
      if (!v.is_object()) continue;
      auto shader = v.find("shader");
      if (shader == v.end() || !shader->is_string()) continue;
      variants.push_back({shader->get<std::string>(), Strings(v, "keywords")});
    }
  }
  return Create(std::move(name), std::move(variants));
}

namespace {

// Each value type has its own names, so a float and a vector called the same don't affect each
// other. Textures are the exception: a name is held by at most one of the two texture maps, which
// the setters see to.
struct GlobalProperties {
  std::map<std::string, Vector4, std::less<>> vectors;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, Matrix4x4, std::less<>> matrices;
  std::map<std::string, Ref<RenderTexture>, std::less<>> textures;
  std::map<std::string, Ref<Texture2D>, std::less<>> textures2D;
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, std::vector<float>, std::less<>> floatArrays;
  std::map<std::string, std::vector<Vector4>, std::less<>> vectorArrays;
  std::map<std::string, std::vector<Matrix4x4>, std::less<>> matrixArrays;
  std::vector<std::string> keywords;
};

// The first set fixes an array's length; later sets copy what fits and keep the rest.
template <typename T>
void SetArray(std::map<std::string, std::vector<T>, std::less<>>& arrays, std::string_view name, const T* values,
              size_t count) {
  auto it = arrays.find(name);
  if (it == arrays.end()) {
    arrays.emplace(std::string(name), std::vector<T>(values, values + count));
    return;
  }
  // After a first set of 4 values, a set of 2 replaces the first two and keeps the others, and a
  // set of 6 copies only four. The length stays fixed until ClearGlobals.
  std::copy_n(values, std::min(count, it->second.size()), it->second.begin());
}

template <typename T>
const std::vector<T>& GetArray(const std::map<std::string, std::vector<T>, std::less<>>& arrays,
                               std::string_view name) {
  // An unknown name returns this shared empty vector, since the result is a reference and needs
  // something lasting to refer to.
  static const std::vector<T> empty;
  auto it = arrays.find(name);
  return it == arrays.end() ? empty : it->second;
}

GlobalProperties& Globals() {
  static GlobalProperties globals;
  return globals;
}

// An id is the index of its name in names, so the two containers must grow together and entries
// must never be removed or reordered.
struct PropertyIds {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};

PropertyIds& Ids() {
  static PropertyIds ids;
  return ids;
}

}  // namespace

void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
  auto& vectors = Globals().vectors;
  // Searching first means a string is built only for a new name; setting an existing one allocates
  // nothing for the key. The float, matrix and int setters follow the same pattern.
  auto it = vectors.find(name);
  if (it == vectors.end()) {
    vectors.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
  const auto& vectors = Globals().vectors;
  auto it = vectors.find(name);
  return it == vectors.end() ? Vector4::Zero() : it->second;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  auto& floats = Globals().floats;
  auto it = floats.find(name);
  if (it == floats.end()) {
    floats.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float Shader::GetGlobalFloat(std::string_view name) {
  const auto& floats = Globals().floats;
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
  auto& matrices = Globals().matrices;
  auto it = matrices.find(name);
  if (it == matrices.end()) {
    matrices.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

void Shader::SetGlobalInt(std::string_view name, int value) {
  auto& ints = Globals().ints;
  auto it = ints.find(name);
  if (it == ints.end()) {
    ints.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) {
  const auto& matrices = Globals().matrices;
  auto it = matrices.find(name);
  // An unset matrix reads as identity, unlike the other values, which read as zero.
  return it == matrices.end() ? Matrix4x4::Identity() : it->second;
}

int Shader::GetGlobalInt(std::string_view name) {
  const auto& ints = Globals().ints;
  auto it = ints.find(name);
  return it == ints.end() ? 0 : it->second;
}

void Shader::SetGlobalFloatArray(std::string_view name, const float* values, size_t count) {
  SetArray(Globals().floatArrays, name, values, count);
}

// The reference is to the stored array, so it shows later sets of that name; ClearGlobals ends its
// life.
const std::vector<float>& Shader::GetGlobalFloatArray(std::string_view name) {
  return GetArray(Globals().floatArrays, name);
}

void Shader::SetGlobalVectorArray(std::string_view name, const Vector4* values, size_t count) {
  SetArray(Globals().vectorArrays, name, values, count);
}

const std::vector<Vector4>& Shader::GetGlobalVectorArray(std::string_view name) {
  return GetArray(Globals().vectorArrays, name);
}

void Shader::SetGlobalMatrixArray(std::string_view name, const Matrix4x4* values, size_t count) {
  SetArray(Globals().matrixArrays, name, values, count);
}

const std::vector<Matrix4x4>& Shader::GetGlobalMatrixArray(std::string_view name) {
  return GetArray(Globals().matrixArrays, name);
}

void Shader::SetGlobalTexture(std::string_view name, Texture2D* texture) {
  // Dropping a render texture of this name makes the last set win across both kinds. The key is
  // turned into a string because std::map can erase by a string_view only from C++23 on.
  Globals().textures.erase(std::string(name));
  auto& textures = Globals().textures2D;
  auto it = textures.find(name);
  if (it == textures.end()) {
    textures.emplace(std::string(name), texture);
  } else {
    it->second = texture;
  }
}

Texture2D* Shader::GetGlobalTexture2D(std::string_view name) {
  const auto& textures = Globals().textures2D;
  auto it = textures.find(name);
  return it == textures.end() ? nullptr : it->second.Get();
}

void Shader::SetGlobalTexture(std::string_view name, RenderTexture* texture) {
  // The mirror of the other overload: a Texture2D under this name is forgotten, and
  // GetGlobalTexture2D then returns null for it.
  Globals().textures2D.erase(std::string(name));
  auto& textures = Globals().textures;
  auto it = textures.find(name);
  if (it == textures.end()) {
    textures.emplace(std::string(name), texture);
  } else {
    it->second = texture;
  }
}

RenderTexture* Shader::GetGlobalTexture(std::string_view name) {
  const auto& textures = Globals().textures;
  auto it = textures.find(name);
  return it == textures.end() ? nullptr : it->second.Get();
}

void Shader::EnableKeyword(std::string_view keyword) {
  auto& keywords = Globals().keywords;
  // Enabling isn't counted: a keyword is listed once however often it is enabled, and a single
  // DisableKeyword turns it off.
  if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end()) keywords.emplace_back(keyword);
}

void Shader::DisableKeyword(std::string_view keyword) { std::erase(Globals().keywords, keyword); }

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  const auto& keywords = Globals().keywords;
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// Property ids and the table of live shaders are left alone, so ids that callers have stored still
// name the same properties afterwards.
void Shader::ClearGlobals() {
  Globals().vectors.clear();
  Globals().floats.clear();
  Globals().matrices.clear();
  Globals().textures.clear();
  Globals().textures2D.clear();
  Globals().ints.clear();
  Globals().floatArrays.clear();
  Globals().vectorArrays.clear();
  Globals().matrixArrays.clear();
  Globals().keywords.clear();
}

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& ids = Ids();
  if (auto it = ids.ids.find(name); it != ids.ids.end()) return it->second;
  // The count before the append becomes the id: the first name gets 0, the second 1, and a
  // repeated name returned its old id above.
  const int id = static_cast<int>(ids.names.size());
  ids.names.emplace_back(name);
  ids.ids.emplace(std::string(name), id);
  return id;
}

// An unknown id gives an empty string; use FindProperty to tell that apart from a property whose
// name is empty.
const std::string& Shader::IDToProperty(int id) {
  static const std::string none;
  const std::string* name = FindProperty(id);
  return name ? *name : none;
}

// The pointer leads into the names vector, so use it before PropertyToID adds another name, which
// may move the strings.
const std::string* Shader::FindProperty(int id) {
  const PropertyIds& ids = Ids();
  // The sign is tested before the cast, which would turn a negative id into a huge index.
  return id >= 0 && static_cast<size_t>(id) < ids.names.size() ? &ids.names[static_cast<size_t>(id)] : nullptr;
}

}  // namespace engine
