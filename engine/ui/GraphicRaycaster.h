// GraphicRaycaster: finds the graphics of its canvas under a screen point,
// seen through the canvas's event camera. A canvas takes pointer events only
// with one of these on its object; the graphics of a nested canvas belong to
// that canvas's own raycaster.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class RectTransform;

// What the event system asks of any raycaster.
class BaseRaycaster : public UIBehaviour {
 public:
  virtual Camera* eventCamera() const = 0;
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const = 0;
};

class GraphicRaycaster : public BaseRaycaster {
 public:
  GraphicRaycaster() = default;
  std::string TypeName() const override { return "GraphicRaycaster"; }
  void Transfer(Serializer& s) override;

  // Graphics turned away from the screen are not hit.
  bool ignoreReversedGraphics() const { return m_ignoreReversedGraphics; }
  void SetIgnoreReversedGraphics(bool value) { m_ignoreReversedGraphics = value; }

  Canvas* canvas() const;
  // The camera pointer events on this canvas are seen through: none for an
  // overlay (or a camera-mode canvas without a camera), else the canvas's
  // world camera, else the main camera.
  Camera* eventCamera() const override;

  // Appends the raycast targets of this canvas that contain the point: active
  // and enabled, raycastTarget set, accepted by their raycast filters.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const override;

  // Enabled raycasters, in the order they were enabled.
  static const std::vector<GraphicRaycaster*>& ActiveRaycasters();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A graphic the walk of the root canvas finds for this canvas: enabled, on
  // an active object, drawn at `depth`, with a rectangle.
  struct Target {
    Graphic* graphic;
    const RectTransform* rect;
    int depth;
  };
  bool TargetsCurrent(const Canvas* own, const Canvas* root) const;
  void BuildTargets(const Canvas* own, const Canvas* root) const;

  bool m_ignoreReversedGraphics = true;
  // The walk's answer, kept while the hierarchy's structure and the object
  // table stand: a cast tests these instead of walking the tree.
  mutable std::vector<Target> m_targets;
  mutable uint64_t m_targetsHierarchy = 0;
  mutable uint64_t m_targetsObjects = 0;
  mutable const Canvas* m_targetsOwn = nullptr;  // null: never built
  mutable const Canvas* m_targetsRoot = nullptr;
};

}  // namespace engine
