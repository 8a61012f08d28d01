// The curve transform controllers: channels switched on one by one, start
// values applied only when a channel plays, waits holding the start value,
// segment ends (one a frame per channel), channels ending apart (the end
// callback of each component), world and local Euler rotation blended per
// component, the scale channel always local, preview, and in
// CurveTransformController1 the values read from other objects.
#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "fx/motion/CurveTransformController.h"
#include "fx/motion/CurveTransformController1.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using namespace Lumora::GameFramework;

// Each component is checked by itself with an absolute tolerance, so a failure names the axis that
// is off. Callers widen the tolerance where an angle has gone through a rotation and back, which
// costs some precision.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// The same rotation as the Euler angles (any of their equivalent forms).
void ExpectRotation(const Quaternion& got, const Vector3& euler) {
  // The check is on the angle between two rotations and not on Euler components, since 350 and -10
  // degrees about y are the same turn but would fail component by component. The wanted angles are
  // streamed out because the macro itself prints just the difference.
  EXPECT_LT(Quaternion::Angle(got, Quaternion::Euler(euler)), 0.05f) << euler.x << " " << euler.y << " " << euler.z;
}

// A template because each controller has its own segment type; all it needs is that the four
// fields below carry the same names. The wait comes last and defaults to zero, so most segments
// can be written with a target and a duration.
template <typename Data>
Data Segment(const Vector3& target, float time, float wait = 0.0f) {
  Data d;
  d.targetValue = target;
  d.time = time;
  d.startWaitTime = wait;
  return d;
}
using Seg = CurveTransformController::CurveTransformData;
using Seg1 = CurveTransformController1::CurveTransformData;

class CurveTransformControllerTest : public testing_support::EngineTest {
 protected:
  // The object is created without a parent, so world and local values agree unless a test attaches
  // it to something.
  template <typename T = CurveTransformController>
  T* Make(const char* name = "mover") {
    return GameObject::Create(name)->AddComponent<T>();
  }
  // Records the callbacks: 'p', 'r', 's' with the index, 'E' for the end.
  void Record(CurveTransformControllerBase* c) {
    // Position, rotation and scale ends are stored as 100, 200 and 300 plus the segment index, and
    // the end of play as -1. One list thus keeps the order across channels: 101 is the end of
    // position segment 1.
    c->onPosSegmentPlayEnd = [this](int i) { events.push_back(100 + i); };
    c->onRotSegmentPlayEnd = [this](int i) { events.push_back(200 + i); };
    c->onScaleSegmentPlayEnd = [this](int i) { events.push_back(300 + i); };
    c->onPlayEnd = [this] { events.push_back(-1); };
  }
  std::vector<int> events;
};

TEST_F(CurveTransformControllerTest, TheRecordsComeWithTheComponent) {
  CurveTransformController* c = Make();
  // Has to be an assertion that stops the test, because the lines after it dereference all three
  // records.
  ASSERT_TRUE(c->posDatas && c->rotDatas && c->scaleDatas);
  EXPECT_TRUE(c->posDatas->isShowWorldAxis);
  EXPECT_TRUE(c->rotDatas->isShowWorldAxis);
  EXPECT_FALSE(c->scaleDatas->isShowWorldAxis);
  EXPECT_TRUE(c->posDatas->isWorldAxis && c->rotDatas->isWorldAxis && c->scaleDatas->isWorldAxis);
  EXPECT_FLOAT_EQ(Seg().time, 1.0f);
}

