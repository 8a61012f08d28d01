// Padding: four margins, as the scripts build and read them.
#pragma once

namespace Lumora::GameFramework {

struct Padding {
  float Left = 0.0f;
  float Right = 0.0f;
  float Top = 0.0f;
  float Bottom = 0.0f;

  Padding() = default;
  Padding(float left, float right, float top, float bottom) : Left(left), Right(right), Top(top), Bottom(bottom) {}
};

}  // namespace Lumora::GameFramework
