/*
 * Runs Init on each live item, which does nothing for items already initialised.
 */
#include "render/quality/QualityVisibleGroup.h"

#include "engine/Serializer.h"

namespace Lumora::GameFramework {

void QualityVisibleGroup::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("items", items);
}

void QualityVisibleGroup::Start() {
  // Loops over a copy, so that items may change during an Init.
  for (const auto& item : std::vector<engine::Ref<QualityVisibleLevel>>(items)) {
    if (QualityVisibleLevel* level = item.Get()) level->Init();
  }
}

}  // namespace Lumora::GameFramework
