// Replacement shaders whose output is read back: a function registered for
// a shader's name runs while a camera renders with that shader as its
// replacement, once for every object the camera draws, with the pixels of
// the camera's target the object's bounds cover. Draws are rectangles here:
// the engine knows no triangles of scene meshes, only their boxes. A shader
// whose draws can be applied together registers one function for all of a
// render's draws instead.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Camera;
class RenderTexture;
struct Bounds;
struct Color32;

// Pixels [xMin, xMax) x [yMin, yMax) of a texture, bottom row 0.
struct PixelRect {
  int xMin = 0;
  int yMin = 0;
  int xMax = 0;
  int yMax = 0;
  bool Empty() const { return xMax <= xMin || yMax <= yMin; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(xMax - xMin) * (yMax - yMin); }
};

class ReplacementDraws {
 public:
  using Function = std::function<void(RenderTexture& target, const PixelRect& pixels)>;
  // All draws of one render in draw order, on a target cleared to
  // *clearColor first when that is given (one pass for both); the target
  // must end as if it had been cleared and each draw drawn in turn.
  using BatchFunction =
      std::function<void(RenderTexture& target, std::span<const PixelRect> draws, const Color32* clearColor)>;
  // Both replace any function of that shader.
  static void Register(std::string shaderName, Function function);
  static void RegisterBatch(std::string shaderName, BatchFunction function);
  static void Unregister(std::string_view shaderName);
  static bool Has(std::string_view shaderName);
  // Runs the shader's function for one draw; false without one.
  static bool Run(std::string_view shaderName, RenderTexture& target, const PixelRect& pixels);
  // Runs the shader for a render's draws, clearing the target to
  // *clearColor first when given: its batch function once, else the clear
  // and its per-draw function for each; false (and no clear) without either.
  static bool RunAll(std::string_view shaderName, RenderTexture& target, std::span<const PixelRect> draws,
                     const Color32* clearColor = nullptr);

  // The pixels of a width x height target that the box covers as the camera
  // sees it: its corners' viewport points, clamped to the viewport, with the
  // pixels whose centres lie inside. A box reaching behind a perspective
  // camera covers the whole viewport across.
  static PixelRect ScreenRect(const Camera& camera, const Bounds& bounds, int width, int height);
};

}  // namespace engine