TEST_F(CurveTransformControllerTest, OnlyTheScaleChannelScalesAndNeverMovesOrTurns) {
  CurveTransformController* c = Make();
  c->transform()->SetPosition(Vector3(1, 2, 3));
  c->transform()->SetEulerAngles(Vector3(0, 30, 0));
  c->isCtrlScale = true;
  // The segments are filled in but isCtrlPos and isCtrlRot stay off, so StartPlay must pass over
  // both channels even though they have something to play.
  c->posDatas->datas = {Segment<Seg>(Vector3(9, 9, 9), 1.0f)};  // not controlled
  c->rotDatas->datas = {Segment<Seg>(Vector3(0, 90, 0), 1.0f)};
  c->scaleDatas->startValue = Vector3(1, 1, 1);
  c->scaleDatas->datas = {Segment<Seg>(Vector3(3, 1, 1), 1.0f)};
  c->StartPlay();
  EXPECT_TRUE(c->isScalePlaying);
  EXPECT_FALSE(c->isPosPlaying || c->isRotPlaying);
  // Half of the one second: x goes from 1 to 3 and stands at 2.
  Step(1, 0.5f);
  ExpectNear(c->transform()->LocalScale(), Vector3(2, 1, 1));
  // At t 1.25 the segment is over. The scale must stop on its target 3 and not run on to 3.5, and
  // with its last segment done the channel switches itself off.
  Step(1, 0.75f);
  ExpectNear(c->transform()->LocalScale(), Vector3(3, 1, 1));
  EXPECT_FALSE(c->isPlaying());
  ExpectNear(c->transform()->Position(), Vector3(1, 2, 3));
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 30, 0));
}

TEST_F(CurveTransformControllerTest, AnEmptyControlledChannelDoesNotPlayNorApplyItsStart) {
  CurveTransformController* c = Make();
  c->transform()->SetPosition(Vector3(1, 2, 3));
  c->isCtrlPos = true;
  // The channel is controlled and has a start value but no segments. With nothing to play,
  // StartPlay must leave the object where it is, at (1, 2, 3).
  c->posDatas->startValue = Vector3(7, 7, 7);
  c->StartPlay();
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->totalPosDataCount, 0);
  ExpectNear(c->transform()->Position(), Vector3(1, 2, 3));
  // With another channel playing, every controlled start value is applied.
  c->isCtrlScale = true;
  // The scale's start differs from both the default scale and the target, so the check before any
  // step proves that StartPlay itself writes it.
  c->scaleDatas->startValue = Vector3(2, 2, 2);
  c->scaleDatas->datas = {Segment<Seg>(Vector3(1, 1, 1), 1.0f)};
  c->StartPlay();
  EXPECT_TRUE(c->isPlaying());
  ExpectNear(c->transform()->Position(), Vector3(7, 7, 7));
  ExpectNear(c->transform()->LocalScale(), Vector3(2, 2, 2));
  // A missing record leaves the channel out.
  c->posDatas.reset();
  // Both setters run with the record gone, so they have to test for it before they write; the next
  // StartPlay and frame have to do the same.
  c->SetStartPos(1, 1, 1);
  c->SetTargetPos(0, 1, 1, 1);
  c->StartPlay();
  Step(1, 0.5f);
  EXPECT_FALSE(c->isPosPlaying);
}

TEST_F(CurveTransformControllerTest, WaitsHoldTheStartAndAnEndMovesOnInTheSameFrame) {
  CurveTransformController* c = Make();
  c->isCtrlPos = true;
  c->posDatas->startValue = Vector3(0, 0, 0);
  // The times add up along the list: segment 0 waits until 0.5 and moves until 1.5, segment 1
  // waits until 2.0 and moves until 3.0, segment 2 moves at once and ends at 3.25.
  c->posDatas->datas = {Segment<Seg>(Vector3(4, 0, 0), 1.0f, 0.5f), Segment<Seg>(Vector3(4, 4, 0), 1.0f, 0.5f),
                        Segment<Seg>(Vector3(0, 4, 0), 0.25f)};
  Record(c);
  c->StartPlay();
  Step(1, 0.25f);
  ExpectNear(c->transform()->Position(), Vector3(0, 0, 0));
  // At t 1.0 segment 0 is 0.5 s into its one second of movement, so x is 2. The wait does not
  // count as progress.
  Step(1, 0.75f);
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));
  Step(1, 0.75f);  // t 1.75: segment 1 waits (until 2.0) and holds its start
  EXPECT_EQ(events, std::vector<int>({100}));
  ExpectNear(c->transform()->Position(), Vector3(4, 0, 0));
  // One end is reported per frame, so this step yields 101 alone. Segment 2 is already evaluated
  // at its own end and shows its target, while its report 102 is left for the next step.
  Step(1, 1.5f);  // t 3.25: segment 1 ends, segment 2 (ends 3.25) ... at its end
  EXPECT_EQ(events, std::vector<int>({100, 101}));
  ExpectNear(c->transform()->Position(), Vector3(0, 4, 0));
  Step(1, 2.0f);  // t 5.25: past segment 2's end, which is already the target
  EXPECT_EQ(events, std::vector<int>({100, 101, 102}));
  EXPECT_FALSE(c->isPlaying());
  Step(1, 0.5f);
  EXPECT_EQ(events.size(), 3u);  // no end callback without Stop(true)
  c->Stop(true);
  EXPECT_EQ(events.back(), -1);
}

