// UIStorySections: an authored table of named story sections, each with a
// position (point 0) and a lock position (point 1), queried by name. The
// name map is built once, at start or at the first query; unnamed and
// duplicate sections are logged and left out, and queries for what is not
// there give zero vectors.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace Lumora::GameFramework {

struct SectionData {
  std::string m_name;
  std::vector<engine::Vector3> m_pos;
};

class UIStorySections : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "UIStorySections"; }
  void Transfer(engine::Serializer& s) override;

  void GetSectionPosition(const std::string& name, engine::Vector3& pos);
  void GetSectionLockPosition(const std::string& name, engine::Vector3& pos);
  void GetSectionPositionAndLockPosition(const std::string& name, engine::Vector3& pos, engine::Vector3& lockPos);

  std::vector<SectionData> m_sectionList;

 protected:
  void Start() override { InitData(); }

 private:
  void InitData();
  const SectionData* Find(const std::string& name);

  std::unordered_map<std::string, size_t> m_sectionDic;  // name -> index in m_sectionList
  bool m_isInitData = false;
};

}  // namespace Lumora::GameFramework
