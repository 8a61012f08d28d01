// What a layer shows and hides by chunk: the static item chunks and the
// dynamic layers' chunks.
#pragma once

#include <cstdint>

namespace Lumora::GameFramework {

class MapItemLayerBase;

class IMapItemChunk {
 public:
  virtual ~IMapItemChunk() = default;
  virtual void Show(MapItemLayerBase* layer) = 0;
  virtual void Hide(MapItemLayerBase* layer) = 0;
  // The cell offset of the map copy the chunk is shown in.
  virtual void SetOffset(int32_t ox, int32_t oz) = 0;
  // Whether a new tree may stand there, in the chunk's own cells.
  virtual bool IsTreeCanVisible(float x, float z) = 0;
};

}  // namespace Lumora::GameFramework
