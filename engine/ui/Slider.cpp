#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Serializer.h"

namespace engine {

void Slider::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("minValue", m_minValue);
  s.Field("maxValue", m_maxValue);
  s.Field("wholeNumbers", m_wholeNumbers);
  s.Field("value", m_value);
  m_value = Clamp(m_value);
}

float Slider::Clamp(float v) const {
  const float lo = std::min(m_minValue, m_maxValue);
  const float hi = std::max(m_minValue, m_maxValue);
  v = std::clamp(v, lo, hi);
  return m_wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
  if (std::isnan(value)) return;
  const float v = Clamp(value);
  if (v == m_value) return;
  m_value = v;
  if (onValueChanged) onValueChanged(v);
}

void Slider::SetMinValue(float v) {
  m_minValue = v;
  SetValue(m_value);
}

void Slider::SetMaxValue(float v) {
  m_maxValue = v;
  SetValue(m_value);
}

void Slider::SetWholeNumbers(bool whole) {
  m_wholeNumbers = whole;
  SetValue(m_value);
}

float Slider::normalizedValue() const {
  const float range = m_maxValue - m_minValue;
  return range == 0.0f ? 0.0f : (m_value - m_minValue) / range;
}

}  // namespace engine
