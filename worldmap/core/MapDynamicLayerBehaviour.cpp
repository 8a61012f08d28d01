/*
 * Builds one dynamic layer from the component's serialized widths and the object's LOD scale
 * range, then hands it to the item manager. Afterwards the component keeps a plain pointer and
 * looks the layer up in the manager's list before each use, so enabling, disabling and queries do
 * nothing harmful once the manager has dropped it.
 */
#include "worldmap/core/MapDynamicLayerBehaviour.h"

#include <memory>

#include "core/Debuger.h"
#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "worldmap/core/MapItemConfig.h"
#include "worldmap/core/MapSetting.h"
#include "worldmap/world/MapLod.h"

namespace Lumora::GameFramework {

void MapDynamicLayerBehaviour::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("ItemMgr", ItemMgr);
  s.Field("ChunkWidth", ChunkWidth);
  s.Field("ExpandWidth", ExpandWidth);
}

void MapDynamicLayerBehaviour::Awake() {
  if (engine::GameObject* go = gameObject()) m_lod = go->GetOrAddComponent<MapLodObject>();
}

MapLodObject* MapDynamicLayerBehaviour::Lod() const { return m_lod.Get(); }

void MapDynamicLayerBehaviour::OnEnable() {
  m_enabled = true;
  if (MapDynamicLayer* layer = Layer()) layer->Show();
}

void MapDynamicLayerBehaviour::OnDisable() {
  m_enabled = false;
  if (MapDynamicLayer* layer = Layer()) layer->Hide();
}

MapDynamicLayer* MapDynamicLayerBehaviour::Layer() const {
  if (!m_layer) return nullptr;
  MapItemManager* manager = ItemMgr.Get();
  if (!manager) return nullptr;
  // The manager drops its layers when it is disposed.
  for (const auto& layer : manager->Layers()) {
    if (layer.get() == m_layer) return m_layer;
  }
  return nullptr;
}

void MapDynamicLayerBehaviour::Init() {
  // m_layer is not cleared when the manager drops the layer, so no second layer is made after
  // that.
  if (m_layer) return;
  MapItemManager* manager = ItemMgr.Get();
  if (!manager || !manager->Config()) {
    Debuger::LogError("MapDynamicLayerBehaviour.Init: no initialised item manager");
    return;
  }
  // Without a LOD object the range stays 0 to 0.
  float scaleMin = 0.0f;
  float scaleMax = 0.0f;
  if (MapLodObject* lod = Lod()) lod->GetScaleRange(scaleMin, scaleMax);
  auto layer = std::make_unique<MapDynamicLayer>();
  layer->Init(manager->Config()->Setting().width, ChunkWidth, engine::Vector2(scaleMin, scaleMax), false);
  layer->SetExpandSize(ExpandWidth);
  // The manager passes it the item scale and root offset from now on; it
  // starts with the current ones.
  layer->SetScale(manager->Scale());
  // Taken before the move, which leaves the local pointer empty.
  m_layer = layer.get();
  manager->AddDynamicLayer(std::move(layer));
}

bool MapDynamicLayerBehaviour::InPositionVisible(const engine::Vector3& position) {
  MapDynamicLayer* layer = Layer();
  return layer ? layer->InPositionVisible(position) : true;
}

// Tells of the component and its LOD only, not of any chunk; without a LOD object the enabled
// state alone decides.
bool MapDynamicLayerBehaviour::IsVisible() const {
  const MapLodObject* lod = Lod();
  return m_enabled && (!lod || lod->IsShow());
}

}  // namespace Lumora::GameFramework
