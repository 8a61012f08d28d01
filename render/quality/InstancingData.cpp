/*
 * Fills a block's matrix array one instance at a time, then hands its leading entries to the
 * engine as a single instanced draw.
 */
#include "render/quality/InstancingData.h"

#include "engine/Graphics.h"

namespace Lumora::GameFramework {

// The index is not checked here; InstancingBatch opens a new block at 500, so it passes 0 to 499.
void InstancingData::FillItem(int index, InstancingObject& item) {
  matrices[static_cast<size_t>(index)] = engine::Matrix4x4::TRS(item.position, item.rotation, item.scale);
}

// Nothing to collect: the matrices are final once FillItem returns.
void InstancingData::PreDraw(engine::Mesh* /*mesh*/, engine::Material* /*material*/,
                             engine::MaterialPropertyBlock* /*block*/, int /*count*/, int /*layer*/) {}

void InstancingData::Draw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block,
                          int count, int layer) {
  engine::Graphics::DrawMeshInstanced(mesh, 0, material, matrices.data(), count, block, engine::ShadowCastingMode::Off,
                                      false, layer);
}

}  // namespace Lumora::GameFramework
