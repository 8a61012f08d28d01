#include "ui/UILine.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/ui/VertexHelper.h"

namespace Lumora::GameFramework {

using engine::Vector2;

namespace {

// The unit edge direction at a point whose line runs along d (zero for no length).
inline Vector2 EdgeNormal(const Vector2& d) {
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0.00001f) return Vector2(0.0f, 0.0f);
  return Vector2(d.y, -d.x) / len;
}

// The edge offset at a point whose line runs along d.
inline Vector2 EdgeOffset(const Vector2& d, float width) { return EdgeNormal(d) * width; }

inline void AddQuad(engine::VertexHelper& vh, const Vector2& a, const Vector2& na, const Vector2& b,
                    const Vector2& nb, const engine::Color32& color) {
  const engine::UIVertex quad[4] = {
      {engine::Vector3(a.x + na.x, a.y + na.y, 0.0f), color, Vector2(1.0f, 1.0f), Vector2()},
      {engine::Vector3(a.x - na.x, a.y - na.y, 0.0f), color, Vector2(0.0f, 1.0f), Vector2()},
      {engine::Vector3(b.x - nb.x, b.y - nb.y, 0.0f), color, Vector2(0.0f, 0.0f), Vector2()},
      {engine::Vector3(b.x + nb.x, b.y + nb.y, 0.0f), color, Vector2(1.0f, 0.0f), Vector2()},
  };
  vh.AddQuad(quad);
}

Vector2 Bezier(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3, float t) {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

}  // namespace

UILine::ShowState UILine::LineData::State() const {
  if (m_hlCounter > 0) return ShowState::Highlight;
  if (m_gCounter > 0) return ShowState::Grey;
  return ShowState::NotActive;
}

void UILine::LineData::Transfer(engine::Serializer& s) {
  std::vector<Vector2> points{m_points[0], m_points[1]};
  std::vector<Vector2> tangents{m_tangents[0], m_tangents[1]};
  s.Field("m_points", points);
  s.Field("m_tangents", tangents);
  if (s.IsReading()) {
    for (size_t i = 0; i < 2 && i < points.size(); ++i) m_points[i] = points[i];
    for (size_t i = 0; i < 2 && i < tangents.size(); ++i) m_tangents[i] = tangents[i];
  }
  s.Field("m_isCurve", m_isCurve);
  s.Field("m_curvePointNub", m_curvePointNub);
}

void UILine::GroupData::Transfer(engine::Serializer& s) {
  s.Field("m_name", m_name);
  s.Field("m_ids", m_ids);
}

void UILine::Transfer(engine::Serializer& s) {
  engine::Graphic::Transfer(s);
  s.Field("m_lineWidth", m_lineWidth);
  s.Field("m_colorHL", m_colorHL);
  s.Field("m_colorG", m_colorG);
  s.Field("m_lineList", m_lineList);
  s.Field("m_groupList", m_groupList);
  s.Field("m_texture", m_texture);
  int init = static_cast<int>(m_initState);
  s.Field("m_initState", init);
  if (s.IsReading() && init >= 0 && init <= 2) m_initState = static_cast<ShowState>(init);
}

void UILine::SetTexture(engine::Texture2D* texture) {
  if (m_texture.Get() == texture) return;
  m_texture = texture;
  SetVerticesDirty();
  SetMaterialDirty();
}

engine::Texture2D* UILine::mainTexture() const {
  return m_texture ? m_texture.Get() : engine::Texture2D::whiteTexture();
}

std::vector<int>& UILine::HighlightScratch() {
  static std::vector<int> s_tempList = [] {
    std::vector<int> v;
    v.reserve(16);
    return v;
  }();
  return s_tempList;
}

void UILine::Start() {
  engine::Graphic::Start();
  InitData();
}

void UILine::InitData() {
  if (m_isInitData) return;
  m_isInitData = true;
  for (LineData& line : m_lineList) {
    line.m_hlCounter = 0;
    line.m_gCounter = 0;
  }
  m_groupDic.clear();
  m_isInitGroup = true;
  for (size_t index = 0; index < m_groupList.size(); ++index) {
    GroupData& group = m_groupList[index];
    group.m_state = ShowState::NotActive;
    if (group.m_name.empty()) {
      engine::Debug::LogError("---组未命名");
      continue;
    }
    if (m_groupDic.contains(group.m_name)) {
      engine::Debug::LogError("---组命名重复");
      continue;
    }
    m_groupDic[group.m_name] = index;
    ApplyState(group, m_initState);
  }
  m_isInitGroup = false;
}

void UILine::ApplyState(GroupData& group, ShowState state) {
  if (group.m_state == state) return;
  const int count = static_cast<int>(m_lineList.size());
  for (int id : group.m_ids) {
    if (id < 0 || id >= count) continue;  // an id past the line list names no line
    LineData& line = m_lineList[static_cast<size_t>(id)];
    if (group.m_state == ShowState::Grey) --line.m_gCounter;
    if (group.m_state == ShowState::Highlight) --line.m_hlCounter;
    if (state == ShowState::Grey) ++line.m_gCounter;
    if (state == ShowState::Highlight) ++line.m_hlCounter;
  }
  group.m_state = state;
  if (!m_isInitGroup) SetVerticesDirty();
}

void UILine::SetLineGroupState(const std::string& name, ShowState state) {
  auto it = m_groupDic.find(name);
  if (it == m_groupDic.end() || it->second >= m_groupList.size()) return;
  ApplyState(m_groupList[it->second], state);
}

void UILine::InitLineGroupState(const std::vector<std::string>& hlNames, const std::vector<std::string>& gNames) {
  InitData();
  m_isInitGroup = true;
  m_tempDic.clear();
  for (const std::string& name : hlNames) {
    SetLineGroupState(name, ShowState::Highlight);
    m_tempDic[name] = true;
  }
  for (const std::string& name : gNames) {
    SetLineGroupState(name, ShowState::Grey);
    m_tempDic[name] = true;
  }
  for (const auto& [name, index] : m_groupDic) {
    if (!m_tempDic.contains(name) && index < m_groupList.size()) ApplyState(m_groupList[index], ShowState::NotActive);
  }
  m_isInitGroup = false;
  SetVerticesDirty();
}

void UILine::DrawLine(engine::VertexHelper& vh, LineData& line, float width, const engine::Color32& color) {
  if (!line.m_isCurve) {
    const Vector2 a = line.m_points[0], b = line.m_points[1];
    line.m_tempVec = EdgeOffset(b - a, width);
    AddQuad(vh, a, line.m_tempVec, b, line.m_tempVec, color);
    return;
  }
  std::vector<Vector2>& s = line.m_tempList;
  std::vector<Vector2>& normals = line.m_tempNormals;
  if (static_cast<int>(s.size()) != line.m_curvePointNub) {
    s.clear();
    s.reserve(static_cast<size_t>(std::max(line.m_curvePointNub, 2)));
    s.push_back(line.m_points[0]);
    const float step = line.m_curvePointNub > 1 ? 1.0f / static_cast<float>(line.m_curvePointNub - 1) : 1.0f;
    float t = 0.0f;
    for (int j = 1; j <= line.m_curvePointNub - 2; ++j) {
      t += step;
      s.push_back(Bezier(line.m_points[0], line.m_tangents[0], line.m_tangents[1], line.m_points[1], t));
    }
    s.push_back(line.m_points[1]);
    normals.clear();
  }
  const size_t n = s.size();
  if (n < 2) return;
  // A sample's edge direction serves the quads on both sides of it and every
  // rebuild until the samples are made again: the ends along their own
  // segment, inner samples along their neighbours' chord.
  if (normals.size() != n) {
    normals.resize(n);
    normals[0] = EdgeNormal(s[1] - s[0]);
    for (size_t k = 1; k + 1 < n; ++k) normals[k] = EdgeNormal(s[k + 1] - s[k - 1]);
    normals[n - 1] = EdgeNormal(s[n - 1] - s[n - 2]);
  }
  vh.ReserveQuads(static_cast<int>(n - 1));
  Vector2 nk = normals[0] * width;
  for (size_t k = 0; k + 1 < n; ++k) {
    const Vector2 nk1 = normals[k + 1] * width;
    AddQuad(vh, s[k], nk, s[k + 1], nk1, color);
    nk = nk1;
  }
  line.m_tempVec = nk;
}

void UILine::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  if (!engine::Application::IsPlaying()) return;
  std::vector<int>& highlighted = HighlightScratch();
  highlighted.clear();
  const engine::Color32 grey = m_colorG;
  for (size_t id = 0; id < m_lineList.size(); ++id) {
    LineData& line = m_lineList[id];
    switch (line.State()) {
      case ShowState::Highlight:
        highlighted.push_back(static_cast<int>(id));
        break;
      case ShowState::Grey:
        DrawLine(vh, line, m_lineWidth, grey);
        break;
      case ShowState::NotActive:
        break;
    }
  }
  const engine::Color32 hl = m_colorHL;
  for (int id : highlighted) DrawLine(vh, m_lineList[static_cast<size_t>(id)], m_lineWidth, hl);
  highlighted.clear();
}

}  // namespace Lumora::GameFramework