TEST_F(CurveTransformControllerTest, AnAxisOnItsStartHoldsEvenWithAPathCurve) {
  CurveTransformController* c = Make();
  c->isCtrlPos = true;
  c->posDatas->startValue = Vector3(0, 5, 0);
  // The target's y equals the start's y, which is what takes that axis out of control.
  Seg d = Segment<Seg>(Vector3(10, 5, 0), 1.0f);
  d.isUsePathCurveY = true;
  // A constant 4 would visibly shift y if the path curve were still applied to an axis that is not
  // controlled.
  d.pathCurveY = engine::AnimationCurve::Linear(0, 4, 1, 4);
  d.isProgressCurve = true;
  // The progress curve maps half the time to 0.25, so x is 10 * 0.25 = 2.5 after half a second and
  // not 5.
  d.progressCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
  c->posDatas->datas = {d};
  c->StartPlay();
  // The flags come from comparing the segment's start with its target when play starts, so they
  // are read after StartPlay.
  EXPECT_TRUE(c->posDatas->datas[0].isNeedCtrlX());
  EXPECT_FALSE(c->posDatas->datas[0].isNeedCtrlY());
  Step(1, 0.5f);
  ExpectNear(c->transform()->Position(), Vector3(2.5f, 5, 0));
}

TEST_F(CurveTransformControllerTest, ANextSegmentWhoseEndAlsoPassedIsOnItsTarget) {
  CurveTransformController* c = Make();
  c->isCtrlPos = true;
  // The ends fall at 1.0, 1.5 and 1.5. The last segment has no duration at all, so its progress
  // cannot come from a plain division by its time.
  c->posDatas->datas = {Segment<Seg>(Vector3(1, 0, 0), 1.0f), Segment<Seg>(Vector3(1, 5, 0), 0.5f),
                        Segment<Seg>(Vector3(1, 5, 5), 0.0f)};
  Record(c);
  c->StartPlay();
  // The step passes all three ends at once, yet one is reported. The segment that follows is
  // evaluated in the same frame and, being over too, stands on its target instead of overshooting
  // it.
  Step(1, 3.0f);
  EXPECT_EQ(events, std::vector<int>({100}));
  ExpectNear(c->transform()->Position(), Vector3(1, 5, 0));
  // Each further frame closes one more segment: this one reports 101 and puts segment 2 on its
  // target, the next reports 102.
  Step(1, 0.01f);
  ExpectNear(c->transform()->Position(), Vector3(1, 5, 5));
  Step(1, 0.01f);
  EXPECT_EQ(events, std::vector<int>({100, 101, 102}));
}

