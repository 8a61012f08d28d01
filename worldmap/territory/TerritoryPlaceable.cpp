/*
 * Paints a square single-channel mask of the cells around a centre where a chosen building type
 * may be placed, then answers cell queries from it. Init and SetPosition only record their input
 * and mark the mask dirty; Refresh does the work, clearing the mask and running FillBuilding for
 * the own alliance's active buildings in ascending id order. FillBuilding grows marks outward in a
 * scratch grid through Mark and Spread, then copies the positive ones into the mask. IsCanPut
 * reads that mask through the offsets Refresh stored with it.
 */
#include "worldmap/territory/TerritoryPlaceable.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldDataHelper.h"

namespace Lumora::GameFramework {

void TerritoryPlaceable::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("disableModify", disableModify);
}

// Runs on every enable but builds the mask only once, so a later change of scale does not resize
// it. The local x scale is the side in cells, at least 1.
void TerritoryPlaceable::OnEnable() {
  if (!m_mask) {
    m_width = std::max(1, static_cast<int32_t>(transform()->LocalScale().x));
    m_halfWidth = m_width / 2;
    m_mask = engine::Ref<engine::Texture2D>(
        engine::Texture2D::Create(m_width, m_width, engine::TextureFormat::R8, "placeable_mask"));
    if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) {
      engine::MaterialPropertyBlock block;
      // The renderer's current block is read first so that its other properties survive when the
      // texture is added.
      renderer->GetPropertyBlock(block);
      block.SetTexture("_MainTex", m_mask.Get());
      renderer->SetPropertyBlock(block);
    }
  }
  // Keeps the y coordinate, since Refresh replaces only x and z.
  m_localPosition = transform()->LocalPosition();
}

// The manager is used at once and must not be null. Call this before the first Refresh, which does
// nothing without a manager.
void TerritoryPlaceable::Init(TerritoryManager* manager, int32_t kid, uint8_t buildingType) {
  m_manager = manager;
  m_kid = kid;
  m_buildingType = buildingType;
  m_visible = gameObject()->activeSelf();
  TerritoryManager::GetKingdomOffset(kid, m_kx, m_kz);
  m_color = manager->GetColorByte(0, static_cast<uint8_t>(TerritoryState::Placeable));
  m_dirty = true;
}

void TerritoryPlaceable::SetPosition(int32_t x, int32_t z) {
  m_position[0] = x;
  m_position[1] = z;
  m_dirty = true;
}

void TerritoryPlaceable::SetActive(bool active) {
  if (active == m_visible) return;
  m_visible = active;
  gameObject()->SetActive(active);
}

// Example: an existing building of size 3 with area half size 5 and a placed one of size 2 with
// area half size 4 give expand 4 + 2 = 6, half 5 + 6 = 11 and width 3 + 22 = 25. A placed type
// without an area gets expand 0, which switches off the widening in FillBuilding.
TerritoryPlaceable::BuildingPlaceableInfo TerritoryPlaceable::GetPlaceableInfo(uint8_t existingType,
                                                                              uint8_t placedType) {
  const int32_t key = existingType | (placedType << 16);
  if (auto it = m_buildingInfo.find(key); it != m_buildingInfo.end()) return it->second;
  const WorldBuildingInfo e = WorldDataHelper::GetBuildingInfo(existingType);
  const WorldBuildingInfo p = WorldDataHelper::GetBuildingInfo(placedType);
  BuildingPlaceableInfo info;
  info.expand = p.areaHalfSize > 0 ? p.areaHalfSize + p.buildingSize : 0;
  info.half = e.areaHalfSize + info.expand;
  info.width = e.buildingSize + 2 * info.half;
  m_buildingInfo.emplace(key, info);
  return info;
}

void TerritoryPlaceable::Refresh() {
  // The dirty flag stays set on these exits and when the kingdom is not found, so the work is made
  // up once the object is visible and has data.
  if (!m_dirty || !m_visible || !m_manager || !m_mask) return;
  const TerritoryManager::KingdomData* kingdom = nullptr;
  if (!m_manager->FindKingdom(m_kid, kingdom)) {
    SetActive(false);
    return;
  }
  m_dirty = false;
  m_localPosition.x = static_cast<float>(m_position[0] - m_halfWidth);
  m_localPosition.z = static_cast<float>(m_position[1] - m_halfWidth);
  // The offsets turn a kingdom cell into a mask pixel. With kingdom offset 0, centre 50 and half
  // width 20, m_ox is -30, so cell 50 lands on pixel 20, the middle.
  m_ox = m_kx - (m_position[0] - m_halfWidth);
  m_oz = m_kz - (m_position[1] - m_halfWidth);
  std::span<uint8_t> data = m_mask->GetPixelData();
  std::fill(data.begin(), data.end(), uint8_t{0});
  // Ascending ids: a pixel painted by an earlier building counts as valid for a later one.
  std::vector<uint32_t> ids;
  ids.reserve(kingdom->buildingIds.size());
  for (const auto& [bid, b] : kingdom->buildingIds) ids.push_back(bid);
  std::sort(ids.begin(), ids.end());
  const int64_t own = WorldDataHelper::Data.AllianceId;
  for (uint32_t bid : ids) {
    const TerritoryManager::BuildingData& b = *kingdom->buildingIds.at(bid);
    if (b.aid == own && b.state == static_cast<uint8_t>(TerritoryState::Active)) {
      FillBuilding(b.x, b.z, b.buildingType, b.aid);
    }
  }
  transform()->SetLocalPosition(m_localPosition);
  m_mask->Apply(false);
  // Comes last, so the manager is told when mask, offsets and position already agree.
  m_manager->OnPlaceableRefreshCompleted();
}

