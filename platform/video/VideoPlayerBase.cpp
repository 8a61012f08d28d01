/*
 * Works out how large a video should appear in an area and applies that size to a UI image. The
 * integer overload does the arithmetic; the image overload supplies the area and writes back the
 * result.
 */
#include "platform/video/VideoPlayerBase.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

namespace {

// Halves to the even neighbour.
int RoundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Compares the area's ratio r with the video's ratio e. For a 1280x720 video in 640x1136, r is
// about 0.56 and e about 1.78. FitInside fits the width, giving 640x360 at y 388; FitOutside fits
// the height, giving 2020x1136 at x -690. FitWidth also gives 640x360 but leaves y at 0.
VideoPlayerBase::Fit VideoPlayerBase::FixResolution(AspectRatio aspect, int width, int height, int videoWidth,
                                                    int videoHeight) {
  Fit f{0, 0, width, height};
  if (videoWidth == 0 || videoHeight == 0) return f;
  const float e = static_cast<float>(videoWidth) / static_cast<float>(videoHeight);
  const float r = static_cast<float>(width) / static_cast<float>(height);
  auto fitWidth = [&] {
    f.h = RoundEven(static_cast<float>(width) / e);
    f.y = RoundEven(static_cast<float>(height - f.h) * 0.5f);
  };
  auto fitHeight = [&] {
    f.w = RoundEven(e * static_cast<float>(height));
    f.x = RoundEven(static_cast<float>(width - f.w) * 0.5f);
  };
  switch (aspect) {
    case AspectRatio::FitWidth:
      f.h = RoundEven(static_cast<float>(videoHeight) / static_cast<float>(videoWidth) * static_cast<float>(width));
      break;
    case AspectRatio::FitInside: r < e ? fitWidth() : fitHeight(); break;
    case AspectRatio::FitOutside: r > e ? fitWidth() : fitHeight(); break;
    case AspectRatio::NotFit: break;
  }
  return f;
}

void VideoPlayerBase::FixResolution(AspectRatio aspect, engine::RectTransform* image, int videoWidth,
                                    int videoHeight) {
  if (!image) return;
  const engine::Vector2 size = image->sizeDelta();
  int width = static_cast<int>(size.x);
  int height = static_cast<int>(size.y);
  if (std::fabs(size.x) < 0.01f && std::fabs(size.y) < 0.01f) {
    width = 640;
    height = std::max(engine::Screen::Height(), 1136);
  }
  const Fit f = FixResolution(aspect, width, height, videoWidth, videoHeight);
  // With both anchors at one point the size delta is the image's full size, so only f.w and f.h
  // are needed.
  image->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
  image->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
  image->SetSizeDelta(engine::Vector2(static_cast<float>(f.w), static_cast<float>(f.h)));
}

}  // namespace Lumora::GameFramework