TEST_F(CurveTransformControllerTest, ChannelsEndApartAndOnlyController1RaisesTheEndItself) {
  // Generic in the record types, since the two controllers declare their own; the segment type is
  // taken from the record's list. The controller itself is passed as the common base.
  auto setUp = [](CurveTransformControllerBase* c, auto& pos, auto& rot, auto& scale) {
    using S = typename std::remove_reference_t<decltype(pos->datas)>::value_type;
    c->isCtrlPos = c->isCtrlRot = c->isCtrlScale = true;
    pos->datas = {Segment<S>(Vector3(1, 0, 0), 1.0f)};
    // Rotation lasts longest, so the end of play has to wait for it, past the position's end at 1
    // s and the scale's at 2 s.
    rot->datas = {Segment<S>(Vector3(0, 90, 0), 3.0f)};
    scale->startValue = Vector3(1, 1, 1);
    scale->datas = {Segment<S>(Vector3(2, 2, 2), 2.0f)};
    c->StartPlay();
  };
  CurveTransformController* plain = Make();
  auto* one = Make<CurveTransformController1>("one");
  setUp(plain, plain->posDatas, plain->rotDatas, plain->scaleDatas);
  setUp(one, one->posDatas, one->rotDatas, one->scaleDatas);
  std::vector<int> plainEvents;
  int oneEnds = 0;
  plain->onPlayEnd = [&] { plainEvents.push_back(-1); };
  // The callback also checks the order inside the controller: the last channel's flag must already
  // be off when the end is raised.
  one->onPlayEnd = [&] {
    ++oneEnds;
    EXPECT_FALSE(one->isRotPlaying);
  };
  for (int i = 0; i < 14; ++i) {
    Step(1, 0.25f);
    // Frame 11 lands exactly on t 3.0, which does not yet count as past the end. Frame 12, at
    // 3.25, raises it, and the frames after must not raise it again.
    EXPECT_EQ(oneEnds, i < 12 ? 0 : 1) << "frame " << i;
  }
  EXPECT_FALSE(plain->isPlaying());
  EXPECT_TRUE(plainEvents.empty());
  ExpectRotation(plain->transform()->Rotation(), Vector3(0, 90, 0));
  ExpectNear(plain->transform()->LocalScale(), Vector3(2, 2, 2));
  plain->Stop(true);
  EXPECT_EQ(plainEvents.size(), 1u);
}

TEST_F(CurveTransformControllerTest, WorldRotationTurnsPerComponentThroughTheLongWay) {
  GameObject* parent = GameObject::Create("parent");
  // The turned and scaled parent separates world from local values. Without it the checks on space
  // below would pass either way.
  parent->transform()->SetEulerAngles(Vector3(0, 90, 0));
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  CurveTransformController* c = Make();
  c->transform()->SetParent(parent->transform(), false);
  c->isCtrlRot = true;
  c->isCtrlScale = true;
  c->rotDatas->startValue = Vector3(0, 350, 0);
  c->rotDatas->datas = {Segment<Seg>(Vector3(0, 10, 0), 1.0f)};
  c->scaleDatas->startValue = Vector3(1, 1, 1);
  c->scaleDatas->datas = {Segment<Seg>(Vector3(3, 3, 3), 1.0f)};
  c->StartPlay();
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 350, 0));  // world
  ExpectNear(c->transform()->LocalScale(), Vector3(1, 1, 1));      // local, whatever isWorldAxis says
  // Rotation: 350 + (10 - 350) * 0.25 = 265, each Euler component blended as a plain number.
  // Scale: 1 + 2 * 0.25 = 1.5.
  Step(1, 0.25f);
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 265, 0));  // 350 - 85, not 355
  ExpectNear(c->transform()->LocalScale(), Vector3(1.5f, 1.5f, 1.5f));
  // Halfway the two paths are furthest apart: the blended angle is 180, while the shortest turn
  // would be at 0.
  Step(1, 0.25f);
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 180, 0));

  // Local space: the same angles on the local rotation.
  c->rotDatas->isWorldAxis = false;
  // Starting again sets the time back to zero, so a quarter gives 265 once more. It is now the
  // local angle, and the parent's 90 degrees make it 355 in the world.
  c->StartPlay();
  Step(1, 0.25f);
  ExpectRotation(c->transform()->LocalRotation(), Vector3(0, 265, 0));
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 355, 0));
}

