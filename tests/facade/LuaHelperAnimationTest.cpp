// The facade's animation, tween and device-motion entries, driven by
// tests/facade/scripts/LuaHelperAnimation.lua over objects built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "engine/SystemInfo.h"
#include "engine/Transform.h"
#include "engine/Font.h"
#include "engine/ui/RectTransform.h"
#include "fx/avatar/AvatarRigEventCtrl.h"
#include "fx/tween/MatrixTween.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "facade/ComponentTree.h"
#include "ui/TextEx.h"
#include "ui/UITweenNumber.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Lumora::GameFramework::AvatarRigEventCtrl;

// Drives script functions over objects built in C++. A test creates its objects, hands them to the
// Lua state with Set, calls a named script function with Run, then reads the outcome from the
// objects or from the lines the script left in recorded. Tweens move only as Step advances frames,
// so their checks come after enough of them. Rig registrations, the device platform and the system
// info are static state, which the tear-down resets between tests.
class LuaHelperAnimationTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  // The base set-up comes first because the script and RigRegistered both go into its state.
  // RigRegistered lets the script read the registration count, which Lua receives as an int.
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperAnimation");
    state->RegisterFunction("RigRegistered", [] { return static_cast<int>(AvatarRigEventCtrl::RegisteredCount()); });
  }
  // These three are reached through static calls and would otherwise carry one test's rigs, fake
  // device or changed system values into the next. The base tear-down runs last.
  void TearDown() override {
    AvatarRigEventCtrl::ResetRegistries();
    engine::DevicePlatform::Uninstall();
    engine::SystemInfo::Reset();
    ScriptHost::TearDown();
  }
  // Calling this twice on one object adds a second component with its own states, which the play
  // speed test relies on.
  static engine::Animation* NewAnimation(GameObject* go) {
    auto* anim = go->AddComponent<engine::Animation>();
    anim->AddClip(engine::AnimationClip("idle", 1.0f), "idle");
    anim->AddClip(engine::AnimationClip("run", 0.5f), "run");
    return anim;
  }
};

TEST_F(LuaHelperAnimationTest, PlaySpeedReachesInactiveObjectsAndOneComponentPerObject) {
  GameObject* root = GameObject::Create("root");
  engine::Animation* rootAnim = NewAnimation(root);
  GameObject* hidden = GameObject::Create("hidden", root->transform());
  // The animator here and the particles on the child below sit in an inactive branch. A walk over
  // active objects alone would leave both at their old speed.
  hidden->SetActive(false);
  auto* animator = hidden->AddComponent<engine::Animator>();
  GameObject* deep = GameObject::Create("deep", hidden->transform());
  auto* particles = deep->AddComponent<engine::ParticleSystem>();
  GameObject* twice = GameObject::Create("twice", root->transform());
  engine::Animation* first = NewAnimation(twice);
  engine::Animation* second = NewAnimation(twice);
  Set("tree", root);

  Run("PlaySpeedOverTheTree");

  for (engine::Animation* anim : {rootAnim, first}) {
    for (const engine::AnimationState* s : anim->States()) EXPECT_FLOAT_EQ(s->speed(), 0.25f) << s->name();
  }
  // Only the first Animation of an object is changed, so the second one keeps speed 1.
  for (const engine::AnimationState* s : second->States()) EXPECT_FLOAT_EQ(s->speed(), 1.0f) << "second of one object";
  EXPECT_FLOAT_EQ(animator->speed(), 0.25f);
  EXPECT_FLOAT_EQ(particles->main().simulationSpeed(), 0.25f);
}

