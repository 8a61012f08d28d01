#include "garden/GardenItemManager.h"

#include <fmt/format.h>

#include "garden/GardenConfig.h"
#include "garden/GardenItemChunk.h"

namespace Lumora::GameFramework {

void GardenItemManager::Init(GardenConfig& config) {
  m_config = &config;
  calls.push_back("Init");
}

void GardenItemManager::Dispose() {
  calls.push_back("Dispose");
  if (m_config) m_config->Dispose();
  m_config = nullptr;
}

engine::BinaryReader* GardenItemManager::ChunkReader() { return m_config ? m_config->ChunkReader() : nullptr; }

void GardenItemManager::Refresh(const engine::Vector3& position) {
  ++refreshCount;
  lastRefresh = position;
}

void GardenItemManager::RefreshTrees() { calls.push_back("RefreshTrees"); }

void GardenItemManager::RemoveTree(const engine::Vector2Int& cell) {
  calls.push_back(fmt::format("RemoveTree({},{})", cell.x, cell.y));
}

void GardenItemManager::LockTree(int32_t x, int32_t z) { calls.push_back(fmt::format("LockTree({},{})", x, z)); }

int32_t GardenItemManager::GetTreeLevel(int32_t x, int32_t z) {
  GardenItemChunk* chunk = m_config ? m_config->ChunkOfCell(x, z) : nullptr;
  if (!chunk) return 0;
  chunk->Load(*this);
  return chunk->GetTreeLevel(x, z);
}

bool GardenItemManager::GetTreePosition(int32_t x, int32_t z, float& ox, float& oz) {
  GardenItemChunk* chunk = m_config ? m_config->ChunkOfCell(x, z) : nullptr;
  ox = oz = 0.0f;
  if (!chunk) return false;
  chunk->Load(*this);
  return chunk->GetTreePosition(x, z, ox, oz);
}

bool GardenItemManager::GetTreeRandomOffsetPosition(int32_t x, int32_t z, float& dx, float& dz) {
  GardenItemChunk* chunk = m_config ? m_config->ChunkOfCell(x, z) : nullptr;
  dx = dz = 0.0f;
  if (!chunk) return false;
  chunk->Load(*this);
  return chunk->GetTreeRandomOffsetPosition(x, z, dx, dz);
}

void GardenItemManager::ChangeTreeRes(int32_t x, int32_t z, int32_t state) {
  calls.push_back(fmt::format("ChangeTreeRes({},{},{})", x, z, state));
}

void GardenItemManager::SetTreeShake(int32_t x, int32_t z, bool shake, AnimatorProxy* proxy) {
  calls.push_back(fmt::format("SetTreeShake({},{},{},{})", x, z, shake, proxy ? "proxy" : "null"));
}

void GardenItemManager::SetTreeFall(int32_t x, int32_t z) { calls.push_back(fmt::format("SetTreeFall({},{})", x, z)); }

void GardenItemManager::CheckLoadCacheFogTrees() { calls.push_back("CheckLoadCacheFogTrees"); }

}  // namespace Lumora::GameFramework
