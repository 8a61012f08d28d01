// The canvas update pass, run by the engine once per frame after the
// end-of-frame destruction and before the frame-end hooks (draw submission):
// first the listeners of Canvas::willRenderCanvases, then every graphic
// marked dirty since the last pass is rebuilt once, in the order it was
// first marked. A graphic marked during the pass (by a rebuild or by its
// own) waits for the next one. A rebuild that throws is logged with the
// graphic and the pass goes on.
#pragma once

#include <vector>

#include "engine/Object.h"

namespace engine {

class Graphic;

class CanvasUpdateRegistry {
 public:
  static void PerformUpdate();
  static bool IsRebuildingGraphics() { return s_rebuilding; }
  // Graphics waiting for the next pass (diagnostics, tests).
  static int QueuedCount();

 private:
  friend class Graphic;
  static void Queue(Graphic* graphic);
  static void Remove(Graphic* graphic);
  static std::vector<Ref<Graphic>>& Queued();
  static inline bool s_rebuilding = false;
};

}  // namespace engine
