/*
 * Runs the item layers of a map and owns the scene objects for items that no instanced drawer
 * takes. Init creates the static layers, and Refresh, SetScale and SetRootOffset pass camera and
 * view changes on to all layers. Chunks shown or hidden by a layer come back through AddItems and
 * RemoveItems, which share objects by cell id and count their users. With fading on, an unused
 * object stays until UpdateItems finds it faded out. Hidden cells are kept in one set that drawers
 * and scene objects both consult.
 */
#include "worldmap/core/MapItemManager.h"

#include <cmath>

#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Serializer.h"
#include "worldmap/core/MapHelper.h"
#include "worldmap/core/MapInstancingBase.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapItemLayer.h"
#include "worldmap/core/MapSetting.h"

namespace Lumora::GameFramework {
namespace {

int32_t FloorToInt(float v) { return static_cast<int32_t>(std::floor(v)); }

}  // namespace

MapItemManager::MapItemManager() = default;

MapItemManager::~MapItemManager() { Dispose(); }

void MapItemManager::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ItemNodes", ItemNodes);
  s.Field("WaterMaterials", WaterMaterials);
  s.Field("EnableInstancing", EnableInstancing);
  s.Field("EnableFade", EnableFade);
  s.Field("FadeSpeed", FadeSpeed);
  s.Field("EnableClamp", EnableClamp);
  s.Field("GridVisibleExtend", GridVisibleExtend);
}

void MapItemManager::OnDestroy() { Dispose(); }

// Layers are appended, so Dispose has to come between two calls. The object maps are sized first,
// one for each item type, because other methods index them by type without a check.
void MapItemManager::Init(MapItemConfig& config) {
  m_config = &config;
  m_items.clear();
  m_items.resize(static_cast<size_t>(kItemTypeCount));
  m_useInstancing = EnableInstancing && GameConfig::SupportInstancing;
  // Fading is switched off for good without instancing, so DeleteItem then disposes objects at
  // once and Refresh skips UpdateItems.
  if (!m_useInstancing) EnableFade = false;
  for (MapItemLayerType type :
       {MapItemLayerType::Item, MapItemLayerType::Surface, MapItemLayerType::Item2, MapItemLayerType::Item3}) {
    m_layers.push_back(std::make_unique<MapItemLayer>(type, config, *this));
  }
}

void MapItemManager::Refresh(const engine::Vector3& posCamera) {
  if (!m_config) return;
  bool force = false;
  const int32_t width = m_config->Setting().width;
  if (width > 0) {
    // Floor keeps copies left of the origin apart: with a width of 100, x = -5 lies in map -1 and
    // x = 5 in map 0. The new focus is stored before the layers refresh, since they ask for it
    // while filtering chunks.
    const std::array<int32_t, 2> focus{FloorToInt(posCamera.x / static_cast<float>(width)),
                                       FloorToInt(posCamera.z / static_cast<float>(width))};
    if (focus != m_focusMap) {
      m_focusMap = focus;
      force = true;
    }
  }
  for (auto& layer : m_layers) layer->Refresh(posCamera, force);
  if (EnableFade) UpdateItems();
}

void MapItemManager::SetScale(float scale) {
  // Kept as well as passed on, because objects created or revived later take their scale from it.
  m_scale = scale;
  for (auto& layer : m_layers) layer->SetScale(scale);
  for (auto& map : m_items) {
    for (auto& [id, object] : map) object->SetItemScale(scale);
  }
}

void MapItemManager::SetRootOffset(const engine::Vector3& offset) {
  for (auto& layer : m_layers) layer->SetRootOffset(offset);
}