TEST_F(CurveTransformControllerTest, PauseStopAndPreview) {
  CurveTransformController* c = Make();
  c->isCtrlPos = true;
  c->posDatas->datas = {Segment<Seg>(Vector3(4, 0, 0), 1.0f)};
  Record(c);
  c->StartPlay();
  Step(1, 0.25f);
  c->Pause();
  // Two frames pass while paused and the channel time must not take them in; otherwise the segment
  // would be at 0.75 here and finished after Resume.
  Step(2, 0.25f);
  EXPECT_FLOAT_EQ(c->cumulativeTime, 0.25f);
  c->Resume();
  Step(1, 0.25f);
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));
  // Stop(false) ends play where it is: the object keeps its position and no end is reported,
  // unlike Stop(true).
  c->Stop(false);
  EXPECT_FALSE(c->isPlaying());
  Step(1, 0.25f);
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));
  EXPECT_TRUE(events.empty());

  c->posDatas->startValue = Vector3(0, 1, 0);
  // The preview has flags of its own, so isPlaying stays false and ordinary frames do not advance
  // it. The start value is still applied at once.
  c->EditorStartPlay();
  EXPECT_TRUE(c->isEditorPosPlaying);
  EXPECT_FALSE(c->isPlaying());
  ExpectNear(c->transform()->Position(), Vector3(0, 1, 0));
  c->EditorUpdate(0.5f);  // changes nothing
  Step(1, 0.5f);
  ExpectNear(c->transform()->Position(), Vector3(0, 1, 0));
  EXPECT_FLOAT_EQ(c->cumulativeTime, 0.0f);
  // Stop clears the preview flags as well as those of normal play.
  c->Stop(false);
  EXPECT_FALSE(c->isEditorPlaying());
}

