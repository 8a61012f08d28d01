// Mini-game data and markers: the knife-throwing level read from its data,
// the snow-clearing debugger's drawings in the debug-draw record, the coal
// piece turning with the camera, the sector's own materials and the entity
// marker's display name.
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/Camera.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/Gizmos.h"
#include "engine/Material.h"
#include "engine/render/MeshFilter.h"
#include "garden/scenes/KnifeHitLevelConfig.h"
#include "garden/scenes/SnowCleanCoalRotateController.h"
#include "garden/scenes/SnowCleanDebugger.h"
#include "garden/scenes/SnowCleanMarkers.h"
#include "garden/scenes/SnowCleanSector.h"

namespace {

using namespace Lumora::GameFramework;
using engine::DebugDraw;
using engine::Vector3;
using Kind = DebugDraw::Kind;

class MiniGamesTest : public testing_support::EngineTest {
 protected:
  // The shapes of one draw pass.
  std::vector<DebugDraw::Shape> Draw() {
    DebugDraw::BeginFrame();
    engine::Gizmos::RunDrawPass();
    return DebugDraw::Records();
  }
  static std::vector<DebugDraw::Shape> OfKind(const std::vector<DebugDraw::Shape>& shapes, Kind kind) {
    std::vector<DebugDraw::Shape> out;
    for (const auto& s : shapes) {
      if (s.kind == kind) out.push_back(s);
    }
    return out;
  }
};

TEST_F(MiniGamesTest, AKnifeLevelReadsItsSegmentsAnglesAndBall) {
  KnifeHitLevelConfig* level = KnifeHitLevelConfig::FromJson("level_1", engine::Json::parse(R"({
    "RotationList": [{"time": 1.5, "z": 90}, {"time": 2, "z": -45}], "KnifeAngles": [0, 120, 240], "BallType": 2})"));
  ASSERT_EQ(level->RotationList.size(), 2u);
  EXPECT_EQ(level->RotationList[0]->time, 1.5f);
  EXPECT_EQ(level->RotationList[1]->z, -45);
  EXPECT_EQ(level->KnifeAngles, (std::vector<int32_t>{0, 120, 240}));
  EXPECT_EQ(level->BallType, 2);
  EXPECT_TRUE(KnifeHitLevelConfig::Create()->RotationList.empty());
}

TEST_F(MiniGamesTest, SnowCellsDrawRedCubesAndTheRestInOrderAndColour) {
  auto* debugger = engine::GameObject::Create("debug")->AddComponent<SnowCleanDebugger>();
  debugger->InitSnowLayer({1, 0, 0, 0, 0, 2}, 3, 2);
  debugger->UpdatePhysicsNormals(1, 2, 0, 1, 1, 0);
  debugger->UpdatePlayerRoundCollider(4, 5, 0.5f);
  const auto shapes = Draw();
  ASSERT_EQ(shapes.size(), 7u);
  const engine::Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  EXPECT_EQ(shapes[0].kind, Kind::WireCube);
  EXPECT_EQ(shapes[0].a, Vector3(0.5f, 0, 0.5f));
  EXPECT_EQ(shapes[0].b, Vector3::One());
  EXPECT_EQ(shapes[0].color, red);
  EXPECT_EQ(shapes[1].a, Vector3(2.5f, 0, 1.5f));
  EXPECT_EQ(shapes[2].kind, Kind::Sphere);
  EXPECT_EQ(shapes[2].a, Vector3(1, 1, 2));
  EXPECT_EQ(shapes[2].radius, 0.1f);
  EXPECT_EQ(shapes[2].color, green);
  EXPECT_EQ(shapes[3].kind, Kind::Line);
  EXPECT_EQ(shapes[3].b, Vector3(1, 1, 3));
  EXPECT_EQ(shapes[4].color, blue);
  EXPECT_EQ(shapes[5].b, Vector3(2, 1, 2));
  EXPECT_EQ(shapes[6].kind, Kind::WireSphere);
  EXPECT_EQ(shapes[6].a, Vector3(4, 1, 5));
  EXPECT_EQ(shapes[6].radius, 0.5f);
  EXPECT_EQ(shapes[6].color, engine::Color(1, 0.92156863f, 0.015686275f, 1));
}

TEST_F(MiniGamesTest, SnowStatesOutsideTheGridAndEmptyGrids) {
  auto* debugger = engine::GameObject::Create("debug")->AddComponent<SnowCleanDebugger>();
  debugger->InitSnowLayer({1, 1, 1, 1, 1, 1, 1, 1}, 2, 2);  // extra bytes are not read
  debugger->SetSnowState(1, false);
  debugger->SetSnowState(4, false);
  debugger->SetSnowState(-1, false);
  EXPECT_EQ(debugger->SnowState(), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(OfKind(Draw(), Kind::WireCube).size(), 3u);
  debugger->InitSnowLayer({1, 1}, 0, 3);
  EXPECT_TRUE(debugger->SnowState().empty());
  EXPECT_TRUE(OfKind(Draw(), Kind::WireCube).empty());
  debugger->InitSnowLayer({1}, -2, -2);
  EXPECT_TRUE(debugger->SnowState().empty());
  // A disabled debugger draws nothing.
  debugger->SetEnabled(false);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(MiniGamesTest, PathsAreReplacedByIdAndAOnePointPathDrawsOneSphere) {
  auto* debugger = engine::GameObject::Create("debug")->AddComponent<SnowCleanDebugger>();
  debugger->UpdateNavigatePath(1, {{0, 0}, {1, 0}, {1, 1}});
  debugger->UpdateNavigatePath(1, {{3, 4}});
  auto white = [](const std::vector<DebugDraw::Shape>& shapes) {
    std::vector<DebugDraw::Shape> out;
    for (const auto& s : shapes) {
      if (s.color == engine::Color(1, 1, 1, 1)) out.push_back(s);
    }
    return out;
  };
  auto shapes = white(Draw());
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].kind, Kind::Sphere);
  EXPECT_EQ(shapes[0].a, Vector3(3, 1, 4));
  debugger->UpdateNavigatePath(2, {{0, 0}, {2, 0}});
  shapes = white(Draw());
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[1].kind, Kind::Sphere);
  EXPECT_EQ(shapes[2].kind, Kind::Line);
  EXPECT_EQ(shapes[2].b, Vector3(2, 1, 0));
  EXPECT_EQ(shapes[3].kind, Kind::Sphere);
}

