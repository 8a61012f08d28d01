// TdBloom: the "Bloom" effect of the stack's fixed list. So far it keeps the
// base operations; its sizing rules are here as pure functions.
#pragma once

#include <cmath>

#include "render/postprocess/IPostProcess.h"

class TdBloom : public IPostProcess {
 public:
  TdBloom() : IPostProcess("TdBloom") {}
  void Init() override { Title = "Bloom"; }

  // The brightness above which pixels bloom (the scripts set it).
  float threshold = 1.0f;

  struct Chain {
    int iterations = 0;
    float sampleScale = 0.0f;
  };
  // The downsample chain for a half-size width: L = radius + log2(width) - 8
  // (the logarithm in double, the sum in single precision), truncated and
  // kept to 1..8; the sample scale is what the truncation dropped plus 0.5.
  static Chain ChainFor(float radius, int halfWidth) {
    const float l = radius + static_cast<float>(std::log2(static_cast<double>(halfWidth))) - 8.0f;
    const int li = static_cast<int>(l);
    Chain c;
    c.iterations = li > 8 ? 8 : (li < 1 ? 1 : li);
    c.sampleScale = l + 0.5f - static_cast<float>(li);
    return c;
  }
  // "_Intensity": e^(intensity x ln 2) - 1, so 0 gives 0 and 1 gives 1.
  static float IntensityValue(float intensity) { return std::exp(intensity * 0.6931472f) - 1.0f; }
};
