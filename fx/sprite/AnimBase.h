// AnimBase: what every frame animation object shares: its drawing scale,
// position and colour, mirroring, visibility and layer (raising their
// callbacks on change only) and its play speed.
#pragma once

#include <functional>
#include <string>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

class AnimBase {
 public:
  virtual ~AnimBase() = default;

  // A speed above 0 becomes the play speed (times the speed factor when one
  // above 0 is set); others are ignored.
  void SetSpeed(float speed);
  void SetVisible(bool visible);
  void SetLayer(int layer);
  bool visible() const { return m_visible; }
  int layer() const { return m_layer; }
  const std::string& AnimName() const { return m_animName; }

  bool isMirror = false;
  engine::Vector3 Scale{1.0f, 1.0f, 1.0f};
  engine::Vector3 Position;
  engine::Color m_Color = engine::Color::White();
  float playSpeed = 1.0f;
  float speedFactor = 0.0f;
  std::function<void(bool)> onChangeVisible;
  std::function<void(int)> onChangeLayer;

 protected:
  std::string m_animName;
  bool m_visible = true;
  int m_layer = 0;
};

}  // namespace Lumora::GameFramework
