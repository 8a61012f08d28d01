// ViewBase: the base of the native views shown before the Lua UI exists. A
// view loads its panel template "ui/panel/<pane>.prefab" (at once or
// asynchronously), takes the named widgets from the instance's UIHierarchy,
// and is opened under the main UI canvas and closed into the cache root.
// UIModule creates views by id and owns their registration; the view's scene
// object (with the panel instance below it) is destroyed by Dispose, which
// also gives back the template's load count. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/ViewDefine.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Lumora::GameFramework {

class ViewBase : public engine::Behaviour {
 public:
  enum class LoadState : int32_t { NONE = 0, LOADING = 1, LOADED = 2 };

  static constexpr const char* kPanelPathFormat = "{0}/panel/{1}.prefab";

  std::string TypeName() const override { return "ViewBase"; }

  // Whether the panel template loads asynchronously.
  virtual bool UseAysncLoad() const { return true; }
  // Once, after the panel was instantiated and its widgets collected.
  virtual void DoLoaded() {}
  // At the end of Open and of Close.
  virtual void DoOpen() {}
  virtual void DoClose() {}
  virtual void Load();
  // Nothing when open; loaded: attaches, fills the parent (giving a plain
  // object a rectangle first) and opens; loading: marks the open pending; not
  // loaded: marks it pending and loads.
  virtual void Open();
  // Cancels a pending open; loaded: clears the open flag, detaches into the
  // cache root and runs DoClose (also when it was not open).
  virtual void Close();
  virtual void AddViewInner();
  virtual void RemoveViewInner();
  // Destroys the view's object (now, or at the end of the frame) and gives
  // back the template: one release per load asked for, none for a view that
  // never asked.
  virtual void Dispose(bool immediateDestroy);

  void SetViewInfo(const ViewInfo& info) { m_panel = info.PaneName; }
  bool IsOpen() const { return m_open; }
  // Re-parents the view, keeping its world position.
  void SetParent(engine::GameObject* parent);

  // The widget of that name when it is a T; null when absent or of another kind.
  template <typename T>
  T* GetWidget(const std::string& name) const {
    auto it = m_widgets.find(name);
    if (it == m_widgets.end()) return nullptr;
    return dynamic_cast<T*>(it->second.Get());
  }

  const std::string& PanelName() const { return m_panel; }
  std::string PanelPath() const;
  LoadState State() const { return m_state; }
  bool IsOpenPending() const { return m_needOpen; }
  const std::map<std::string, engine::Ref<engine::Object>>& Widgets() const { return m_widgets; }
  // The panel instance; null before it loaded.
  engine::GameObject* PanelInstance() const { return m_instance.Get(); }

 protected:
  ViewBase() = default;

 private:
  void OnPanelLoaded(engine::Template* panel);

  std::string m_panel;
  LoadState m_state = LoadState::NONE;
  bool m_open = false;
  bool m_needOpen = false;
  std::map<std::string, engine::Ref<engine::Object>> m_widgets;
  engine::Ref<engine::GameObject> m_instance;
  int m_loadRequests = 0;
};

}  // namespace Lumora::GameFramework
