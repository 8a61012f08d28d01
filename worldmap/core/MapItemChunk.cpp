/*
 * Builds a chunk's records on the first Show and then hands the same lists to the layer and takes
 * them back. InitData reads the block, seeds the random generator, makes the placed items and then
 * the trees, the bred ones last. The order of random draws is part of the result: adding, dropping
 * or moving one changes what follows. Positions are relative to the chunk until m_area is added.
 */
#include "worldmap/core/MapItemChunk.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/Debuger.h"
#include "engine/Random.h"
#include "worldmap/core/MapConfigHelper.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemLayer.h"
#include "worldmap/core/MapSetting.h"

namespace Lumora::GameFramework {
namespace {

// Items are hidden when the zoom scale is at or above their hide scale, which no scale below the
// largest float reaches.
constexpr float kNeverHidden = std::numeric_limits<float>::max();

// The integer part toward zero, kept modulo 256 as the record's byte holds it.
uint8_t CellByte(float p) { return static_cast<uint8_t>(static_cast<int32_t>(std::trunc(p))); }

bool IsForestCell(int32_t mask) {
  const auto m = static_cast<MapMaskType>(mask);
  return m == MapMaskType::None || m == MapMaskType::Forest || m == MapMaskType::Forbidden ||
         m == MapMaskType::Tower || m == MapMaskType::Black;
}

// The same masks as IsForestCell except Forest: bred trees keep off forest cells, while the trees
// of a forest record may stand there.
bool IsBreedCell(int32_t mask) {
  const auto m = static_cast<MapMaskType>(mask);
  return m == MapMaskType::None || m == MapMaskType::Forbidden || m == MapMaskType::Tower || m == MapMaskType::Black;
}

}  // namespace

// Takes the type as given, without the folding done in List: mountains are stored under None, so
// asking for Mountain finds nothing.
const std::vector<MapItemData>* MapItemChunk::FindItems(MapItemType type) const {
  for (const ItemList& list : m_items) {
    if (list.type == type) return &list.items;
  }
  return nullptr;
}

// The returned reference holds only until another type adds its list, which can move the existing
// ones. After InitData no list is added, so the addresses handed out by Show stay put.
std::vector<MapItemData>& MapItemChunk::List(MapItemType type) {
  if (type != MapItemType::Tree && type != MapItemType::Water) type = MapItemType::None;
  for (ItemList& list : m_items) {
    if (list.type == type) return list.items;
  }
  m_items.push_back(ItemList{type, {}});
  return m_items.back().items;
}

void MapItemChunk::Show(MapItemLayerBase* layer) {
  auto* itemLayer = dynamic_cast<MapItemLayer*>(layer);
  if (!itemLayer) return;
  if (!m_inited) InitData(*itemLayer);
  for (const ItemList& list : m_items) {
    itemLayer->AddItems(m_id, m_offset.first, m_offset.second, m_area.x, m_area.y, list.type, list.items);
  }
}

void MapItemChunk::Hide(MapItemLayerBase* layer) {
  auto* itemLayer = dynamic_cast<MapItemLayer*>(layer);
  // A chunk that was never shown has handed nothing over, so there is nothing to take back.
  if (!m_inited || !itemLayer) return;
  for (const ItemList& list : m_items) itemLayer->RemoveItems(m_id, m_area.x, m_area.y, list.type, list.items);
}

void MapItemChunk::InitData(MapItemLayer& layer) {
  // Set before the building, not after: IsTreeCanVisible accepts every position while this is
  // false, so bred trees would not be tested against the trees already made here.
  m_inited = true;
  m_items.clear();
  Config = std::make_unique<MapItemChunkConfig>();
  MapItemConfig& config = layer.Config();
  try {
    engine::BinaryReader* reader = config.ChunkReader();
    if (!reader) throw MapConfigFormatError("no terrain file");
    MapConfigHelper::ReadTerrainChunk(*Config, *reader, Position);
    // Seeded just before the records are made because the generator is shared; earlier draws
    // elsewhere then have no effect on this chunk.
    engine::Random::InitState(static_cast<uint32_t>(config.GetGridIDByPos(m_area.x, m_area.y)));
    // Items come first so that explicit trees are already in the list when bred trees are tested
    // for spacing.
    CreateItems(layer);
    CreateTrees(layer);
  } catch (const std::exception& e) {
    // Marked built already: the chunk stays empty and is not read again.
    m_items.clear();
    Debuger::LogErrorFormat("MapItemChunk {0} {1}: {2}",
                            {engine::FormatArg(ToString(layer.LayerType())), engine::FormatArg(m_id),
                             engine::FormatArg(std::string(e.what()))});
  }
  Config.reset();
}

float MapItemChunk::GetRandomHideScale(MapItemLayer& layer, MapItemType itemType) {
  const MapSetting& s = layer.Config().Setting();
  switch (itemType) {
    case MapItemType::Water:
    case MapItemType::Mountain:
    case MapItemType::Decorate:
    case MapItemType::Building: return layer.ShowRange().y;
    case MapItemType::Forest:
    case MapItemType::Tree: return MapHelper::GetRandomHideScale(s.TreeHideStart, s.TreeHideEnd);
    case MapItemType::Applique: return MapHelper::GetRandomHideScale(s.AppliqueHideStart, s.AppliqueHideEnd);
    default: return kNeverHidden;
  }
}

// The layer decides first: Surface has a scale per key, Item2 and Item3 use the end of their show
// range, and only the other layers go by item type.
float MapItemChunk::GetRandomHideScale(MapItemLayer& layer, MapItemType itemType, uint8_t key) {
  switch (layer.LayerType()) {
    case MapItemLayerType::Surface: return layer.Config().GetItemScale(key);
    case MapItemLayerType::Item2:
    case MapItemLayerType::Item3: return layer.ShowRange().y;
    default: return GetRandomHideScale(layer, itemType);
  }
}

void MapItemChunk::CreateItem(MapItemType itemType, uint8_t key, uint8_t x, uint8_t z, int8_t dx, int8_t dz,
                              float scale, float hideScale) {
  List(itemType).emplace_back(key, x, z, dx, dz, scale, hideScale);
}

void MapItemChunk::CreateItems(MapItemLayer& layer) {
  const MapItemConfig& config = layer.Config();
  for (const MapItemInfo& item : Config->Items) {
    const MapItemType t = config.GetItemType(item.key);
    const float h = GetRandomHideScale(layer, t, item.key);
    CreateItem(t, item.key, item.x, item.z, item.dx, item.dz, 1.0f, h);
  }
  for (const MapSimpleItemInfo& item : Config->Simples) {
    const MapItemType t = config.GetItemType(item.key);
    const float h = GetRandomHideScale(layer, t, item.key);
    // Simple records carry no dx and dz. The water drawer uses them as the tile's size, so water
    // needs 1 by 1 to be seen; for the rest 0 means no offset.
    const int8_t extent = t == MapItemType::Water ? 1 : 0;
    CreateItem(t, item.key, item.x, item.z, extent, extent, 1.0f, h);
  }
}

void MapItemChunk::CreateTree(uint8_t key, float px, float pz, float scale, float hideScale, MapItemType itemType) {
  // Splits a position into a whole cell and a decimal part. For px -1.25 the cell is -1, stored as
  // 255, which the tree drawer reads back as signed; for px -0.5 the cell is 0 and the sign rests
  // on the decimal part alone.
  CreateItem(itemType, key, CellByte(px), CellByte(pz), MapHelper::DecimalToByte(px), MapHelper::DecimalToByte(pz),
             scale, hideScale);
}

void MapItemChunk::CreateTree(MapItemLayer& layer, uint8_t key, float px, float pz, float scale) {
  const MapSetting& s = layer.Config().Setting();
  // Zero or less asks for a random scale: bred trees always pass 0, forest trees only when their
  // record has no positive scale.
  if (scale <= 0.0f) scale = engine::Random::Range(s.TreeInitScaleMin, s.TreeInitScaleMax);
  const float hideScale = GetRandomHideScale(layer, MapItemType::Tree);
  CreateTree(key, px, pz, scale, hideScale, MapItemType::Tree);
}

// Breeding comes last because only bred trees are tested for spacing; attached and forest trees
// are placed without that test and the bred ones must give way to them.
void MapItemChunk::CreateTrees(MapItemLayer& layer) {
  for (const MapItemInfo& item : Config->Items) CreateAttachesItems(layer, item.key, item.x, item.z, item.dx, item.dz);
  for (const MapSimpleItemInfo& item : Config->Simples) CreateAttachesItems(layer, item.key, item.x, item.z, 0, 0);
  for (const MapSimpleItemInfo& item : Config->Forests) CreateForest(layer, item.key, item.x, item.z);
  for (const MapSimpleItemInfo& item : Config->Trees) BreedTree(layer, item.key, item.x, item.z);
}

void MapItemChunk::CreateAttachesItems(MapItemLayer& layer, uint8_t key, uint8_t x, uint8_t z, int8_t dx,
                                       int8_t dz) {
  const std::vector<MapAttachesItemInfo>* attaches = nullptr;
  if (!layer.Config().FindAttachesInfo(key, attaches)) return;
  // Attachments are measured from the item's cell less its dx and dz: x 10 with dx 3 gives origin
  // 7, and an attach.x of 1.5 lands at 8.5.
  const int32_t originX = static_cast<int32_t>(x) - dx;
  const int32_t originZ = static_cast<int32_t>(z) - dz;
  for (const MapAttachesItemInfo& attach : *attaches) {
    const float px = static_cast<float>(originX) + attach.x;
    const float pz = static_cast<float>(originZ) + attach.z;
    // The sum is taken in 64 bits so that it cannot overflow. Truncation goes toward zero: with
    // m_area.x 64, px -0.5 still counts as cell 64 and is kept, while px -1 gives 63 and is
    // dropped.
    const auto cellX = static_cast<int64_t>(m_area.x) + static_cast<int64_t>(std::trunc(px));
    const auto cellZ = static_cast<int64_t>(m_area.y) + static_cast<int64_t>(std::trunc(pz));
    // The neighbouring chunk does not make the ones outside either.
    if (cellX < m_area.XMin() || cellX >= m_area.XMax() || cellZ < m_area.YMin() || cellZ >= m_area.YMax()) continue;
    const float hideScale = GetRandomHideScale(layer, MapItemType::Tree);
    CreateTree(attach.key, px, pz, attach.scale, hideScale, MapItemType::Tree);
  }
}

int32_t MapItemChunk::GetGridMask(MapItemLayer& layer, float px, float pz) const {
  return layer.Config().GetGridMask(m_area.x + static_cast<int32_t>(std::trunc(px)),
                                    m_area.y + static_cast<int32_t>(std::trunc(pz)), true);
}

void MapItemChunk::CreateForest(MapItemLayer& layer, int32_t key, uint8_t x, uint8_t z) {
  MapForestInfo forest;
  if (!layer.Config().FindForestInfo(key, forest)) return;
  for (const MapForestInfo::Tree& tree : forest.trees) {
    const float px = static_cast<float>(x) + tree.dx;
    const float pz = static_cast<float>(z) + tree.dz;
    // Skipped before CreateTree, so a refused tree takes no random scale or hide scale.
    if (!IsForestCell(GetGridMask(layer, px, pz))) continue;
    CreateTree(layer, tree.key, px, pz, tree.scale);
  }
}

void MapItemChunk::BreedTree(MapItemLayer& layer, int32_t key, uint8_t x, uint8_t z) {
  MapTreeInfo rule;
  if (!layer.Config().FindTreeInfo(key, rule)) return;
  const int32_t count = engine::Random::Range(rule.breedCountMin, rule.breedCountMax);
  if (count <= 0) return;
  const auto half = static_cast<float>(rule.breedWidth) * 0.5f;
  // A width of 5 gives half 2.5, so lo is -2 and hi is 3; a width of 4 gives -2 and 2.
  const auto lo = -static_cast<int32_t>(std::floor(half));
  const auto hi = static_cast<int32_t>(std::ceil(half));
  for (int32_t i = 0; i < count; ++i) {
    // One draw per statement fixes their order, which C++ would leave open within a single
    // expression. All four are made before the tests, and a refused candidate is not replaced, so
    // fewer than count trees may result.
    const int32_t bx = engine::Random::Range(lo, hi);
    const float rx = engine::Random::value();
    const int32_t bz = engine::Random::Range(lo, hi);
    const float rz = engine::Random::value();
    const float px = static_cast<float>(x + bx) + rx * rule.randomOffset;
    const float pz = static_cast<float>(z + bz) + rz * rule.randomOffset;
    if (!layer.IsNeedShow(static_cast<float>(m_area.x) + px, static_cast<float>(m_area.y) + pz)) continue;
    if (!IsBreedCell(GetGridMask(layer, px, pz))) continue;
    if (!CheckTreePosition(layer, px, pz)) continue;
    const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(rule.trees.size()));
    // With an empty tree list no pick passes, so nothing is made.
    if (pick < 0 || static_cast<size_t>(pick) >= rule.trees.size()) continue;
    CreateTree(layer, rule.trees[static_cast<size_t>(pick)], px, pz, 0.0f);
  }
}

