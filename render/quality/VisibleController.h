// VisibleController: shows or hides a set of targets together with the
// visibility of its own renderer (the renderer's became-visible callbacks) or
// of the manager's frustum tests of its bounds. Fixed targets come from the
// template; dynamic ones are added at run time and get back the visibility
// they had when they are removed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Renderer.h"

namespace Lumora::GameFramework {

class VisibleController : public engine::Behaviour {
 public:
  VisibleController() = default;
  std::string TypeName() const override { return "VisibleController"; }
  void Transfer(engine::Serializer& s) override;

  // Enabled, and the tuning asset's switch of controllers on.
  bool IsEnabled() const;
  bool isVisible() const { return m_visible; }
  // Stores the visibility; while IsEnabled, gives it to the fixed targets in
  // order, then to the dynamic ones.
  void SetVisible(bool visible);

  // Stores the target with its visibility now (once: a second add keeps the
  // first) and, while IsEnabled, gives it the controller's.
  void AddTarget(engine::Object* target);
  // Gives the target back its stored visibility.
  void RemoveTarget(engine::Object* target);
  // Every dynamic target gets its stored visibility back; fixed ones keep theirs.
  void ClearTargets();
  int dynamicTargetCount() const { return static_cast<int>(m_dynamicObjects.size()); }

  // One target: a controller contract is driven through ControllerVisible, a
  // scene object through its active flag, a transform through its object's;
  // anything else (or none) reads false and is left alone.
  static bool IsVisible(engine::Object* target);
  static void SetVisible(engine::Object* target, bool visible);

  // The controller's world box: the renderer's when localBounds is zero,
  // else the box around localBounds' corners through the transform.
  engine::Bounds GetWorldBounds() const;

  engine::Renderer* renderer() const { return m_renderer.Get(); }

  std::vector<engine::Ref<engine::Object>> Targets;
  engine::Bounds localBounds;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool m_visible = false;
  bool m_hasDynamic = false;
  std::vector<std::pair<engine::Ref<engine::Object>, bool>> m_dynamicObjects;
  engine::Ref<engine::Renderer> m_renderer;
  int m_listener = 0;
};

}  // namespace Lumora::GameFramework
