// The curve move controllers: chain start, per-axis moves and path curves,
// waits, segment ends (one a frame, unclamped progress in the frame that
// crosses one, a next segment without moving time), stop with and without
// the end callback, preview play, and in CurveMoveController1 the start and
// targets read from other objects at every start.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/Transform.h"
#include "fx/motion/CurveMoveController.h"
#include "fx/motion/CurveMoveController1.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Lumora::GameFramework;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

CurveMoveController::CurveMoveData Segment(const Vector3& target, float time, float wait = 0.0f) {
  CurveMoveController::CurveMoveData d;
  d.targetPos = target;
  d.time = time;
  d.startWaitTime = wait;
  return d;
}

class CurveMoveControllerTest : public testing_support::EngineTest {
 protected:
  template <typename T = CurveMoveController>
  T* Make(const char* name = "mover") {
    return GameObject::Create(name)->AddComponent<T>();
  }
  // Records the callbacks: segment indices, then -1 for the chain's end.
  void Record(CurveMoveControllerBase* c) {
    c->onSegmentPlayEnd = [this](int i) { events.push_back(i); };
    c->onPlayEnd = [this] { events.push_back(-1); };
  }
  std::vector<int> events;
};

TEST_F(CurveMoveControllerTest, AnEmptyChainDoesNotStart) {
  CurveMoveController* c = Make();
  c->transform()->SetPosition(Vector3(1, 2, 3));
  c->startPos = Vector3(9, 9, 9);
  c->isPlaying = true;
  c->StartPlay();
  EXPECT_FALSE(c->isPlaying);
  EXPECT_EQ(c->totalDataCount, 0);
  ExpectNear(c->transform()->Position(), Vector3(1, 2, 3));
}

TEST_F(CurveMoveControllerTest, AnAxisOnItsStartStaysPutEvenWithAPathCurve) {
  CurveMoveController* c = Make();
  c->startPos = Vector3(0, 5, 0);
  auto d = Segment(Vector3(10, 5, 0), 2.0f);
  d.isUsePathCurveY = true;
  d.pathCurveY = engine::AnimationCurve::Linear(0, 3, 1, 3);
  d.isUsePathCurveX = true;
  d.pathCurveX = engine::AnimationCurve::Linear(0, 0, 1, 2);  // twice the progress
  c->curveMoveDatas = {d};
  c->StartPlay();
  EXPECT_TRUE(c->isPlaying);
  EXPECT_TRUE(c->curveMoveDatas[0].isNeedMoveX());
  EXPECT_FALSE(c->curveMoveDatas[0].isNeedMoveY());
  EXPECT_FALSE(c->curveMoveDatas[0].isNeedMoveZ());
  ExpectNear(c->transform()->Position(), Vector3(0, 5, 0));
  Step(1, 0.5f);  // progress 0.25, path factor 0.5
  ExpectNear(c->transform()->Position(), Vector3(5, 5, 0));
}

