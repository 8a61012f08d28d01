// The bone-texture rig: clip clock, shader offset, texel addressing, bone
// decoding on both paths, end-of-clip continuation and timed events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Half.h"
#include "engine/VectorMath.h"
#include "engine/Animation.h"
#include "fx/RigTestSupport.h"
#include "fx/avatar/AvatarRigCurve.h"
#include "render/quality/VisibleObject.h"

namespace rig_testing {
namespace {

using Lumora::GameFramework::AvatarRigTexel;

// Records events by param, with the clip time at which each fired.
struct EventLog {
  std::vector<std::string> fired;
  AvatarRig* rig = nullptr;
  auto Handler() {
    return [this](const std::string& p) { fired.push_back(p); };
  }
};

TEST(HalfTest, WideningIsExactAndNarrowingRoundsToNearestEven) {
  struct Case {
    float value;
    uint16_t half;
  };
  const Case cases[] = {{0.0f, 0x0000}, {-0.0f, 0x8000}, {1.0f, 0x3c00}, {-2.0f, 0xc000}, {0.5f, 0x3800},
                        {65504.0f, 0x7bff}, {5.9604645e-08f, 0x0001}, {6.1035156e-05f, 0x0400},
                        {1.0009766f, 0x3c01}, {0.33325195f, 0x3555}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FloatToHalf(c.value), c.half) << c.value;
    EXPECT_EQ(engine::HalfToFloat(c.half), c.value) << c.half;
  }
  // Halfway between 1 and the next half: to the even one; just above: up.
  EXPECT_EQ(engine::FloatToHalf(1.00048828125f), 0x3c00);
  EXPECT_EQ(engine::FloatToHalf(1.00048840f), 0x3c01);
  EXPECT_EQ(engine::FloatToHalf(1.00146484375f), 0x3c02);
  EXPECT_EQ(engine::FloatToHalf(70000.0f), 0x7c00);
  // Every half survives a round trip.
  for (uint32_t h = 0; h < 0x10000; ++h) {
    if ((h & 0x7c00) == 0x7c00 && (h & 0x3ff)) continue;  // NaNs
    ASSERT_EQ(engine::FloatToHalf(engine::HalfToFloat(static_cast<uint16_t>(h))), h) << h;
  }
}

TEST(AvatarRigTexelTest, AddressesRoundHalfToEvenInSinglePrecision) {
  struct Case {
    float offset;
    int size;
    int expected;
  };
  // 0.5 * 10 - 0.5 = 4.5 -> 4; 0.6 * 10 - 0.5 = 5.5 -> 6; -0.5 -> 0.
  const Case cases[] = {{0.5f, 10, 4}, {0.6f, 10, 6}, {0.0f, 16, 0}, {0.59375f, 16, 9}, {0.25f, 16, 4}};
  for (const Case& c : cases) EXPECT_EQ(AvatarRigTexel::Column(c.offset, c.size), c.expected) << c.offset;
  EXPECT_EQ(AvatarRigTexel::Row(0.0f, 0.5f, 0.5f, 8), 2);  // 1.5 -> 2
  EXPECT_EQ(AvatarRigTexel::Row(0.0f, 0.5f, 1.0f, 8), 4);  // 3.5 -> 4
  EXPECT_EQ(AvatarRigTexel::Row(0.0f, 0.5f, 0.75f, 8), 2);  // 2.5 -> 2
}

TEST(VectorMathTest, LookRotationMatchesTheEngineForUnitAxesAndKeepsAnUnnormalisedForward) {
  for (float yaw : {0.0f, 45.0f, 170.0f, -90.0f}) {
    const Quaternion q = Quaternion::Euler(20.0f, yaw, 10.0f);
    const Vector3 forward = q * Vector3::Forward();
    const Vector3 up = q * Vector3::Up();
    EXPECT_LT(Quaternion::Angle(engine::math::LookRotation(forward, up), q), 0.01f) << yaw;
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(forward, up), q), 0.01f) << yaw;
  }
  // A scaled forward that is not perpendicular to up: the engine's turns
  // forward exactly onto the axis; the basis form differs a little.
  const Vector3 forward(0.0f, 0.3f, 2.0f);
  const Quaternion engineTurn = Quaternion::LookRotation(forward, Vector3::Up());
  const Quaternion basisTurn = engine::math::LookRotation(forward, Vector3::Up());
  EXPECT_GT(Quaternion::Angle(engineTurn, basisTurn), 0.01f);
}

class AvatarRigTest : public RigTest {};

