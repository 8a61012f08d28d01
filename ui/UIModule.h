// UIModule: the native views shown before the Lua UI exists, created,
// opened, closed and disposed by ViewID from the view table (ViewDefine).
// The registry holds every view created and not yet closed through
// CloseView; it refers to the views weakly, so a view destroyed with its
// scene reads as absent. Main thread.
#pragma once

#include <map>

#include "core/ModuleBase.h"
#include "core/ViewDefine.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace Lumora::GameFramework {

class ViewBase;

class UIModule : public ModuleBase<UIModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.UIModule")
 public:
  // Registers the component types of the UI hierarchy and controls by name
  // (the launch panels and notice views register with the start-up layer).
  UIModule();

  // Closes and disposes every registered view, then empties the registry.
  void UnInit() override;

  // The registered view; else, with create and an entry in the view table, a
  // new one (an object named after the view class, with a UI rectangle and
  // no parent); else null.
  ViewBase* GetOrCreateView(ViewID id, bool create);
  void OpenView(ViewID id);
  // Close, Dispose and unregister; nothing for a view that is not registered.
  void CloseView(ViewID id, bool immediateDestroy);
  // Opens the launch transition view, or closes and destroys it at once.
  void ShowLaunchTransitionView(bool bShow);
  // The launch transition view is registered: asked for and not closed
  // since (it may still wait for its template).
  bool IsLaunchTransitionViewShown() const;

  // Parents the view under parent, or under the main UI canvas's object.
  void AddViewInner(ViewBase* view, engine::GameObject* parent);
  // Parents the view under the cache root (GameData.RootCache).
  void RemoveViewInner(ViewBase* view);

  size_t ViewCount() const { return m_views.size(); }

  // Registers the UI component types that the view templates name.
  static void RegisterComponentTypes();

 private:
  std::map<ViewID, engine::Ref<ViewBase>> m_views;
};

}  // namespace Lumora::GameFramework
