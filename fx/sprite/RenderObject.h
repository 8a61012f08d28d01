// RenderObject: the small component base of the path lines: set-up and
// shut-down hooks, disposal, and a show/hide with a completion callback.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace Lumora::GameFramework {

class RenderObject : public engine::Behaviour {
 public:
  using FadeCompleteHandler = std::function<void(bool visible)>;

  std::string TypeName() const override { return "RenderObject"; }

  // Destroys the component's object.
  virtual void Dispose();
  virtual void DoInit() {}
  virtual void DoShut() {}
  // Activates or deactivates the object (while it exists), then reports.
  virtual void DoFade(bool visible);
  // Stores the callback, then DoFade.
  void Fade(bool visible, FadeCompleteHandler onComplete);

  FadeCompleteHandler m_onFadeComplete;

 protected:
  void Awake() override { DoInit(); }
  void OnDestroy() override { DoShut(); }
};

}  // namespace Lumora::GameFramework
