// SpriteFrameFxTarget: pose lists for the effect transforms attached to a
// world sprite figure, one list per facing sector; the figure's animator
// picks the list of its current sector.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"
#include "fx/sprite/TransformData.h"

namespace Lumora::GameFramework {

class SpriteFrameFxTarget : public engine::Behaviour {
 public:
  struct FxConfig {
    engine::Ref<engine::Transform> transform;
    TransformData transformData;
  };
  struct FxList {
    std::vector<FxConfig> fxConfig;
  };

  std::string TypeName() const override { return "SpriteFrameFxTarget"; }

  void SetFixConfigIndex(int index);
  void UpdateFx();
  static void SetTransform(engine::Transform* transform, const TransformData& data);
  static void GetTransform(const engine::Transform* transform, TransformData& data);
  void EditorSet(int index);
  void EditorGet(int index);

  int configIndex = 0;
  std::vector<FxList> fxConfigs;

 private:
  void Apply(int index);
};

}  // namespace Lumora::GameFramework
