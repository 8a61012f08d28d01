// A controller target that pauses and resumes a timeline director instead of
// hiding an object.
#pragma once

#include <string>

#include "engine/PlayableDirector.h"
#include "render/quality/VisibleObject.h"

namespace Lumora::GameFramework {

class PlayableDirectorVisibleObject : public engine::Behaviour, public IVisibleObjectForController {
 public:
  PlayableDirectorVisibleObject() = default;
  std::string TypeName() const override { return "PlayableDirectorVisibleObject"; }
  void Transfer(engine::Serializer& s) override;

  // A director is set and playing.
  bool ControllerVisible() const override;
  // True resumes the director, false pauses it; nothing without one.
  void SetControllerVisible(bool visible) override;

  engine::Ref<engine::PlayableDirector> target;
};

}  // namespace Lumora::GameFramework
