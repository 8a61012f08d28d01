#include "assets/AtlasHierarchy.h"

#include "core/DataRecord.h"

namespace Lumora::GameFramework {

void AtlasHierarchy::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("atlas", atlas);
}

}  // namespace Lumora::GameFramework
