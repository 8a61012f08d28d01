/*
 * Turns the shadow projection asset into global shader values. ApplyRunTime loads the asset,
 * FromJson builds a temporary config from its JSON, and Publish hands the "Build" entry to the
 * shaders, after which the config is destroyed. Malformed input is skipped or defaulted along the
 * way and never stops the load.
 */
#include "render/scene/ShadowConfig.h"

#include <climits>

#include "assets/LoadModule.h"
#include "core/RegisteredModule.h"
#include "engine/Shader.h"

namespace {

// Sixteen numbers row by row; identity for anything else.
engine::Matrix4x4 MatrixFrom(const engine::Json* node, bool* ok) {
  engine::Matrix4x4 m = engine::Matrix4x4::Identity();
  if (!node || !node->is_array() || node->size() != 16) {
    *ok = false;
    return m;
  }
  for (int i = 0; i < 16; ++i) {
    const engine::Json& v = (*node)[static_cast<size_t>(i)];
    if (!v.is_number()) {
      *ok = false;
      return engine::Matrix4x4::Identity();
    }
    // Row by row: number 6 goes to row 1, column 2.
    m(i / 4, i % 4) = v.get<float>();
  }
  return m;
}

const engine::Json* Member(const engine::Json& node, const char* key) {
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

}  // namespace

const ShadowConfig::ShadowData* ShadowConfig::Find(const std::string& name) const {
  for (const ShadowData& data : m_datas) {
    if (data.m_name == name) return &data;
  }
  return nullptr;
}

void ShadowConfig::Publish() const {
  const ShadowData* build = Find("Build");
  // Without a "Build" entry the globals keep their previous values.
  if (!build) return;
  engine::Shader::SetGlobalInt("_ShadowMapMul", build->m_mul);
  engine::Shader::SetGlobalMatrix("_ShadowMatrixMV", build->m_matMV);
  engine::Shader::SetGlobalMatrix("_ShadowMatrixP", build->m_matP);
}

// The caller owns the returned config and must destroy it. It is never null here for bad data: a
// root or list of the wrong form gives a config with no entries.
ShadowConfig* ShadowConfig::FromJson(const engine::Json& data) {
  auto* config = engine::Asset::Create<ShadowConfig>();
  const engine::Json* list = data.is_object() ? Member(data, "m_datas") : nullptr;
  if (!list || !list->is_array()) return config;
  for (const engine::Json& entry : *list) {
    if (!entry.is_object()) continue;
    ShadowData item;
    const engine::Json* name = Member(entry, "m_name");
    // An entry can only be found by its name, so one without a string name is dropped whole.
    if (!name || !name->is_string()) continue;
    item.m_name = name->get<std::string>();
    if (const engine::Json* mul = Member(entry, "m_mul"); mul && mul->is_number_integer()) {
      // Read as long long first so the range can be tested before narrowing; a value outside int
      // leaves m_mul at 0.
      const auto v = mul->get<long long>();
      if (v >= INT_MIN && v <= INT_MAX) item.m_mul = static_cast<int>(v);
    }
    bool ok = true;  // a malformed matrix stays identity
    item.m_matMV = MatrixFrom(Member(entry, "m_matMV"), &ok);
    item.m_matP = MatrixFrom(Member(entry, "m_matP"), &ok);
    config->m_datas.push_back(std::move(item));
  }
  return config;
}

void ShadowConfig::ApplyRunTime() {
  auto* loads = Lumora::GameFramework::FindRegisteredModule<Lumora::GameFramework::LoadModule>();
  if (!loads) return;
  loads->LoadAsset<engine::DataAsset>(
      kAssetPath,
      [](engine::DataAsset* asset) {
        if (!asset) return;
        ShadowConfig* config = FromJson(asset->data());
        config->Publish();
        // The globals have been set by now, so the temporary config is no longer needed.
        engine::Object::DestroyImmediate(config);
      },
      false, Lumora::GameFramework::LoadPriority::NORMAL, true);
}
