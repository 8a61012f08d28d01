// MarchSimpleMode: on a march's template, hides the march's optional details
// (the SimpleMode reason of their targets) while the scripts switch on the
// global simple display mode. Enabled components follow the switch; one
// enabled later picks it up as it is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "render/quality/QualityVisibleLevel.h"

namespace Lumora::GameFramework {

class MarchSimpleMode : public engine::Behaviour {
 public:
  MarchSimpleMode() = default;
  std::string TypeName() const override { return "MarchSimpleMode"; }
  void Transfer(engine::Serializer& s) override;

  // The global simple mode; writing it applies it to every enabled march.
  static bool Enable() { return ms_enabled; }
  static void SetEnable(bool value);

  // Once per component: items become the level components of the object and
  // its children, inactive ones included, that the simple mode collects;
  // each is initialised and the current mode applied.
  void TryReCollect();
  // Every item's target: SimpleMode = enable (true hides).
  void OnSetEnable(bool enable);

  static int enabledCount() { return static_cast<int>(ms_targets.size()); }
  // The state of a fresh process.
  static void ResetState();

  std::vector<engine::Ref<QualityVisibleLevel>> items;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool m_inited = false;
  static inline bool ms_enabled = false;
  static inline std::vector<engine::Ref<MarchSimpleMode>> ms_targets;
};

}  // namespace Lumora::GameFramework
