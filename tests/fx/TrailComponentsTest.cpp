// The trail caps, the fixed-length line, the wagging tail, the trail clear
// and the particle-parameter controllers.
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "fx/gpuanim/FixedLengthTrail.h"
#include "fx/gpuanim/FixedLengthTrailEffect.h"
#include "fx/gpuanim/LineRendererWaggingTail.h"
#include "fx/gpuanim/VisualEffectController.h"
#include "fx/gpuanim/VisualEffectCustomDataController.h"
#include "fx/gpuanim/VisualEffectMainController.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::ParticleSystemCustomData;
using engine::Vector3;
using namespace Lumora::GameFramework;

class TrailComponentsTest : public testing_support::CoreTest {};

TEST_F(TrailComponentsTest, ATrailIsCutWhereItsLengthFromTheNewestPointReachesTheLimit) {
  struct Case {
    int points;
    std::vector<float> expectedX;
  };
  for (const Case& c : {Case{3, {0, 3, 6}}, Case{4, {3, 3, 6, 9}}, Case{1, {0}}}) {
    GameObject* go = GameObject::Create("Trail");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->SetTime(100.0f);
    trail->SetEmitting(false);
    for (int i = 0; i < c.points; ++i) trail->AddPosition(Vector3(3.0f * static_cast<float>(i), 0, 0));
    auto* cap = go->AddComponent<FixedLengthTrail>();
    cap->trailRenderer = trail;
    Step();
    EXPECT_EQ(cap->positionCount, c.points);
    ASSERT_EQ(trail->positionCount(), c.points);
    for (int i = 0; i < c.points; ++i) EXPECT_FLOAT_EQ(trail->GetPosition(i).x, c.expectedX[i]) << c.points << " " << i;
    engine::Object::Destroy(go);
  }
}

TEST_F(TrailComponentsTest, TheFixedLineTakesItsLengthFromTheStartLineUnlessToldNot) {
  GameObject* go = GameObject::Create("Line");
  go->SetActive(false);
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, -1)});
  auto* effect = go->AddComponent<FixedLengthTrailEffect>();
  go->SetActive(true);
  EXPECT_FLOAT_EQ(effect->curLength, 1.0f);
  EXPECT_EQ(effect->lineRendererPosCount, 100);
  EXPECT_EQ(line->positionCount(), 100);

  GameObject* other = GameObject::Create("Other");
  other->SetActive(false);
  auto* shortLine = other->AddComponent<engine::LineRenderer>();
  shortLine->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, -0.5f)});
  auto* kept = other->AddComponent<FixedLengthTrailEffect>();
  kept->isUseStartLength = false;
  kept->fixedLength = 2.0f;
  kept->minLength = 0.5f;
  other->SetActive(true);
  EXPECT_FLOAT_EQ(kept->fixedLength, 2.0f);
  EXPECT_EQ(kept->lineRendererPosCount, 4);

  // Moving one spacing at a time lays the history out behind the head: the
  // line starts from the entry before the newest one.
  for (int i = 1; i <= 5; ++i) {
    other->transform()->SetPosition(Vector3(0, 0, 0.5f * static_cast<float>(i)));
    Step();
  }
  EXPECT_FLOAT_EQ(shortLine->GetPosition(0).z, 2.5f);
  EXPECT_FLOAT_EQ(shortLine->GetPosition(1).z, 1.5f);
  EXPECT_FLOAT_EQ(shortLine->GetPosition(2).z, 1.0f);
  EXPECT_FLOAT_EQ(shortLine->GetPosition(3).z, 0.5f);
  EXPECT_EQ(kept->positions.size(), 5u);  // the oldest entries dropped
}