void MapItemManager::SetItemVisible(int32_t x, int32_t z, bool visible) {
  if (!m_config) return;
  const int32_t width = m_config->Setting().width;
  x = MapHelper::Clamp(x, width);
  z = MapHelper::Clamp(z, width);
  const int32_t c = x + width * z;
  if (visible) {
    m_hideGrids.erase(c);
  } else {
    m_hideGrids.insert(c);
  }
  // Instanced trees have no object to switch, so the layers are only marked and their tree drawers
  // learn of it at the next refresh.
  if (m_useInstancing) {
    for (auto& layer : m_layers) layer->SetDirty();
    return;
  }
  const ObjectMap& trees = m_items[static_cast<size_t>(MapItemType::Tree)];
  if (auto it = trees.find(GetItemID(MapItemLayerType::Item, x, z)); it != trees.end()) it->second->SetActive(visible);
}

// Needs a config, which IsGridVisible checks before calling. Positions are clamped here too, so
// the neighbour cells that IsGridVisible tries past the map's edge are looked up correctly.
bool MapItemManager::IsGridHidden(int32_t x, int32_t z) const {
  const int32_t width = m_config->Setting().width;
  return m_hideGrids.contains(MapHelper::Clamp(x, width) + width * MapHelper::Clamp(z, width));
}

bool MapItemManager::IsGridVisible(float x, float z) const {
  if (!m_config || m_hideGrids.empty()) return true;
  const int32_t width = m_config->Setting().width;
  x = MapHelper::Clamp(x, width);
  z = MapHelper::Clamp(z, width);
  const float e = GridVisibleExtend;
  const int32_t ix = FloorToInt(x);
  const int32_t iz = FloorToInt(z);
  // Near a cell edge the neighbouring cell hides the item too.
  const int32_t x0 = x - static_cast<float>(ix) < 1.0f - e ? ix - 1 : ix;
  // The larger the extend value, the narrower the edge zone. At 0.7, x = 4.2 tests cells 3 and 4,
  // 4.5 only cell 4, and 4.9 cells 4 and 5; at 0.3, 4.5 tests cells 3 to 5.
  const int32_t x1 = x - static_cast<float>(ix) > e ? ix + 1 : ix;
  const int32_t z0 = z - static_cast<float>(iz) < 1.0f - e ? iz - 1 : iz;
  const int32_t z1 = z - static_cast<float>(iz) > e ? iz + 1 : iz;
  for (int32_t cz = z0; cz <= z1; ++cz) {
    for (int32_t cx = x0; cx <= x1; ++cx) {
      if (IsGridHidden(cx, cz)) return false;
    }
  }
  return true;
}

// The manager takes ownership: from here on the layer is refreshed, scaled and disposed together
// with the static ones. A null layer is ignored.
void MapItemManager::AddDynamicLayer(std::unique_ptr<MapItemLayerBase> layer) {
  if (layer) m_layers.push_back(std::move(layer));
}

int32_t MapItemManager::GetItemID(MapItemLayerType layerType, int32_t x, int32_t z) const {
  const int32_t c = m_config ? m_config->GetGridIDByPos(x, z) : 0;
  // Item2 and Item3 share the bare cell id, so items of one type on the same cell in both layers
  // become one counted object. For the others, a layer value of 1 turns cell 1234 into 10001234;
  // cell ids must stay below 10000000 to keep the ranges apart.
  if (layerType == MapItemLayerType::Item2 || layerType == MapItemLayerType::Item3) return c;
  return c + static_cast<int32_t>(layerType) * 10000000;
}

void MapItemManager::AddItems(MapItemLayerType layerType, int32_t ox, int32_t oz, int32_t cx, int32_t cz,
                              const std::vector<MapItemData>& items) {
  if (!m_config) return;
  for (const MapItemData& item : items) {
    // Trees bred past a chunk's low edge keep negative cells in their bytes.
    const bool tree = m_config->GetItemType(item.key) == MapItemType::Tree;
    // A byte of 255 reads as -1 for a tree, one cell before the chunk's origin, but as 255 for
    // other items.
    const int32_t x = tree ? static_cast<int8_t>(item.x) : item.x;
    const int32_t z = tree ? static_cast<int8_t>(item.z) : item.z;
    CreateItem(layerType, item.key, ox, oz, cx + x, cz + z, item.dx, item.dz, item.scale, item.hideScale);
  }
}

