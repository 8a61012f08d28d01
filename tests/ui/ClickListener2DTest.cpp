// The scene-wide touch registries over physics colliders, and the physics
// picks and casts under them: an 800 x 600 screen seen by an orthographic
// camera of half-height 3 (100 pixels a world unit, the centre at 0, 0).
#include "ui/ClickListener2D.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestUtil.h"

namespace {

using namespace Lumora::GameFramework;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

const Vector2 kCentre(400, 300);

class ClickListener2DTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine::Screen::SetResolution(800, 600);
    ui_test::NewEventSystem();
    camera = engine::GameObject::Create("Camera");
    camera->transform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(3.0f);
    Step();
  }
  engine::GameObject* NewBody(const std::string& name, const Vector3& at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go;
  }
  UIEventBase::EventDelegate Note(const std::string& what) {
    return [this, what](engine::GameObject* go, Vector2 p) {
      log.push_back(go->Name() + ":" + what);
      points.push_back(p);
    };
  }
  void Touch(const Vector2& at, TouchPhase phase) {
    engine::Input::InjectTouch(0, at, phase);
    Step();
  }
  void Tap(const Vector2& from, const Vector2& to) {
    Touch(from, TouchPhase::Began);
    Touch(to, TouchPhase::Ended);
    Step();
  }

  engine::GameObject* camera = nullptr;
  std::vector<std::string> log;
  std::vector<Vector2> points;
};

TEST_F(ClickListener2DTest, PhysicsPicksAndCasts) {
  engine::GameObject* box = NewBody("Box", Vector3(0, 0, 0));
  box->AddComponent<engine::BoxCollider2D>()->size = Vector2(1, 2);
  engine::GameObject* disc = NewBody("Disc", Vector3(3, 0, 0));
  disc->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
  struct Case {
    Vector2 point;
    const engine::GameObject* hit;
  } cases[] = {{{0.4f, 0.9f}, box}, {{0.6f, 0}, nullptr}, {{3.3f, 0.3f}, disc}, {{3.4f, 0.4f}, nullptr}};
  for (const Case& c : cases) {
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(c.point, Vector2::Zero());
    EXPECT_EQ(hit ? hit.collider->gameObject() : nullptr, c.hit) << c.point.x << "," << c.point.y;
  }
  box->SetLayer(2);  // ignored by the default layers
  EXPECT_FALSE(engine::Physics2D::Raycast(Vector2(0, 0), Vector2::Zero()));

  engine::GameObject* cube = NewBody("Cube", Vector3(0, 0, 5));
  cube->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 2);
  engine::GameObject* ball = NewBody("Ball", Vector3(0, 0, 10));
  ball->AddComponent<engine::SphereCollider>()->radius = 1.0f;
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), hit));
  EXPECT_EQ(hit.collider->gameObject(), cube);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_FALSE(engine::Physics::Raycast(engine::Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), hit, 3.5f));
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), hit, 100.0f, 1 << 5 | 1));
  cube->SetLayer(5);
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(0, 0, 0), Vector3(0, 0, 1)), hit, 100.0f, 1));
  EXPECT_EQ(hit.collider->gameObject(), ball);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  EXPECT_FALSE(engine::Physics::Raycast(engine::Ray(Vector3(0, 2, 0), Vector3(0, 0, 1)), hit));
}

