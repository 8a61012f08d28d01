#include "devtools/MipmapVisualization.h"

#include <algorithm>

#include "assets/LoadModule.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Shader.h"
#include "engine/Transform.h"

namespace Lumora::GameFramework {

engine::Color MipmapVisualization::LevelColor(int level) const {
  const engine::Color* colors[kLevels] = {&ColorMipmap4096, &ColorMipmap2048, &ColorMipmap1024, &ColorMipmap512,
                                          &ColorMipmap256,  &ColorMipmap128,  &ColorMipmap64,   &ColorMipmap32,
                                          &ColorMipmap16,   &ColorMipmap8,    &ColorMipmap4,    &ColorMipmap2,
                                          &ColorMipmap1};
  return *colors[std::clamp(level, 0, kLevels - 1)];
}

void MipmapVisualization::OnEnable() {
  if (!m_texture.Get()) {
    engine::Texture2D* texture = engine::Texture2D::Create(kSize, kSize, engine::TextureFormat::RGB24);
    texture->SetMipChain(true);
    for (int level = 0; level < kLevels; ++level) texture->FillMipLevel(level, LevelColor(level));
    // The levels are the point: uploading must not rebuild them from level 0.
    texture->Apply(false);
    m_texture = engine::Ref<engine::Texture2D>(texture);
    LoadModule* loads = LoadModule::Instance();
    engine::Shader* shader = loads ? loads->GetShader(kShader) : engine::Shader::Find(kShader);
    engine::Material* material = engine::Material::Create(shader);
    material->SetMainTexture(texture);
    m_material = engine::Ref<engine::Material>(material);
  }
  std::vector<engine::Renderer*> renderers;
  for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
    engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
    if (!scene) continue;
    for (engine::GameObject* root : scene->GetRootGameObjects()) root->GetComponentsInChildren<engine::Renderer>(renderers);
  }
  for (engine::Renderer* renderer : renderers) {
    const bool recorded = std::any_of(m_items.begin(), m_items.end(),
                                      [renderer](const auto& item) { return item.first.Get() == renderer; });
    if (!recorded) m_items.emplace_back(renderer, renderer->sharedMaterial());
  }
  for (const auto& [renderer, original] : m_items) {
    if (engine::Renderer* r = renderer.Get()) r->SetMaterial(m_material.Get());
  }
}

void MipmapVisualization::OnDisable() {
  for (const auto& [renderer, original] : m_items) {
    if (engine::Renderer* r = renderer.Get()) r->SetSharedMaterial(original.Get());
  }
  m_items.clear();
}

}  // namespace Lumora::GameFramework
