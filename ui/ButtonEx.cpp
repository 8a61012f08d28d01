#include "ui/ButtonEx.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serializer.h"
#include "engine/StringFormat.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenPackage.h"
#include "engine/ui/Image.h"
#include "ui/ImageEx.h"

namespace Lumora::GameFramework {

namespace {

constexpr float kShrink = 0.97f;
constexpr float kShrinkTime = 0.1f;
constexpr float kMinClickInterval = 0.1f;
constexpr int kMinClickFrames = 2;
// Colours closer than this (squared, over the four components) count as equal.
constexpr float kColorEpsilonSq = 9.9999994e-11f;

bool IsGrey(const engine::Color& c) {
  const engine::Color& g = ImageEx::GrayColor;
  const float dr = c.r - g.r, dg = c.g - g.g, db = c.b - g.b, da = c.a - g.a;
  return dr * dr + dg * dg + db * db + da * da < kColorEpsilonSq;
}

}  // namespace

void ButtonEx::ResetStatics() {
  m_fLastClickTime = 0.0f;
  lastClickFrame = -1;
  onClickDisable = nullptr;
}

void ButtonEx::Transfer(engine::Serializer& s) {
  engine::Button::Transfer(s);
  s.Field("m_bClickTween", m_bClickTween);
  s.Field("m_bSound", m_bSound);
  s.Field("m_soundName", m_soundName);
  s.Field("m_enableSoundUnInteractable", m_enableSoundUnInteractable);
  s.Field("m_soundUnInteractable", m_soundUnInteractable);
  s.Field("m_disableKey", m_disableKey);
}

void ButtonEx::Awake() {
  engine::Button::Awake();
  m_fromScale = transform()->LocalScale();
  m_toScale = m_fromScale * kShrink;
  m_interactable = engine::Selectable::interactable();
}

void ButtonEx::SetInteractable(bool value) {
  if (m_interactable == value) return;
  m_interactable = value;
  if (auto* image = gameObject()->GetComponent<ImageEx>()) image->SetGray(!value);
}

void ButtonEx::SetTargetGraphic(engine::Graphic* graphic) {
  if (graphic) engine::Selectable::SetTargetGraphic(graphic);
}

void ButtonEx::PlayBtnSound() {
  const bool disabledCue = m_enableSoundUnInteractable && !m_soundUnInteractable.empty();
  std::string cue;
  if (!engine::Selectable::IsInteractable()) {
    if (disabledCue) cue = m_soundUnInteractable;
  } else if (auto* image = dynamic_cast<engine::Image*>(targetGraphic());
             image && IsGrey(image->color()) && disabledCue) {
    cue = m_soundUnInteractable;
  } else if (m_bSound && !m_soundName.empty()) {
    cue = m_soundName;
  }
  if (!cue.empty() && playSound) playSound(cue);
}

void ButtonEx::OnPointerClick(engine::PointerEventData& eventData) {
  PlayBtnSound();
  const float now = engine::Time::UnscaledTime();
  const int frame = engine::Time::FrameCount();
  const float interval = now - m_fLastClickTime;
  const int frames = frame - lastClickFrame;
  if (frames < kMinClickFrames || !(interval > kMinClickInterval)) {
    engine::Debug::Log(
        engine::StringFormat("<color=red>点击间隔太短，忽略</color>, interval:{0}, 间隔帧数:{1}", interval, frames));
    return;
  }
  // The guard moves before the listeners run: a listener that throws still counts as a click.
  m_fLastClickTime = now;
  lastClickFrame = frame;
  if (m_interactable) {
    engine::Button::OnPointerClick(eventData);
  } else if (!m_disableKey.empty() && onClickDisable) {
    const auto callback = onClickDisable;  // the callback may replace itself
    callback(m_disableKey);
  }
}

void ButtonEx::OnPointerDown(engine::PointerEventData& eventData) {
  engine::Button::OnPointerDown(eventData);
  if (!m_bClickTween || !engine::Selectable::interactable()) return;
  m_bPointerUp = false;
  if (m_tweenID >= 1) engine::TweenPackage::Cancel(m_tweenID);
  transform()->SetLocalScale(m_fromScale);
  m_tweenID = engine::TweenPackage::Scale(gameObject(), m_toScale, kShrinkTime)
                  .SetOnComplete(m_lifetime.Guard([this] { OnShrinkComplete(); }))
                  .id();
}

void ButtonEx::OnShrinkComplete() {
  if (m_bPointerUp) transform()->SetLocalScale(m_fromScale);
  m_tweenID = 0;
}

void ButtonEx::OnPointerUp(engine::PointerEventData& eventData) {
  engine::Button::OnPointerUp(eventData);
  if (!m_bClickTween || !engine::Selectable::interactable()) return;
  m_bPointerUp = true;
  if (m_tweenID == 0) transform()->SetLocalScale(m_fromScale);
  m_tweenID = 0;
}

}  // namespace Lumora::GameFramework