TEST_F(LuaHelperAnimationTest, EveryNumberTweenOfTheTreeGetsTheFormatter) {
  using Lumora::GameFramework::TextEx;
  using Lumora::GameFramework::UITweenNumber;
  GameObject* root = GameObject::Create("root");
  std::vector<std::pair<TextEx*, UITweenNumber*>> numbers;
  engine::Transform* parent = root->transform();
  // Each pass makes its object the parent of the next, so "hidden score" lies below "score" and
  // the formatter has to reach beyond the first level.
  for (const char* name : {"score", "hidden score"}) {
    auto* go = GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), true);
    auto* text = go->AddComponent<TextEx>();
    text->SetFont(engine::Font::Load("Arial"));
    auto* tween = go->AddComponent<UITweenNumber>();
    // In manual mode the test itself advances the tween through UpdateAnimation.
    tween->m_RunMode = UITweenNumber::RunMode::Manual;
    numbers.emplace_back(text, tween);
    parent = go->transform();
  }
  numbers.back().first->gameObject()->SetActive(false);
  Set("tree", root);
  // The call with a nil tree must neither raise an error nor replace the formatter just set;
  // "never" would show up in the texts if it did.
  state->DoString(R"(
    LuaHelper.SetTweenNumberFormatTextFunc(tree, function(n) return n .. " pts" end)
    LuaHelper.SetTweenNumberFormatTextFunc(nil, function(n) return "never" end)
  )");
  for (auto& [text, tween] : numbers) {
    tween->Play(0, 10, 1.0f);
    // The step equals the duration of 1 second, so the tween stands at its end value 10 and the
    // formatter turns that into "10 pts".
    tween->UpdateAnimation(1.0f);
    const std::string shown = text->text();
    // The text may hold a zero character after the visible part, so only what precedes it is
    // compared. Without one, find returns npos and substr keeps the whole string.
    EXPECT_EQ(shown.substr(0, shown.find('\0')), "10 pts") << text->gameObject()->Name();
  }
}