TEST_F(ClickListener2DTest, TwoDimensionalTapsAndAClickOnlyRegistration) {
  engine::GameObject* box = NewBody("Box", Vector3(0, 0, 0));
  box->AddComponent<engine::BoxCollider2D>();
  engine::GameObject* only = NewBody("Only", Vector3(2, 0, 0));
  only->AddComponent<engine::BoxCollider2D>();
  ClickListener2D::AddClick(box, Note("early"));  // no instance yet: nothing
  auto* listener = camera->AddComponent<ClickListener2D>();
  ASSERT_EQ(ClickListener2D::Instance(), listener);
  NewBody("Second", Vector3())->AddComponent<ClickListener2D>();
  EXPECT_EQ(ClickListener2D::Instance(), listener) << "the first stays the instance";
  ClickListener2D::AddPressDown(box, Note("down"));
  ClickListener2D::AddClick(box, Note("click"));
  ClickListener2D::AddClick(box, Note("second click"));  // the first registration stays
  ClickListener2D::AddPressUp(box, Note("up"));
  ClickListener2D::AddClick(only, Note("click"));
  Tap(kCentre, kCentre + Vector2(10, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Box:down", "Box:click", "Box:up"}));
  EXPECT_NEAR(points[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(points[1].x, 0.1f, 1e-4f);
  log.clear();
  Tap(kCentre + Vector2(200, 0), kCentre + Vector2(200, 0));
  EXPECT_TRUE(log.empty()) << "registered only for click: no press-down target, no click";
  ClickListener2D::RemovePressDown(box, nullptr);
  Tap(kCentre, kCentre);
  EXPECT_TRUE(log.empty());
}

TEST_F(ClickListener2DTest, ThreeDimensionalClickLimitAndAReleaseOverNothing) {
  engine::GameObject* cube = NewBody("Cube", Vector3(0, 0, 0));
  cube->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 2);
  auto* listener = camera->AddComponent<ClickListener3D>();
  EXPECT_FLOAT_EQ(listener->mClickLimitDis, 0.2f);
  ClickListener3D::AddPressDown(cube, Note("down"));
  ClickListener3D::AddClick(cube, Note("click"));
  ClickListener3D::AddPressUp(cube, Note("up"));
  Tap(kCentre, kCentre + Vector2(15, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Cube:down", "Cube:click", "Cube:up"}));
  log.clear();
  Tap(kCentre, kCentre + Vector2(25, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Cube:down", "Cube:up"})) << "moved 0.25: no click";

  // Released over nothing: no press-up, and the target stays for a later release.
  log.clear();
  Tap(kCentre, kCentre + Vector2(300, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"Cube:down"}));
  EXPECT_EQ(listener->mPressDownTarget.Get(), cube);
  Tap(kCentre + Vector2(300, 0), kCentre);
  EXPECT_EQ(log, (std::vector<std::string>{"Cube:down", "Cube:up"}));
  EXPECT_EQ(listener->mPressDownTarget.Get(), nullptr);

  ClickListener3D::RemoveAll(cube);
  log.clear();
  Tap(kCentre, kCentre);
  EXPECT_TRUE(log.empty());
}

// A click callback that destroys the listener's object at once ends the
// touch there: no press-up is raised by the freed listener.
TEST_F(ClickListener2DTest, AClickThatDestroysTheListenerEndsTheTouch) {
  for (const bool flat : {true, false}) {
    SCOPED_TRACE(flat ? "2D" : "3D");
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = holder->AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(3.0f);
    engine::GameObject* body = NewBody("Body", Vector3(0, 0, 0));
    auto kill = [this, holder](engine::GameObject* go, Vector2) {
      log.push_back(go->Name() + ":click");
      engine::Object::DestroyImmediate(holder);
    };
    if (flat) {
      ClickListener2D::ResetInstance();
      holder->AddComponent<ClickListener2D>();
      body->AddComponent<engine::BoxCollider2D>();
      ClickListener2D::AddPressDown(body, Note("down"));
      ClickListener2D::AddClick(body, kill);
      ClickListener2D::AddPressUp(body, Note("up"));
    } else {
      ClickListener3D::ResetInstance();
      holder->AddComponent<ClickListener3D>();
      body->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 2);
      ClickListener3D::AddPressDown(body, Note("down"));
      ClickListener3D::AddClick(body, kill);
      ClickListener3D::AddPressUp(body, Note("up"));
    }
    log.clear();
    Tap(kCentre, kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"Body:down", "Body:click"}));
    engine::Object::DestroyImmediate(body);
  }

  // One that destroys the touched object and then fails is logged with the
  // object's name, read before the call.
  auto* listener = camera->AddComponent<ClickListener2D>();
  ASSERT_EQ(ClickListener2D::Instance(), listener);
  engine::GameObject* body = NewBody("Fragile", Vector3(0, 0, 0));
  body->AddComponent<engine::BoxCollider2D>();
  ClickListener2D::AddPressDown(body, [](engine::GameObject* go, Vector2) {
    engine::Object::DestroyImmediate(go);
    throw std::runtime_error("broke after closing");
  });
  Tap(kCentre, kCentre);
  EXPECT_TRUE(m_log.Contains("touch callback on 'Fragile': broke after closing"));
}

TEST_F(ClickListener2DTest, PointerOverUIWithoutAnEventSystemLogs) {
  engine::Object::DestroyImmediate(engine::EventSystem::current()->gameObject());
  EXPECT_FALSE(ClickListener3D::IsPointerOverGameObject());
  EXPECT_TRUE(m_log.Contains("EventSystem.current == null"));
}

}  // namespace