TEST_F(CurveMoveControllerTest, WaitsHoldAndAFrameCrossingAnEndSnapsReportsAndMovesOn) {
  CurveMoveController* c = Make();
  c->startPos = Vector3(0, 0, 0);
  c->curveMoveDatas = {Segment(Vector3(4, 0, 0), 1.0f, 0.5f), Segment(Vector3(4, 8, 0), 1.0f, 0.0f),
                       Segment(Vector3(0, 8, 0), 1.0f, 0.5f)};
  Record(c);
  c->StartPlay();
  EXPECT_FLOAT_EQ(c->curveMoveDatas[1].startTime(), 1.5f);
  EXPECT_FLOAT_EQ(c->curveMoveDatas[2].startPlayTime(), 3.0f);
  EXPECT_FLOAT_EQ(c->curveMoveDatas[2].endTime(), 4.0f);
  ExpectNear(c->curveMoveDatas[2].startPos(), Vector3(4, 8, 0));

  Step(1, 0.25f);  // waiting at the start
  ExpectNear(c->transform()->Position(), Vector3(0, 0, 0));
  Step(1, 0.75f);  // t 1.0: half way
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));
  Step(1, 0.75f);  // t 1.75: segment 0 ended at 1.5, segment 1 at a quarter
  EXPECT_EQ(events, std::vector<int>({0}));
  EXPECT_EQ(c->curPlayIndex, 1);
  ExpectNear(c->transform()->Position(), Vector3(4, 2, 0));
  Step(1, 1.0f);  // t 2.75: segment 1 ended; segment 2 waits where it left the object
  EXPECT_EQ(events, std::vector<int>({0, 1}));
  ExpectNear(c->transform()->Position(), Vector3(4, 8, 0));
  Step(1, 1.5f);  // t 4.25: past the end
  EXPECT_EQ(events, std::vector<int>({0, 1, 2, -1}));
  EXPECT_FALSE(c->isPlaying);
  ExpectNear(c->transform()->Position(), Vector3(0, 8, 0));
  Step(1, 1.0f);
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(CurveMoveControllerTest, OneEndAFrameAndTheProgressIsNotClamped) {
  CurveMoveController* c = Make();
  c->curveMoveDatas = {Segment(Vector3(1, 0, 0), 1.0f), Segment(Vector3(2, 0, 0), 0.5f),
                       Segment(Vector3(3, 0, 0), 0.5f)};
  Record(c);
  c->StartPlay();
  Step(1, 2.25f);  // passes segments 0 and 1; only 0 ends, 1 is at progress 2.5
  EXPECT_EQ(events, std::vector<int>({0}));
  ExpectNear(c->transform()->Position(), Vector3(3.5f, 0, 0));
  Step(1, 0.01f);  // segment 1 ends now; segment 2 (from 1.5) at progress 1.52
  EXPECT_EQ(events, std::vector<int>({0, 1}));
  ExpectNear(c->transform()->Position(), Vector3(3.52f, 0, 0), 1e-3f);
}

TEST_F(CurveMoveControllerTest, ANextSegmentWithoutMovingTimeIsOnItsTarget) {
  CurveMoveController* c = Make();
  c->curveMoveDatas = {Segment(Vector3(1, 0, 0), 1.0f), Segment(Vector3(1, 5, 0), 1.0f),
                       Segment(Vector3(1, 5, 7), 1.0f)};
  Record(c);
  c->StartPlay();
  c->SetTargetTime(1, 0.0f);  // from the scripts, after the chain was placed
  c->SetTargetTime(2, -1.0f);
  c->SetTargetTime(5, 3.0f);  // ignored
  Step(1, 1.25f);
  const Vector3 p = c->transform()->Position();
  EXPECT_TRUE(std::isfinite(p.y));
  ExpectNear(p, Vector3(1, 5, 0));
  c->StartPlay();  // re-placed with the new times: 1 ends at 1.0, 2 at 0.0
  Step(1, 1.25f);
  ExpectNear(c->transform()->Position(), Vector3(1, 5, 0));
  Step(1, 0.01f);
  ExpectNear(c->transform()->Position(), Vector3(1, 5, 7));
  Step(1, 0.01f);
  EXPECT_FALSE(c->isPlaying);
}

TEST_F(CurveMoveControllerTest, StopRaisesTheEndOnlyWhenAsked) {
  CurveMoveController* c = Make();
  c->curveMoveDatas = {Segment(Vector3(4, 0, 0), 1.0f)};
  Record(c);
  c->StartPlay();
  Step(1, 0.5f);
  c->Stop(false);
  EXPECT_FALSE(c->isPlaying);
  Step(1, 0.25f);
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));  // not moved by the stop
  EXPECT_TRUE(events.empty());
  c->StartPlay();
  c->Stop(true);
  EXPECT_EQ(events, std::vector<int>({-1}));
  c->ClearCallbacks();
  c->Stop(true);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(CurveMoveControllerTest, PauseProgressCurveLocalSpaceAndTheSetters) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition(Vector3(100, 0, 0));
  CurveMoveController* c = Make();
  c->transform()->SetParent(parent->transform(), false);
  c->isWorldPosition = false;
  auto d = Segment(Vector3(0, 0, 0), 1.0f);
  d.isProgressCurve = true;
  d.progressCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);  // backwards
  c->curveMoveDatas = {d, Segment(Vector3(0, 0, 0), 1.0f)};
  c->SetStartPos(0, 0, 0);
  c->SetTargetPos(1, 0, 6, 0);
  c->SetTargetPos(-1, 9, 9, 9);  // ignored
  c->StartPlay(Vector3(0, 0, 0), Vector3(8, 0, 0));
  ExpectNear(c->curveMoveDatas[0].targetPos, Vector3(8, 0, 0));
  Step(1, 0.25f);
  ExpectNear(c->transform()->LocalPosition(), Vector3(6, 0, 0));
  ExpectNear(c->transform()->Position(), Vector3(106, 0, 0));
  c->Pause();
  Step(3, 0.25f);
  EXPECT_FLOAT_EQ(c->cumulativeTime, 0.25f);
  c->Resume();
  Step(1, 0.25f);
  ExpectNear(c->transform()->LocalPosition(), Vector3(4, 0, 0));
  c->Pause();
  c->StartPlay();  // clears the pause
  EXPECT_FALSE(c->isPause);
}