TEST_F(LuaHelperAnimationTest, TheTreeWalkIsPreOrderInChildOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* a1 = GameObject::Create("a1", a->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  std::vector<engine::Animation*> expected;
  // Pre-order puts a1 before b, where a walk level by level would give a, b, a1. The root has no
  // Animation and so adds no entry.
  for (GameObject* go : {a, a1, b}) expected.push_back(NewAnimation(go));
  EXPECT_EQ(Lumora::GameFramework::ComponentsInTree<engine::Animation>(root->transform()), expected);
  EXPECT_TRUE(Lumora::GameFramework::ComponentsInTree<engine::Animator>(root->transform()).empty());
}

TEST_F(LuaHelperAnimationTest, TriggersSpeedsAndClipRemoval) {
  GameObject* go = GameObject::Create("actor");
  engine::Animation* anim = NewAnimation(go);
  auto* animator = go->AddComponent<engine::Animator>();
  Set("anim", anim);
  Set("animator", animator);
  Run("TriggersSpeedsAndClips");
  EXPECT_EQ(animator->triggers(), (std::vector<std::string>{"jump"}));
  // Removing clips while stepping an index forward would take "idle", move "run" into its place
  // and then pass over it, leaving a count of 1.
  EXPECT_EQ(anim->GetClipCount(), 0) << "every clip removed, none skipped";
}

TEST_F(LuaHelperAnimationTest, MoveLocalReportsTheHeadingAndMoves) {
  GameObject* mover = GameObject::Create("mover");
  mover->transform()->SetLocalPosition({1, 0, 1});
  Set("mover", mover);
  Run("MoveLocalReportsTheHeading");
  // No frame has run since the call, so the heading is reported as the move is started and not
  // when it ends.
  ASSERT_EQ(recorded.size(), 1u);
  Step(60);
  // The mover began at (1, 0, 1), so the whole offset covered is (3, 2, 5).
  EXPECT_TRUE(mover->transform()->LocalPosition() == Vector3(4, 2, 6));
}

TEST_F(LuaHelperAnimationTest, MoveByPathRunsFromTheFirstPointToTheLast) {
  GameObject* plain = GameObject::Create("plain");
  Set("plain", plain);
  Run("MoveByPath");
  // This samples the object partway; the 60 further frames below bring it to the last point.
  Step(30);
  const Vector3 mid = plain->transform()->Position();
  EXPECT_GT(mid.y, 1.0f) << "the path bends through its controls, it does not run straight along x";
  Step(60);
  EXPECT_TRUE(plain->transform()->Position() == Vector3(4, 0, 0));
}

TEST_F(LuaHelperAnimationTest, TweenGroupsWithoutAManagerAreSilent) {
  Set("plain", GameObject::Create("plain"));
  Run("TweenManagerWithoutManagerIsSilent");
  // On an object that has no MatrixTweenManager the group calls have to pass without an error in
  // the log.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(LuaHelperAnimationTest, TweenGroupsPlayBackAndStopThroughTheManager) {
  GameObject* screen = GameObject::Create("screen");
  auto* manager = screen->AddComponent<UITween::MatrixTweenManager>();
  GameObject* panel = GameObject::Create("panel", screen->transform());
  // The panel stays inactive while the tween is filled in, so that activation finds its target,
  // end position and durations already set.
  panel->SetActive(false);
  auto* move = panel->AddComponent<UITween::MatrixTweenPosition>();
  move->TargetComponent = panel->transform();
  move->PositionTo = Vector3(10, 0, 0);
  move->ForwardDuration = 0.5f;
  move->BackwardsDuration = 0.5f;
  panel->SetActive(true);
  // Gives any motion begun by the activation time to end before the group is played back.
  Step(60);
  UITween::MatrixTweenGroup group;
  group._groupSign = 4;
  group._groupTweens = {move};
  group._longestPlayForwardTween = move;
  // push_back stores a copy, so the group has to be complete by now; later changes to the local
  // one would not reach the manager.
  manager->TweenGroups.push_back(group);
  Set("screen", screen);

  state->DoString("LuaHelper.TweenManagerPlayBack(screen, 4)");
  Step(60);
  EXPECT_NEAR(panel->transform()->LocalPosition().x, 0.0f, 1e-4f);
  state->DoString("LuaHelper.TweenManagerPlay(screen, 4)");
  // Fifteen frames leave the half-second tween still under way, so the stop below has something to
  // stop.
  Step(15);
  EXPECT_TRUE(move->IsTweening());
  state->DoString("LuaHelper.TweenManagerStop(screen, 4)");
  EXPECT_FALSE(move->IsTweening());
  // Both calls run in one chunk with no frame between them, so StopAll must also end a tween that
  // has only just been started.
  state->DoString("LuaHelper.TweenManagerPlay(screen, 4) LuaHelper.TweenManagerStopAll(screen)");
  EXPECT_FALSE(move->IsTweening());
}

TEST_F(LuaHelperAnimationTest, ClearAllForgetsRigRegistrationsClearKeepsThem) {
  auto* rig = GameObject::Create("rig")->AddComponent<AvatarRigEventCtrl>();
  rig->Init({"idle"});
  ASSERT_EQ(AvatarRigEventCtrl::RegisteredCount(), 1u);
  Run("ClearEvents");
  // The rig is still counted after the first clearing and gone after the second.
  EXPECT_EQ(recorded, (std::vector<std::string>{"1", "0"}));
}

TEST_F(LuaHelperAnimationTest, InstancingAndTheGyroscopeComeFromTheDevice) {
  // Starts from the current values so that only the instancing flag differs.
  engine::SystemInfoValues values = engine::SystemInfo::Current();
  values.supportsInstancing = false;
  engine::SystemInfo::Set(values);
  // The platform takes ownership of the device; the returned reference is used to script it until
  // the tear-down uninstalls it.
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  device.SetSupportsGyroscope(true);
  Run("Device");
  EXPECT_EQ(recorded, (std::vector<std::string>{"false", "true", "true"}));
  // The test body never enables the gyroscope, so this state can only come from the script's call.
  EXPECT_TRUE(device.GetGyroscope().enabled());
}

TEST_F(LuaHelperAnimationTest, TiltOfTheRightAxis) {
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  struct Case {
    Vector3 euler;
    const char* angle;
  };
  const Case cases[] = {
      {{0, -90, 0}, "90.000"},   // right axis along +z
      {{0, 90, 0}, "-90.000"},   // along -z
      {{0, 0, 0}, "0.000"},      // flat
      {{0, -30, 0}, "30.000"},   // tilted up out of the x-y plane
      {{0, 30, 0}, "-30.000"},
      {{0, 0, 45}, "0.000"},     // turning within the x-y plane is no tilt
  };
  for (const Case& c : cases) {
    device.GetGyroscope().SetAttitude(engine::Quaternion::Euler(c.euler));
    // Run appends to recorded, so without this the second case would be compared with two lines.
    recorded.clear();
    Run("Tilt");
    EXPECT_EQ(recorded, (std::vector<std::string>{c.angle})) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
}

}  // namespace
