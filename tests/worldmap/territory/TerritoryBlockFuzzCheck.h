// What the territory block fuzz target checks, shared with its replay test:
// the first nine bytes pick the field widths (-1 to 9; 9 is past what a
// field may have), the rest is a kingdom's block. After the parse no parse
// runs, both maps of the kingdom hold the same buildings, each under its own
// id and cell, and they are exactly those of a plain reading of the block
// in which a later building replaces an earlier one of the same id or cell.
// A broken invariant traps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "core/BytePackHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/territory/TerritoryManager.h"

namespace territory_block_fuzz {

using namespace Lumora::GameFramework;

[[noreturn]] inline void Fail() { __builtin_trap(); }

inline void Quiet() { engine::Logger::SetStderrEnabled(false); }

constexpr int32_t kWidth = 64;

struct Entry {
  int64_t aid;
  uint32_t bid;
  int16_t x, z;
  uint8_t type, state;
};

// The plain reading: stops at the end; a step that consumed nothing ends its loop.
inline std::vector<Entry> Reference(std::span<const uint8_t> bytes, const TerritoryManager::DataFieldSize& f) {
  std::vector<Entry> out;
  int index = 0;
  auto read = [&](int width, uint64_t& v) {
    if (width <= 0) {
      v = 0;
      return true;
    }
    if (width > 8 || static_cast<size_t>(index) + static_cast<size_t>(width) > bytes.size()) return false;
    v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | bytes[static_cast<size_t>(index++)];
    return true;
  };
  uint64_t v = 0;
  if (!read(f.aCount, v)) return out;
  const auto aCount = static_cast<int32_t>(v);
  for (int32_t a = 0; a < aCount; ++a) {
    const int start = index;
    uint64_t aid = 0, g = 0;
    if (!read(f.aid, aid) || !read(f.gCount, g)) return out;
    for (int32_t gi = 0; gi < static_cast<int32_t>(g); ++gi) {
      const int groupStart = index;
      uint64_t type = 0, count = 0;
      if (!read(f.buildingType, type) || !read(f.buildingCount, count)) return out;
      for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
        const int bStart = index;
        uint64_t bid = 0, x = 0, z = 0, state = 0;
        if (!read(f.bid, bid) || !read(f.x, x) || !read(f.z, z) || !read(f.state, state)) return out;
        out.push_back({static_cast<int64_t>(aid), static_cast<uint32_t>(bid), static_cast<int16_t>(x),
                       static_cast<int16_t>(z), static_cast<uint8_t>(type), static_cast<uint8_t>(state)});
        if (index == bStart) break;
      }
      if (index == groupStart) break;
    }
    if (index == start) break;
  }
  return out;
}

inline int Check(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  TerritoryManager::DataFieldSize f;
  int32_t* widths[] = {&f.aCount, &f.aid, &f.gCount, &f.buildingType, &f.buildingCount, &f.bid, &f.x, &f.z, &f.state};
  for (int i = 0; i < 9; ++i) *widths[i] = data[i] % 11 - 1;
  const std::span<const uint8_t> block(data + 9, size - 9);

  MapSetting setting(MapType::World);
  setting.width = kWidth;
  MapItemConfig config(setting);
  auto* go = engine::GameObject::Create("TerritoryFuzz");
  auto* mgr = go->AddComponent<TerritoryManager>();
  mgr->FillCountPreBatch = 1 << 30;  // the whole block in one step
  mgr->Init(setting, config);
  mgr->SetDataFieldSize(f.aCount, f.aid, f.gCount, f.buildingType, f.buildingCount, f.bid, f.x, f.z, f.state);
  mgr->SetTerritoryData(1, 0, 0, block);
  if (mgr->IsParsing()) Fail();

  std::map<uint32_t, Entry> byId;
  std::map<int32_t, uint32_t> byCell;
  for (const Entry& e : Reference(block, f)) {
    const int32_t cell = e.x + e.z * kWidth;
    if (auto it = byCell.find(cell); it != byCell.end()) {
      byId.erase(it->second);
      byCell.erase(it);
    }
    if (auto it = byId.find(e.bid); it != byId.end()) {
      byCell.erase(it->second.x + it->second.z * kWidth);
      byId.erase(it);
    }
    byId[e.bid] = e;
    byCell[cell] = e.bid;
  }
  const TerritoryManager::KingdomData* k = nullptr;
  if (!mgr->FindKingdom(1, k)) Fail();
  if (k->buildingIds.size() != byId.size() || k->buildingPositions.size() != byId.size()) Fail();
  for (const auto& [bid, b] : k->buildingIds) {
    auto it = byId.find(bid);
    if (it == byId.end() || b->bid != bid) Fail();
    const Entry& e = it->second;
    if (b->aid != e.aid || b->x != e.x || b->z != e.z || b->buildingType != e.type || b->state != e.state) Fail();
    auto at = k->buildingPositions.find(mgr->GetGridID(b->x, b->z));
    if (at == k->buildingPositions.end() || at->second != b) Fail();
  }
  mgr->Dispose();
  engine::Object::DestroyImmediate(go);
  return 0;
}

}  // namespace territory_block_fuzz
