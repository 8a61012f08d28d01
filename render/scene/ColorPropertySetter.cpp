/*
 * Writes a colour under a configurable property name into a common block and applies that block to
 * a renderer.
 */
#include "render/scene/ColorPropertySetter.h"

#include <memory>

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

namespace {
std::unique_ptr<engine::MaterialPropertyBlock>& Shared() {
  static std::unique_ptr<engine::MaterialPropertyBlock> block;
  return block;
}
}  // namespace

engine::MaterialPropertyBlock& ColorPropertySetter::SharedPropertyBlock() {
  auto& block = Shared();
  if (!block) block = std::make_unique<engine::MaterialPropertyBlock>();
  return *block;
}

// Destroys the block, so a reference taken from SharedPropertyBlock earlier dangles; the next call
// makes a new one.
void ColorPropertySetter::ResetStatics() { Shared().reset(); }

void ColorPropertySetter::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("meshRenderer", meshRenderer);
  s.Field("colorKey", colorKey);
  s.Field("color", color);
}

void ColorPropertySetter::UpdateColor() {
  engine::MeshRenderer* r = meshRenderer.Get();
  // With no renderer it returns before touching the block, so such a setter leaves no colour
  // behind for the others.
  if (!r) return;
  engine::MaterialPropertyBlock& block = SharedPropertyBlock();
  // Colours reach shaders as four floats.
  block.SetVector(colorKey, engine::Vector4(color.r, color.g, color.b, color.a));
  r->SetPropertyBlock(block);
}

}  // namespace Lumora::GameFramework
