// The two debug views: the path mask's colours, staleness and link to its
// manager, and the area mask's values, colours and bitmap labels.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "garden/pathfinding/AreaMask.h"
#include "garden/pathfinding/PathMask.h"
#include "garden/pathfinding/PathTestUtil.h"

namespace {

using namespace path_testing;

class PathViewsTest : public testing_support::EngineTest {
 protected:
  engine::MeshRenderer* MakeRenderer(engine::GameObject* go) {
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::Create("view", engine::Shader::Create("Debug/View")));
    return renderer;
  }
  static std::array<uint8_t, 3> Rgb(const engine::Texture2D& t, int x, int y) {
    const size_t at = (static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(t.width())) * 3;
    const auto& raw = t.GetRawTextureData();
    return {raw[at], raw[at + 1], raw[at + 2]};
  }
};

TEST_F(PathViewsTest, PathMaskColoursAndStaleness) {
  PathManager mgr;
  Draw(mgr, {"..#", "#..", "..."});
  mgr.SetGap(1.5f, 1.5f, true);  // a walkable cell in a ring
  mgr.SetGap(0.5f, 1.5f, true);  // a blocked one
  auto* go = engine::GameObject::Create("Mask");
  auto* mask = go->AddComponent<PathMask>();
  mask->TargetRenderer = engine::Ref<engine::MeshRenderer>(MakeRenderer(go));
  mgr.ShowMask(go);
  ASSERT_EQ(mgr.LinkedMask(), mask);
  engine::Texture2D* tex = mask->m_texture.Get();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 6);
  EXPECT_EQ(tex->height(), 6);
  EXPECT_EQ(go->transform()->LocalScale(), engine::Vector3(3, 1, 3));
  const std::array<uint8_t, 3> walk{0, 0, 255}, nowalk{255, 0, 0}, space{255, 0, 255};
  EXPECT_EQ(Rgb(*tex, 0, 0), walk);
  EXPECT_EQ(Rgb(*tex, 5, 1), nowalk);   // cell (2, 0)
  EXPECT_EQ(Rgb(*tex, 3, 3), walk);     // walkable inside a ring stays walkable
  EXPECT_EQ(Rgb(*tex, 1, 2), space);    // cell (0, 1)
  // SetItems and ClearItems do not redraw.
  const int uploads = tex->uploadCount();
  mgr.SetItems(0, 0, 3, 3, false);
  EXPECT_EQ(Rgb(*tex, 0, 0), walk);
  mgr.ClearItems();
  EXPECT_EQ(tex->uploadCount(), uploads);
  mgr.UpdateMask();
  EXPECT_EQ(Rgb(*tex, 0, 0), nowalk);
  // After Init the linked view keeps the old grids until linked again.
  Draw(mgr, {"...", "...", "..."});
  mgr.UpdateMask();
  EXPECT_EQ(Rgb(*tex, 0, 0), nowalk);
  mgr.ShowMask(go);  // already linked: nothing
  EXPECT_EQ(Rgb(*tex, 0, 0), nowalk);
  mgr.HideMask();
  mgr.ShowMask(go);
  EXPECT_EQ(Rgb(*mask->m_texture.Get(), 0, 0), walk);
  mask->SetItem(-2, -2, 100, 100);  // pixels outside are skipped
  mask->SetVisible(false);
  EXPECT_FALSE(mask->TargetRenderer.Get()->enabled());
}

TEST_F(PathViewsTest, PathMaskWithoutAMaterialDrawsNothing) {
  PathManager mgr;
  Draw(mgr, {"..", ".."});
  auto* go = engine::GameObject::Create("Mask");
  auto* mask = go->AddComponent<PathMask>();
  mgr.ShowMask(go);
  EXPECT_EQ(mask->m_texture.Get(), nullptr);
  mgr.UpdateMask();
}

TEST_F(PathViewsTest, ADestroyedMaskIsUnlinkedAndAManagerGoneFirstIsForgotten) {
  PathManager mgr;
  Draw(mgr, {"..", ".."});
  auto* go = engine::GameObject::Create("Mask");
  auto* first = go->AddComponent<PathMask>();
  mgr.ShowMask(go);
  ASSERT_EQ(mgr.LinkedMask(), first);
  engine::Object::DestroyImmediate(first);
  EXPECT_EQ(mgr.LinkedMask(), nullptr);
  mgr.UpdateMask();  // nothing left to draw
  auto* second = go->AddComponent<PathMask>();
  mgr.ShowMask(go);  // the dead link does not stand in the way
  EXPECT_EQ(mgr.LinkedMask(), second);
  EXPECT_EQ(second->pathMgr, &mgr);
  PathMask* orphan = engine::GameObject::Create("Other")->AddComponent<PathMask>();
  {
    PathManager gone;
    Draw(gone, {"...", "..."});
    gone.ShowMask(orphan->gameObject());
    ASSERT_EQ(orphan->pathMgr, &gone);
  }
  EXPECT_EQ(orphan->pathMgr, nullptr);
  EXPECT_EQ(second->pathMgr, &mgr);
}

