/*
 * Sizes a stronghold's square and passes its colour and side length to the shader through a
 * property block. Init may be called again whenever the owner or width changes; the renderer is
 * looked up on the first call only.
 */
#include "worldmap/territory/TerritoryStronghold.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

void TerritoryStronghold::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  // The enum travels through a plain integer, copied out before and back after, so the same code
  // serves both loading and saving.
  auto state = static_cast<int32_t>(DefaultState);
  s.Field("DefaultState", state);
  DefaultState = static_cast<TerritoryState>(state);
}

void TerritoryStronghold::Init(int64_t aid, int32_t width) {
  transform()->SetLocalScale(engine::Vector3(static_cast<float>(width), 1.0f, static_cast<float>(width)));
  if (!m_initialised) {
    m_initialised = true;
    m_renderer = engine::Ref<engine::MeshRenderer>(gameObject()->GetComponent<engine::MeshRenderer>());
  }
  const TerritoryState state = aid != 0 ? TerritoryState::Active : DefaultState;
  TerritoryManager* m = WorldMapController::Instance ? WorldMapController::Instance->config.TerritoryMgr.Get() : nullptr;
  // Without a map controller or territory manager the colour is left as the block last held it,
  // while the size is still updated.
  if (m) m_block.SetFloat("_ColorValue", m->GetColorFloat(aid, static_cast<uint8_t>(state)));
  m_block.SetFloat("_Size", static_cast<float>(width));
  if (engine::MeshRenderer* r = m_renderer.Get()) r->SetPropertyBlock(m_block);
}

}  // namespace Lumora::GameFramework
