// Custom point lights: engine point lights published to custom shaders in
// slots 0 to 2 ("_Point_WorldToLight", "_Point_LightColor"), with off, on
// and overload intensities switched by state group from the scripts.
#pragma once

#include <map>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Light.h"
#include "engine/ui/UIEvent.h"

class PointLightEx : public engine::Behaviour {
 public:
  static constexpr int kSlots = 3;

  std::string TypeName() const override { return "PointLightEx"; }
  void Transfer(engine::Serializer& s) override;

  static PointLightEx* Instance() { return s_instance.Get(); }
  static inline bool s_dirty = false;
  static inline std::map<int, PointLightEx*> s_dic;
  static inline std::map<int, int> s_stateDic;
  // Raised with (id, light) when a light registers under a free id, and when
  // a registered light unregisters.
  static inline engine::UIEvent<int, PointLightEx*> s_onAddCallback;
  static inline engine::UIEvent<int, PointLightEx*> s_onRemoveCallback;

  int m_id = 0;
  int m_stateGroup = -1;  // negative: none
  engine::Color m_color{0.0f, 0.0f, 0.0f, 0.0f};
  float m_intensity = 0.0f;
  float m_range = 0.0f;
  bool m_isAdd = false;
  int m_state = -1;
  float m_offIntensity = 0.0f;
  float m_onIntensity = 1.0f;
  float m_overloadIntensity = 1.5f;

  int Id() const { return m_id; }
  engine::Light* pointLight();
  float OffIntensity() const { return m_offIntensity; }
  float OnIntensity() const { return m_onIntensity; }
  float OverloadIntensity() const { return m_overloadIntensity; }

  static void SetGroupState(int group, int state);
  static PointLightEx* GetPointLightEx(int id);
  static void SetDirty() { s_dirty = true; }
  static void RefreshShaderGlobal();
  static void ResetStatics();

  void SetState(int state);
  void SetIntensity(float off, float on, float overload);

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool AddDic();
  void RemoveDic();
  void ApplyState();
  void CacheLight();

  static inline engine::Ref<PointLightEx> s_instance;
  engine::Ref<engine::Light> m_light;
  int m_addedId = 0;
};