TEST_F(TrailComponentsTest, TheWaggingTailStepsWholeStepsAndKeepsTheRest) {
  GameObject* go = GameObject::Create("Tail");
  go->SetActive(false);
  auto* line = go->AddComponent<engine::LineRenderer>();
  line->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2)});
  auto* tail = go->AddComponent<LineRendererWaggingTail>();
  tail->isSelfWagging = true;
  tail->waggingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  tail->waggingAttenCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
  tail->followPosForceAtten = Vector3(-0.2f, 0.1f, -0.3f);
  go->SetActive(true);
  EXPECT_EQ(tail->followPosForceAtten, Vector3(0.2f, 0.1f, 0.3f));
  Step(1, 0.05f);
  EXPECT_EQ(tail->waggingIndex, 2);
  EXPECT_NEAR(tail->lapseTime, 0.01f, 1e-6f);
  // Node i lags i steps: phases 2/30, 1/30, 0.
  EXPECT_NEAR(line->GetPosition(0).x, 2.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(line->GetPosition(1).x, 1.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(line->GetPosition(2).x, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(line->GetPosition(2).z, 2.0f);
}

// A step of 1e-10 took 5e8 steps a frame (the index overflowed within five
// frames, and floor(lapse / step) overflows int on a longer frame); a long
// frame took every step it had filled.
TEST_F(TrailComponentsTest, TheWaggingTailTakesAtMostEightStepsAFrameAndATinyStepNone) {
  struct Case {
    float step;
    int frames;
    float frame;
    int index;
    float lapseAfter;
  };
  const Case cases[] = {
      {0.02f, 1, 0.05f, 2, 0.01f},
      {0.02f, 1, 1.0f, 8, 0.0f},  // the rest dropped
      {0.02f, 3, 1.0f, 24, 0.0f},
      {1e-10f, 5, 0.05f, 0, 0.0f},  // runs like a step of 0
      {1e-10f, 1, 1.0f, 0, 0.0f},
      {0.0f, 2, 0.05f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Tail");
    go->SetActive(false);
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositions({Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2)});
    auto* tail = go->AddComponent<LineRendererWaggingTail>();
    tail->isSelfWagging = true;
    tail->isFollowWagging = true;
    tail->updateTime = c.step;
    tail->followUpdateTime = c.step;
    tail->waggingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    tail->waggingAttenCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    go->SetActive(true);
    Step(c.frames, c.frame);
    EXPECT_EQ(tail->waggingIndex, c.index) << c.step << " " << c.frame;
    EXPECT_EQ(tail->followWaggingIndex, c.index) << c.step << " " << c.frame;
    EXPECT_NEAR(tail->lapseTime, c.lapseAfter, 1e-6f) << c.step << " " << c.frame;
    EXPECT_NEAR(tail->followLapseTime, c.lapseAfter, 1e-6f) << c.step << " " << c.frame;
    if (c.index == 0) {
      EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0)) << "no step wrote the line";
    }
    engine::Object::Destroy(go);
    Step(1, 0.0f);
  }
}

TEST_F(TrailComponentsTest, ADisabledTrailClearIsCleared) {
  GameObject* go = GameObject::Create("Trail");
  auto* trail = go->AddComponent<engine::TrailRenderer>();
  auto* clear = go->AddComponent<TrailEffectClear>();
  EXPECT_EQ(clear->trailRenderer.Get(), trail);
  clear->SetEnabled(false);
  EXPECT_EQ(trail->clearCount(), 1);
}

