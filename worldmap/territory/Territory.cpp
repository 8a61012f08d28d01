#include "worldmap/territory/Territory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "worldmap/territory/TerritoryManager.h"
#include "worldmap/world/WorldDataHelper.h"

namespace Lumora::GameFramework {

std::optional<Color24> Territory::Ordinals::Get(int64_t aid) {
  if (auto it = masks.find(aid); it != masks.end()) return it->second;
  if (masks.size() >= 65535) return std::nullopt;
  const auto ordinal = static_cast<int32_t>(masks.size() + 1);
  const Color24 c{0, static_cast<uint8_t>(ordinal & 0xFF), static_cast<uint8_t>((ordinal >> 8) & 0xFF)};
  masks.emplace(aid, c);
  ids.emplace(ordinal, aid);
  return c;
}

void Territory::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("FillCountPreBatch", FillCountPreBatch);
}

void Territory::Init(TerritoryManager* manager) {
  StopFill();
  m_manager = manager;
  m_localPosition = transform()->LocalPosition();
  m_shownPosition = m_localPosition;
  m_width = std::max(1, static_cast<int32_t>(transform()->LocalScale().x));
  m_halfWidth = m_width / 2;
  if (!m_mask) {
    m_mask = engine::Ref<engine::Texture2D>(
        engine::Texture2D::Create(m_width, m_width, engine::TextureFormat::RGB24, "territory_mask"));
  } else {
    m_mask->Reinitialize(m_width, m_width, engine::TextureFormat::RGB24);
  }
  if (auto* renderer = gameObject()->GetComponent<engine::MeshRenderer>()) {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    block.SetTexture("_MainTex", m_mask.Get());
    renderer->SetPropertyBlock(block);
  }
  std::fill(m_mask->GetPixelData().begin(), m_mask->GetPixelData().end(), uint8_t{0});
  m_mask->Apply(false);
  m_fill.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_width), Color24{});
  m_shown.Clear();
}

void Territory::OnDestroy() { StopFill(); }

void Territory::StopFill() {
  if (m_running) StopCoroutine(m_fillRoutine);
  m_fillRoutine = {};
  m_running = false;
}

void Territory::SetDirty() {
  m_dirty = true;
  StopFill();
}

void Territory::SetLocked(bool locked) {
  m_locked = locked;
  if (locked) StopFill();
}

void Territory::SetPosition(int32_t x, int32_t z) {
  m_position[0] = x;
  m_position[1] = z;
  SetDirty();
}

void Territory::Refresh() {
  if (!m_dirty || m_locked || !m_mask || !m_manager) return;
  m_dirty = false;
  m_localPosition.x = static_cast<float>(m_position[0] - m_halfWidth);
  m_localPosition.z = static_cast<float>(m_position[1] - m_halfWidth);
  StopFill();
  m_running = true;
  m_fillRoutine = StartCoroutine(FillRoutine());
  if (!m_fillRoutine.IsRunning()) m_running = false;
}

engine::Routine Territory::FillRoutine() {
  ColorExtension::ResetValue(m_fill);
  co_yield nullptr;
  m_filling.Clear();
  m_filledCount = 0;
  const int32_t cornerX = static_cast<int32_t>(std::floor(m_localPosition.x));
  const int32_t cornerZ = static_cast<int32_t>(std::floor(m_localPosition.z));
  for (const auto& [kid, kingdom] : m_manager->KingdomDatas()) {
    int32_t kx = 0, kz = 0;
    TerritoryManager::GetKingdomOffset(kid, kx, kz);
    const int32_t ox = kx - cornerX, oz = kz - cornerZ;
    m_keys.clear();
    m_keys.reserve(kingdom->buildingIds.size());
    for (const auto& [bid, b] : kingdom->buildingIds) m_keys.push_back(bid);
    std::sort(m_keys.begin(), m_keys.end());
    for (size_t i = 0; i < m_keys.size(); ++i) {
      auto it = kingdom->buildingIds.find(m_keys[i]);
      if (it != kingdom->buildingIds.end()) {
        const TerritoryManager::BuildingData& b = *it->second;
        FillBuilding(b.x, b.z, b.buildingType, b.aid, b.state, ox, oz, kx, kz);
      }
      if (++m_filledCount >= FillCountPreBatch) {
        m_filledCount = 0;
        co_yield nullptr;
      }
    }
  }
  // Complete: the fill and its ordinals become what the screen and the queries see.
  std::memcpy(m_mask->GetPixelData().data(), m_fill.data(), m_fill.size() * sizeof(Color24));
  std::swap(m_shown, m_filling);
  m_shownPosition = m_localPosition;
  m_running = false;
  m_fillRoutine = {};
  m_mask->Apply(false);
  transform()->SetLocalPosition(m_localPosition);
  m_manager->OnTerritoryRefreshCompleted();
}

