/*
 * Marks enter themselves in one process-wide map on Awake and leave it in OnDestroy, and the
 * static calls look them up there by exact name. A mark without a material of its own takes its
 * renderer's shared one.
 */
#include "render/scene/MaterialMark.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Serializer.h"

// Built on first use, so it doesn't depend on the initialisation order of other statics.
std::map<std::string, engine::Ref<MaterialMark>>& MaterialMark::s_dic() {
  static std::map<std::string, engine::Ref<MaterialMark>> dic;
  return dic;
}

void MaterialMark::Transfer(engine::Serializer& s) {
  engine::Behaviour::Transfer(s);
  s.Field("m_name", m_name);
  s.Field("m_mat", m_mat);
}

void MaterialMark::Awake() {
  if (m_name.empty()) m_name = gameObject()->Name();
  auto& dic = s_dic();
  auto it = dic.find(m_name);
  // A null reference counts as a free name, so a mark whose holder has gone can take it.
  if (it == dic.end() || !it->second) dic[m_name] = this;
  if (!m_mat) {
    if (auto* renderer = gameObject()->GetComponent<engine::Renderer>()) m_mat = renderer->sharedMaterial();
  }
}

void MaterialMark::OnDestroy() {
  m_mat.Reset();
  // Only the mark the entry holds takes it away: a later duplicate going
  // must not cut the registered one off.
  auto& dic = s_dic();
  auto it = dic.find(m_name);
  if (it != dic.end() && (it->second.Get() == this || !it->second)) dic.erase(it);
}

MaterialMark* MaterialMark::Find(const std::string& name) {
  auto& dic = s_dic();
  auto it = dic.find(name);
  return it == dic.end() ? nullptr : it->second.Get();
}

void MaterialMark::SetMatFloat(const std::string& name, const std::string& key, float val) {
  MaterialMark* mark = Find(name);
  if (!mark) return;
  if (engine::Material* mat = mark->m_mat.Get()) mat->SetFloat(key, val);
}

void MaterialMark::ResetStatics() { s_dic().clear(); }