TEST_F(TrailComponentsTest, TheSpeedReachesSystemsAndAnimationStatesUnlessApproximatelyEqual) {
  GameObject* root = GameObject::Create("Effect");
  auto* ps = root->AddComponent<ParticleSystem>();
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  auto* childPs = child->AddComponent<ParticleSystem>();
  auto* anim = child->AddComponent<engine::Animation>();
  engine::AnimationClip clip;
  anim->AddClip(clip, "idle");
  auto* controller = root->AddComponent<VisualEffectController>();
  EXPECT_EQ(controller->particles.size(), 2u);
  controller->SetSpeed(1.0000001f);
  EXPECT_FLOAT_EQ(controller->Speed(), 1.0f);
  ps->main().SetSimulationSpeed(7.0f);
  controller->SetSpeed(1.0000001f);
  EXPECT_FLOAT_EQ(ps->main().simulationSpeed(), 7.0f);  // nothing written
  controller->SetSpeed(2.0f);
  EXPECT_FLOAT_EQ(ps->main().simulationSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(childPs->main().simulationSpeed(), 2.0f);
  EXPECT_FLOAT_EQ(anim->GetState("idle")->speed(), 2.0f);
}

TEST_F(TrailComponentsTest, AFlushWritesOnlyTheStreamsComponents) {
  GameObject* go = GameObject::Create("Effect");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->customData().SetVectorComponentCount(ParticleSystemCustomData::Custom2, 2);
  auto* data = go->AddComponent<VisualEffectCustomDataController>();
  data->particles = {ps, nullptr};
  data->stream = ParticleSystemCustomData::Custom2;
  data->SetZ(3.0f, false);
  data->SetW(4.0f, false);
  data->SetX(1.0f, false);
  EXPECT_EQ(ps->customData().vectorWrites(ParticleSystemCustomData::Custom2), 0);
  data->SetY(2.0f, true);
  auto custom = ps->customData();
  EXPECT_TRUE(custom.enabled());
  EXPECT_EQ(custom.vectorWrites(ParticleSystemCustomData::Custom2), 2);
  EXPECT_FLOAT_EQ(custom.GetVector(ParticleSystemCustomData::Custom2, 0).constant(), 1.0f);
  EXPECT_FLOAT_EQ(custom.GetVector(ParticleSystemCustomData::Custom2, 1).constant(), 2.0f);
  EXPECT_FLOAT_EQ(custom.GetVector(ParticleSystemCustomData::Custom2, 2).constant(), 0.0f);
  EXPECT_EQ(custom.vectorWrites(ParticleSystemCustomData::Custom1), 0);

  data->stream = ParticleSystemCustomData::Custom1;  // four components
  data->SetVector(engine::Vector4(5, 6, 7, 8), true);
  EXPECT_FLOAT_EQ(custom.GetVector(ParticleSystemCustomData::Custom1, 3).constant(), 8.0f);
}

TEST_F(TrailComponentsTest, TheMainAndShapeSettersReachEverySystemAndNothingWithoutOne) {
  GameObject* go = GameObject::Create("Effect");
  auto* ps = go->AddComponent<ParticleSystem>();
  auto* main = go->AddComponent<VisualEffectMainController>();
  auto* shape = go->AddComponent<VisualEffectShapeController>();
  main->SetStartSize(2.0f);  // no systems yet
  EXPECT_FLOAT_EQ(ps->main().startSize().constant(), 1.0f);
  main->particles = {ps};
  shape->particles = {ps};
  main->SetStartSize(1.0f, 3.0f);
  EXPECT_EQ(ps->main().startSize(), engine::MinMaxCurve(1.0f, 3.0f));
  main->SetSimulationSpeed(0.5f);
  EXPECT_FLOAT_EQ(ps->main().simulationSpeed(), 0.5f);
  shape->SetAngle(10);
  shape->SetLength(3);
  shape->SetRadius(2);
  shape->SetShapePositionEx(1, 2, 3);
  shape->SetShapeRotationEx(0, 90, 0);
  shape->SetShapeScaleEx(2, 2, 2);
  EXPECT_FLOAT_EQ(ps->shape().angle(), 10.0f);
  EXPECT_FLOAT_EQ(ps->shape().length(), 3.0f);
  EXPECT_FLOAT_EQ(ps->shape().radius(), 2.0f);
  EXPECT_EQ(ps->shape().position(), Vector3(1, 2, 3));
  EXPECT_EQ(ps->shape().rotation(), Vector3(0, 90, 0));
  EXPECT_EQ(ps->shape().scale(), Vector3(2, 2, 2));
}

}  // namespace
