#include "engine/Material.h"

#include <algorithm>

#include "engine/Shader.h"
#include "engine/Texture2D.h"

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
  return copy;
}

bool Material::IsDescription(const Json& d) {
  return d.is_object() && d.contains("kind") && d["kind"].is_string() && d["kind"].get<std::string>() == "Material";
}

Material* Material::FromJson(std::string name, const Json& d) {
  if (!IsDescription(d)) return nullptr;
  Shader* shader = nullptr;
  if (auto it = d.find("shader"); it != d.end() && it->is_string()) {
    const std::string shaderName = it->get<std::string>();
    shader = Shader::Find(shaderName);
    if (!shader) shader = Shader::Create(shaderName);
  }
  Material* m = Create(std::move(name), shader);
  const auto each = [&](const char* key, auto&& apply) {
    if (auto it = d.find(key); it != d.end() && it->is_object()) {
      for (auto p = it->begin(); p != it->end(); ++p) apply(p.key(), p.value());
    }
  };
  const auto four = [](const Json& v, Vector4& out) {
    if (!v.is_array() || v.size() != 4) return false;
    for (size_t k = 0; k < 4; ++k) {
      if (!v[k].is_number()) return false;
    }
    out = Vector4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
    return true;
  };
  each("floats", [&](const std::string& key, const Json& v) {
    if (v.is_number()) m->SetFloat(key, v.get<float>());
  });
  each("colors", [&](const std::string& key, const Json& v) {
    Vector4 c;
    if (four(v, c)) m->SetColor(key, Color(c));
  });
  each("vectors", [&](const std::string& key, const Json& v) {
    Vector4 c;
    if (four(v, c)) m->SetVector(key, c);
  });
  each("textures", [&](const std::string& key, const Json& v) {
    if (!v.is_string()) return;
    m->SetTexture(key, dynamic_cast<Texture2D*>(ResolveAsset(v.get<std::string>(), "Texture2D")));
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
         m_matrices.contains(name) || m_textures.contains(name);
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

Texture2D* Material::GetTexture(std::string_view name) const {
  auto it = m_textures.find(name);
  return it == m_textures.end() ? nullptr : it->second.Get();
}

void Material::SetTexture(std::string_view name, Texture2D* value) { Put(m_textures, name, Ref<Texture2D>(value)); }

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
  m_keywords = other.m_keywords;
  m_renderQueue = other.m_renderQueue;
}

}  // namespace engine
