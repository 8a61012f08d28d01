/*
 * Carries two extra vectors per instance from AvatarInstancingObject items to the shader. FillItem
 * stores them in the slot of the item's matrix, and the draw step hands both arrays to the
 * property block. The shared templates serve both block classes, which have different bases but
 * the same array names.
 */
#include "fx/avatar/AvatarInstancingData.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "fx/avatar/AvatarInstancingObject.h"
#include "fx/avatar/IAvatarRig.h"

namespace Lumora::GameFramework {

namespace {

template <typename Block>
void FillVectors(Block& block, int index, InstancingObject& item) {
  if (index < 0 || index >= InstancingData::kMaxCount) return;
  // An item of another type leaves the slot's vectors as they were.
  if (auto* avatar = dynamic_cast<AvatarInstancingObject*>(&item)) {
    block.offsets[static_cast<size_t>(index)] = avatar->offset;
    block.frames[static_cast<size_t>(index)] = avatar->frame;
  }
}

template <typename Block>
void SetVectors(Block& block, engine::MaterialPropertyBlock* properties) {
  if (!properties) return;
  // The full arrays are passed whatever the instance count, so the array size stays the same from
  // draw to draw.
  properties->SetVectorArray(AvatarRigDefine::OFFSET, block.offsets.data(), block.offsets.size());
  properties->SetVectorArray(AvatarRigDefine::FRAME, block.frames.data(), block.frames.size());
}

}  // namespace

void AvatarInstancingData::FillItem(int index, InstancingObject& item) {
  InstancingData::FillItem(index, item);
  FillVectors(*this, index, item);
}

void AvatarInstancingData::Draw(engine::Mesh* mesh, engine::Material* material, engine::MaterialPropertyBlock* block,
                                int count, int layer) {
  // Set before the base call, which draws with this same property block.
  SetVectors(*this, block);
  InstancingData::Draw(mesh, material, block, count, layer);
}

void AvatarInstancingDataJob::FillItem(int index, InstancingObject& item) {
  InstancingDataJob::FillItem(index, item);
  FillVectors(*this, index, item);
}

void AvatarInstancingDataJob::PreDraw(engine::Mesh* mesh, engine::Material* material,
                                      engine::MaterialPropertyBlock* block, int count, int layer) {
  SetVectors(*this, block);
  InstancingDataJob::PreDraw(mesh, material, block, count, layer);
}

}  // namespace Lumora::GameFramework
