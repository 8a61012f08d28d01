// TextInRectPositionEx: places a text between a start just outside one edge
// of a framing rectangle and an end `space` inside it, by the fraction
// posPercent that an authored animation drives (fractions outside 0..1
// extrapolate). The end points are recomputed at start and on every layout
// change of the text; the text moves only when the fraction changed by more
// than 0.001. Without a text it logs one error and stays still. Main thread.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Lumora::GameFramework {

class TextInRectPositionEx : public engine::Behaviour {
 public:
  // The side the text comes from.
  enum class Direction : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  static constexpr float kThreshold = 0.001f;

  std::string TypeName() const override { return "TextInRectPositionEx"; }
  void Transfer(engine::Serializer& s) override;

  void UpdateParams();
  void UpdatePosByPercent();
  static float GetValueByPercent(float startValue, float endValue, float percent) {
    return startValue + (endValue - startValue) * percent;
  }
  void OnTextLayoutChange() { UpdateParams(); }

  engine::Vector2 startPos() const { return _startPos; }
  engine::Vector2 endPos() const { return _endPos; }
  engine::Vector2 currentPos() const { return _currentPos; }

  engine::Ref<engine::Text> ctrlText;
  engine::Ref<engine::RectTransform> maskRectRange;
  Direction direction = Direction::Left;
  float space = 0.0f;
  float posPercent = 0.0f;
  float posPercentOnDisable = 0.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> _ctrlTran;
  float _currentPosPercent = 2.0f;
  engine::Vector2 _startPos;
  engine::Vector2 _endPos;
  engine::Vector2 _currentPos;
  int _layoutCallback = 0;
};

}  // namespace Lumora::GameFramework