TEST_F(MiniGamesTest, EverySectorRendererGetsItsOwnMaterialOnTheFirstAngle) {
  auto* shared = engine::Material::Create("sector", nullptr);
  auto* go = engine::GameObject::Create("sector");
  auto* sector = go->AddComponent<SnowCleanSector>();
  for (int i = 0; i < 2; ++i) {
    auto* r = engine::GameObject::Create("part", go->transform())->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(shared);
    sector->renderers.emplace_back(r);
  }
  sector->SetAngle(30);
  auto* a = sector->renderers[0]->sharedMaterial();
  auto* b = sector->renderers[1]->sharedMaterial();
  EXPECT_NE(a, shared);
  EXPECT_NE(b, shared);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetFloat("_Angle"), 30.0f);
  sector->SetAngle(60);
  EXPECT_EQ(sector->renderers[1]->sharedMaterial(), b);
  EXPECT_EQ(b->GetFloat("_Angle"), 60.0f);
  EXPECT_EQ(shared->GetFloat("_Angle"), 0.0f);
}

TEST_F(MiniGamesTest, DisplayNameHasNoTrailingHyphenWithoutAComment) {
  auto* entity = engine::GameObject::Create("elk_3")->AddComponent<SnowCleanEntityExport>();
  EXPECT_EQ(entity->DisplayName(), "elk_3");
  entity->comment = "boss";
  EXPECT_EQ(entity->DisplayName(), "elk_3-boss");
  EXPECT_TRUE(entity->showInEditor);
  EXPECT_TRUE(entity->exportTemplate);
  EXPECT_FALSE(entity->singleton);
}

TEST_F(MiniGamesTest, TheCoalTurnsWithTheCameraAndHidesWithoutOne) {
  auto* coal = engine::GameObject::Create("coal")->AddComponent<SnowCleanCoalRotateController>();
  Step();
  EXPECT_FALSE(coal->gameObject()->activeSelf());

  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform()->SetEulerAngles(Vector3(30, 45, 0));
  coal->gameObject()->SetActive(true);
  coal->m_Offset = Vector3(0, 10, 0);
  Step();
  const Vector3 e = coal->transform()->EulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 55, 1e-3);
}

}  // namespace
