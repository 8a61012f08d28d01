// Overrides the colour and intensities of the custom point light with a
// given id while enabled (and the application plays), restoring them after.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

class PointLightEx;

class PointLightExCtrl : public engine::Behaviour {
 public:
  struct Data {
    int m_id = 0;
    engine::Color m_color{0.0f, 0.0f, 0.0f, 0.0f};
    float m_intensity = 0.0f;
    float m_offIntensity = 0.0f;
    float m_onIntensity = 1.0f;
    float m_overloadIntensity = 1.5f;
    void SetData(int id, float r, float g, float b, float a, float intensity, float off, float on, float overload);
  };

  std::string TypeName() const override { return "PointLightExCtrl"; }
  void Transfer(engine::Serializer& s) override;

  bool m_isSetOldData = false;
  Data m_oldData;
  Data m_newData;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeOver(PointLightEx* light);
  static void Apply(PointLightEx* light, const Data& data);
  bool m_following = false;
  int m_addListener = -1;
  int m_removeListener = -1;
};
