// Day/night lighting of single renderers: the base component and its four
// variants, which differ in what being lit means for their renderer (a
// shader switch and colours, a lighting channel, or the renderer shown).
// All follow one shared day/night state, their own permission and the
// graphics-quality gate, switching after a random delay with a short blink.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "render/lights/LightSwitch.h"

namespace Lumora::GameFramework {

class DayNightLighting : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "DayNightLighting"; }
  void Transfer(engine::Serializer& s) override;

  bool EnableAutoLight = true;
  engine::Ref<engine::Behaviour> m_renderer;
  bool m_hasBlock = false;
  engine::MaterialPropertyBlock m_block;
  bool m_lightOn = false;
  bool m_enableLightOn = false;

  int TweenId() const { return m_switch.tweenId; }
  bool IsRealLightOn() const { return m_switch.isRealLightOn; }
  bool LightOn() const { return m_lightOn; }
  bool EnableLightOn() const { return m_enableLightOn; }

  static inline float LightBlinkTime = 0.75f;
  static inline float LightDelayTime = 1.0f;
  static constexpr const char* ID_ENABLE_BLINK = "_EnableBlink";
  static inline std::vector<engine::Ref<DayNightLighting>> ms_lights;
  static inline bool ms_isLightOn = false;

  static void SwitchLight(bool on, bool immediate);
  static void OnQualityLevelChanged();
  static void ResetStatics();

  virtual void Refresh();
  virtual void SetLightOn(bool on, bool immediate);
  virtual void SetBlink(bool on);
  virtual void SetIntensityFactor(float /*factor*/) {}
  virtual void ShowLighting(bool /*show*/) {}

  void SetEnableLightOn(bool enable, bool immediate);
  void StopTween() { m_switch.StopTween(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ApplyLightOn(bool immediate);
  void SetLightOnInner(bool on, bool immediate);
  // Reads the renderer's block into m_block; false without a renderer.
  bool ReadBlock();
  void WriteBlock();
  void Join(bool join);

 private:
  LightSwitch m_switch;
};

class DayNightLightingAlpha : public DayNightLighting {
 public:
  std::string TypeName() const override { return "DayNightLightingAlpha"; }
  void Transfer(engine::Serializer& s) override;

  engine::Vector4 MainColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Vector4 Lighting{1.0f, 1.0f, 0.75f, 1.0f};
  bool Always = false;

  void Refresh() override;
  void ShowLighting(bool show) override;
};

class DayNightLightingChannel : public DayNightLighting {
 public:
  std::string TypeName() const override { return "DayNightLightingChannel"; }
  void Transfer(engine::Serializer& s) override;

  engine::Vector4 Channel{1.0f, 0.0f, 0.0f, 0.0f};
  // The first component above 0.99 (0 to 3), 0 when none is.
  int ChannelIndex() const;

  void ShowLighting(bool show) override;
};

class DayNightLightingMesh : public DayNightLightingChannel {
 public:
  std::string TypeName() const override { return "DayNightLightingMesh"; }
  void Transfer(engine::Serializer& s) override;

  engine::Vector4 MainColor{1.0f, 1.0f, 1.0f, 1.0f};

  void Refresh() override;
};

class DayNightLightingSprite : public DayNightLightingChannel {
 public:
  std::string TypeName() const override { return "DayNightLightingSprite"; }

  void Refresh() override;
  void SetIntensityFactor(float factor) override;
};

// The first component of a one-hot channel selector above 0.99, or 0.
int OneHotChannelIndex(const engine::Vector4& channel);

}  // namespace Lumora::GameFramework
