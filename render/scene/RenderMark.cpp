/*
 * Switches a set of renderers between grey material copies and their stored shared materials.
 * Awake fills m_dic, which SetGray walks, so a renderer that joins m_renders later is not affected
 * until Awake runs again. m_isGray holds the last requested state and turns repeated requests into
 * no-ops.
 */
#include "render/scene/RenderMark.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"

void RenderMark::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_renders", m_renders);
}

void RenderMark::InitData() {
  std::vector<engine::Renderer*> found;
  gameObject()->GetComponentsInChildren(found, false);
  m_renders.assign(found.begin(), found.end());
}

void RenderMark::Awake() {
  // A list that was filled in beforehand wins; the search is only the fallback.
  if (m_renders.empty()) InitData();
  m_dic.clear();
  for (const auto& ref : m_renders) {
    engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    // A renderer listed twice gets one entry, so SetGray handles it once per switch.
    const bool stored = std::any_of(m_dic.begin(), m_dic.end(), [&](const auto& e) { return e.first.Get() == renderer; });
    if (!stored) m_dic.emplace_back(renderer, renderer->sharedMaterials());
  }
}

void RenderMark::SetGray(bool isGray) {
  if (isGray == m_isGray) return;
  m_isGray = isGray;
  for (auto& [ref, shared] : m_dic) {
    engine::Renderer* renderer = ref.Get();
    if (!renderer) continue;
    if (isGray) {
      std::vector<engine::Ref<engine::Material>> own;
      for (engine::Material* m : renderer->materials()) {
        if (m) m->EnableKeyword(kGrayKeyword);
        // Null slots are kept too, so that the materials stay at their submesh indices.
        own.emplace_back(m);
      }
      renderer->SetMaterials(std::move(own));
    } else {
      for (const auto& held : renderer->sharedMaterials()) {
        engine::Material* m = held.Get();
        // Only the copies go; a slot still holding a stored material is kept.
        if (m && std::none_of(shared.begin(), shared.end(), [m](const auto& s) { return s.Get() == m; })) {
          engine::Object::Destroy(m);
        }
      }
      // Comes after the loop above, which finds the copies through the renderer; once the stored
      // materials are back, the copies could no longer be reached that way.
      renderer->SetSharedMaterials(shared);
    }
  }
}
