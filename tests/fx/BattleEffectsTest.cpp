// Battle bullets (line and arc flights, the global pause and speed), beams,
// line links and the battle log.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "fx/sprite/BattleBeamController.h"
#include "fx/sprite/BattleBulletController.h"
#include "fx/sprite/BattleLineRendererLinkController.h"
#include "fx/sprite/BattleLog.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Lumora::GameFramework;

// Exact in binary, so that the flight times add up to their ends.
constexpr float kFrame = 0.0625f;

class BattleEffectsTest : public testing_support::CoreTest {
 protected:
  BattleBulletController* Bullet(const char* name) {
    return GameObject::Create(name)->AddComponent<BattleBulletController>();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(BattleEffectsTest, ALineFlightMovesByTheGlobalSpeedAndEndsOnce) {
  BattleBulletController* bullet = Bullet("Bullet");
  int ends = 0;
  bullet->onEnd = [&] { ++ends; };
  bullet->StartLineFly(0, 0, 0, 10, 0, 0, 2.0f, 0);
  ExpectNear(bullet->transform()->Position(), Vector3(0, 0, 0));
  ExpectNear(bullet->transform()->Forward(), Vector3(1, 0, 0));
  Step(16, kFrame);
  ExpectNear(bullet->transform()->Position(), Vector3(5, 0, 0));
  EXPECT_EQ(ends, 0);

  BattleBulletController::globalSpeed = 2.0f;
  bullet->StartLineFly(0, 0, 0, 10, 0, 0, 2.0f, 0);
  Step(15, kFrame);
  EXPECT_EQ(ends, 0);
  Step(1, kFrame);
  EXPECT_EQ(ends, 1);
  ExpectNear(bullet->transform()->Position(), Vector3(10, 0, 0));
  Step(10, kFrame);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(bullet->isFlying);
}

TEST_F(BattleEffectsTest, UnderTheGlobalPauseOnlyIgnoringBulletsMove) {
  BattleBulletController* held = Bullet("Held");
  BattleBulletController* free = Bullet("Free");
  free->SetIgnoreGlobalPause(true);
  BattleBulletController::isGlobalPause = true;
  held->StartLineFly(0, 0, 0, 10, 0, 0, 1.0f, 0);
  free->StartLineFly(0, 0, 0, 10, 0, 0, 1.0f, 0);
  Step(8, kFrame);
  ExpectNear(held->transform()->Position(), Vector3(0, 0, 0));
  ExpectNear(free->transform()->Position(), Vector3(5, 0, 0));
}

TEST_F(BattleEffectsTest, ACurveOfTheListEasesALineFlightAndAnIndexBeyondItFliesStraight) {
  BattleBulletController* bullet = Bullet("Bullet");
  auto* list = bullet->gameObject()->AddComponent<AnimationCurveList>();
  // Twice as fast as the time, held at the end from half time.
  list->curves = cobalt::lua::MakeArray<std::shared_ptr<engine::AnimationCurve>>(
      {std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 0.5f, 1))});
  bullet->curveList = list;
  bullet->StartLineFly(0, 0, 0, 10, 0, 0, 2.0f, 1);
  Step(8, kFrame);  // u = 0.25, eased to 0.5
  ExpectNear(bullet->transform()->Position(), Vector3(5, 0, 0));
  bullet->StartLineFly(0, 0, 0, 10, 0, 0, 2.0f, 2);
  EXPECT_EQ(bullet->curve, nullptr);
  Step(8, kFrame);
  ExpectNear(bullet->transform()->Position(), Vector3(2.5f, 0, 0));
}

TEST_F(BattleEffectsTest, AnArcTopsOutAtHalfTimeAtTheTangentOfTheAngleOver180AndTurnsDown) {
  BattleBulletController* bullet = Bullet("Arc");
  bullet->StartParabolaFly(0, 0, 0, 10, 0, 0, 45.0f, 2.0f);
  EXPECT_NEAR(bullet->parabolaHeight, 10.0f * std::tan(0.25f), 1e-4f);
  EXPECT_NEAR(bullet->parabolaTime1, 1.0f, 1e-4f);
  Step(8, kFrame);
  EXPECT_GT(bullet->transform()->Forward().y, 0.0f);
  Step(8, kFrame);
  ExpectNear(bullet->transform()->Position(), Vector3(5, 2.553f, 0), 2e-3f);
  Step(4, kFrame);
  EXPECT_LT(bullet->transform()->Forward().y, 0.0f);
  int ends = 0;
  bullet->onEnd = [&] { ++ends; };
  Step(12, kFrame);
  EXPECT_EQ(ends, 1);
  ExpectNear(bullet->transform()->Position(), Vector3(10, 0, 0));
}

