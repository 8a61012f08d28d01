/*
 * Lights register themselves by id in a static map, and the ids 0 to 2 double as shader slots.
 * Changes to a light or to the map only set a shared dirty flag. One light acts as the publisher:
 * the first to reach LateUpdate while there is none takes the role, and it rewrites all slots when
 * the flag is set. Group states are remembered apart from the lights, so a light enabled later
 * still picks up its group's state.
 */
#include "render/lights/PointLightEx.h"

#include <array>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Matrix4x4.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"

void PointLightEx::Transfer(engine::Serializer& s) {
  Behaviour::Transfer(s);
  s.Field("m_id", m_id);
  s.Field("m_stateGroup", m_stateGroup);
  s.Field("m_offIntensity", m_offIntensity);
  s.Field("m_onIntensity", m_onIntensity);
  s.Field("m_overloadIntensity", m_overloadIntensity);
}

engine::Light* PointLightEx::pointLight() {
  if (!m_light) m_light = GetComponent<engine::Light>();
  return m_light.Get();
}

void PointLightEx::SetGroupState(int group, int state) {
  s_stateDic[group] = state;
  // Iterates over a copy, so the loop stays valid even if the registry changes while states are
  // applied.
  for (auto [id, light] : std::map<int, PointLightEx*>(s_dic)) {
    if (light->m_stateGroup == group) light->SetState(state);
  }
}

PointLightEx* PointLightEx::GetPointLightEx(int id) {
  auto it = s_dic.find(id);
  return it == s_dic.end() ? nullptr : it->second;
}

void PointLightEx::ResetStatics() {
  s_instance.Reset();
  s_dirty = false;
  s_dic.clear();
  s_stateDic.clear();
  s_onAddCallback.RemoveAllListeners();
  s_onRemoveCallback.RemoveAllListeners();
}

void PointLightEx::SetState(int state) {
  if (state == m_state) return;
  m_state = state;
  ApplyState();
}

void PointLightEx::SetIntensity(float off, float on, float overload) {
  if (off == m_offIntensity && on == m_onIntensity && overload == m_overloadIntensity) return;
  m_offIntensity = off;
  m_onIntensity = on;
  m_overloadIntensity = overload;
  ApplyState();
}

void PointLightEx::ApplyState() {
  engine::Light* light = pointLight();
  if (!light) return;
  // State 0 is off and 2 is overload; every other value, including the initial -1, gives the on
  // intensity.
  light->SetIntensity(m_state == 0 ? m_offIntensity : m_state == 2 ? m_overloadIntensity : m_onIntensity);
}

// Takes the snapshot that is published and that LateUpdate compares against; the alpha of m_color
// is left as it was.
void PointLightEx::CacheLight() {
  engine::Light* light = pointLight();
  if (!light) return;
  m_color.r = light->color().r;
  m_color.g = light->color().g;
  m_color.b = light->color().b;
  m_intensity = light->intensity();
  m_range = light->range();
}

// The first light to claim an id keeps it. A second one gets false and tries again each LateUpdate
// until the id is free.
bool PointLightEx::AddDic() {
  auto it = s_dic.find(m_id);
  if (it == s_dic.end()) {
    s_dic[m_id] = this;
    m_addedId = m_id;
    s_onAddCallback.Invoke(m_id, this);
    return true;
  }
  return it->second == this;
}

void PointLightEx::RemoveDic() {
  auto it = s_dic.find(m_id);
  int id = m_id;
  if (it == s_dic.end() || it->second != this) {
    // The id changed while registered: the entry stands under the old one.
    it = s_dic.find(m_addedId);
    id = m_addedId;
    if (it == s_dic.end() || it->second != this) return;
  }
  // Erased before the callback, so listeners no longer find the light by id and must use the
  // pointer they are given.
  s_dic.erase(it);
  s_onRemoveCallback.Invoke(id, this);
}

void PointLightEx::OnEnable() {
  if (m_stateGroup >= 0) {
    // Applied before CacheLight, so the snapshot already holds the intensity of the group's state.
    if (auto it = s_stateDic.find(m_stateGroup); it != s_stateDic.end()) SetState(it->second);
  }
  CacheLight();
  m_isAdd = AddDic();
  if (m_isAdd) s_dirty = true;
}

void PointLightEx::OnDisable() {
  if (m_isAdd) {
    RemoveDic();
    m_isAdd = false;
    s_dirty = true;
  }
  if (s_instance.Get() == this) {
    // The leaving publisher writes once more, after its own removal. If it was the last light, no
    // other LateUpdate would clear its slot.
    RefreshShaderGlobal();
    s_instance.Reset();
  }
}

void PointLightEx::LateUpdate() {
  if (!m_isAdd) {
    m_isAdd = AddDic();
    if (m_isAdd) s_dirty = true;
  }
  if (m_isAdd) {
    if (engine::Light* light = pointLight()) {
      const engine::Color& c = light->color();
      if (c.r != m_color.r || c.g != m_color.g || c.b != m_color.b || light->intensity() != m_intensity ||
          light->range() != m_range) {
        CacheLight();
        s_dirty = true;
      }
    }
  }
  if (!s_instance) s_instance = this;
  if (s_instance.Get() == this) RefreshShaderGlobal();
}

void PointLightEx::RefreshShaderGlobal() {
  if (!s_dirty) return;
  s_dirty = false;
  std::array<engine::Matrix4x4, kSlots> matrices;
  std::array<engine::Vector4, kSlots> colors;
  for (int i = 0; i < kSlots; ++i) {
    PointLightEx* light = GetPointLightEx(i);
    if (!light) {
      // An empty slot gets a black light and a matrix that shifts positions by 1000 along y, so no
      // values of a removed light remain.
      matrices[i] = engine::Matrix4x4::Translate(engine::Vector3(0.0f, 1000.0f, 0.0f));
      colors[i] = engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
      continue;
    }
    const float inv = light->m_range != 0.0f ? 1.0f / light->m_range : 0.0f;
    // Scaling by the inverse range puts the edge of the light at distance 1: with range 10 and an
    // unscaled transform, a point 10 units away maps to length 1. A zero range gives a zero scale
    // instead of a division by zero.
    matrices[i] = engine::Matrix4x4::Scale(engine::Vector3(inv, inv, inv)) * light->transform()->WorldToLocalMatrix();
    const float k = light->m_intensity;
    colors[i] = engine::Vector4(engine::Mathf::GammaToLinearSpace(light->m_color.r * k),
                                engine::Mathf::GammaToLinearSpace(light->m_color.g * k),
                                engine::Mathf::GammaToLinearSpace(light->m_color.b * k), light->m_color.a * k);
  }
  engine::Shader::SetGlobalMatrixArray("_Point_WorldToLight", matrices.data(), matrices.size());
  engine::Shader::SetGlobalVectorArray("_Point_LightColor", colors.data(), colors.size());
}
