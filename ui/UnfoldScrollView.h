// UnfoldScrollView: a horizontal scroll view with two rest positions, like a
// drawer: after a drag or a tap it drives its content at a constant speed to
// one end (target 0) or the other (target 1), honouring right-to-left
// layouts. The movement ends when the scroll view's own clamping stops it.
#pragma once

#include "engine/Object.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
class Canvas;
}

namespace Lumora::GameFramework {

class UnfoldScrollView : public engine::ScrollRect {
 public:
  std::string TypeName() const override { return "UnfoldScrollView"; }
  void Transfer(engine::Serializer& s) override;

  void SetLTR(bool isLTR) { m_isLTR = isLTR; }
  // Stops and shows the folded end: normalised (1, 0) left to right, (0, 0) right to left.
  void SetFold();
  void AutoUnfold() { AutoMove(0.0f); }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  bool isAuto() const { return m_isAuto; }
  float autoTarget() const { return m_autoTarget; }

  bool m_isLTR = true;
  float m_offsetBoundary = 100.0f;
  float m_autoSpeed = 500.0f;

 protected:
  void LateUpdate() override;

 private:
  void AutoMove(float target);
  void StopAuto();
  engine::Vector2 AutoVelocity() const;
  engine::Canvas* FindCanvas();
  void CheckPress();

  bool m_isAuto = false;
  float m_autoTarget = 0.0f;
  engine::Ref<engine::Canvas> m_canvas;
};

}  // namespace Lumora::GameFramework
