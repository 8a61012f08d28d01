/*
 * Play copies the range and duration into run state, so later edits of the authored fields leave a
 * running animation alone. Update feeds the frame time to UpdateAnimation, which eases the elapsed
 * fraction, truncates the interpolated value and reports a changed number to the text and then to
 * the script. The end callback comes last.
 */
#include "ui/UITweenNumber.h"

#include <any>
#include <cmath>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Serializer.h"
#include "engine/Time.h"
#include "engine/TweenMath.h"
#include "ui/TextEx.h"

namespace Lumora::GameFramework {

UITweenNumber::UITweenNumber() : m_AnimationCurve(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void UITweenNumber::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_BeginNumber", m_BeginNumber);
  s.Field("m_EndNumber", m_EndNumber);
  s.Field("m_Duration", m_Duration);
  int runMode = static_cast<int>(m_RunMode);
  s.Field("m_RunMode", runMode);
  m_RunMode = static_cast<RunMode>(runMode);
  s.Field("m_TweenType", m_TweenType);
  s.Field("m_TweenOvershoot", m_TweenOvershoot);
  s.Field("m_TweenPeriod", m_TweenPeriod);
}

void UITweenNumber::Awake() {
  m_CurrentNumber = m_BeginNumber;
  m_TextEx = GetComponent<TextEx>();
}

void UITweenNumber::Start() {
  if (m_RunMode == RunMode::OnStart) Play();
}

void UITweenNumber::OnEnable() {
  if (m_RunMode == RunMode::OnEnable) Play();
}

void UITweenNumber::Update() { UpdateAnimation(engine::Time::DeltaTime()); }

void UITweenNumber::Play() { Play(m_BeginNumber, m_EndNumber, m_Duration); }

void UITweenNumber::Play(int beginNumber, int endNumber, float duration) {
  m_CurrentNumber = beginNumber;
  m_ElapsedTime = 0.0f;
  m_Begin = beginNumber;
  m_End = endNumber;
  m_PlayDuration = duration;
  m_IsPlaying = true;
  m_IsPaused = false;
}

// Starts from the number reached so far, so a new target causes no jump: at 40 on the way to 100,
// Play(200, 1) runs from 40 to 200.
void UITweenNumber::Play(int endNumber, float duration) { Play(m_CurrentNumber, endNumber, duration); }

void UITweenNumber::Pause() {
  if (m_IsPlaying) m_IsPaused = true;
}

void UITweenNumber::Resume() {
  if (m_IsPlaying) m_IsPaused = false;
}

void UITweenNumber::Stop() {
  m_IsPlaying = false;
  m_IsPaused = false;
}

bool UITweenNumber::UpdateAnimation(float deltaTime) {
  // Idle reports true and paused false, so a caller waiting for true keeps waiting through a
  // pause.
  if (!m_IsPlaying) return true;
  if (m_IsPaused) return false;
  m_ElapsedTime += deltaTime;
  // Cleared before the handlers run: if the change handler calls Play on the last step, the flag
  // is set again and the update returns false without the end callback.
  if (m_ElapsedTime >= m_PlayDuration) m_IsPlaying = false;
  // A duration of 0 or less lands on the end at once rather than dividing by it.
  const float t = m_PlayDuration > 0.0f ? m_ElapsedTime / m_PlayDuration : 1.0f;
  const float f =
      engine::TweenMath::EvaluateEase(m_TweenType, t, m_TweenOvershoot, m_TweenPeriod, &m_AnimationCurve);
  // Interpolated in double because float can't hold every int above 16777216.
  const double value = engine::TweenMath::Lerp(static_cast<double>(m_Begin), static_cast<double>(m_End), f);
  // Truncates toward zero: 3.5 shows as 3 and -3.5 as -3.
  const int number = static_cast<int>(std::trunc(value));
  // Each handler may destroy this component (or its object) at once, or
  // replace itself: it is called through a copy, and the update ends
  // quietly, as finished, once the component is gone.
  const engine::Ref<UITweenNumber> self(this);
  if (number != m_CurrentNumber) {
    m_CurrentNumber = number;
    if (m_TextEx) {
      const std::string shown = FormatText(number);
      if (!self) return true;
      // Fetched again because the format function may have destroyed the text control.
      if (TextEx* text = m_TextEx.Get()) text->SetText(shown);
    }
    if (const auto changed = m_OnNumberChanged; IsLive(changed)) {
      changed->Call(number);
      if (!self) return true;
    }
  }
  if (m_IsPlaying) return false;
  if (const auto end = m_OnAnimationEnd; IsLive(end)) end->Call();
  return true;
}

std::string UITweenNumber::FormatText(int n) const {
  if (const auto format = m_FormatTextFunc; IsLive(format)) {
    std::any result = format->Invoke(n);
    // The pointer form of any_cast gives null for another type instead of throwing, so a
    // non-string result falls back to the plain number.
    if (auto* s = std::any_cast<std::string>(&result)) return *s;
  }
  return fmt::format("{}", n);
}

}  // namespace Lumora::GameFramework
