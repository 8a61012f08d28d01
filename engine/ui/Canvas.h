// Canvas: the root of a UI tree. A root canvas in screen-space overlay mode
// covers the screen: its rectangle is the screen size divided by the scale
// factor, scaled back up by it and centred on the screen, so that the world
// space below it is screen pixels (origin bottom-left). In screen-space
// camera mode with a world camera it covers that camera's view instead: the
// same rectangle (the camera's pixel size over the scale factor), facing the
// camera at the plane distance in front of it and scaled so that a canvas
// unit there shows as scale-factor pixels; without a camera it is laid out
// like an overlay. A world-space canvas stays where it was put; its world
// camera (else the main camera) is the camera its pointer events are seen
// through. Nested canvases are plain rectangles that may sort on their own
// and take their root's mode and camera.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas() = default;
  std::string TypeName() const override { return "Canvas"; }
  void Transfer(Serializer& s) override;

  // A nested canvas answers its root's mode and camera.
  RenderMode renderMode() const;
  void SetRenderMode(RenderMode mode);
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  // Distance in front of the world camera, in world units (camera mode).
  float planeDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float distance);

  // Draw order among canvases (higher on top). A nested canvas uses its own
  // only with overrideSorting; otherwise it sorts with its root.
  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  bool overrideSorting() const { return m_overrideSorting; }
  // Extra vertex channels the canvas's shaders get, as flags (1: the second
  // texture coordinates, 2: the third, ...).
  int additionalShaderChannels() const { return m_additionalShaderChannels; }
  void SetAdditionalShaderChannels(int channels) { m_additionalShaderChannels = channels; }
  void SetOverrideSorting(bool value) { m_overrideSorting = value; }
  // The order this canvas actually sorts by.
  int EffectiveSortingOrder() const;

  bool pixelPerfect() const { return m_pixelPerfect; }
  void SetPixelPerfect(bool value) { m_pixelPerfect = value; }

  // Set by the canvas scaler on root canvases; nested canvases read their root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);
  float referencePixelsPerUnit() const;
  void SetReferencePixelsPerUnit(float value);

  // No enabled canvas above it.
  bool isRootCanvas() const;
  // The top-most enabled canvas at or above this one.
  Canvas* rootCanvas() const;

  RectTransform* rectTransform() const;

  // Sizes every enabled root canvas to the screen, after running their scalers.
  static void ForceUpdateCanvases();
  // Enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& ActiveCanvases();

  // Raised by the canvas update pass just before the marked graphics are
  // rebuilt and drawn (CanvasUpdateRegistry), once per frame.
  static UIEvent<>& willRenderCanvases();

  // Re-sizes and places this root canvas for its mode, the screen or camera and its scale factor.
  void UpdateRootRect();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Places a camera-mode canvas in front of its camera.
  void PlaceBeforeCamera(RectTransform* rt, const Camera& camera);

  RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_worldCamera;
  float m_planeDistance = 100.0f;
  int m_sortingOrder = 0;
  bool m_overrideSorting = false;
  int m_additionalShaderChannels = 0;
  bool m_pixelPerfect = false;
  float m_scaleFactor = 1.0f;
  float m_referencePixelsPerUnit = 100.0f;
  // What the root rectangle was last sized for.
  int m_sizedWidth = -1;
  int m_sizedHeight = -1;
  float m_sizedScale = -1.0f;
};

}  // namespace engine