TEST_F(CurveMoveControllerTest, PreviewPlayAdvancesOnlyThroughEditorUpdate) {
  CurveMoveController* c = Make();
  c->curveMoveDatas = {Segment(Vector3(4, 0, 0), 1.0f)};
  Record(c);
  c->isPause = true;
  c->EditorStartPlay();
  EXPECT_TRUE(c->isEditorPlaying);
  EXPECT_FALSE(c->isPlaying);
  EXPECT_TRUE(c->isPause);  // left alone
  Step(2, 0.25f);
  ExpectNear(c->transform()->Position(), Vector3(0, 0, 0));
  c->EditorUpdate(0.5f);
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));
  c->EditorUpdate(0.75f);
  EXPECT_FALSE(c->isEditorPlaying);
  EXPECT_EQ(events, std::vector<int>({0, -1}));
  // While playing, EditorUpdate does nothing.
  c->StartPlay();
  c->isEditorPlaying = true;
  c->EditorUpdate(0.5f);
  EXPECT_FLOAT_EQ(c->cumulativeTime, 0.0f);
}

TEST_F(CurveMoveControllerTest, CreationAndEnableStartTheChain) {
  GameObject* go = GameObject::Create("auto");
  go->SetActive(false);
  auto* atCreation = go->AddComponent<CurveMoveController>();
  atCreation->isStartPlay = true;
  atCreation->curveMoveDatas = {Segment(Vector3(1, 0, 0), 1.0f)};
  auto* onEnable = GameObject::Create("enable")->AddComponent<CurveMoveController>();
  onEnable->gameObject()->SetActive(false);
  onEnable->isEnablePlay = true;
  onEnable->isStartPlay = true;
  onEnable->curveMoveDatas = {Segment(Vector3(1, 0, 0), 1.0f)};
  go->SetActive(true);
  onEnable->gameObject()->SetActive(true);
  EXPECT_TRUE(onEnable->isPlaying);
  Step(1, 0.5f);
  EXPECT_TRUE(atCreation->isPlaying);
  Step(1, 0.75f);
  EXPECT_FALSE(onEnable->isPlaying);
  onEnable->gameObject()->SetActive(false);
  onEnable->gameObject()->SetActive(true);
  EXPECT_TRUE(onEnable->isPlaying);
}

TEST_F(CurveMoveControllerTest, ACallbackMayRestartOrDestroyTheChain) {
  CurveMoveController* c = Make();
  c->curveMoveDatas = {Segment(Vector3(1, 0, 0), 1.0f), Segment(Vector3(2, 0, 0), 1.0f)};
  int restarts = 0;
  c->onSegmentPlayEnd = [&](int) {
    if (restarts++ == 0) c->StartPlay();
  };
  c->StartPlay();
  Step(1, 1.5f);
  EXPECT_EQ(c->curPlayIndex, 0);  // the restart stands: back at the start
  EXPECT_FLOAT_EQ(c->cumulativeTime, 0.0f);
  ExpectNear(c->transform()->Position(), Vector3(0, 0, 0));

  c->onSegmentPlayEnd = [&](int) { engine::Object::DestroyImmediate(c->gameObject()); };
  c->onPlayEnd = [] { FAIL() << "the chain was destroyed"; };
  Step(1, 1.5f);

  CurveMoveController* t = Make("thrower");
  t->curveMoveDatas = {Segment(Vector3(1, 0, 0), 1.0f), Segment(Vector3(2, 0, 0), 1.0f)};
  t->onSegmentPlayEnd = [](int) { throw std::runtime_error("boom"); };
  t->StartPlay();
  Step(1, 1.5f);
  EXPECT_EQ(t->curPlayIndex, 1);
  EXPECT_TRUE(m_log.Contains("boom"));
}

