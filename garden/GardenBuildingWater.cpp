/*
 * Points a renderer at one named region of a mask texture and tints its material. Init fills in
 * the renderer and the block, then goes through SetMaskName, which writes to the same m_block;
 * SetColor depends on neither the block nor the table.
 */
#include "garden/GardenBuildingWater.h"

#include "engine/GameObject.h"
#include "engine/Material.h"

namespace Lumora::GameFramework {

void GardenBuildingWater::Transfer(engine::Serializer& s) {
  s.Field("render", render);
  s.Field("config", config);
  s.Field("DefaultMaskName", DefaultMaskName);
  s.Field("MaskName", MaskName);
}

void GardenBuildingWater::Init() {
  if (!render.Get() && gameObject()) render = gameObject()->GetComponent<engine::Renderer>();
  if (!m_hasBlock) {
    m_block = engine::MaterialPropertyBlock();
    m_hasBlock = true;
  }
  if (MaskName.empty()) SetMaskName(DefaultMaskName);
}

void GardenBuildingWater::SetMaskName(const std::string& maskName) {
  TextureCoordConfig* table = config.Get();
  TextureCoordConfig::Data entry;
  if (!table || !table->FindOffset(maskName, entry)) return;
  // Stored before the renderer check, so the chosen name is kept even when there is no renderer to
  // show it.
  MaskName = maskName;
  engine::Renderer* renderer = render.Get();
  if (!renderer) return;
  // Fetching first keeps the renderer's other block properties, since setting a block replaces the
  // previous one.
  renderer->GetPropertyBlock(m_block);
  m_block.SetVector("_Offset", entry.offset);
  renderer->SetPropertyBlock(m_block);
}

void GardenBuildingWater::SetColor(float r, float g, float b, float a) {
  engine::Renderer* renderer = render.Get();
  if (!renderer) return;
  if (engine::Material* own = renderer->material()) own->SetColor("_MainColor", engine::Color(r, g, b, a));
}

}  // namespace Lumora::GameFramework
