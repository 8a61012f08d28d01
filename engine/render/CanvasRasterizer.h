// CanvasRasterizer: the UI a camera draws, painted into the CPU pixels of
// the render texture it renders into. A camera draws the enabled root
// canvases in screen-space camera or world-space mode whose camera it is
// (on a layer its culling mask shows), after its opaque and before its
// after-transparent stage: every active renderer's recorded mesh, not
// culled, through the canvas's and camera's transforms, in draw order
// (sorting order, then hierarchy order; nested canvases that sort on their
// own by theirs). Materials' own effects and stencil masks are not run; the
// mesh is drawn as the plain UI shader would (TriangleRasterizer).
#pragma once

namespace engine {

class Camera;
class RenderTexture;

class CanvasRasterizer {
 public:
  // Draws the camera's canvases into target (a colour render texture);
  // returns the number of renderers drawn.
  static int DrawCanvases(Camera& camera, RenderTexture& target);
};

}  // namespace engine
