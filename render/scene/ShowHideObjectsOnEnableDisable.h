// ShowHideObjectsOnEnableDisable: shows and hides lists of objects as it is
// enabled and disabled; a shown object may be hidden first so that its own
// enable steps run again.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

class ShowHideObjectsOnEnableDisable : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "ShowHideObjectsOnEnableDisable"; }
  void Transfer(engine::Serializer& s) override;

  bool hideOnceBeforeShowShow = false;
  std::vector<engine::Ref<engine::GameObject>> showObjectsOnEnable;
  std::vector<engine::Ref<engine::GameObject>> hideObjectsOnEnable;
  bool hideOnceBeforeShowHide = false;
  std::vector<engine::Ref<engine::GameObject>> showObjectsOnDisable;
  std::vector<engine::Ref<engine::GameObject>> hideObjectsOnDisable;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void Apply(bool hideFirst, const std::vector<engine::Ref<engine::GameObject>>& show,
                    const std::vector<engine::Ref<engine::GameObject>>& hide);
};
