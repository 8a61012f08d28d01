/*
 * Stores shader property values by name, in one table per kind of value. Setters go through Slot,
 * which creates a missing entry, while getters only look up and give a default when the name is
 * absent. The overloads taking an id translate it with Shader::FindProperty and forward to the
 * named versions, so both forms reach the same entries. CopyFrom and Clear must handle every
 * table; one left out would keep stale values.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>

#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Finds or creates the entry for name. Looking up first means a std::string key is built only when
// the name is new, so setting the same property again makes no new key.
template <typename Map>
auto& Slot(Map& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
  return it->second;
}

// Same names in the same order: the values are assigned in place (an
// array keeps its buffer); otherwise the whole table is copied.
template <typename Map>
void CopyTable(Map& to, const Map& from) {
  // The size test must come first: std::equal is given no end for from and would read past it if
  // from were shorter. Names are compared pairwise, so {A, B} against {A, C} takes the full copy,
  // while {A, B} against {A, B} assigns two values.
  if (to.size() == from.size() &&
      std::equal(to.begin(), to.end(), from.begin(), [](const auto& a, const auto& b) { return a.first == b.first; })) {
    auto it = to.begin();
    for (const auto& entry : from) (it++)->second = entry.second;
  } else {
    to = from;
  }
}

}  // namespace

// Makes this block equal to other rather than merging: names that only this block had are gone
// afterwards. The cheap path is chosen per table, so one new float name doesn't force the array
// tables to be rebuilt.
void MaterialPropertyBlock::CopyFrom(const MaterialPropertyBlock& other) {
  if (this == &other) return;
  CopyTable(m_floats, other.m_floats);
  CopyTable(m_vectors, other.m_vectors);
  CopyTable(m_arrays, other.m_arrays);
  CopyTable(m_floatArrays, other.m_floatArrays);
  CopyTable(m_matrices, other.m_matrices);
  CopyTable(m_matrixArrays, other.m_matrixArrays);
  CopyTable(m_textures, other.m_textures);
  CopyTable(m_renderTextures, other.m_renderTextures);
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { Slot(m_floats, name) = value; }

// An absent name reads as 0, the same as a stored 0, so the result can't tell whether the property
// was set.
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
  auto it = m_floats.find(name);
  return it == m_floats.end() ? 0.0f : it->second;
}

void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) { Slot(m_vectors, name) = value; }

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
  auto it = m_vectors.find(name);
  return it == m_vectors.end() ? Vector4::Zero() : it->second;
}

// The array grows but never shrinks: setting 4 values and then 2 leaves size 4, with elements 2
// and 3 still from the first call. Readers can't take the size as the latest count. A count of 0
// still creates an entry. values must point to at least count elements.
void MaterialPropertyBlock::SetVectorArray(std::string_view name, const Vector4* values, size_t count) {
  std::vector<Vector4>& array = Slot(m_arrays, name);
  if (array.size() < count) array.resize(count);
  std::copy(values, values + count, array.begin());
}

// Returns the stored array itself, not a copy, so a later set under the same name shows through
// it. It must not be kept past Clear, which destroys the array. An absent name gives a shared
// empty vector, static because a reference to a local would dangle.
const std::vector<Vector4>& MaterialPropertyBlock::GetVectorArray(std::string_view name) const {
  static const std::vector<Vector4> none;
  auto it = m_arrays.find(name);
  return it == m_arrays.end() ? none : it->second;
}

// Keeps the longest length set so far, as SetVectorArray does.
void MaterialPropertyBlock::SetFloatArray(std::string_view name, const float* values, size_t count) {
  std::vector<float>& array = Slot(m_floatArrays, name);
  if (array.size() < count) array.resize(count);
  std::copy(values, values + count, array.begin());
}

const std::vector<float>& MaterialPropertyBlock::GetFloatArray(std::string_view name) const {
  static const std::vector<float> none;
  auto it = m_floatArrays.find(name);
  return it == m_floatArrays.end() ? none : it->second;
}

void MaterialPropertyBlock::SetMatrix(std::string_view name, const Matrix4x4& value) { Slot(m_matrices, name) = value; }

// An absent matrix reads as identity, not zero, so transforming by it changes nothing.
Matrix4x4 MaterialPropertyBlock::GetMatrix(std::string_view name) const {
  auto it = m_matrices.find(name);
  return it == m_matrices.end() ? Matrix4x4::Identity() : it->second;
}

// Follows the same grow-only rule as the other arrays: elements past count keep their earlier
// values.
void MaterialPropertyBlock::SetMatrixArray(std::string_view name, const Matrix4x4* values, size_t count) {
  std::vector<Matrix4x4>& array = Slot(m_matrixArrays, name);
  if (array.size() < count) array.resize(count);
  std::copy(values, values + count, array.begin());
}

const std::vector<Matrix4x4>& MaterialPropertyBlock::GetMatrixArray(std::string_view name) const {
  static const std::vector<Matrix4x4> none;
  auto it = m_matrixArrays.find(name);
  return it == m_matrixArrays.end() ? none : it->second;
}

// Null is stored as an entry holding null, which GetTexture reports just like an absent name. A
// bare nullptr argument is ambiguous with the RenderTexture overload, so callers need a typed
// pointer.
void MaterialPropertyBlock::SetTexture(std::string_view name, Texture2D* value) {
  Slot(m_textures, name) = Ref<Texture2D>(value);
}

Texture2D* MaterialPropertyBlock::GetTexture(std::string_view name) const {
  auto it = m_textures.find(name);
  return it == m_textures.end() ? nullptr : it->second.Get();
}

// Uses a table of its own: a Texture2D set under the same name stays there, and each getter sees
// only its own kind.
void MaterialPropertyBlock::SetTexture(std::string_view name, RenderTexture* value) {
  Slot(m_renderTextures, name) = Ref<RenderTexture>(value);
}

RenderTexture* MaterialPropertyBlock::GetRenderTexture(std::string_view name) const {
  auto it = m_renderTextures.find(name);
  return it == m_renderTextures.end() ? nullptr : it->second.Get();
}

// Removes the entries themselves, so array buffers and texture references go too, and the next set
// of each name creates its entry afresh. To replace the contents with another block's, CopyFrom
// alone is enough and can reuse the arrays.
void MaterialPropertyBlock::Clear() {
  m_floats.clear();
  m_vectors.clear();
  m_arrays.clear();
  m_floatArrays.clear();
  m_matrices.clear();
  m_matrixArrays.clear();
  m_textures.clear();
  m_renderTextures.clear();
}

// An id that FindProperty doesn't know is ignored without any error; this holds for all the
// setters by id below.
void MaterialPropertyBlock::SetVector(int nameID, const Vector4& value) {
  if (const std::string* name = Shader::FindProperty(nameID)) SetVector(*name, value);
}
// An unknown id gives the same default as a known name that was never set, and the other getters
// by id follow this too.
Vector4 MaterialPropertyBlock::GetVector(int nameID) const {
  const std::string* name = Shader::FindProperty(nameID);
  return name ? GetVector(*name) : Vector4::Zero();
}
void MaterialPropertyBlock::SetFloat(int nameID, float value) {
  if (const std::string* name = Shader::FindProperty(nameID)) SetFloat(*name, value);
}
float MaterialPropertyBlock::GetFloat(int nameID) const {
  const std::string* name = Shader::FindProperty(nameID);
  return name ? GetFloat(*name) : 0.0f;
}
void MaterialPropertyBlock::SetMatrix(int nameID, const Matrix4x4& value) {
  if (const std::string* name = Shader::FindProperty(nameID)) SetMatrix(*name, value);
}
// Both failures, an unknown id and an unset name, end in identity, matching the named version.
Matrix4x4 MaterialPropertyBlock::GetMatrix(int nameID) const {
  const std::string* name = Shader::FindProperty(nameID);
  return name ? GetMatrix(*name) : Matrix4x4::Identity();
}
void MaterialPropertyBlock::SetFloatArray(int nameID, const float* values, size_t count) {
  if (const std::string* name = Shader::FindProperty(nameID)) SetFloatArray(*name, values, count);
}
void MaterialPropertyBlock::SetVectorArray(int nameID, const Vector4* values, size_t count) {
  if (const std::string* name = Shader::FindProperty(nameID)) SetVectorArray(*name, values, count);
}
void MaterialPropertyBlock::SetMatrixArray(int nameID, const Matrix4x4* values, size_t count) {
  if (const std::string* name = Shader::FindProperty(nameID)) SetMatrixArray(*name, values, count);
}
// Needs its own static empty vector, because an unknown id leaves no name to pass to the named
// version, whose empty vector is local to it.
const std::vector<float>& MaterialPropertyBlock::GetFloatArray(int nameID) const {
  static const std::vector<float> none;
  const std::string* name = Shader::FindProperty(nameID);
  return name ? GetFloatArray(*name) : none;
}
const std::vector<Vector4>& MaterialPropertyBlock::GetVectorArray(int nameID) const {
  static const std::vector<Vector4> none;
  const std::string* name = Shader::FindProperty(nameID);
  return name ? GetVectorArray(*name) : none;
}
const std::vector<Matrix4x4>& MaterialPropertyBlock::GetMatrixArray(int nameID) const {
  static const std::vector<Matrix4x4> none;
  const std::string* name = Shader::FindProperty(nameID);
  return name ? GetMatrixArray(*name) : none;
}

}  // namespace engine
