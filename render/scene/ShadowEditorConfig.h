// ShadowEditorConfig: authoring data for shadow layouts, a sibling of
// ShadowConfig. The runtime neither loads nor reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Vector.h"

class ShadowEditorConfig : public engine::Asset {
 public:
  struct ShadowData {
    bool m_isSetOffset = false;
    std::string m_name;
    int m_page = 0;
    engine::Vector2 m_outside;
    engine::Vector4 m_mask;
    engine::Vector4 m_inside;
    std::vector<engine::Vector3> m_shadowPoss;
  };

  explicit ShadowEditorConfig(std::string name = "ShadowEditorConfig") : engine::Asset(std::move(name)) {}

  std::vector<ShadowData> m_datas;
};
