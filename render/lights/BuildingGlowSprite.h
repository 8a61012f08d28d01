// A building's glow sprite: picks its lighting channel and shows the sprite
// only while the quality setting level allows lights (checked at each change).
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Lumora::GameFramework {

class BuildingGlowSprite : public engine::Behaviour {
 public:
  static constexpr const char* ID_CHANNEL = "_Channel";

  std::string TypeName() const override { return "BuildingGlowSprite"; }
  void Transfer(engine::Serializer& s) override;

  engine::Vector4 Channel{1.0f, 0.0f, 0.0f, 0.0f};  // one-hot lighting channel
  engine::Ref<engine::Behaviour> m_renderer;
  engine::MaterialPropertyBlock m_block;

  void Refresh();
  int ChannelIndex() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_levelListener = -1;
};

}  // namespace Lumora::GameFramework