bool MapItemChunk::CheckTreePosition(MapItemLayerBase& layer, float x, float z) {
  // Records hold positions in hundredths, so the candidate is cut to the same step before
  // comparing: 3.456 becomes about 3.45.
  x = std::trunc(x * 100.0f) * 0.01f;
  z = std::trunc(z * 100.0f) * 0.01f;
  if (!IsTreeCanVisible(x, z)) return false;
  // Near means within 2 cells of an edge: in a chunk 30 wide, x 1.5 gives -1, x 28.5 gives 1 and x
  // 28 gives 0. The diagonal neighbour is asked only when both axes are near.
  const int32_t ox = x < 2.0f ? -1 : (x > static_cast<float>(m_area.width - 2) ? 1 : 0);
  const int32_t oz = z < 2.0f ? -1 : (z > static_cast<float>(m_area.height - 2) ? 1 : 0);
  if (ox != 0 && !layer.CheckNeighborTreePosition(m_area, ox, 0, x, z)) return false;
  if (oz != 0 && !layer.CheckNeighborTreePosition(m_area, 0, oz, x, z)) return false;
  if (ox != 0 && oz != 0 && !layer.CheckNeighborTreePosition(m_area, ox, oz, x, z)) return false;
  return true;
}

bool MapItemChunk::IsTreeCanVisible(float x, float z) {
  // A neighbour not built yet refuses nothing; its own bred trees are tested against this chunk
  // when it is built.
  if (!m_inited) return true;
  const std::vector<MapItemData>* trees = FindItems(MapItemType::Tree);
  if (!trees) return true;
  for (const MapItemData& t : *trees) {
    const float ex = x - static_cast<float>(t.x) - static_cast<float>(t.dx) / 100.0f;
    const float ez = z - static_cast<float>(t.z) - static_cast<float>(t.dz) / 100.0f;
    // Refuses only a candidate within 0.9 on both axes whose x + z nearly equals the tree's.
    // Against a tree at (5, 5), (5.5, 4.5) is refused since the differences cancel, but (5.1, 5.1)
    // passes with a sum of 0.2.
    if (std::fabs(ez) < 0.9f && std::fabs(ex) < 0.9f && std::fabs(ex + ez) < 0.01f) return false;
  }
  return true;
}

}  // namespace Lumora::GameFramework
