// The layer table: 32 layer names, read once per packaged folder from the
// built-in resource "LayerNames" (a JSON array of up to 32 strings, index =
// layer). Without it the engine's built-in names stand: "Default" (0),
// "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4), "UI" (5).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  // The layer's index; -1 for an empty or unknown name.
  static int NameToLayer(std::string_view name);
  // The layer's name; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Forgets the table read so far (the next lookup reads it again).
  static void Reload();
};

}  // namespace engine