TEST_F(AvatarRigTest, PlayAtAHalfStartsMidClipFiresTheEventsUpToThereInOrderAndSetsTheOffset) {
  Texture2D* texture = MakeTexture();
  AvatarRigConfig* config = MakeConfig(texture);
  config->clips[0].yOffset = 0.125f;
  config->clips[0].xOffset = 0.0625f;
  config->Edited();
  Built built = MakeRig(config, {"b0"}, {}, false);
  EventLog log;
  built.rig->AddEvent("walk", 1.5f, log.Handler(), "late");
  built.rig->AddEvent("walk", 1.0f, log.Handler(), "at1");
  built.rig->AddEvent("walk", 0.0f, log.Handler(), "zero");
  built.rig->AddEvent("walk", 0.2f, log.Handler(), "early");
  built.rig->AddEvent("walk", 1.0f, log.Handler(), "at1b");

  ASSERT_TRUE(built.rig->Play("walk", 0.5f));
  EXPECT_FLOAT_EQ(built.rig->currentTime(), 1.0f);
  EXPECT_EQ(log.fired, (std::vector<std::string>{"zero", "early", "at1", "at1b"}));
  const engine::Vector4 offset = built.renderer->propertyBlock().GetVector("_Offset");
  EXPECT_FLOAT_EQ(offset.w, 0.125f + 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(offset.z, 0.0625f);
  EXPECT_FALSE(built.rig->Play("missing", 0.0f));
  EXPECT_EQ(built.rig->CurrentAnimName(), "walk");
}

TEST_F(AvatarRigTest, ALoopingClipThatWrapsFiresTheTailThenTheHead) {
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0"});
  EventLog log;
  for (float t : {0.05f, 0.5f, 0.85f, 0.95f, 1.0f}) built.rig->AddEvent("loop", t, log.Handler(), std::to_string(t));
  built.rig->Play("loop", 0.0f);
  built.rig->SetFrameByTime(0.9f);
  log.fired.clear();

  built.rig->OnUpdate(0.2f);
  EXPECT_NEAR(built.rig->currentTime(), 0.1f, 1e-5f);
  EXPECT_EQ(log.fired, (std::vector<std::string>{std::to_string(0.95f), std::to_string(1.0f), std::to_string(0.05f)}));
}

TEST_F(AvatarRigTest, TheEndOfAClipFiresItsEndEventsThenContinuesOrStops) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  {
    Built built = MakeRig(config, {"b0"});
    EventLog log;
    built.rig->AddEvent("walk", 5.0f, log.Handler(), "end");  // placed at the duration
    ASSERT_EQ(built.rig->Events("walk")->front().time, 2.0f);
    std::vector<std::string> order;
    built.rig->onPlayStart.Add([&](const std::string& name, float) { order.push_back("start " + name); });
    built.rig->AddEvent("walk", 2.0f, [&](const std::string&) { order.push_back("end walk"); }, "end2");
    built.rig->Play("walk", 0.0f);
    built.rig->OnUpdate(1.5f);
    built.rig->OnUpdate(0.6f);
    EXPECT_EQ(order, (std::vector<std::string>{"start walk", "end walk", "start idle"}));
    EXPECT_EQ(log.fired, (std::vector<std::string>{"end"}));
    EXPECT_EQ(built.rig->CurrentAnimName(), "idle");
    EXPECT_FLOAT_EQ(built.rig->currentTime(), 0.0f);
    EXPECT_TRUE(built.rig->isPlaying());
  }
  // Continuation off, and a clip with no transition and no default clip:
  // both stop at their last frame, and the end events fire once.
  for (bool continuation : {false, true}) {
    Built built = MakeRig(config, {"b0"});
    built.rig->SetAutoPlayNextAnimation(continuation);
    EventLog log;
    built.rig->AddEvent(continuation ? "attack" : "walk", 2.0f, log.Handler(), "end");
    built.rig->Play(continuation ? "attack" : "walk", 0.0f);
    for (int i = 0; i < 5; ++i) built.rig->OnUpdate(0.7f);
    EXPECT_FALSE(built.rig->isPlaying()) << continuation;
    EXPECT_FLOAT_EQ(built.rig->normalizedTime(), 1.0f) << continuation;
    EXPECT_EQ(log.fired.size(), 1u) << continuation;
  }
}

