// Building lights: up to four coloured light channels per renderer of a
// building (its main renderer and further ones), a switch that shows or
// hides the lighting and a blink flag, all through one property block read
// from each renderer and written back. Every automatic building light
// follows one shared day/night state after its own random delay, blinks,
// and settles; lighting shows only while the quality setting allows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "render/lights/LightSwitch.h"

namespace Lumora::GameFramework {

class BuildingWithLighting : public engine::Behaviour {
 public:
  struct LightData {
    engine::Color color;
    bool isLight = false;  // switches with day and night; false: always lit
  };
  struct Lighting {
    engine::Ref<engine::Behaviour> target;
    std::vector<LightData> lights;
  };
  static constexpr int kChannels = 4;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  std::string TypeName() const override { return "BuildingWithLighting"; }
  void Transfer(engine::Serializer& s) override;

  engine::Ref<engine::Behaviour> target;
  std::vector<LightData> lights;
  std::vector<Lighting> lightings;
  bool EnableAutoLight = true;
  uint32_t MaskLayer = 0;  // 0: DefaultLayer
  bool m_lightOn = false;
  bool m_enableLightOn = false;

  // Every layer until the tuning asset is applied.
  static inline uint32_t DefaultLayer = kAllLayers;
  static constexpr const char* ID_ENABLE_BLINK = "_EnableBlink";
  static constexpr const char* ID_ENABLE_LIGHTING = "_EnableLighting";
  static constexpr const char* ID_COLOR = "_LightingColor";
  static constexpr const char* ID_SHOW_LIGHTING = "_ShowLighting";
  static constexpr std::array<const char*, kChannels> ID_LIGHTING_COLORS = {
      "_Lighting1Color", "_Lighting2Color", "_Lighting3Color", "_Lighting4Color"};
  static constexpr std::array<const char*, kChannels> ID_LIGHTING_EXTRA = {
      "_Lighting1Extra", "_Lighting2Extra", "_Lighting3Extra", "_Lighting4Extra"};
  static inline float LightBlinkTime = 0.75f;
  static inline float LightDelayTime = 1.0f;
  static inline std::vector<engine::Ref<BuildingWithLighting>> ms_lights;
  static inline bool ms_isLightOn = false;

  static void SwitchLight(bool on, bool immediate);
  static void OnQualityLevelChanged();
  // Everything but DefaultLayer, which the tuning asset owns.
  static void ResetStatics();
  static bool InLightSet(const BuildingWithLighting* light);

  engine::MaterialPropertyBlock& Block() { return m_block; }
  int TweenId() const { return m_switch.tweenId; }
  bool IsRealLightOn() const { return m_switch.isRealLightOn; }

  void SetLightOn(bool on, bool immediate);
  void SetEnableLightOn(bool enable, bool immediate);
  void Refresh();
  void ShowLighting(bool show);
  void SetBlink(bool on);
  void StopTween() { m_switch.StopTween(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyLightOn(bool immediate);
  void SetLightOnInner(bool on, bool immediate);
  void WriteChannels(engine::Behaviour* renderer, const std::vector<LightData>& entries);
  void ShowOn(engine::Behaviour* renderer, const std::vector<LightData>* entries, bool show);
  void Join(bool join);

  engine::MaterialPropertyBlock m_block;
  LightSwitch m_switch;
  bool m_warnedChannels = false;
};

}  // namespace Lumora::GameFramework
