// SpritePreview: lists the figures of a sprite configuration for previewing
// them while authoring, "无" (none) first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "fx/sprite/SpriteAnimConfig.h"

namespace Lumora::GameFramework {

class SpritePreview : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "SpritePreview"; }

  void Init(std::shared_ptr<SpriteAnimConfig> config);

  std::shared_ptr<SpriteAnimConfig> mConfig;
  int index = 0;
  std::vector<std::string> spriteList;
};

}  // namespace Lumora::GameFramework
