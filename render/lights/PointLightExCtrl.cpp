/*
 * Follows one light id through the PointLightEx add and remove callbacks. TakeOver saves the
 * light's values and writes the override; removal of the light, or disabling this component,
 * writes the saved values back. m_isSetOldData tells whether m_oldData holds a light's values
 * waiting to be restored.
 */
#include "render/lights/PointLightExCtrl.h"

#include "engine/Serializer.h"
#include "render/lights/PointLightEx.h"

// Only stores the values; a light receives them at the next TakeOver.
void PointLightExCtrl::Data::SetData(int id, float r, float g, float b, float a, float intensity, float off, float on,
                                     float overload) {
  m_id = id;
  m_color = engine::Color(r, g, b, a);
  m_intensity = intensity;
  m_offIntensity = off;
  m_onIntensity = on;
  m_overloadIntensity = overload;
}

void PointLightExCtrl::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("id", m_newData.m_id);
  s.Field("color", m_newData.m_color);
  s.Field("intensity", m_newData.m_intensity);
  s.Field("offIntensity", m_newData.m_offIntensity);
  s.Field("onIntensity", m_newData.m_onIntensity);
  s.Field("overloadIntensity", m_newData.m_overloadIntensity);
}

void PointLightExCtrl::Apply(PointLightEx* light, const Data& data) {
  if (engine::Light* l = light->pointLight()) {
    l->SetColor(data.m_color);
    l->SetIntensity(data.m_intensity);
  }
  // Comes second on purpose: if one of the three levels differs, the light reapplies its state and
  // replaces the intensity set above. With state 1 and a new on level of 2, the light ends at 2,
  // whatever m_intensity says.
  light->SetIntensity(data.m_offIntensity, data.m_onIntensity, data.m_overloadIntensity);
}

void PointLightExCtrl::TakeOver(PointLightEx* light) {
  // A second takeover would save the override as the old data, and the real values would be lost.
  if (m_isSetOldData || !light) return;
  m_isSetOldData = true;
  m_oldData.m_id = light->Id();
  if (engine::Light* l = light->pointLight()) {
    m_oldData.m_color = l->color();
    m_oldData.m_intensity = l->intensity();
  }
  m_oldData.m_offIntensity = light->OffIntensity();
  m_oldData.m_onIntensity = light->OnIntensity();
  m_oldData.m_overloadIntensity = light->OverloadIntensity();
  Apply(light, m_newData);
}

void PointLightExCtrl::OnEnable() {
  m_isSetOldData = false;
  // Handles a light that is already registered; the add listener below handles one that appears
  // later.
  TakeOver(PointLightEx::GetPointLightEx(m_newData.m_id));
  engine::Ref<PointLightExCtrl> self(this);
  m_addListener = PointLightEx::s_onAddCallback.AddListener([self](int id, PointLightEx* light) {
    PointLightExCtrl* c = self.Get();
    if (c && id == c->m_newData.m_id) c->TakeOver(light);
  });
  m_removeListener = PointLightEx::s_onRemoveCallback.AddListener([self](int id, PointLightEx* light) {
    PointLightExCtrl* c = self.Get();
    if (c && c->m_isSetOldData && id == c->m_newData.m_id) {
      // Cleared so that the next light to register under this id is saved and overridden afresh.
      c->m_isSetOldData = false;
      Apply(light, c->m_oldData);
    }
  });
  m_following = true;
}

void PointLightExCtrl::OnDisable() {
  if (!m_following) return;
  m_following = false;
  PointLightEx::s_onAddCallback.RemoveListener(m_addListener);
  PointLightEx::s_onRemoveCallback.RemoveListener(m_removeListener);
  m_addListener = m_removeListener = -1;
  if (m_isSetOldData) {
    // A light that has already unregistered was restored by the remove listener, so only a
    // registered one is handled here.
    if (PointLightEx* light = PointLightEx::GetPointLightEx(m_newData.m_id)) Apply(light, m_oldData);
  }
  m_isSetOldData = false;
}
