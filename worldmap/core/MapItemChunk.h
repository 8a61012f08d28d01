// One chunk of one item layer: its id, its cell rectangle and the position
// of its block in the terrain file. The item configuration makes one per
// chunk of its chunk index; building the chunk's items comes with the layers.
#pragma once

#include <cstdint>

#include "engine/Rect.h"

namespace Lumora::GameFramework {

class MapItemChunk {
 public:
  MapItemChunk(int32_t id, const engine::RectInt& rect) : m_id(id), m_rect(rect) {}
  MapItemChunk(const MapItemChunk&) = delete;
  MapItemChunk& operator=(const MapItemChunk&) = delete;

  int32_t Id() const { return m_id; }
  const engine::RectInt& Rect() const { return m_rect; }

  // Absolute offset of the chunk's block in the terrain file.
  int32_t Position = 0;

 private:
  int32_t m_id;
  engine::RectInt m_rect;
};

}  // namespace Lumora::GameFramework
