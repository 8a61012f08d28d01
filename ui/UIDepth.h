// UIDepth: a fixed sorting order for a canvas (its own, added when missing,
// sorting on its own) or, off the UI, for the renderers below it with a
// sorting layer by name. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"

namespace Lumora::GameFramework {

class UIDepth : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIDepth"; }
  void Transfer(engine::Serializer& s) override;

  int order = 0;
  std::string layerName = "Default";
  bool isUI = true;
  engine::Ref<engine::Canvas> canvas;
  std::vector<engine::Ref<engine::Renderer>> renders;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Lumora::GameFramework
