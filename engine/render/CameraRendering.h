// The frame's camera pass: at the end of every frame (a frame-end hook the
// engine adds first) each enabled camera, in depth order (ties in enabling
// order), raises its stages in the order of CameraEvent: its stage callbacks
// for the stage, then the command buffers attached there. Global callbacks
// run before and after each camera. Then the renderers with visibility
// listeners are culled against the enabled cameras. What the pass did is kept as a frame
// record for tests and the client's log.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Camera;
class Component;

struct FrameRecord {
  int frame = 0;
  int cameras = 0;
  int imageSteps = 0;  // cameras whose image step had a callback
  int stageCallbacks = 0;
  int commandBuffers = 0;
  int blits = 0;
  int draws = 0;
  int meshDraws = 0;  // mesh renderers the cameras would draw (in view, on a shown layer)
  long long temporariesBorrowed = 0;
  long long temporariesReturned = 0;
  int screenWrites = 0;

  // "cameras=2 stageCallbacks=3 ..." on one line.
  std::string Summary() const;
};

class CameraRendering {
 public:
  // Renders every enabled camera; the engine's frame-end hook calls it.
  static void RenderFrame();
  // Renders one camera through all its stages.
  static void RenderCamera(Camera& camera);

  // Global callbacks around every camera's render. Returns an id.
  static int AddGlobalCallback(bool afterRender, std::function<void(Camera&)> callback);
  static void RemoveGlobalCallback(int id);

  // Told before each camera renders the owner's object: only while the owner
  // is alive and its object is active, has an enabled renderer and is on a
  // layer the camera's culling mask shows. Returns an id.
  static int AddWillRenderObject(Component* owner, std::function<void(Camera&)> callback);
  static void RemoveWillRenderObject(int id);

  // The record of the last frame rendered.
  static const FrameRecord& LastFrame();
  // A new engine forgets the callbacks and records.
  static void ResetState();
};

}  // namespace engine