bool TerritoryPlaceable::IsValidCell(int32_t x, int32_t z) const {
  return m_manager->IsInMap(x, z) && !m_manager->IsInStronghold(x, z, false) &&
         !m_manager->InOtherAllianceArea(m_kid, m_gridAid, x, z);
}

// The first decision for a grid cell stands: a blocked cell stays -1 and a marked one keeps its
// mark, whatever later sweeps ask for. The caller must have set the grid origin and checked that
// the grid lies inside the mask.
void TerritoryPlaceable::Mark(int32_t i, int32_t j, int8_t mark) {
  int8_t& cell = m_buffer[static_cast<size_t>(i + j * m_gridWidth)];
  if (cell != 0) return;
  const int32_t x = m_gridX + i, z = m_gridZ + j;
  const uint8_t pixel =
      m_mask->GetRawTextureData()[static_cast<size_t>(x + m_ox) + static_cast<size_t>(z + m_oz) * static_cast<size_t>(m_width)];
  cell = pixel == 0 && !IsValidCell(x, z) ? int8_t{-1} : mark;
}

// One sweep: around every cell holding `from` before it began, the cells at
// most `radius` steps away in x and in z take `mark`.
void TerritoryPlaceable::Spread(int8_t from, int32_t radius, int8_t mark) {
  m_sources.clear();
  const int32_t n = m_gridWidth * m_gridWidth;
  for (int32_t k = 0; k < n; ++k) {
    if (m_buffer[static_cast<size_t>(k)] == from) m_sources.push_back(k);
  }
  for (int32_t k : m_sources) {
    // Grid cells are stored row by row: with a width of 25, k = 53 is column 3 of row 2.
    const int32_t si = k % m_gridWidth, sj = k / m_gridWidth;
    for (int32_t j = std::max(0, sj - radius); j <= std::min(m_gridWidth - 1, sj + radius); ++j) {
      for (int32_t i = std::max(0, si - radius); i <= std::min(m_gridWidth - 1, si + radius); ++i) Mark(i, j, mark);
    }
  }
}

void TerritoryPlaceable::FillBuilding(int32_t bx, int32_t bz, uint8_t type, int64_t aid) {
  const BuildingPlaceableInfo info = GetPlaceableInfo(type, m_buildingType);
  const int32_t width = info.width;
  const int32_t xMin = bx - info.half, zMin = bz - info.half;
  const int32_t px = xMin + m_ox, pz = zMin + m_oz;
  // A grid that does not fit is skipped whole, not clipped, which keeps the pixel indices here and
  // in Mark in range.
  if (width <= 0 || px < 0 || pz < 0 || px + width >= m_width || pz + width >= m_width) return;
  // The buffer only grows; a smaller building uses its front part with its own width as the
  // stride.
  if (m_bufferWidth < width) {
    m_bufferWidth = width;
    m_buffer.assign(static_cast<size_t>(width) * static_cast<size_t>(width), 0);
  }
  m_gridWidth = width;
  m_gridX = xMin;
  m_gridZ = zMin;
  m_gridAid = aid;
  const int32_t area = WorldDataHelper::GetBuildingInfo(type).areaSize;
  // Seeds the existing building's own area, which begins expand cells in from the grid's edge.
  for (int32_t j = info.expand; j < std::min(width, info.expand + area); ++j) {
    for (int32_t i = info.expand; i < std::min(width, info.expand + area); ++i) Mark(i, j, 1);
  }
  if (info.expand > 0) {
    // With expand 6, the first sweep adds a ring of 1 around the area and the second goes 5
    // further, reaching the grid's edge. Blocked cells of the first ring spread nothing, so the
    // last sweep starts from the area again and reaches up to 5 cells past them.
    Spread(1, 1, 2);
    Spread(2, info.expand - 1, 3);
    if (!disableModify) Spread(1, info.expand - 1, 2);
  }
  std::span<uint8_t> data = m_mask->GetPixelData();
  const int32_t n = width * width;
  for (int32_t k = 0; k < n; ++k) {
    int8_t& cell = m_buffer[static_cast<size_t>(k)];
    if (cell > 0) {
      const int32_t x = px + k % width, z = pz + k / width;
      data[static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(m_width)] = m_color;
    }
    // Zeroing behind the copy leaves the buffer empty for the next building; a leftover mark would
    // make Mark return early.
    cell = 0;
  }
}

// False without a mask or outside it. After SetPosition the answers still describe the old centre
// until Refresh moves offsets and mask together.
bool TerritoryPlaceable::IsCanPut(int32_t x, int32_t z) const {
  if (!m_mask) return false;
  const int32_t px = x + m_ox, pz = z + m_oz;
  if (px < 0 || pz < 0 || px >= m_width || pz >= m_width) return false;
  return m_mask->GetPixel(px, pz).r > 0.0f;
}

}  // namespace Lumora::GameFramework
