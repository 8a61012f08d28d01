/*
 * Draws its sprites with one instanced call, leaving slot bookkeeping and per-instance arrays to
 * SpriteData.
 */
#include "fx/sprite/SpriteBlock.h"

#include "engine/Graphics.h"
#include "fx/sprite/SpriteData.h"

namespace Lumora::GameFramework {

SpriteBlock::SpriteBlock(engine::Mesh* spriteMesh, engine::Material* spriteMaterial) {
  mesh = spriteMesh;
  material = spriteMaterial;
  data = std::make_unique<SpriteData>();
}

void SpriteBlock::Add(AnimBase& anim) { data->AddData(anim); }

void SpriteBlock::Remove(AnimBase& anim) { data->RemoveData(anim); }

void SpriteBlock::OnDraw() {
  if (data->Count <= 0) return;
  // Update must run before the property upload and the draw: it settles the slots and RealCount. A
  // block whose sprites are all hidden ends with RealCount 0 and skips the draw.
  data->Update();
  if (data->RealCount <= 0) return;
  data->SetProperty(property);
  engine::Graphics::DrawMeshInstanced(mesh.Get(), 0, material.Get(), data->mMatrixs.data(), data->RealCount, &property,
                                      engine::ShadowCastingMode::Off, false);
}

}  // namespace Lumora::GameFramework
