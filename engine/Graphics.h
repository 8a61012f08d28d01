// Frame-level graphics calls, recorded rather than drawn.
#pragma once

#include "engine/Color.h"

namespace engine {

class Graphics {
 public:
  // Clears the screen's colour (depth untouched).
  static void ClearScreen(const Color& color);
  static int ClearCount();
  static Color LastClearColor();
};

}  // namespace engine