TEST_F(AvatarRigTest, ABoundClipSamplesItsBonesAtTheRegionWhileTheOffsetKeepsTheClipsOwn) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  config->offsets = {{0.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.59375f, 0.0f, 0.5f}};
  config->clips.push_back({"bound", 1.0f, 0.125f, 0.25f, 0.25f, 3, true, true});
  config->Edited();
  for (bool job : {false, true}) {
    Built built = MakeRig(config, {"b0", "b1"}, {}, job);
    built.rig->Play("bound", 0.5f);
    Tick(0.0f);
    // Region 3: column 9, rows 0..4 over the clip: t = 0.5 -> row 2.
    ExpectPose(built.bones[0], PoseAt(0, 2, 1));
    ExpectPose(built.bones[1], PoseAt(1, 2, 1));
    const engine::Vector4 offset = built.renderer->propertyBlock().GetVector("_Offset");
    EXPECT_FLOAT_EQ(offset.z, 0.125f);
    EXPECT_FLOAT_EQ(offset.w, 0.25f + 0.25f * 0.5f);
    built.rig->gameObject()->SetActive(false);
  }
}

TEST_F(AvatarRigTest, BothPathsDecodeTheTexelsWithinHalfPrecisionAndAgreeForUnitAxes) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  Built direct = MakeRig(config, {"b0", "b1", "b2"}, {}, false);
  Built job = MakeRig(config, {"b0", "b1", "b2"}, {}, true);
  for (Built* b : {&direct, &job}) b->rig->Play("walk", 0.5f);
  Tick(0.0f);
  for (int bone = 0; bone < 3; ++bone) {
    ExpectPose(direct.bones[bone], PoseAt(bone, 2));
    ExpectPose(job.bones[bone], PoseAt(bone, 2));
    EXPECT_LT(Quaternion::Angle(direct.bones[bone]->LocalRotation(), job.bones[bone]->LocalRotation()), 0.05f);
  }
  // A scaled bone: the scale comes from the axes' lengths.
  Texture2D* texture = config->texture.Get();
  Pose scaled = PoseAt(1, 2);
  scaled.scale = {2.0f, 0.5f, 1.5f};
  WriteBone(texture, 3, 2, scaled);
  direct.rig->Play("walk", 0.5f);
  ExpectPose(direct.bones[1], scaled);
}

TEST_F(AvatarRigTest, EmptyBonesAndUnlistedBonesStayUntouchedOnBothPaths) {
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  for (bool job : {false, true}) {
    Built none = MakeRig(config, {}, {}, job);
    Transform* child = GameObject::Create("b0", none.rig->transform())->transform();
    child->SetLocalPosition({7, 7, 7});
    Built unlisted = MakeRig(config, {"b1", "stray"}, {}, job);
    unlisted.bones[1]->SetLocalPosition({9, 9, 9});
    for (Built* b : {&none, &unlisted}) b->rig->Play("walk", 0.5f);
    Tick(0.1f);
    EXPECT_EQ(child->LocalPosition(), Vector3(7, 7, 7)) << job;
    EXPECT_EQ(unlisted.bones[1]->LocalPosition(), Vector3(9, 9, 9)) << job;
    EXPECT_EQ(unlisted.bones[1]->LocalRotation(), Quaternion::Identity()) << job;
    ExpectPose(unlisted.bones[0], PoseAt(1, 2));
    EXPECT_EQ(none.rig->BoneOffsets().size(), 0u);
    EXPECT_EQ(unlisted.rig->BoneOffsets()[1], job ? -1 : -1);
    none.rig->gameObject()->SetActive(false);
    unlisted.rig->gameObject()->SetActive(false);
  }
}

TEST_F(AvatarRigTest, AClipThatRanOnKeepsItsReadsInsideTheTexture) {
  // A non-looping clip whose handler keeps it going past its end (it
  // restarts itself at 0.9) still samples its last row at most.
  AvatarRigConfig* config = MakeConfig(MakeTexture());
  config->clips[3].yLength = 1.0f;  // "attack" spans every row
  config->Edited();
  for (bool job : {false, true}) {
    Built built = MakeRig(config, {"b0"}, {}, job);
    built.rig->Play("attack", 0.9f);
    built.rig->SetSpeed(1.0f);
    built.rig->OnUpdate(0.3f);
    Tick(0.0f);
    for (int offset : built.rig->BoneOffsets()) EXPECT_LT(offset + 2, kWidth * kHeight);
    EXPECT_FALSE(built.rig->isPlaying());
    ExpectPose(built.bones[0], PoseAt(0, kHeight - 1));
    built.rig->gameObject()->SetActive(false);
  }
}

