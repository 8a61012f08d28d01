/*
 * Places a kingdom tile and switches its fog, state mask and resource decoration according to the
 * controller's answers. Init fixes the offset first, because the kingdom id is looked up from it
 * in both Refresh and RefreshState. These two can then be run again on their own when kingdom data
 * changes. Parts that are not assigned are skipped.
 */
#include "worldmap/world/WorldTerrain.h"

#include "engine/Serializer.h"
#include "worldmap/world/WorldDataHelper.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {

void WorldTerrain::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("Minimap", Minimap);
  s.Field("Resource", Resource);
  s.Field("FogRenderer", FogRenderer);
  s.Field("StateMask", StateMask);
  s.Field("SimpleFog", SimpleFog);
  s.Field("SimpleFogWidth", SimpleFogWidth);
}

void WorldTerrain::Init(int32_t width, int32_t x, int32_t z) {
  // The offset is in cells, not tiles: width 100 and tile (2, -1) give (200, -100).
  m_offset = {width * x, width * z};
  transform()->SetLocalPosition(
      engine::Vector3(static_cast<float>(m_offset[0]), 0.0f, static_cast<float>(m_offset[1])));
  // Takes over the plane's real state, since SetFogVisible returns early when its flag already
  // matches and a stale flag would suppress a needed switch.
  if (engine::GameObject* fog = SimpleFog.Get()) m_fogVisible = fog->activeSelf();
  Refresh();
  RefreshState();
}

// Uses the controller without a null check, so callers test Instance first.
int32_t WorldTerrain::KingdomId() const {
  return WorldMapController::Instance->GetKingdomId(m_offset[0], m_offset[1]);
}

void WorldTerrain::Refresh() {
  WorldMapController* controller = WorldMapController::Instance;
  if (!controller) return;
  const int32_t kid = KingdomId();
  if (engine::Renderer* fogRenderer = FogRenderer.Get()) {
    bool visible = controller->GetKingdomHasFog(kid);
    // The own kingdom's fog also waits for the fog data.
    if (visible && kid != 0 && kid == WorldDataHelper::Data.KingdomId) visible = WorldDataHelper::IsNeedFog();
    fogRenderer->gameObject()->SetActive(visible);
  }
  if (engine::GameObject* fog = SimpleFog.Get()) {
    const int32_t status = controller->GetKingdomFogStatus(kid);
    if (status == 0) {
      SetFogVisible(false);
    } else {
      SetFogVisible(true);
      // Status 2 takes SimpleFogWidth[1]. A nonzero status outside the list still shows the plane,
      // at the scale it already has.
      if (status >= 1 && static_cast<size_t>(status) <= SimpleFogWidth.size()) {
        const auto width = static_cast<float>(SimpleFogWidth[static_cast<size_t>(status - 1)]);
        fog->transform()->SetLocalScale(engine::Vector3(width, 0.0f, width));
      }
    }
  }
}

void WorldTerrain::RefreshState() {
  if (!WorldMapController::Instance) return;
  engine::GameObject* mask = StateMask.Get();
  if (!mask) return;
  mask->SetActive(WorldMapController::Instance->GetKingdomState(KingdomId()) == 1);
}

void WorldTerrain::ShowResource(bool visible) {
  if (engine::Transform* resource = Resource.Get()) resource->gameObject()->SetActive(visible);
}

void WorldTerrain::SetFogVisible(bool visible) {
  if (visible == m_fogVisible) return;
  m_fogVisible = visible;
  if (engine::GameObject* fog = SimpleFog.Get()) fog->SetActive(visible);
}

// Runs again whenever a pooled tile is reactivated, so the material remembered for OnDisable is
// the one in use at that moment.
void WorldTerrain::OnEnable() {
  if (engine::Renderer* fogRenderer = FogRenderer.Get()) m_fogMaterial = fogRenderer->sharedMaterial();
}

// A material the fog renderer was given while the tile showed goes; the shared one comes back.
void WorldTerrain::OnDisable() {
  if (engine::Renderer* fogRenderer = FogRenderer.Get()) fogRenderer->SetSharedMaterial(m_fogMaterial.Get());
}

}  // namespace Lumora::GameFramework
