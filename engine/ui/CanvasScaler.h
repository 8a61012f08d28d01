// CanvasScaler: sets the scale factor of the root canvas on its object every
// frame. With a reference resolution and "match width or height" the factor
// blends the width and height ratios logarithmically: 2 ^ lerp(log2(w / rw),
// log2(h / rh), match), so a match of 0.5 treats halving one side and doubling
// the other alike.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;

class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  CanvasScaler() = default;
  std::string TypeName() const override { return "CanvasScaler"; }
  void Transfer(Serializer& s) override;

  ScaleMode uiScaleMode() const { return m_uiScaleMode; }
  void SetUiScaleMode(ScaleMode mode) { m_uiScaleMode = mode; }
  // Constant-pixel-size mode's factor.
  float scaleFactor() const { return m_scaleFactor; }
  void SetScaleFactor(float factor) { m_scaleFactor = factor > 0.01f ? factor : 0.01f; }
  float referencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float value) { m_referencePixelsPerUnit = value; }

  // Near-zero components are kept at a tiny size so the ratios stay finite.
  Vector2 referenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(const Vector2& resolution);
  ScreenMatchMode screenMatchMode() const { return m_screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode) { m_screenMatchMode = mode; }
  // 0 matches the width, 1 the height; clamped to 0..1.
  float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match);

  // The factor this scaler gives for a screen size (no side effects).
  float ComputeScaleFactor(const Vector2& screenSize) const;
  // Applies the factor to the root canvas on this object now; Update does it every frame.
  void Handle();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Canvas* TargetCanvas() const;

  ScaleMode m_uiScaleMode = ScaleMode::ConstantPixelSize;
  float m_scaleFactor = 1.0f;
  float m_referencePixelsPerUnit = 100.0f;
  Vector2 m_referenceResolution{800.0f, 600.0f};
  ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float m_matchWidthOrHeight = 0.0f;
};

}  // namespace engine
