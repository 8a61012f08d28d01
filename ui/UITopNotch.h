// The top screen cut-out in UI units, from the cut-outs the device reports
// (engine/DevicePlatform): 0 on a screen without any. The Lua facade exports
// these under the same names; native callers are the launch panel and the
// notch adaptation.
#pragma once

#include <vector>

#include "engine/Rect.h"

namespace engine {
class RectTransform;
}

namespace Lumora::GameFramework {

// UIRoot null: the main UI canvas's rectangle.
float GetUITopNotch(const engine::RectTransform* UIRoot);
// GetUITopNotch, or 0 when that is taller than maxNotchHeight.
float GetUITopNotchEx(const engine::RectTransform* UIRoot, float maxNotchHeight);

// The rule itself: over every cut-out the largest (height + screenHeight -
// yMin), scaled from screen pixels to the UI height, halved.
float TopNotchOf(const std::vector<engine::Rect>& cutouts, float screenHeight, float uiHeight);

}  // namespace Lumora::GameFramework