TEST_F(CurveMoveControllerTest, Controller1ReadsItsStartAndTargetsFromObjectsAtEveryStart) {
  GameObject* start = GameObject::Create("start");
  GameObject* target = GameObject::Create("target");
  start->transform()->SetPosition(Vector3(1, 2, 3));
  target->transform()->SetPosition(Vector3(5, 2, 3));
  auto* c = Make<CurveMoveController1>();
  c->isUseObjStartPos = true;
  c->startPosObj = start->transform();
  CurveMoveController1::CurveMoveData d;
  d.isUseTargetObjPos = true;
  d.targetPosObj = target->transform();
  d.time = 1.0f;
  c->curveMoveDatas = {d};
  c->StartPlay();
  ExpectNear(c->transform()->Position(), Vector3(1, 2, 3));
  ExpectNear(c->curveMoveDatas[0].targetPos, Vector3(5, 2, 3));
  EXPECT_TRUE(c->curveMoveDatas[0].isNeedMoveX());
  EXPECT_FALSE(c->curveMoveDatas[0].isNeedMoveY());  // the target lies on the start
  EXPECT_FALSE(c->curveMoveDatas[0].isNeedMoveZ());

  target->transform()->SetPosition(Vector3(5, 6, 3));  // moved since: read afresh
  c->StartPlay();
  EXPECT_TRUE(c->curveMoveDatas[0].isNeedMoveY());
  Step(1, 0.5f);
  ExpectNear(c->transform()->Position(), Vector3(3, 4, 3));

  // Missing objects: logged, the stored values kept.
  engine::Object::DestroyImmediate(start);
  engine::Object::DestroyImmediate(target);
  c->StartPlay();
  EXPECT_TRUE(m_log.Contains("CurveMoveController1 初始位置对象为空  脚本对象名称:mover 请检查"));
  EXPECT_TRUE(m_log.Contains("CurveMoveController1 目标位置对象为null 请检查目标位置对象挂载"));
  ExpectNear(c->transform()->Position(), Vector3(1, 2, 3));
  ExpectNear(c->curveMoveDatas[0].targetPos, Vector3(5, 6, 3));
}

TEST_F(CurveMoveControllerTest, ControllersTravelThroughTemplates) {
  CurveMoveController1* c = Make<CurveMoveController1>();
  GameObject* start = GameObject::Create("start", c->transform());
  c->isWorldPosition = false;
  c->isUseObjStartPos = true;
  c->startPosObj = start->transform();
  CurveMoveController1::CurveMoveData d;
  d.targetPos = Vector3(1, 2, 3);
  d.time = 0.5f;
  d.isProgressCurve = true;
  d.progressCurve = engine::AnimationCurve::Linear(0, 0, 1, 2);
  c->curveMoveDatas = {d};
  GameObject* copy = engine::Instantiate(c->gameObject());
  auto* cc = copy->GetComponent<CurveMoveController1>();
  ASSERT_NE(cc, nullptr);
  EXPECT_FALSE(cc->isWorldPosition);
  ASSERT_EQ(cc->curveMoveDatas.size(), 1u);
  ExpectNear(cc->curveMoveDatas[0].targetPos, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(cc->curveMoveDatas[0].time, 0.5f);
  EXPECT_EQ(cc->curveMoveDatas[0].progressCurve, d.progressCurve);
  ASSERT_NE(cc->startPosObj.Get(), nullptr);
  EXPECT_EQ(cc->startPosObj->Parent(), cc->transform());
}

}  // namespace
