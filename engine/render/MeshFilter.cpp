#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Transfer(Serializer& s) {
  Component::Transfer(s);
  s.Field("mesh", m_mesh);
}

}  // namespace engine
