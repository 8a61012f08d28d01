// ColorPropertySetter: colours a mesh renderer through one property block
// shared by every setter. Each writes its colour once, when created; the
// block is never cleared, so a renderer also takes the colours earlier
// setters wrote under other names.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"

namespace Lumora::GameFramework {

class ColorPropertySetter : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ColorPropertySetter"; }
  void Transfer(engine::Serializer& s) override;

  void UpdateColor();

  // The one block of every setter (made on first use).
  static engine::MaterialPropertyBlock& SharedPropertyBlock();
  // A new process starts without it.
  static void ResetStatics();

  engine::Ref<engine::MeshRenderer> meshRenderer;
  std::string colorKey;
  engine::Color color;

 protected:
  void Awake() override { UpdateColor(); }
};

}  // namespace Lumora::GameFramework
