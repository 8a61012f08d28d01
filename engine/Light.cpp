#include "engine/Light.h"

#include "engine/Serializer.h"

namespace engine {

void Light::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  int type = static_cast<int>(m_type);
  s.Field("lightType", type);
  if (type >= 0 && type <= 3) m_type = static_cast<LightType>(type);
  s.Field("color", m_color);
  s.Field("intensity", m_intensity);
  s.Field("range", m_range);
  s.Field("cullingMask", m_cullingMask);
}

}  // namespace engine
