// Scheme controller over groups of objects shown one more or one fewer at a
// time: AddOne shows the first group not yet shown, MinusOne hides the
// first not yet hidden, ShowAll and HideAll every group not in that state.
// Groups start in no state. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "ui/SchemeControllerBase.h"

namespace Lumora::GameFramework {

enum class ObjectGroupOperation { AddOne = 0, MinusOne = 1, ShowAll = 2, HideAll = 3 };

struct ObjectGroupShowHideAddMinusSchemeData : SchemeControllerDataBase {
  ObjectGroupOperation operation = ObjectGroupOperation::AddOne;
  void Transfer(engine::Serializer& s);
};

class ObjectGroupShowHideAddMinusSchemeController : public SchemeController<ObjectGroupShowHideAddMinusSchemeData> {
 public:
  enum class ShowStateEnum { None = 0, Show = 1, Hide = 2 };
  struct ObjectGroup {
    std::string name;
    std::vector<engine::Ref<engine::GameObject>> objects;
    int showState = 0;  // for authors
    ShowStateEnum ShowState = ShowStateEnum::None;
    void Transfer(engine::Serializer& s);
  };

  using SchemeControllerBase::ApplyScheme;
  std::string TypeName() const override { return "ObjectGroupShowHideAddMinusSchemeController"; }
  void Transfer(engine::Serializer& s) override;
  void Initialize() override {}
  void ApplyScheme(int index) override;

  std::vector<ObjectGroup> objectGroups;

 private:
  static void SetState(ObjectGroup& group, ShowStateEnum state);
};

}  // namespace Lumora::GameFramework
