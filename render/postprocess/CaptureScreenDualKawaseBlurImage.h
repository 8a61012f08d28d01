// CaptureScreenDualKawaseBlurImage: the screen capture blurred by a
// dual-Kawase chain: levels "_BlurMip0".. halved from the result size (never
// below 1 x 1) down (passes 0 and 1) and back up (pass 2), with the global
// "_BlurOffset". iteration is used within 1..16, the size of the id table.
#pragma once

#include <vector>

#include "render/postprocess/CaptureScreenBlurImage.h"

class CaptureScreenDualKawaseBlurImage : public CaptureScreenBlurImage {
 public:
  std::string TypeName() const override { return "CaptureScreenDualKawaseBlurImage"; }
  void Transfer(engine::Serializer& s) override;

  static constexpr int maxPyramidSize = 16;

  int iteration = 4;
  float blurRadius = 5.0f;

  // iteration kept to 1..maxPyramidSize.
  int Levels() const;

 protected:
  std::string PROFILER_TAG() const override { return "CaptureScreenDualKawaseBlurImage"; }
  void ReInit() override;
  void DoCaptureBlur() override;

 private:
  std::vector<int> spids_pyramid;
};
