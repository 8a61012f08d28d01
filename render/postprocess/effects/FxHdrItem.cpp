/*
 * Registers renderers with the bloom and keeps references to both, so that OnDisable can undo
 * exactly what Init did.
 */
#include "render/postprocess/effects/FxHdrItem.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "render/postprocess/PostProcessManager.h"
#include "render/postprocess/effects/TdBloom.h"

void FxHdrItem::Init() {
  // Never set: each enable and the first frame offer the renderers again.
  if (m_Initialized) return;
  TdBloom* bloom = PostProcessManager::GetPostProcess<TdBloom>();
  m_TdBloom = bloom;
  if (!bloom) return;
  std::vector<engine::Renderer*> renderers;
  gameObject()->GetComponentsInChildren<engine::Renderer>(renderers);
  // Init runs more than once per enable; clearing keeps the list free of duplicates.
  m_Renderers.clear();
  for (engine::Renderer* r : renderers) {
    m_Renderers.emplace_back(r);
    bloom->AddRenderer(r);
  }
}

void FxHdrItem::OnDisable() {
  m_Initialized = false;
  if (TdBloom* bloom = m_TdBloom.Get()) {
    for (const auto& r : m_Renderers) {
      // A renderer destroyed in the meantime resolves to null and is skipped.
      if (engine::Renderer* renderer = r.Get()) bloom->RemoveRenderer(renderer);
    }
  }
  m_TdBloom.Reset();
  m_Renderers.clear();
}