TEST_F(BattleEffectsTest, ABeamBetweenEqualPointsKeepsItsRotationAndGetsZeroLengths) {
  GameObject* go = GameObject::Create("Beam");
  auto* beam = go->AddComponent<BattleBeamController>();
  GameObject* emitter = GameObject::Create("Emitter");
  auto* ps = emitter->AddComponent<engine::ParticleSystem>();
  auto* renderer = emitter->AddComponent<engine::ParticleSystemRenderer>();
  beam->AddParticle(ps);
  beam->AddParticle(ps);
  beam->AddParticle(nullptr);
  EXPECT_EQ(beam->Particles().size(), 1u);

  beam->SetFromTo(Vector3(0, 0, 0), Vector3(0, 0, 4));
  EXPECT_FLOAT_EQ(ps->shape().length(), 4.0f);
  EXPECT_FLOAT_EQ(renderer->lengthScale(), 4.0f);
  go->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
  const engine::Quaternion before = go->transform()->Rotation();
  beam->SetFromTo(Vector3(1, 2, 3), Vector3(1, 2, 3));
  ExpectNear(go->transform()->Position(), Vector3(1, 2, 3));
  EXPECT_NEAR(engine::Quaternion::Angle(before, go->transform()->Rotation()), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(beam->ShapeLength(), 0.0f);
  EXPECT_FLOAT_EQ(beam->RendererLengthScale(), 0.0f);
  EXPECT_FLOAT_EQ(ps->shape().length(), 0.0f);
  EXPECT_FLOAT_EQ(renderer->lengthScale(), 0.0f);
}

TEST_F(BattleEffectsTest, ALinkGrowsToTheIndexAndKeepsAtLeastTwoPoints) {
  GameObject* go = GameObject::Create("Link");
  GameObject* child = GameObject::Create("Line");
  child->transform()->SetParent(go->transform());
  auto* line = child->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  auto* link = go->AddComponent<BattleLineRendererLinkController>();
  EXPECT_TRUE(link->ensured);
  link->SetPoint(5, Vector3(1, 2, 3));
  EXPECT_EQ(line->positionCount(), 6);
  ExpectNear(line->GetPosition(5), Vector3(1, 2, 3));
  link->SetPointCount(1);
  EXPECT_EQ(line->positionCount(), 2);
  link->SetTwoPoints(Vector3(1, 0, 0), Vector3(2, 0, 0));
  ExpectNear(line->GetPosition(1), Vector3(2, 0, 0));
  link->SetPoint(-1, Vector3(9, 9, 9));
  EXPECT_TRUE(m_log.Contains("[BattleLineRendererLinkController] SetPoint index -1 < 0"));
}

TEST_F(BattleEffectsTest, ALinkWithoutLineRenderersLogsOnEveryCallAndDoesNothing) {
  auto* link = GameObject::Create("Bare")->AddComponent<BattleLineRendererLinkController>();
  const std::string message = "[BattleLineRendererLinkController] Bare 未找到任何 LineRenderer";
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  link->SetPoint(1, Vector3(1, 1, 1));
  link->SetPointCount(4);
  link->SetTwoPoints(Vector3(), Vector3());
  EXPECT_FALSE(link->EnsureLineRenderers());
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 5u);
  for (const auto& e : errors) EXPECT_EQ(e, message);
  EXPECT_FALSE(link->ensured);
}

TEST_F(BattleEffectsTest, TheBattleLogWritesUtf8AndAFailingPathThrows) {
  const auto path = m_dir / "battle.log";
  BattleLog::Save("第一回合 ok", path.string());
  BattleLog::Save("第二回合", path.string());  // replaces
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "第二回合");
  EXPECT_THROW(BattleLog::Save("x", (m_dir / "missing" / "battle.log").string()), std::runtime_error);
}

}  // namespace
