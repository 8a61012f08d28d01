#include "ui/UIStorySections.h"

#include "core/Debuger.h"
#include "engine/Serializer.h"

namespace engine {

template <>
struct JsonCodec<Lumora::GameFramework::SectionData> {
  static Json Encode(const Lumora::GameFramework::SectionData& v) {
    Json points = Json::array();
    for (const Vector3& p : v.m_pos) points.push_back(JsonCodec<Vector3>::Encode(p));
    return Json{{"m_name", v.m_name}, {"m_pos", points}};
  }
  static bool Decode(const Json& j, Lumora::GameFramework::SectionData& v) {
    if (!j.is_object()) return false;
    if (auto it = j.find("m_name"); it != j.end() && !JsonCodec<std::string>::Decode(*it, v.m_name)) return false;
    if (auto it = j.find("m_pos"); it != j.end()) {
      if (!it->is_array()) return false;
      v.m_pos.clear();
      for (const Json& p : *it) {
        Vector3 point;
        if (!JsonCodec<Vector3>::Decode(p, point)) return false;
        v.m_pos.push_back(point);
      }
    }
    return true;
  }
};

}  // namespace engine

namespace Lumora::GameFramework {

void UIStorySections::Transfer(engine::Serializer& s) { s.Field("m_sectionList", m_sectionList); }

void UIStorySections::InitData() {
  if (m_isInitData) return;
  m_isInitData = true;
  m_sectionDic.clear();
  for (size_t i = 0; i < m_sectionList.size(); ++i) {
    const std::string& name = m_sectionList[i].m_name;
    if (name.empty()) {
      Debuger::LogError("---组未命名");
    } else if (m_sectionDic.count(name) != 0) {
      Debuger::LogError("---组命名重复");
    } else {
      m_sectionDic.emplace(name, i);
    }
  }
}

const SectionData* UIStorySections::Find(const std::string& name) {
  InitData();
  auto it = m_sectionDic.find(name);
  if (it == m_sectionDic.end() || it->second >= m_sectionList.size()) return nullptr;
  return &m_sectionList[it->second];
}

void UIStorySections::GetSectionPosition(const std::string& name, engine::Vector3& pos) {
  const SectionData* s = Find(name);
  pos = s && !s->m_pos.empty() ? s->m_pos[0] : engine::Vector3::Zero();
}

void UIStorySections::GetSectionLockPosition(const std::string& name, engine::Vector3& pos) {
  const SectionData* s = Find(name);
  pos = s && s->m_pos.size() >= 2 ? s->m_pos[1] : engine::Vector3::Zero();
}

void UIStorySections::GetSectionPositionAndLockPosition(const std::string& name, engine::Vector3& pos,
                                                        engine::Vector3& lockPos) {
  GetSectionPosition(name, pos);
  GetSectionLockPosition(name, lockPos);
}

}  // namespace Lumora::GameFramework
