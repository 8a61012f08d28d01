// UILine: authored line segments, straight or cubic Bezier, drawn as
// textured quads (each spanning the whole texture). Lines sit in named
// groups whose state the scripts set; a line shows highlighted while any of
// its groups is highlighted, else grey while any is grey, else not at all.
// Grey lines are drawn first, highlighted ones above them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataRecord.h"
#include "engine/ui/MaskableGraphic.h"

namespace Lumora::GameFramework {

class UILine : public engine::MaskableGraphic {
 public:
  enum class ShowState { Highlight = 0, Grey = 1, NotActive = 2 };

  struct LineData {
    engine::Vector2 m_points[2];
    // The two inner control points of the curve (positions, not directions).
    engine::Vector2 m_tangents[2];
    bool m_isCurve = false;
    int m_curvePointNub = 8;  // samples of the curve, ends included
    int m_hlCounter = 0;
    int m_gCounter = 0;
    engine::Vector2 m_tempVec;
    std::vector<engine::Vector2> m_tempList;  // cached curve samples
    // The unit edge directions at the cached samples, made with them.
    std::vector<engine::Vector2> m_tempNormals;

    ShowState State() const;
    void Transfer(engine::Serializer& s);
  };

  struct GroupData {
    std::string m_name;
    std::vector<int> m_ids;
    ShowState m_state = ShowState::NotActive;
    void Transfer(engine::Serializer& s);
  };

  UILine() = default;
  std::string TypeName() const override { return "UILine"; }
  void Transfer(engine::Serializer& s) override;

  engine::Texture2D* texture() const { return m_texture.Get(); }
  // A different texture is stored and the mesh and material rebuilt.
  void SetTexture(engine::Texture2D* texture);
  // The texture, or the white texture without one.
  engine::Texture2D* mainTexture() const override;

  // Names not in the group map are ignored.
  void SetLineGroupState(const std::string& name, ShowState state);
  void SetLineGroupState(const std::string& name, int state) { SetLineGroupState(name, static_cast<ShowState>(state)); }
  // Highlights hlNames, then greys gNames (a name in both ends grey), hides
  // every other named group, and rebuilds the mesh once.
  void InitLineGroupState(const std::vector<std::string>& hlNames, const std::vector<std::string>& gNames);

  std::vector<LineData>& LineList() { return m_lineList; }
  std::vector<GroupData>& GroupList() { return m_groupList; }

  float m_lineWidth = 1.0f;
  engine::Color m_colorHL = engine::Color::White();
  engine::Color m_colorG = engine::Color::White();
  std::vector<LineData> m_lineList;
  std::vector<GroupData> m_groupList;
  std::unordered_map<std::string, size_t> m_groupDic;  // name -> index in m_groupList
  engine::Ref<engine::Texture2D> m_texture;
  ShowState m_initState = ShowState::NotActive;
  bool m_isInitData = false;
  bool m_isInitGroup = false;
  std::unordered_map<std::string, bool> m_tempDic;

  // Straight quads and curves into a vertex list, as a rebuild draws them.
  static void DrawLine(engine::VertexHelper& vh, LineData& line, float width, const engine::Color32& color);

 protected:
  void Start() override;
  void OnPopulateMesh(engine::VertexHelper& vh) override;

 private:
  void InitData();
  void ApplyState(GroupData& group, ShowState state);
  static std::vector<int>& HighlightScratch();
};

}  // namespace Lumora::GameFramework