TEST_F(AvatarRigTest, AnotherClipsEventsAddedOrRemovedWhileAClipRunsNeitherSkipNorRepeatItsEvents) {
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0"});
  EventLog log;
  built.rig->AddEvent("walk", 0.4f, log.Handler(), "w0.4");
  built.rig->AddEvent("walk", 0.8f, log.Handler(), "w0.8");
  built.rig->AddEvent("walk", 1.2f, log.Handler(), "w1.2");
  built.rig->AddEvent("idle", 0.9f, log.Handler(), "i0.9");
  built.rig->Play("walk", 0.0f);
  built.rig->OnUpdate(0.5f);  // fires w0.4
  // Another clip gains an earlier event, then loses one: the cursor stays.
  built.rig->AddEvent("idle", 0.1f, log.Handler(), "i0.1");
  built.rig->OnUpdate(0.4f);  // 0.9: fires w0.8, on time
  EXPECT_EQ(log.fired, (std::vector<std::string>{"w0.4", "w0.8"}));
  built.rig->RemoveEvent("idle", "i0.9");
  built.rig->RemoveEvent("idle", "i0.1");
  built.rig->OnUpdate(0.4f);  // 1.3: fires w1.2 only
  EXPECT_EQ(log.fired, (std::vector<std::string>{"w0.4", "w0.8", "w1.2"}));
  // Removing another clip's passed event alone repeats nothing either.
  built.rig->AddEvent("idle", 0.2f, log.Handler(), "i0.2");
  built.rig->RemoveEvent("idle", "i0.2");
  built.rig->RemoveEvent("idle", "missing");
  built.rig->OnUpdate(0.05f);
  EXPECT_EQ(log.fired, (std::vector<std::string>{"w0.4", "w0.8", "w1.2"}));
  // The running clip's own changes move the cursor: a removed passed event
  // repeats nothing, an added earlier one waits for the next cycle.
  built.rig->RemoveEvent("walk", "w0.4");
  built.rig->AddEvent("walk", 0.1f, log.Handler(), "w0.1");
  built.rig->AddEvent("walk", 1.5f, log.Handler(), "w1.5");
  built.rig->OnUpdate(0.3f);
  EXPECT_EQ(log.fired, (std::vector<std::string>{"w0.4", "w0.8", "w1.2", "w1.5"}));
  EXPECT_GE(built.rig->eventCursor(), 0);
}

TEST_F(AvatarRigTest, HandlersThatChangeTheListOrDestroyTheRigEndTheRunSafely) {
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0"});
  std::vector<std::string> fired;
  AvatarRig* rig = built.rig;
  rig->AddEvent("walk", 0.1f, [&](const std::string& p) {
    fired.push_back(p);
    rig->ClearEvent();
  }, "clears");
  rig->AddEvent("walk", 0.2f, [&](const std::string& p) { fired.push_back(p); }, "after");
  rig->Play("walk", 0.0f);
  rig->OnUpdate(0.3f);
  // The run goes on from its copy.
  EXPECT_EQ(fired, (std::vector<std::string>{"clears", "after"}));

  fired.clear();
  rig->AddEvent("walk", 0.5f, [&](const std::string& p) {
    fired.push_back(p);
    engine::Object::DestroyImmediate(rig->gameObject());
  }, "destroys");
  rig->AddEvent("walk", 0.6f, [&](const std::string& p) { fired.push_back(p); }, "never");
  rig->OnUpdate(0.4f);
  EXPECT_EQ(fired, (std::vector<std::string>{"destroys"}));
  EXPECT_EQ(AvatarRigUpdater::Instance().TargetCount(), 0);
}

TEST_F(AvatarRigTest, TheControllerFlagEnablesAndDisablesAndEnableRaisesTheSwitch) {
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0"}, "idle");
  EXPECT_EQ(built.rig->CurrentAnimName(), "idle");
  std::vector<bool> switches;
  built.rig->onSwitchEnable.Add([&](bool on) { switches.push_back(on); });
  built.rig->ReplayInEnable = true;
  built.rig->OnUpdate(0.4f);
  built.rig->SetControllerVisible(false);
  EXPECT_FALSE(built.rig->enabled());
  EXPECT_FALSE(AvatarRigUpdater::Instance().HasTarget(built.rig));
  built.rig->SetControllerVisible(true);
  EXPECT_TRUE(AvatarRigUpdater::Instance().HasTarget(built.rig));
  EXPECT_FLOAT_EQ(built.rig->currentTime(), 0.0f);
  EXPECT_EQ(switches, (std::vector<bool>{false, true}));
  float speed = 0.0f;
  built.rig->onSpeedChange.Add([&](float s) { speed = s; });
  built.rig->SetSpeed(2.0f);
  EXPECT_EQ(speed, 2.0f);
  built.rig->onSwitchEnable.Clear();
  built.rig->onSpeedChange.Clear();
}

}  // namespace
}  // namespace rig_testing

