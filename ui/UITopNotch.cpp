/*
 * Reduces the device's cut-out rectangles to one top inset in UI units; the device and canvas
 * lookups stay outside TopNotchOf, which is plain arithmetic on its arguments.
 */
#include "ui/UITopNotch.h"

#include <algorithm>

#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/Application.h"
#include "engine/DevicePlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumora::GameFramework {

float TopNotchOf(const std::vector<engine::Rect>& cutouts, float screenHeight, float uiHeight) {
  if (cutouts.empty() || screenHeight <= 0.0f) return 0.0f;
  float m = 0.0f;
  // For a cut-out flush with the top edge the sum counts its height twice, hence the halving
  // below: height 100 at y 1900 on a 2000 pixel screen gives 200, and with a UI height of 1000 the
  // result is 50.
  for (const engine::Rect& r : cutouts) m = std::max(m, r.height + screenHeight - r.y);
  return m / screenHeight * uiHeight * 0.5f;
}

float GetUITopNotch(const engine::RectTransform* UIRoot) {
  const std::vector<engine::Rect> cutouts = engine::DevicePlatform::Current().GetScreenCutouts();
  if (cutouts.empty()) return 0.0f;
  if (!UIRoot) {
    GameData* data = GameConfig::gameData.Get();
    engine::Canvas* canvas = data ? data->MainUI.Get() : nullptr;
    UIRoot = canvas ? canvas->rectTransform() : nullptr;
  }
  // Without any root the height is 0, and so is the inset.
  const float uiHeight = UIRoot ? UIRoot->sizeDelta().y : 0.0f;
  return TopNotchOf(cutouts, static_cast<float>(engine::Screen::Height()), uiHeight);
}

float GetUITopNotchEx(const engine::RectTransform* UIRoot, float maxNotchHeight) {
  const float notch = GetUITopNotch(UIRoot);
  return notch > maxNotchHeight ? 0.0f : notch;
}

}  // namespace Lumora::GameFramework
