// Light: an engine light on a scene object: its type, colour, intensity,
// range and culling mask. Nothing is lit here; the components that publish
// lights to shaders read these values.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light : public Behaviour {
 public:
  Light() = default;
  std::string TypeName() const override { return "Light"; }
  void Transfer(Serializer& s) override;

  LightType type() const { return m_type; }
  void SetType(LightType type) { m_type = type; }
  const Color& color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  float intensity() const { return m_intensity; }
  void SetIntensity(float intensity) { m_intensity = intensity; }
  float range() const { return m_range; }
  void SetRange(float range) { m_range = range; }
  // Bit n lights layer n.
  int cullingMask() const { return m_cullingMask; }
  void SetCullingMask(int mask) { m_cullingMask = mask; }

 private:
  LightType m_type = LightType::Point;
  Color m_color = Color::White();
  float m_intensity = 1.0f;
  float m_range = 10.0f;
  int m_cullingMask = -1;
};

}  // namespace engine