void Territory::FillBuilding(int32_t bx, int32_t bz, uint8_t type, int64_t aid, uint8_t state, int32_t ox,
                             int32_t oz, int32_t kx, int32_t kz) {
  const WorldBuildingInfo info = WorldDataHelper::GetBuildingInfo(type);
  const int32_t size = info.areaSize;
  const int32_t xMin = bx - info.areaHalfSize, zMin = bz - info.areaHalfSize;
  if (!IsInside(xMin + ox, zMin + oz, size, size)) return;
  int32_t x0 = xMin, x1 = xMin + size, z0 = zMin, z1 = zMin + size;
  if (!m_manager->IsInMap(xMin, xMin + size, zMin, zMin + size)) {
    x0 = std::max(xMin, 0);
    x1 = std::min(xMin + size, m_manager->MapWidth());
    z0 = std::max(zMin, 0);
    z1 = std::min(zMin + size, m_manager->MapWidth());
  }
  const std::optional<Color24> named = m_filling.Get(aid);
  if (!named) {
    m_manager->WarnUncoloured(aid, "the mask names 65,535 alliances already");
    return;
  }
  const Color24 ordinal = *named;
  const int32_t p = m_manager->GetStateFillPriority(state);
  const uint8_t c = m_manager->GetColorByte(aid, state);
  for (int32_t z = z0; z < z1; ++z) {
    for (int32_t x = x0; x < x1; ++x) {
      Color24& pixel = m_fill[static_cast<size_t>(x + ox) + static_cast<size_t>(z + oz) * static_cast<size_t>(m_width)];
      if (pixel.r == 0) {
        if (m_manager->IsInStronghold(x + kx, z + kz, true)) continue;
      } else if (pixel.g != ordinal.g || pixel.b != ordinal.b || pixel.r == c ||
                 p >= m_manager->GetStateFillPriority(
                          static_cast<uint8_t>(TerritoryManager::GetStateFromColorValue(pixel.r)))) {
        continue;
      }
      pixel = {c, ordinal.g, ordinal.b};
    }
  }
}

const Color24* Territory::ShownPixel(int32_t kid, int32_t x, int32_t z) const {
  if (!m_mask || !m_manager) return nullptr;
  int32_t ox = 0, oz = 0;
  m_manager->GetOffset(kid, m_shownPosition, ox, oz);
  const int32_t px = x + ox, pz = z + oz;
  if (!IsInside(px, pz)) return nullptr;
  const auto* pixels = reinterpret_cast<const Color24*>(m_mask->GetRawTextureData().data());
  return pixels + static_cast<size_t>(px) + static_cast<size_t>(pz) * static_cast<size_t>(m_width);
}

Color24 Territory::GetColor(int32_t kid, int32_t x, int32_t z) const {
  const Color24* p = ShownPixel(kid, x, z);
  return p ? *p : Color24::zero();
}

int64_t Territory::GetAlliance(int32_t kid, int32_t x, int32_t z, int32_t& state) const {
  state = static_cast<int32_t>(TerritoryState::Invalid);
  const Color24 c = GetColor(kid, x, z);
  if (c.r == 0) return 0;
  auto it = m_shown.ids.find(c.g | (c.b << 8));
  if (it == m_shown.ids.end()) return 0;
  state = static_cast<int32_t>(TerritoryManager::GetStateFromColorValue(c.r));
  return it->second;
}

bool Territory::InOtherAlliance(int32_t kid, int64_t aid, int32_t x, int32_t z) {
  const Color24 c = GetColor(kid, x, z);
  if (c.r == 0) return false;
  // An alliance without an ordinal is named by no pixel.
  const std::optional<Color24> own = m_shown.Get(aid);
  return !own || c.g != own->g || c.b != own->b;
}

Color24 Territory::GetColorMask(int64_t aid) {
  const std::optional<Color24> mask = m_shown.Get(aid);
  if (!mask && m_manager) m_manager->WarnUncoloured(aid, "the mask names 65,535 alliances already");
  return mask.value_or(Color24::zero());
}

}  // namespace Lumora::GameFramework