TEST_F(CurveTransformControllerTest, Controller1ReadsStartsAndTargetsFromObjects) {
  GameObject* turned = GameObject::Create("turned");
  turned->transform()->SetEulerAngles(Vector3(0, 20, 0));
  GameObject* from = GameObject::Create("from", turned->transform());  // world 40 is local 20
  GameObject* to = GameObject::Create("to");
  GameObject* parent = GameObject::Create("parent");
  // The parent's scale of 10 tells the readings apart: the target's position is read in world
  // space (3, not 0.3), its scale in local space (2, not 20).
  parent->transform()->SetLocalScale(Vector3(10, 10, 10));
  to->transform()->SetParent(parent->transform(), false);
  from->transform()->SetPosition(Vector3(1, 0, 0));
  from->transform()->SetEulerAngles(Vector3(0, 40, 0));
  to->transform()->SetLocalPosition(Vector3(0.3f, 0, 0));  // world (3, 0, 0)
  to->transform()->SetLocalScale(Vector3(2, 2, 2));
  to->transform()->SetEulerAngles(Vector3(0, 80, 0));
  auto* c = Make<CurveTransformController1>();
  c->isCtrlPos = c->isCtrlRot = c->isCtrlScale = true;
  for (auto* d : {c->posDatas.get(), c->rotDatas.get(), c->scaleDatas.get()}) {
    d->isUseStartObj = true;
    d->startValueObj = from->transform();
    // The stored target is left at zero, so a different value after StartPlay can have come from
    // the object alone.
    Seg1 s = Segment<Seg1>(Vector3(), 1.0f);
    s.isUseTargetObj = true;
    s.targetValueObj = to->transform();
    d->datas = {s};
  }
  c->StartPlay();
  // StartPlay writes what it read into the stored targets, and does so before it works out the
  // axis flags: x goes from 1 to 3 and needs control, y is equal at both ends.
  ExpectNear(c->posDatas->datas[0].targetValue, Vector3(3, 0, 0));
  EXPECT_TRUE(c->posDatas->datas[0].isNeedCtrlX());
  EXPECT_FALSE(c->posDatas->datas[0].isNeedCtrlY());
  ExpectNear(c->scaleDatas->datas[0].targetValue, Vector3(2, 2, 2));  // local scale
  ExpectNear(c->transform()->Position(), Vector3(1, 0, 0));
  ExpectNear(c->rotDatas->startValue, Vector3(0, 40, 0), 1e-3f);  // world angles
  // Halfway between the two objects: x from 1 to 3 gives 2, the angle from 40 to 80 gives 60, the
  // scale from 1 to 2 gives 1.5.
  Step(1, 0.5f);
  ExpectNear(c->transform()->Position(), Vector3(2, 0, 0));
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 60, 0));
  ExpectNear(c->transform()->LocalScale(), Vector3(1.5f, 1.5f, 1.5f));

  to->transform()->SetLocalPosition(Vector3(0.5f, 0, 0));  // read afresh at the next start
  c->StartPlay();
  ExpectNear(c->posDatas->datas[0].targetValue, Vector3(5, 0, 0));

  // The setters stop reading from objects.
  c->SetStartPos(0, 0, 0);
  c->SetTargetPos(0, 0, 8, 0);
  // The list holds one segment, so index 3 is out of range and must change nothing.
  c->SetTargetPos(3, 1, 1, 1);  // ignored
  EXPECT_FALSE(c->posDatas->isUseStartObj);
  EXPECT_FALSE(c->posDatas->datas[0].isUseTargetObj);
  // The record and the segment have setters of their own, which must clear the object flags just
  // as the controller's do. Otherwise the next start would overwrite the new values.
  c->rotDatas->SetStartValue(0, 0, 0);
  c->rotDatas->datas[0].SetTargetValue(0, 20, 0);
  EXPECT_FALSE(c->rotDatas->isUseStartObj || c->rotDatas->datas[0].isUseTargetObj);
  c->StartPlay();
  Step(1, 0.5f);
  ExpectNear(c->transform()->Position(), Vector3(0, 4, 0));
  ExpectRotation(c->transform()->Rotation(), Vector3(0, 10, 0));

  // Missing objects: logged, the stored values kept.
  engine::Object::DestroyImmediate(from);
  // Destroying the parent takes its child, the target object, with it. Position and rotation no
  // longer read from objects, so the scale channel is the one that logs.
  engine::Object::DestroyImmediate(parent);
  c->StartPlay();
  EXPECT_TRUE(m_log.Contains("CurveTransformController1 数据中的挂载对象为空 请检查初始值对象"));
  EXPECT_TRUE(m_log.Contains("CurveTransformController1 目标值对象为null 请检查目标值对象挂载"));
  ExpectNear(c->scaleDatas->datas[0].targetValue, Vector3(2, 2, 2));
}

TEST_F(CurveTransformControllerTest, ChannelsTravelThroughTemplates) {
  auto* c = Make<CurveTransformController1>();
  c->isCtrlRot = true;
  c->rotDatas->isWorldAxis = false;
  c->rotDatas->startValue = Vector3(1, 2, 3);
  c->rotDatas->datas = {Segment<Seg1>(Vector3(4, 5, 6), 2.0f, 0.5f)};
  // The source gives up its scale record, to see what the copy does when there is nothing to take
  // over.
  c->scaleDatas.reset();
  GameObject* copy = engine::Instantiate(c->gameObject());
  auto* cc = copy->GetComponent<CurveTransformController1>();
  ASSERT_NE(cc, nullptr);
  EXPECT_TRUE(cc->isCtrlRot);
  EXPECT_FALSE(cc->rotDatas->isWorldAxis);
  ExpectNear(cc->rotDatas->startValue, Vector3(1, 2, 3));
  ASSERT_EQ(cc->rotDatas->datas.size(), 1u);
  EXPECT_FLOAT_EQ(cc->rotDatas->datas[0].startWaitTime, 0.5f);
  ASSERT_NE(cc->scaleDatas, nullptr);  // a new component makes its own
  EXPECT_TRUE(cc->scaleDatas->datas.empty());
}

}  // namespace
