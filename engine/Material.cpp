#include "engine/Material.h"

#include <algorithm>

#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/Texture3D.h"
#include "engine/Texture2DArray.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

template <typename Map, typename T>
void Put(Map& map, std::string_view name, T value) {
  auto it = map.find(name);
  if (it == map.end()) {
    map.emplace(std::string(name), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

template <typename Map, typename T>
T Read(const Map& map, std::string_view name, T fallback) {
  auto it = map.find(name);
  return it == map.end() ? fallback : T(it->second);
}

}  // namespace

Material::Material(std::string name, Shader* shader) : Asset(std::move(name)), m_shader(shader) {}

void Material::SetShader(Shader* shader) { m_shader = shader; }

Material* Material::Create(Shader* shader) { return Create(shader ? shader->Name() : std::string(), shader); }

Material* Material::Create(std::string name, Shader* shader) {
  return Asset::Create<Material>(std::move(name), shader);
}

Material* Material::Create(const Material& source) {
  Material* copy = Create(source.Name(), source.shader());
  copy->CopyPropertiesFromMaterial(source);
  copy->m_enableInstancing = source.m_enableInstancing;
  return copy;
}

bool Material::IsDescription(const Json& d) {
  if (!d.is_object()) return false;
  auto it = d.find("kind");
  return it != d.end() && it->is_string() && it->get<std::string>() == "Material";
}

namespace {

// Four numbers as a vector; false for anything else.
bool Four(const Json& v, Vector4& out) {
  if (!v.is_array() || v.size() != 4) return false;
  float f[4];
  size_t k = 0;
  for (const Json& item : v) {
    if (!item.is_number()) return false;
    f[k++] = item.get<float>();
  }
  out = Vector4(f[0], f[1], f[2], f[3]);
  return true;
}

// The entries of an object member, by key and value; nothing when it is not an object.
template <typename Apply>
void Each(const Json& d, const char* key, Apply&& apply) {
  auto it = d.find(key);
  if (it == d.end() || !it->is_object()) return;
  for (const auto& item : it->items()) apply(item.key(), item.value());
}

}  // namespace

Material* Material::FromJson(std::string name, const Json& d) {
  if (!IsDescription(d)) return nullptr;
  Shader* shader = nullptr;
  if (auto it = d.find("shader"); it != d.end() && it->is_string()) {
    const std::string shaderName = it->get<std::string>();
    shader = Shader::Find(shaderName);
    if (!shader) shader = Shader::Create(shaderName);
  }
  Material* m = Create(std::move(name), shader);
  Each(d, "floats", [&](const std::string& key, const Json& v) {
    if (v.is_number()) m->SetFloat(key, v.get<float>());
  });
  Each(d, "colors", [&](const std::string& key, const Json& v) {
    Vector4 c;
    if (Four(v, c)) m->SetColor(key, Color(c));
  });
  Each(d, "vectors", [&](const std::string& key, const Json& v) {
    Vector4 c;
    if (Four(v, c)) m->SetVector(key, c);
  });
  Each(d, "textures", [&](const std::string& key, const Json& v) {
    if (v.is_string()) m->SetTexture(key, dynamic_cast<Texture2D*>(ResolveAsset(v.get<std::string>(), "Texture2D")));
  });
  if (auto it = d.find("keywords"); it != d.end() && it->is_array()) {
    for (const Json& k : *it) {
      if (k.is_string()) m->EnableKeyword(k.get<std::string>());
    }
  }
  if (auto it = d.find("renderQueue"); it != d.end() && it->is_number_integer()) m->SetRenderQueue(it->get<int>());
  return m;
}

Material* Material::defaultUIMaterial() {
  static Ref<Material> material;
  if (!material) {
    Shader* shader = Shader::Find("UI/Default");
    if (!shader) shader = Shader::Create("UI/Default", {"_MainTex", "_Color"});
    material = Create("Default UI Material", shader);
  }
  return material.Get();
}

bool Material::HasProperty(std::string_view name) const {
  if (const Shader* s = shader(); s && s->HasProperty(name)) return true;
  return m_floats.contains(name) || m_colors.contains(name) || m_vectors.contains(name) ||
         m_matrices.contains(name) || m_textures.contains(name) || m_renderTextures.contains(name) ||
         m_textures3D.contains(name) || m_vectorArrays.contains(name) ||
         m_textureArrays.contains(name);
}

float Material::GetFloat(std::string_view name) const { return Read(m_floats, name, 0.0f); }
void Material::SetFloat(std::string_view name, float value) { Put(m_floats, name, value); }
int Material::GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
Color Material::GetColor(std::string_view name) const { return Read(m_colors, name, Color(0, 0, 0, 0)); }
void Material::SetColor(std::string_view name, const Color& value) { Put(m_colors, name, value); }
Vector4 Material::GetVector(std::string_view name) const { return Read(m_vectors, name, Vector4::Zero()); }
void Material::SetVector(std::string_view name, const Vector4& value) { Put(m_vectors, name, value); }
Matrix4x4 Material::GetMatrix(std::string_view name) const {
  return Read(m_matrices, name, Matrix4x4::Identity());
}
void Material::SetMatrix(std::string_view name, const Matrix4x4& value) { Put(m_matrices, name, value); }

Texture2D* Material::GetTexture(int nameID) const { return GetTexture(Shader::IDToProperty(nameID)); }
void Material::SetTexture(int nameID, Texture2D* value) { SetTexture(Shader::IDToProperty(nameID), value); }
Vector4 Material::GetVector(int nameID) const { return GetVector(Shader::IDToProperty(nameID)); }
void Material::SetVector(int nameID, const Vector4& value) { SetVector(Shader::IDToProperty(nameID), value); }

Texture2D* Material::GetTexture(std::string_view name) const {
  auto it = m_textures.find(name);
  return it == m_textures.end() ? nullptr : it->second.Get();
}

void Material::SetTexture(std::string_view name, Texture2D* value) { Put(m_textures, name, Ref<Texture2D>(value)); }

RenderTexture* Material::GetRenderTexture(std::string_view name) const {
  auto it = m_renderTextures.find(name);
  return it == m_renderTextures.end() ? nullptr : static_cast<RenderTexture*>(it->second.Get());
}

void Material::SetRenderTexture(std::string_view name, RenderTexture* value) {
  Put(m_renderTextures, name, Ref<Object>(value));
}

Texture3D* Material::GetTexture3D(std::string_view name) const {
  auto it = m_textures3D.find(name);
  return it == m_textures3D.end() ? nullptr : dynamic_cast<Texture3D*>(it->second.Get());
}

void Material::SetTexture3D(std::string_view name, Texture3D* value) { Put(m_textures3D, name, Ref<Object>(value)); }

const std::vector<Vector4>& Material::GetVectorArray(std::string_view name) const {
  static const std::vector<Vector4> kNone;
  auto it = m_vectorArrays.find(name);
  return it == m_vectorArrays.end() ? kNone : it->second;
}

void Material::SetVectorArray(std::string_view name, const std::vector<Vector4>& values) {
  Put(m_vectorArrays, name, values);
}

Texture2DArray* Material::GetTextureArray(std::string_view name) const {
  auto it = m_textureArrays.find(name);
  return it == m_textureArrays.end() ? nullptr : static_cast<Texture2DArray*>(it->second.Get());
}

void Material::SetTextureArray(std::string_view name, Texture2DArray* value) {
  Put(m_textureArrays, name, Ref<Object>(value));
}

void Material::EnableKeyword(std::string_view keyword) {
  if (!IsKeywordEnabled(keyword)) m_keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(m_keywords, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  m_floats = other.m_floats;
  m_colors = other.m_colors;
  m_vectors = other.m_vectors;
  m_matrices = other.m_matrices;
  m_textures = other.m_textures;
  m_renderTextures = other.m_renderTextures;
  m_textures3D = other.m_textures3D;
  m_vectorArrays = other.m_vectorArrays;
  m_textureArrays = other.m_textureArrays;
  m_keywords = other.m_keywords;
  m_renderQueue = other.m_renderQueue;
}

MaterialSnapshot Material::Snapshot() const {
  MaterialSnapshot s;
  SnapshotInto(s);
  return s;
}

void Material::SnapshotInto(MaterialSnapshot& s) const {
  s.source = Ref<Material>(const_cast<Material*>(this));
  s.name = Name();
  if (const Shader* sh = shader())
    s.shaderName = sh->Name();
  else
    s.shaderName.clear();
  s.floats = m_floats;
  s.colors = m_colors;
  s.vectors = m_vectors;
  s.matrices = m_matrices;
  s.textures = m_textures;
  s.renderTextures = m_renderTextures;
  s.textureArrays = m_textureArrays;
  s.keywords = m_keywords;
  s.renderQueue = m_renderQueue;
}

float MaterialSnapshot::GetFloat(std::string_view property) const { return Read(floats, property, 0.0f); }

Vector4 MaterialSnapshot::GetVector(std::string_view property) const {
  return Read(vectors, property, Vector4::Zero());
}

Color MaterialSnapshot::GetColor(std::string_view property) const {
  return Read(colors, property, Color(0.0f, 0.0f, 0.0f, 0.0f));
}

Texture2D* MaterialSnapshot::GetTexture(std::string_view property) const {
  auto it = textures.find(property);
  return it == textures.end() ? nullptr : it->second.Get();
}

}  // namespace engine

namespace engine {

Texture2DArray* MaterialSnapshot::GetTextureArray(std::string_view property) const {
  auto it = textureArrays.find(property);
  return it == textureArrays.end() ? nullptr : static_cast<Texture2DArray*>(it->second.Get());
}

RenderTexture* MaterialSnapshot::GetRenderTexture(std::string_view property) const {
  auto it = renderTextures.find(property);
  return it == renderTextures.end() ? nullptr : static_cast<RenderTexture*>(it->second.Get());
}

}  // namespace engine