void MapItemManager::RemoveItems(MapItemLayerType layerType, int32_t cx, int32_t cz,
                                 const std::vector<MapItemData>& items) {
  if (!m_config) return;
  for (const MapItemData& item : items) {
    const bool tree = m_config->GetItemType(item.key) == MapItemType::Tree;
    // Must decode the cell exactly as AddItems does, or DeleteItem computes another id and the
    // object is never released.
    const int32_t x = tree ? static_cast<int8_t>(item.x) : item.x;
    const int32_t z = tree ? static_cast<int8_t>(item.z) : item.z;
    DeleteItem(layerType, item.key, cx + x, cz + z, item.dx, item.dz);
  }
}

void MapItemManager::CreateItem(MapItemLayerType layerType, uint8_t key, int32_t ox, int32_t oz, int32_t x,
                                int32_t z, int8_t dx, int8_t dz, float scale, float hideScale) {
  const int32_t code = m_config->GetPrefabCode(key);
  const MapItemType t = m_config->GetItemType(key);
  const std::string& prefabName = m_config->GetPrefabNameByCode(code);
  // No item type, no template.
  if (prefabName.empty()) return;
  engine::Vector2 p;
  engine::Vector3 s;
  bool v = true;
  if (t == MapItemType::Tree) {
    // Cell 12 with dx = -30 gives 11.7, so the tree belongs to cell 11. This is why the id below
    // is built from the floored position and not from x and z.
    p = engine::Vector2(static_cast<float>(x) + static_cast<float>(dx) / 100.0f,
                        static_cast<float>(z) + static_cast<float>(dz) / 100.0f);
    s = engine::Vector3(scale, scale, scale);
    v = IsGridVisible(p.x, p.y);
  } else if (t == MapItemType::Water) {
    p = engine::Vector2(static_cast<float>(x), static_cast<float>(z));
    s = engine::Vector3(static_cast<float>(dx), 1.0f, static_cast<float>(dz));
  } else {
    // Going back to the origin gives every cell of a larger item the same id: cell 11 with dx = 1
    // and cell 10 with dx = 0 both lead to 10, and so to one object with two users.
    p = engine::Vector2(static_cast<float>(x - dx), static_cast<float>(z - dz));
    s = engine::Vector3(scale, scale, scale);
  }
  const int32_t cellX = FloorToInt(p.x);
  const int32_t cellZ = FloorToInt(p.y);
  const int32_t id = GetItemID(layerType, cellX, cellZ);
  ObjectMap& objects = m_items[static_cast<size_t>(t)];
  if (auto it = objects.find(id); it != objects.end()) {
    MapResourceObject& object = *it->second;
    if (layerType == MapItemLayerType::Item2 || layerType == MapItemLayerType::Item3) object.SetHideScale(hideScale);
    // No users left but still in the map means the object is fading out. It is revived with the
    // current visibility, scale and map offset; an object in use keeps its place and is only
    // counted.
    if (object.Reference == 0) {
      object.SetActive(v);
      object.SetItemScale(m_scale);
      object.SetLocalPosition(p.x + static_cast<float>(ox), 0.0f, p.y + static_cast<float>(oz));
    }
    ++object.Reference;
    return;
  }
  auto object = std::make_unique<MapResourceObject>();
  MapResourceObject* raw = object.get();
  // The map owns the object from here on; raw stays valid because moving the unique_ptr does not
  // move the object.
  objects.emplace(id, std::move(object));
  const std::string path = MapHelper::GetItemPrefabPath(m_config->Setting().mapType, t, prefabName, false);
  const auto node = static_cast<size_t>(t);
  engine::Transform* parent = node < ItemNodes.size() ? ItemNodes[node].Get() : nullptr;
  ResourceObject::LoadedHandle onLoaded;
  if (t == MapItemType::Water) {
    // The material follows the cell inside the map, without the copy's offset. The callback uses
    // this manager, which is one reason Dispose releases all objects before the manager goes.
    onLoaded = [this, cellX, cellZ](ResourceObject* loaded) { UpdateWaterMaterial(loaded->Item(), cellX, cellZ); };
  }
  raw->Load(path, parent, std::move(onLoaded), true, LoadPriority::NORMAL);
  raw->Init(s, hideScale, MapHelper::IsIgnoreScale(t), EnableFade ? FadeSpeed : 0.0f);
  raw->SetItemScale(m_scale);
  raw->SetLocalPosition(p.x + static_cast<float>(ox), 0.0f, p.y + static_cast<float>(oz));
  raw->SetActive(v);
}

