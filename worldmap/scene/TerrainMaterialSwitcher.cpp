#include "worldmap/scene/TerrainMaterialSwitcher.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "worldmap/world/WorldMapController.h"

namespace Lumora::GameFramework {
namespace {

const std::string kTerrainLerp = "_TerrainLerp";

}  // namespace

void TerrainMaterialSwitcher::SwitchData::Transfer(engine::Serializer& s) {
  s.Field("material", material);
  s.Field("range", range);
}

// A list of records with references: each element through its own nested transfer.
void TerrainMaterialSwitcher::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  engine::Json& node = s.Node();
  if (s.IsWriting()) {
    engine::Json list = engine::Json::array();
    for (SwitchData& d : datas) {
      engine::Json item = engine::Json::object();
      engine::Serializer nested = s.Nested(item);
      d.Transfer(nested);
      list.push_back(std::move(item));
    }
    node["datas"] = std::move(list);
    return;
  }
  auto it = node.find("datas");
  if (it == node.end() || !it->is_array()) return;
  datas.clear();
  for (engine::Json& item : *it) {
    SwitchData d;
    if (item.is_object()) {
      engine::Serializer nested = s.Nested(item);
      d.Transfer(nested);
    }
    datas.push_back(d);
  }
}

float TerrainMaterialSwitcher::Blend(const engine::Vector2& range, float zoom) {
  if (zoom < range.x) return 0.0f;
  if (zoom >= range.y) return 1.0f;
  return (zoom - range.x) / (range.y - range.x);
}

void TerrainMaterialSwitcher::Start() {
  engine::Camera* camera = nullptr;
  if (WorldMapController* world = WorldMapController::Instance) camera = world->config.MapCamera.Get();
  if (!camera) camera = engine::Camera::main();
  if (!camera) {
    SetEnabled(false);
    return;
  }
  m_camera = camera;
  m_renderer = gameObject()->GetComponent<engine::Renderer>();
  if (datas.empty()) return;
  if (m_index < 0 || static_cast<size_t>(m_index) >= datas.size()) m_index = 0;
  m_material = datas[static_cast<size_t>(m_index)].material;
  if (engine::Renderer* renderer = m_renderer.Get(); renderer && m_material.Get()) {
    renderer->SetSharedMaterials({m_material});
  }
  m_switchs.assign(datas.size(), 0.0f);
  for (size_t i = 1; i < datas.size(); ++i) m_switchs[i] = (datas[i].range.x + datas[i - 1].range.y) / 2.0f;
}

void TerrainMaterialSwitcher::Update() {
  const engine::Camera* camera = m_camera.Get();
  if (!camera) return;
  const float zoom = camera->orthographicSize();
  if (std::fabs(zoom - m_cameraZoom) <= 0.01f) return;
  m_cameraZoom = zoom;
  if (datas.empty() || m_switchs.size() != datas.size()) return;
  int32_t chosen = -1;
  for (size_t i = 0; i < m_switchs.size() && m_switchs[i] <= zoom; ++i) chosen = static_cast<int32_t>(i);
  if (chosen >= 0 && chosen != m_index) {
    m_index = chosen;
    m_material = datas[static_cast<size_t>(chosen)].material;
    if (engine::Renderer* renderer = m_renderer.Get(); renderer && m_material.Get()) {
      renderer->SetSharedMaterials({m_material});
    }
  }
  const SwitchData& entry = datas[static_cast<size_t>(m_index)];
  // On the shared material itself: every renderer that uses it follows.
  if (engine::Material* material = entry.material.Get()) material->SetFloat(kTerrainLerp, Blend(entry.range, zoom));
}

void TerrainMaterialSwitcher::ResetMaterial() {
  if (m_index < 0 || static_cast<size_t>(m_index) >= datas.size()) return;
  if (engine::Material* material = datas[static_cast<size_t>(m_index)].material.Get()) {
    material->SetFloat(kTerrainLerp, 0.0f);
  }
}

}  // namespace Lumora::GameFramework
