#include "ui/TextInRectPositionEx.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

void TextInRectPositionEx::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("ctrlText", ctrlText);
  s.Field("maskRectRange", maskRectRange);
  int dir = static_cast<int>(direction);
  s.Field("direction", dir);
  direction = static_cast<Direction>(dir);
  s.Field("space", space);
  s.Field("posPercent", posPercent);
  s.Field("posPercentOnDisable", posPercentOnDisable);
}

void TextInRectPositionEx::Awake() {
  if (!ctrlText) ctrlText = GetComponent<engine::Text>();
  if (!maskRectRange) maskRectRange = dynamic_cast<engine::RectTransform*>(transform());
  engine::Text* text = ctrlText.Get();
  if (!text) {
    engine::Debug::LogError(fmt::format("TextInRectPositionEx on {}: no text to place", gameObject()->Name()));
    return;
  }
  _ctrlTran = text->rectTransform();
  if (engine::RectTransform* rt = _ctrlTran.Get()) {
    rt->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
    rt->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
  }
  engine::Ref<TextInRectPositionEx> self(this);
  _layoutCallback = text->RegisterDirtyLayoutCallback([self] {
    if (TextInRectPositionEx* me = self.Get()) me->OnTextLayoutChange();
  });
}

void TextInRectPositionEx::OnDestroy() {
  if (engine::Text* text = ctrlText.Get(); text && _layoutCallback != 0) {
    text->UnregisterDirtyLayoutCallback(std::exchange(_layoutCallback, 0));
  }
  engine::Behaviour::OnDestroy();
}

void TextInRectPositionEx::Start() { UpdateParams(); }

void TextInRectPositionEx::Update() { UpdatePosByPercent(); }

void TextInRectPositionEx::OnDisable() {
  posPercent = posPercentOnDisable;
  UpdatePosByPercent();
}

void TextInRectPositionEx::UpdateParams() {
  engine::Text* text = ctrlText.Get();
  engine::RectTransform* rt = _ctrlTran.Get();
  const engine::RectTransform* frame = maskRectRange.Get();
  if (!text || !rt || !frame) return;
  const engine::Rect r = frame->rect();
  const float w = r.width;
  const float h = r.height;
  const float pw = text->preferredWidth();
  const float ph = text->preferredHeight();
  const engine::Vector2 p = rt->anchoredPosition();
  switch (direction) {
    case Direction::Left:
      rt->SetPivot(engine::Vector2(0.0f, 0.5f));
      _startPos = engine::Vector2(-(w / 2.0f + pw + 2.0f), p.y);
      _endPos = engine::Vector2(-(w / 2.0f - space), p.y);
      break;
    case Direction::Right:
      rt->SetPivot(engine::Vector2(0.0f, 0.5f));
      _startPos = engine::Vector2(w / 2.0f, p.y);
      _endPos = engine::Vector2(-(w / 2.0f - space), p.y);
      break;
    case Direction::Top:
      rt->SetPivot(engine::Vector2(0.5f, 1.0f));
      _startPos = engine::Vector2(p.x, h / 2.0f + ph + 2.0f);
      _endPos = engine::Vector2(p.x, h / 2.0f - space);
      break;
    case Direction::Bottom:
      rt->SetPivot(engine::Vector2(0.5f, 1.0f));
      _startPos = engine::Vector2(p.x, -h / 2.0f);
      _endPos = engine::Vector2(p.x, h / 2.0f - space);
      break;
    default:
      rt->SetPivot(engine::Vector2(0.5f, 0.5f));
      break;
  }
  // Forces the next step to apply.
  _currentPosPercent = 2.0f;
  UpdatePosByPercent();
}

void TextInRectPositionEx::UpdatePosByPercent() {
  if (!_ctrlTran.Get()) return;  // no text: stays where it is
  if (std::fabs(posPercent - _currentPosPercent) <= kThreshold) return;
  _currentPosPercent = posPercent;
  _currentPos = engine::Vector2(GetValueByPercent(_startPos.x, _endPos.x, posPercent),
                                GetValueByPercent(_startPos.y, _endPos.y, posPercent));
  if (auto* own = dynamic_cast<engine::RectTransform*>(transform())) own->SetAnchoredPosition(_currentPos);
}

}  // namespace Lumora::GameFramework
