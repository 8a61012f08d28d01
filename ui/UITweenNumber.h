// UITweenNumber: rolls the number of an extended text control from one value
// to another with easing. The per-frame update runs in every run mode for the
// component's whole life; scripts may call UpdateAnimation as well, which
// then advances in addition. The text is written only when the truncated
// value changes, through the script format function when one is set. A
// duration of 0 or less finishes at the first update on the end value.
// Main thread; timing uses the scaled frame time.
#pragma once

#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "luabind/LuaFunction.h"

namespace Lumora::GameFramework {

class TextEx;

class UITweenNumber : public engine::Behaviour {
 public:
  enum class RunMode : int { OnStart = 0, OnEnable = 1, Manual = 2, ManualUpdate = 3 };

  UITweenNumber();
  std::string TypeName() const override { return "UITweenNumber"; }
  void Transfer(engine::Serializer& s) override;

  void Play();
  // The text is not written here; the first update does.
  void Play(int beginNumber, int endNumber, float duration);
  void Play(int endNumber, float duration);
  // Pause and Resume act only while playing.
  void Pause();
  void Resume();
  // No callback; the text keeps its last value.
  void Stop();
  // True when not playing or just finished.
  bool UpdateAnimation(float deltaTime);

  void SetFormatTextFunc(std::shared_ptr<LuaFunction> func) { m_FormatTextFunc = std::move(func); }
  void SetOnAnimationEnd(std::shared_ptr<LuaFunction> func) { m_OnAnimationEnd = std::move(func); }
  void SetOnNumberChanged(std::shared_ptr<LuaFunction> func) { m_OnNumberChanged = std::move(func); }

  bool IsPlaying() const { return m_IsPlaying; }
  bool IsPaused() const { return m_IsPaused; }
  int CurrentNumber() const { return m_CurrentNumber; }
  float ElapsedTime() const { return m_ElapsedTime; }

  int m_BeginNumber = 0;
  int m_EndNumber = 0;
  float m_Duration = 1.0f;
  RunMode m_RunMode = RunMode::OnStart;
  int m_TweenType = 1;
  engine::AnimationCurve m_AnimationCurve;
  float m_TweenOvershoot = 1.0f;
  float m_TweenPeriod = 0.3f;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  std::string FormatText(int n) const;

  engine::Ref<TextEx> m_TextEx;
  bool m_IsPlaying = false;
  bool m_IsPaused = false;
  int m_CurrentNumber = 0;
  float m_ElapsedTime = 0.0f;
  int m_Begin = 0;
  int m_End = 0;
  float m_PlayDuration = 0.0f;
  std::shared_ptr<LuaFunction> m_OnAnimationEnd;
  std::shared_ptr<LuaFunction> m_OnNumberChanged;
  std::shared_ptr<LuaFunction> m_FormatTextFunc;
};

}  // namespace Lumora::GameFramework
