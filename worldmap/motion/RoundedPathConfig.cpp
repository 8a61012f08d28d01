#include "worldmap/motion/RoundedPathConfig.h"

#include "core/DataRecord.h"
#include "core/DataAssetView.h"

void RoundedPathConfig::RoundedPoint::Transfer(engine::Serializer& s) {
  s.Field("m_pos", m_pos);
  s.Field("m_width", m_width);
  s.Field("m_isEndPoint", m_isEndPoint);
}

void RoundedPathConfig::RoundedLine::Transfer(engine::Serializer& s) {
  s.Field("m_id", m_id);
  s.Field("m_points", m_points);
}

RoundedPathConfig* RoundedPathConfig::Create(std::string name) {
  return engine::Asset::Create<RoundedPathConfig>(std::move(name));
}

namespace {
struct LineList {
  std::vector<RoundedPathConfig::RoundedLine> m_lines;
  void Transfer(engine::Serializer& s) { s.Field("m_lines", m_lines); }
};
}  // namespace

RoundedPathConfig* RoundedPathConfig::FromJson(std::string name, const engine::Json& data) {
  LineList list;
  Lumora::GameFramework::ReadRecord(data, list);
  RoundedPathConfig* config = Create(std::move(name));
  config->m_lines = std::move(list.m_lines);
  return config;
}

RoundedPathConfig* RoundedPathConfig::FromDataAsset(engine::DataAsset* asset) {
  return Lumora::GameFramework::DataAssetView<RoundedPathConfig>::Of(asset);
}

const RoundedPathConfig::RoundedLine* RoundedPathConfig::GetLineById(int32_t id) {
  const auto build = [this] {
    m_dic.clear();
    for (size_t i = 0; i < m_lines.size(); ++i) m_dic.emplace(m_lines[i].m_id, i);
    m_builtFor = m_lines.size();
    m_built = true;
  };
  // Built for the list's length (not the table's, which repeated ids keep short).
  if (!m_built || m_builtFor != m_lines.size()) build();
  auto it = m_dic.find(id);
  if (it != m_dic.end() && m_lines[it->second].m_id != id) {  // the list was rewritten in place
    build();
    it = m_dic.find(id);
  }
  if (it == m_dic.end()) return nullptr;
  return &m_lines[it->second];
}
