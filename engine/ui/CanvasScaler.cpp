#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Serializer.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr float kMinimumResolution = 0.00001f;

float KeepAwayFromZero(float v) {
  if (v > -kMinimumResolution && v < kMinimumResolution) return v < 0.0f ? -kMinimumResolution : kMinimumResolution;
  return v;
}

}  // namespace

void CanvasScaler::Transfer(Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("uiScaleMode", m_uiScaleMode);
  s.Field("scaleFactor", m_scaleFactor);
  s.Field("referencePixelsPerUnit", m_referencePixelsPerUnit);
  s.Field("referenceResolution", m_referenceResolution);
  s.Field("screenMatchMode", m_screenMatchMode);
  s.Field("matchWidthOrHeight", m_matchWidthOrHeight);
  if (s.IsReading()) {
    SetReferenceResolution(m_referenceResolution);
    SetMatchWidthOrHeight(m_matchWidthOrHeight);
    SetScaleFactor(m_scaleFactor);
  }
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
  m_referenceResolution = Vector2(KeepAwayFromZero(resolution.x), KeepAwayFromZero(resolution.y));
}

void CanvasScaler::SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = Mathf::Clamp01(match); }

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
  if (m_uiScaleMode == ScaleMode::ConstantPixelSize) return m_scaleFactor;
  const Vector2 ref = m_referenceResolution;
  switch (m_screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Screens of zero size (nothing to show yet) keep the factor finite.
      const float w = std::log2(std::max(screenSize.x, kMinimumResolution) / ref.x);
      const float h = std::log2(std::max(screenSize.y, kMinimumResolution) / ref.y);
      return std::exp2(Mathf::Lerp(w, h, m_matchWidthOrHeight));
    }
    case ScreenMatchMode::Expand:
      return std::min(screenSize.x / ref.x, screenSize.y / ref.y);
    case ScreenMatchMode::Shrink:
      return std::max(screenSize.x / ref.x, screenSize.y / ref.y);
  }
  return 1.0f;
}

Canvas* CanvasScaler::TargetCanvas() const {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return nullptr;
  return canvas;
}

void CanvasScaler::Handle() {
  Canvas* canvas = TargetCanvas();
  if (!canvas) return;
  const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const float factor = ComputeScaleFactor(screen);
  if (canvas->scaleFactor() != factor) canvas->SetScaleFactor(factor);
  canvas->SetReferencePixelsPerUnit(m_referencePixelsPerUnit);
}

void CanvasScaler::OnEnable() { Handle(); }

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = TargetCanvas()) {
    canvas->SetScaleFactor(1.0f);
    canvas->SetReferencePixelsPerUnit(100.0f);
  }
}

void CanvasScaler::Update() { Handle(); }

}  // namespace engine
