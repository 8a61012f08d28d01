#include "engine/Renderer.h"

#include "engine/Serializer.h"

namespace engine {

void Renderer::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("materials", m_materials);
}

}  // namespace engine