namespace rig_testing {
namespace {

using Lumora::GameFramework::AvatarRigCurve;
using Lumora::GameFramework::VisibleObject;

TEST_F(AvatarRigTest, ACurveSwitchesItemsAtKeyTimesRestoresThemOnTheNextClipAndDetachesWhenDestroyed) {
  Built built = MakeRig(MakeConfig(MakeTexture()), {"b0"});
  GameObject* sword = GameObject::Create("Sword", built.rig->transform());
  GameObject* go = built.rig->gameObject();
  go->SetActive(false);
  auto* animation = go->AddComponent<engine::Animation>();
  animation->SetPlayAutomatically(false);
  animation->AddClip(engine::AnimationClip("walk", 2.0f), "walk");
  auto* curve = go->AddComponent<AvatarRigCurve>();
  curve->avatar = built.rig;
  curve->animation = animation;
  AvatarRigCurve::ItemData item;
  item.item = static_cast<engine::Object*>(sword);
  item.active = true;
  item.frames = {{0.5f, false}, {1.0f, true}};
  curve->clips = {{"walk", {item}}};
  go->SetActive(true);
  auto* visible = sword->GetComponent<VisibleObject>();
  ASSERT_NE(visible, nullptr);

  built.rig->SetSpeed(0.5f);
  built.rig->Play("walk", 0.25f);
  EXPECT_TRUE(animation->IsPlaying("walk"));
  EXPECT_FLOAT_EQ(animation->GetState("walk")->normalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(animation->GetState("walk")->speed(), 0.5f);
  built.rig->OnUpdate(0.2f);  // 0.6 s
  EXPECT_FALSE(visible->AnimationVisible());
  EXPECT_FALSE(sword->activeSelf());
  built.rig->Play("idle", 0.0f);  // the leave state of walk's items
  EXPECT_TRUE(visible->AnimationVisible());
  EXPECT_TRUE(sword->activeSelf());

  built.rig->Play("walk", 0.0f);
  engine::Object::DestroyImmediate(curve);
  EXPECT_TRUE(built.rig->Events("walk")->empty());
  EXPECT_EQ(built.rig->onPlayStart.Count(), 0);
  built.rig->OnUpdate(2.0f);  // the rig goes on without calling the curve
  EXPECT_TRUE(sword->activeSelf());
}

}  // namespace
}  // namespace rig_testing

namespace rig_testing {
namespace {

TEST_F(AvatarRigTest, AConfigurationReadsItsDataAssetAndBuildsItsLookupsOnFirstUse) {
  const engine::Json data = engine::Json::parse(R"({
    "clips": [{"name": "walk", "duration": 2, "xOffset": 0.25, "yOffset": 0.5, "yLength": 0.125, "bind": 2,
               "loop": true, "autoPlayNext": false},
              {"name": "idle", "duration": 1}],
    "bones": ["hip", "head"],
    "binePosesOffsets": [{"name": "tall", "bindPoses": [0.5, 2]}],
    "transitions": [{"name": "walk", "destination": "idle"}],
    "offsets": [[0, 0, 1], [0.5, 0.25, 0.125]]
  })");
  AvatarRigConfig* config = AvatarRigConfig::FromJson("cfg", data, MakeTexture());
  const AvatarRigConfig::ClipConfig* clip = nullptr;
  ASSERT_TRUE(config->FindClipConfig("walk", clip));
  EXPECT_EQ(clip->bind, 2);
  EXPECT_TRUE(clip->loop);
  EXPECT_FALSE(clip->autoPlayNext);
  EXPECT_FLOAT_EQ(clip->yLength, 0.125f);
  ASSERT_TRUE(config->FindClipConfig("idle", clip));
  EXPECT_TRUE(clip->autoPlayNext);
  EXPECT_FALSE(config->FindClipConfig("run", clip));
  int bone = -1;
  EXPECT_TRUE(config->FindBoneIndex("head", bone));
  EXPECT_EQ(bone, 1);
  std::string next;
  EXPECT_TRUE(config->FindNextAnimation("walk", next));
  EXPECT_EQ(next, "idle");
  EXPECT_FALSE(config->FindNextAnimation("idle", next));
  EXPECT_EQ(next, "");
  EXPECT_EQ(config->GetBindPoses("tall"), engine::Vector2(0.5f, 2.0f));
  EXPECT_EQ(config->GetBindPoses("short"), engine::Vector2());
  EXPECT_EQ(config->offsets.size(), 2u);
  // An edit drops the lookups; the next use builds them from the arrays.
  config->clips.push_back({"run", 1.0f, 0, 0, 0.5f, 0, true, true});
  config->Edited();
  EXPECT_TRUE(config->FindClipConfig("run", clip));
}

}  // namespace
}  // namespace rig_testing
