// QualityVisibleGroup: initialises a list of QualityVisibleLevel components
// on its first frame, also those on inactive objects (whose own first frame
// would not come).
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "render/quality/QualityVisibleLevel.h"

namespace Lumora::GameFramework {

class QualityVisibleGroup : public engine::Behaviour {
 public:
  QualityVisibleGroup() = default;
  std::string TypeName() const override { return "QualityVisibleGroup"; }
  void Transfer(engine::Serializer& s) override;

  std::vector<engine::Ref<QualityVisibleLevel>> items;

 protected:
  void Start() override;
};

}  // namespace Lumora::GameFramework
