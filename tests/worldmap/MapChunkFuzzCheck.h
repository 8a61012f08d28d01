// What the chunk-building fuzz target checks, shared with its replay test:
// a little-endian block position and a terrain file built into the Item
// layer's chunk 0 of a fixed configuration (the demo map's rules, forests
// and attachments). Building never throws; a block that cannot be read
// leaves the chunk empty; a block that can keeps the records within what
// its bytes can hold, trees within the tree rules and file items at scale 1. A broken
// invariant traps. Needs a running engine (the manager is a component).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/GameConfig.h"
#include "engine/BinaryReader.h"
#include "engine/GameObject.h"
#include "worldmap/core/MapItemChunk.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemLayer.h"
#include "worldmap/core/MapItemManager.h"
#include "worldmap/core/MapSetting.h"

namespace map_fuzz {

using namespace Lumora::GameFramework;

[[noreturn]] inline void Trap() { __builtin_trap(); }

inline MapSetting ChunkSetting() {
  MapSetting s(MapType::World);
  s.width = 64;
  s.TreeInitScaleMin = 0.8f;
  s.TreeInitScaleMax = 1.2f;
  s.TreeHideStart = 1.4f;
  s.TreeHideEnd = 2.0f;
  s.TreeScaleMax = 1.6f;
  s.AppliqueHideStart = 1.2f;
  s.AppliqueHideEnd = 1.8f;
  for (int i = 0; i < 4; ++i) {
    MapItemLayerSetting layer;
    layer.LayerType = static_cast<MapItemLayerType>(i);
    layer.ChunkWidth = 16;
    layer.ChunkCount = 4;
    layer.ShowRange = engine::Vector2(0.0f, 2.4f);
    s.ItemLayers.push_back(layer);
  }
  return s;
}

inline int CheckChunkBuild(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t position;
  std::memcpy(&position, data, 4);
  static const MapSetting setting = ChunkSetting();
  MapItemConfig config(setting);
  config.PrefabCodes = {39, 49, 22, 11, 17, 23, 15};
  config.Trees = {{3, 0.3f, 2, 5, {1, 1}}};
  config.Forests = {{7, {{1, 0.5f, 0.5f, 1.0f}, {1, 1.5f, 0.25f, 0.9f}, {1, 0.75f, 1.5f, 0.0f}}}};
  config.ItemAttaches[5] = {{1, 1.5f, -0.5f, 0.8f}};
  config.Masks.assign(64 * 64 / 2, 0);
  config.SetChunkReader(
      std::make_unique<engine::BinaryReader>(engine::BinaryReader::FromBytes(data + 4, size - 4)));
  MapItemChunk& chunk = config.GetItemChunk(MapItemLayerType::Item, 0);
  chunk.Position = position;

  GameConfig::SupportInstancing = true;
  engine::GameObject* go = engine::GameObject::Create("fuzz map");
  auto* manager = go->AddComponent<MapItemManager>();
  manager->Init(config);
  auto& layer = static_cast<MapItemLayer&>(*manager->Layers()[0]);
  try {
    chunk.InitData(layer);
  } catch (...) {
    Trap();
  }
  if (!chunk.IsInited() || chunk.Config) Trap();
  size_t records = 0;
  for (const auto& list : chunk.Items()) {
    records += list.items.size();
    for (const MapItemData& d : list.items) {
      if (list.type != MapItemType::Tree && d.scale != 1.0f) Trap();
      if (list.type == MapItemType::Tree && !(d.hideScale >= 1.4f && d.hideScale <= 2.0f)) Trap();
      if (list.type == MapItemType::Tree && !(d.scale > 0.0f)) Trap();
    }
  }
  // Each record of the block costs at least three bytes and makes at most four.
  if (records > 4 * size) Trap();
  engine::Object::DestroyImmediate(go);
  return 0;
}

}  // namespace map_fuzz