void MapItemManager::DeleteItem(MapItemLayerType layerType, uint8_t key, int32_t x, int32_t z, int8_t dx,
                                int8_t dz) {
  const MapItemType t = m_config->GetItemType(key);
  // The three cases repeat the position rules of CreateItem, and a change to one has to be made in
  // the other so that both reach the same id.
  int32_t cellX = x - dx;
  int32_t cellZ = z - dz;
  if (t == MapItemType::Tree) {
    cellX = FloorToInt(static_cast<float>(x) + static_cast<float>(dx) / 100.0f);
    cellZ = FloorToInt(static_cast<float>(z) + static_cast<float>(dz) / 100.0f);
  } else if (t == MapItemType::Water) {
    cellX = x;
    cellZ = z;
  }
  const int32_t id = GetItemID(layerType, cellX, cellZ);
  ObjectMap& objects = m_items[static_cast<size_t>(t)];
  auto it = objects.find(id);
  // Nothing is found for a key without a template name, since CreateItem made no object for it.
  if (it == objects.end()) return;
  MapResourceObject& object = *it->second;
  if (--object.Reference > 0) return;
  if (EnableFade) {
    // Collected by UpdateItems once the fade-out ends.
    object.SetActive(false);
    return;
  }
  object.Dispose();
  objects.erase(it);
}

void MapItemManager::UpdateItems() {
  for (ObjectMap& objects : m_items) {
    m_keysForDispose.clear();
    for (auto& [id, object] : objects) {
      object->Update();
      // Both tests count: a tree on a hidden cell is inactive but still has users, and an object
      // that is still fading has none but is active.
      if (!object->IsActive() && object->Reference == 0) m_keysForDispose.push_back(id);
    }
    // Erasing waits until the walk is over, because removing an entry inside the loop would
    // invalidate its iterator.
    for (int32_t id : m_keysForDispose) {
      auto it = objects.find(id);
      it->second->Dispose();
      objects.erase(it);
    }
  }
}

void MapItemManager::UpdateWaterMaterial(engine::GameObject* instance, int32_t x, int32_t z) {
  if (!instance || !m_config) return;
  auto* renderer = instance->GetComponentInChildren<engine::Renderer>(true);
  if (!renderer) return;
  const auto ring = static_cast<size_t>(m_config->Setting().GetTerrainType(x, z));
  // A terrain type beyond the list leaves the renderer with the materials it came with.
  if (ring < WaterMaterials.size()) renderer->SetSharedMaterials({WaterMaterials[ring]});
}

const MapItemManager::ObjectMap* MapItemManager::Items(MapItemType type) const {
  const auto i = static_cast<size_t>(type);
  // Before Init and after Dispose there are no maps, so the result is null.
  return i < m_items.size() ? &m_items[i] : nullptr;
}

void MapItemManager::Dispose() {
  // Layers go first while m_config is still set: hiding their chunks calls RemoveItems, which does
  // nothing without a config.
  for (auto& layer : m_layers) layer->Dispose();
  m_layers.clear();
  // What is still fading out goes back to the resource pool as well.
  for (ObjectMap& objects : m_items) {
    for (auto& [id, object] : objects) object->Dispose();
  }
  m_items.clear();
  m_hideGrids.clear();
  m_keysForDispose.clear();
  // The batch pool is static, so it is cleared only if Init has run since the last Dispose.
  // OnDestroy and the destructor both come here, and the second call finds nothing left to do.
  if (m_config) MapInstancingBase::ClearBatchPool();
  m_config = nullptr;
}

}  // namespace Lumora::GameFramework
