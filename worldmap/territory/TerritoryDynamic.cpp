#include "worldmap/territory/TerritoryDynamic.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/territory/TerritoryManager.h"

namespace Lumora::GameFramework {

void TerritoryDynamic::Init(TerritoryManager* manager, uint8_t buildingType, int32_t kid, int64_t aid, uint32_t bid,
                            TerritoryState state) {
  const bool first = m_manager == nullptr && !m_mask;
  m_manager = manager;
  m_buildingType = buildingType;
  m_kid = kid;
  m_aid = aid;
  m_bid = bid;
  m_state = state;
  m_info = WorldDataHelper::GetBuildingInfo(buildingType);
  const int32_t width = m_info.areaSize;
  if (first) {
    m_renderer = engine::Ref<engine::MeshRenderer>(gameObject()->GetComponent<engine::MeshRenderer>());
    m_mask = engine::Ref<engine::Texture2D>(
        engine::Texture2D::Create(width, width, engine::TextureFormat::R8, "dynamic_mask"));
    m_width = width;
    Resize(width);
  } else if (width != m_width) {
    m_mask->Reinitialize(width, width, engine::TextureFormat::R8);
    m_width = width;
    Resize(width);
  }
  std::span<uint8_t> data = m_mask->GetPixelData();
  std::fill(data.begin(), data.end(), uint8_t{0});
  m_mask->Apply(false);
}

void TerritoryDynamic::Resize(int32_t width) {
  m_block.SetTexture("_MainTex", m_mask.Get());
  if (engine::MeshRenderer* r = m_renderer.Get()) r->SetPropertyBlock(m_block);
  transform()->SetLocalScale(engine::Vector3(static_cast<float>(width), 1.0f, static_cast<float>(width)));
}

void TerritoryDynamic::MoveTo(int32_t x, int32_t z) {
  int32_t kx = 0, kz = 0;
  TerritoryManager::GetKingdomOffset(m_kid, kx, kz);
  transform()->SetLocalPosition(engine::Vector3(static_cast<float>(kx + x - m_info.areaHalfSize), 0.0f,
                                                static_cast<float>(kz + z - m_info.areaHalfSize)));
}

void TerritoryDynamic::Refresh(int32_t x, int32_t z, uint8_t color) {
  if (!m_manager) return;
  MoveTo(x, z);
  m_intact = true;
  const int32_t size = m_info.areaSize, half = m_info.areaHalfSize;
  std::span<uint8_t> data = m_mask->GetPixelData();
  for (int32_t j = 0; j < size; ++j) {
    for (int32_t i = 0; i < size; ++i) {
      const int32_t cx = x - half + i, cz = z - half + j;
      const bool valid = m_manager->IsInMap(cx, cz) && !m_manager->IsInStronghold(cx, cz, true) &&
                         !m_manager->InOtherAllianceArea(m_kid, m_aid, cx, cz);
      data[static_cast<size_t>(i + j * size)] = valid ? color : uint8_t{0};
      if (!valid) m_intact = false;
    }
  }
  const TerritoryManager::KingdomData* kingdom = nullptr;
  if (m_bid != 0 && m_manager->FindKingdom(m_kid, kingdom)) {
    const int32_t own = m_manager->GetStateFillPriority(static_cast<uint8_t>(m_state));
    const int32_t ax0 = x - half, az0 = z - half;
    for (const auto& [bid, b] : kingdom->buildingIds) {
      if (bid == m_bid || b->aid != m_aid) continue;
      const int32_t other = m_manager->GetStateFillPriority(b->state);
      if (!(own > other || (own == other && bid < m_bid))) continue;
      const WorldBuildingInfo info = WorldDataHelper::GetBuildingInfo(b->buildingType);
      const int32_t bx0 = b->x - info.areaHalfSize, bz0 = b->z - info.areaHalfSize;
      const int32_t x0 = std::max(ax0, bx0), x1 = std::min(ax0 + size, bx0 + info.areaSize);
      const int32_t z0 = std::max(az0, bz0), z1 = std::min(az0 + size, bz0 + info.areaSize);
      for (int32_t cz = z0; cz < z1; ++cz) {
        for (int32_t cx = x0; cx < x1; ++cx) data[static_cast<size_t>((cx - ax0) + (cz - az0) * size)] = 0;
      }
    }
  }
  m_mask->Apply(false);
}

bool TerritoryDynamic::OwnActive(int32_t x, int32_t z) const {
  int32_t state = 0;
  const int64_t aid = m_manager->GetAlliance(m_kid, x, z, state);
  return aid != 0 && aid == m_aid && state == static_cast<int32_t>(TerritoryState::Active);
}

void TerritoryDynamic::RefreshInner(int32_t x, int32_t z) {
  if (!m_manager) return;
  bool pass = true;
  for (int32_t j = 0; j < m_info.buildingSize && pass; ++j) {
    for (int32_t i = 0; i < m_info.buildingSize && pass; ++i) pass = OwnActive(x + i, z + j);
  }
  MoveTo(x, z);
  const int32_t size = m_info.areaSize, half = m_info.areaHalfSize;
  std::span<uint8_t> data = m_mask->GetPixelData();
  const uint8_t placeable = m_manager->GetColorByte(m_aid, static_cast<uint8_t>(TerritoryState::Placeable));
  const uint8_t cannot = m_manager->GetColorByte(m_aid, static_cast<uint8_t>(TerritoryState::CannotPlace));
  for (int32_t j = 0; j < size; ++j) {
    for (int32_t i = 0; i < size; ++i) {
      uint8_t v = cannot;
      if (pass) {
        const int32_t cx = x - half + i, cz = z - half + j;
        v = m_manager->IsInMap(cx, cz) && !m_manager->IsInStronghold(cx, cz, true) && OwnActive(cx, cz) ? placeable
                                                                                                       : uint8_t{0};
      }
      data[static_cast<size_t>(i + j * size)] = v;
    }
  }
  m_mask->Apply(false);
}

}  // namespace Lumora::GameFramework