class AreaMaskTest : public PathViewsTest {
 protected:
  AreaMask* Make(int x, int z, int w, int h) {
    auto* go = engine::GameObject::Create("Area");
    auto* area = go->AddComponent<AreaMask>();
    area->TargetRenderer = engine::Ref<engine::MeshRenderer>(MakeRenderer(go));
    area->colorMap = {{1, engine::Color(0, 1, 0, 1)}, {2, engine::Color(0, 0, 1, 1)}, {1, engine::Color(1, 0, 0, 1)}};
    area->InitAreas(x, z, w, h);
    return area;
  }
  // The label texture's ink pixels of one cell, as rows of '#' and '.' from the bottom.
  static std::vector<std::string> Ink(const AreaMask& a, int row, int col) {
    const engine::Texture2D& t = *a.text_texture.Get();
    const int s = a.text_scale;
    std::vector<std::string> rows;
    for (int y = row * s; y < row * s + s; ++y) {
      std::string line;
      for (int x = col * s; x < col * s + s; ++x) {
        line += t.GetRawTextureData()[(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(t.width())) * 4 + 3] ? '#' : '.';
      }
      rows.push_back(line);
    }
    return rows;
  }
};

TEST_F(AreaMaskTest, ValuesColoursAndTrees) {
  AreaMask* a = Make(10, 20, 4, 3);
  a->SetArea(21, 11, 1, "");
  a->SetArea(22, 13, 2, "");
  a->SetArea(22, 14, 2, "");  // outside: ignored
  a->SetArea(22, 13, 7, "");  // not in the list: the default colour
  a->SetArea(20, 10, 2, "");
  a->RefreshAreas();
  const engine::Texture2D& t = *a->m_texture.Get();
  EXPECT_EQ(Rgb(t, 1, 1), (std::array<uint8_t, 3>{0, 255, 0}));  // the first entry for 1
  EXPECT_EQ(Rgb(t, 3, 2), (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(Rgb(t, 0, 0), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(a->SetTrees({{12, 21}, {13, 22}}), 2);
  EXPECT_EQ(a->GetValue(1, 2), 1);
  EXPECT_EQ(a->GetValue(0, 0), 0);
  EXPECT_EQ(Rgb(t, 0, 0), (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(a->SetTrees({}), 0);
  EXPECT_EQ(a->GetValue(1, 2), 0);
}

TEST_F(AreaMaskTest, LabelsSevenPixelsUpCutAtTheEdgeLowerCaseSkipped) {
  AreaMask* a = Make(0, 0, 3, 2);
  a->SetArea(0, 0, 5, "1.4");
  a->SetArea(0, 1, 5, "MWMW");  // 5 + 5 + 5 + ... reaches the edge
  a->SetArea(1, 2, 5, "ab");
  a->RefreshAreas();
  ASSERT_NE(a->text_texture.Get(), nullptr);
  EXPECT_EQ(a->text_texture.Get()->width(), 60);
  // "1.4": widths 3 + 1 + 4 = 8, x offset (20 - 8) / 2 + 1 = 7, y offset 7.
  const std::vector<std::string> ink = Ink(*a, 0, 0);
  EXPECT_EQ(ink[6], std::string(20, '.'));
  EXPECT_EQ(ink[7].substr(7, 11), ".#..#...#..");   // bottom glyph rows: '1' 010, '.' 1, '4' 0010
  EXPECT_EQ(ink[11].substr(7, 11), ".#......#..");  // top rows: 010, 0, 0010
  EXPECT_EQ(ink[12], std::string(20, '.'));
  // "MWMW": the sum stops before 20 at 15, offset 3; pens 3, 9, 15: the third would reach 20.
  const std::vector<std::string> wide = Ink(*a, 0, 1);
  EXPECT_EQ(wide[11], "....#.#..#...#......");  // M's top 01010 at 3, W's top 10001 at 9, no third glyph
  // Lower case prints nothing.
  for (const std::string& row : Ink(*a, 1, 2)) EXPECT_EQ(row, std::string(20, '.'));
  // A removed label is gone after the next refresh.
  a->ClearDatas();
  a->RefreshAreas();
  for (const std::string& row : Ink(*a, 0, 0)) EXPECT_EQ(row, std::string(20, '.'));
}

}  // namespace
