// The path line strip: its golden mesh, its time stamps, its colour and
// pause, and the fade of the component base.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "fx/sprite/RenderPathLine.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace Lumora::GameFramework;

class PathLineTest : public testing_support::CoreTest {
 protected:
  RenderPathLine* Line() {
    GameObject* go = GameObject::Create("Path");
    go->AddComponent<engine::MeshFilter>();
    return go->AddComponent<RenderPathLine>();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b) { EXPECT_LT(Vector3::Distance(a, b), 1e-4f) << a.x << " " << a.y << " " << a.z; }

TEST_F(PathLineTest, TheStripLiesFromStartToEndWithTheTableOfItsMesh) {
  RenderPathLine* line = Line();
  engine::Mesh* mesh = line->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(line->GetComponent<engine::MeshFilter>()->sharedMesh(), mesh);
  Step(4, 0.25f);
  const float now = engine::Time::TimeSinceLevelLoad();
  line->Init(0, 0, 3, 4, 2, Color(0.2f, 0.4f, 0.6f, 0.9f), 1.5f, 2.0f, 0.5f, 0.5f);
  engine::Transform* t = line->transform();
  ExpectNear(t->LocalPosition(), Vector3(0, 2, 0));
  ExpectNear(t->Rotation() * Vector3::Right(), Vector3(0.6f, 0, 0.8f));
  EXPECT_FLOAT_EQ(line->m_uvx, 10.0f);
  ASSERT_EQ(mesh->vertexCount(), 4);
  ExpectNear(mesh->vertices()[0], Vector3(0, 0, -0.25f));
  ExpectNear(mesh->vertices()[1], Vector3(5, 0, -0.25f));
  ExpectNear(mesh->vertices()[2], Vector3(0, 0, 0.25f));
  ExpectNear(mesh->vertices()[3], Vector3(5, 0, 0.25f));
  const std::vector<Vector2> uv = {{0, 0}, {10, 0}, {0, 1}, {10, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(mesh->uv()[i].x, uv[i].x, 1e-4f) << i;
    EXPECT_FLOAT_EQ(mesh->uv()[i].y, uv[i].y) << i;
  }
  EXPECT_NEAR(mesh->uv2()[0].x, now - 2.0f, 1e-5f);
  EXPECT_NEAR(mesh->uv2()[2].x, now - 2.0f, 1e-5f);
  EXPECT_NEAR(mesh->uv2()[1].x, now + 2.0f, 1e-5f);
  EXPECT_NEAR(mesh->uv2()[3].x, now + 2.0f, 1e-5f);
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 1, 2, 3}));
  for (const Color& c : mesh->colors()) EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 1.5f));
  EXPECT_EQ(mesh->normals().size(), 4u);
}

TEST_F(PathLineTest, TheTimeStampsFollowTheLengthRatioAndStayFiniteForAZeroLengthStrip) {
  RenderPathLine* line = Line();
  Step(2, 0.5f);
  const float now = engine::Time::TimeSinceLevelLoad();
  line->Init(1, 1, 1, 1, 0, Color::White(), 1.0f, 2.0f, 0.0f, 0.5f);
  EXPECT_FLOAT_EQ(line->mesh()->uv2()[0].x, now);
  EXPECT_FLOAT_EQ(line->mesh()->uv2()[1].x, now + 2.0f);
  line->Init(1, 1, 1, 1, 0, Color::White(), 1.0f, 2.0f, 0.5f, 0.5f);
  EXPECT_TRUE(std::isfinite(line->mesh()->uv2()[0].x));
  EXPECT_NEAR(line->mesh()->uv2()[0].x, now - 2.0f, 1e-5f);
  line->SetSpeed(2.0f, 4.0f, 0.5f);
  EXPECT_NEAR(line->mesh()->uv2()[0].x, now - 4.0f, 1e-5f);
  EXPECT_NEAR(line->mesh()->uv2()[3].x, now + 4.0f, 1e-5f);
}

TEST_F(PathLineTest, ThePauseShowsAtTheNextColourOrSpeedChange) {
  RenderPathLine* line = Line();
  line->Init(0, 0, 1, 0, 0, Color::White(), 2.0f, 1.0f, 0.5f, 1.0f);
  line->SetPause(true);
  EXPECT_TRUE(line->Pause());
  EXPECT_FLOAT_EQ(line->mesh()->colors()[0].a, 2.0f);  // not sent yet
  line->SetColor(Color(1, 0, 0, 1));
  for (const Color& c : line->mesh()->colors()) EXPECT_EQ(c, Color(1, 0, 0, 0));
  line->SetPause(false);
  line->SetSpeed(3.0f, 1.0f, 0.5f);
  for (const Color& c : line->mesh()->colors()) EXPECT_EQ(c, Color(1, 0, 0, 3));
}

TEST_F(PathLineTest, AFadeDeactivatesAndReportsAndTheExStripDrawsOnAnotherObject) {
  RenderPathLine* line = Line();
  int calls = 0;
  bool reached = true;
  line->Fade(false, [&](bool visible) {
    ++calls;
    reached = visible;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(reached);
  EXPECT_FALSE(line->gameObject()->activeSelf());

  GameObject* target = GameObject::Create("Target");
  auto* filter = target->AddComponent<engine::MeshFilter>();
  RenderPathLineEx ex;
  ex.Create(target);
  ASSERT_NE(ex.mesh(), nullptr);
  EXPECT_EQ(filter->sharedMesh(), ex.mesh());
  ex.Init(0, 0, 0, 2, 1, Color::White(), 1.0f, 1.0f, 0.5f, 1.0f);
  ExpectNear(target->transform()->LocalPosition(), Vector3(0, 1, 0));
  ExpectNear(target->transform()->Rotation() * Vector3::Right(), Vector3(0, 0, 1));
  EXPECT_FLOAT_EQ(ex.m_uvx, 2.0f);
  engine::Mesh* owned = ex.mesh();
  ex.CleanUp();
  EXPECT_EQ(ex.mesh(), nullptr);
  engine::Object::Destroy(owned);
}

}  // namespace
