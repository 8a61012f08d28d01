// Slider: a value between a minimum and a maximum (0 and 1 by default),
// optionally whole numbers; setting it clamps and raises onValueChanged when
// it changes. Only the value model: no handle or fill drawing.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {

class Slider : public Behaviour {
 public:
  std::string TypeName() const override { return "Slider"; }
  void Transfer(Serializer& s) override;

  float value() const { return m_value; }
  // Clamped to [minValue, maxValue] (rounded when wholeNumbers); NaN is ignored.
  void SetValue(float value);
  float minValue() const { return m_minValue; }
  float maxValue() const { return m_maxValue; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool wholeNumbers() const { return m_wholeNumbers; }
  void SetWholeNumbers(bool whole);
  // The value as a share of the range (0 when the range is empty).
  float normalizedValue() const;

  std::function<void(float)> onValueChanged;

 private:
  float Clamp(float v) const;

  float m_value = 0.0f;
  float m_minValue = 0.0f;
  float m_maxValue = 1.0f;
  bool m_wholeNumbers = false;
};

}  // namespace engine
