/*
 * Turns a change of text into two quarter turns of the Flip object. SetText fills the labels with
 * the old and new strings, calls Reset to stop a running turn and restore the starting pose, and
 * starts the first turn, whose completion swaps the faces and starts the second. _currText is the
 * latest text asked for, even while its flip is still running.
 */
#include "ui/UIFlipText.h"

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/ui/Text.h"

namespace Lumora::GameFramework {

namespace {

void Show(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}

void SetFaceActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

const engine::Vector3 kLocalX(1.0f, 0.0f, 0.0f);

}  // namespace

void UIFlipText::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("TxtCurText", TxtCurText);
  s.Field("TxtNextText", TxtNextText);
  s.Field("TxtFlipCurText", TxtFlipCurText);
  s.Field("TxtFlipNextText", TxtFlipNextText);
  s.Field("Flip", Flip);
  s.Field("Flip_for", Flip_for);
  s.Field("Flip_back", Flip_back);
  s.Field("period", period);
}

void UIFlipText::Reset() {
  engine::GameObject* flip = Flip.Get();
  // Both turns run on this object, so cancelling by object stops either one; a turn left running
  // would move the flap away from the zero angle set below.
  if (flip) engine::TweenPackage::Cancel(flip);
  SetFaceActive(Flip_for, true);
  SetFaceActive(Flip_back, false);
  if (flip) flip->transform()->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, 0.0f));
}

void UIFlipText::InitText(const std::string& initText) {
  _currText = initText;
  Show(TxtCurText, initText);
  Show(TxtFlipCurText, initText);
  Reset();
}

void UIFlipText::SetText(const std::string& newText) {
  // The old value is read from _currText, so this must come before the assignment below: going
  // from "5" to "6", the Cur labels get "5" and the Next labels "6".
  Show(TxtCurText, _currText);
  Show(TxtFlipCurText, _currText);
  Show(TxtNextText, newText);
  Show(TxtFlipNextText, newText);
  _currText = newText;
  Reset();
  engine::GameObject* flip = Flip.Get();
  if (!flip) return;
  const float half = period * 0.5f;
  engine::Ref<UIFlipText> self(this);
  // With a period of 1 each turn lasts 0.5 seconds. The captured half keeps both turns equal if
  // SetPeriod is called between them.
  engine::TweenPackage::RotateAround(flip, kLocalX, -90.0f, half).SetOnComplete([self, half] {
    UIFlipText* me = self.Get();
    if (!me) return;
    SetFaceActive(me->Flip_for, false);
    SetFaceActive(me->Flip_back, true);
    if (engine::GameObject* f = me->Flip.Get()) engine::TweenPackage::RotateAround(f, kLocalX, -90.0f, half);
  });
}

void UIFlipText::UpdateText(const std::string& newText) {
  if (newText != _currText) SetText(newText);
}

}  // namespace Lumora::GameFramework
