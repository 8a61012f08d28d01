// The animation helpers as scripts call them: the legacy animation (a
// preloaded type, whose helpers attach when it loads), the animator's clip
// search, the skeleton stand-in in its UI and scene forms, the gesture
// record's readers, and particles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/gesture/TouchGestures.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonImage.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"

namespace {

using namespace lua_testing;
using engine::Color;
using engine::GameObject;
using engine::SkeletonImage;

// One UI skeleton, reachable in two ways: "sk" is the component itself and "rect" is the transform
// of its object. The helpers exist on both, and the tests mix them to show that they act on the
// same skeleton.
class EngineExtensionAnimationLuaTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    LuaScriptTest::SetUp();
    // "intro" lasts 1 s and "idle" 2 s; the lengths matter where one is queued behind the other.
    // No animation is set here, so track 0 starts empty.
    data = std::make_shared<engine::SkeletonData>();
    data->AddAnimation("intro", 1.0f);
    data->AddAnimation("idle", 2.0f);
    data->AddSkin("default");
    data->AddSkin("gold");
    auto* go = GameObject::Create("Hero", nullptr, std::make_unique<engine::RectTransform>(), true);
    skeleton = go->AddComponent<SkeletonImage>();
    skeleton->Initialize(data);
    SetGlobal("sk", skeleton);
    SetGlobal("rect", static_cast<engine::RectTransform*>(go->transform()));
  }
  // Name of the animation on track 0, or "" when the track is empty.
  std::string Current() const {
    const engine::TrackEntry* e = skeleton->animationState()->GetCurrent(0);
    return e ? e->animation->name : std::string();
  }

  // Kept as a member because the scene skeleton test initialises its own component with the same
  // data.
  std::shared_ptr<engine::SkeletonData> data;
  SkeletonImage* skeleton = nullptr;
};

TEST_F(EngineExtensionAnimationLuaTest, LegacyAnimationPlaysAtANormalisedTime) {
  // The preloads register the types, and the helpers attach to them then.
  Run("require('engine.Animation'); require('engine.AnimationState'); require('engine.AnimationClip')");
  auto* anim = GameObject::Create("Door")->AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  anim->AddClip(engine::AnimationClip("open", 2.0f), "open");
  anim->AddClip(engine::AnimationClip("shut", 1.0f), "shut");
  SetGlobal("anim", anim);
  // The start point is a share of the clip: 0.5 of the 2 s "open" is 1 s. The unknown name comes
  // second, so that it could disturb a running animation if it did anything.
  Run(R"(
    anim:Play("open", 0.5)
    t = anim:GetState("open").time
    anim:Play("nope", 0.9)
    missing = anim:GetState("nope") == nil
    len, none = anim:GetAnimationTime("open"), anim:GetAnimationTime("nope")
    anim:SetSpeed(3)
  )");
  EXPECT_EQ(Global<float>("t"), 1.0f) << "mid-clip";
  EXPECT_TRUE(anim->IsPlaying("open"));
  EXPECT_EQ(anim->GetState("open")->normalizedTime(), 0.5f) << "an unknown name changes nothing";
  // Only the known name was counted as a play.
  EXPECT_EQ(anim->plays().size(), 1u);
  EXPECT_TRUE(Global<bool>("missing"));
  EXPECT_EQ(Global<float>("len"), 2.0f);
  // An unknown clip has length 0 and raises no error.
  EXPECT_EQ(Global<float>("none"), 0.0f);
  // SetSpeed takes no name and reaches both states, the playing one and the idle one.
  EXPECT_EQ(anim->GetState("open")->speed(), 3.0f);
  EXPECT_EQ(anim->GetState("shut")->speed(), 3.0f);
}

TEST_F(EngineExtensionAnimationLuaTest, AnimatorClipsByExactNameWhateverTheLayer) {
  auto* controller = engine::RuntimeAnimatorController::Create("Tree");
  controller->AddClip(engine::AnimationClip("Grow", 1.5f));
  controller->AddClip(engine::AnimationClip("Sway", 4.0f));
  auto* animator = GameObject::Create("Tree")->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(controller);
  // Something has to be playing for OnCheckPlayingState to tell "Sway" from "Grow".
  animator->Play("Sway");
  SetGlobal("an", animator);
  // Layers 7 and 3 are passed although nothing sets up such layers; the search goes by the clip's
  // name and the number has no effect. The name is case-sensitive: "grow" finds nothing and gives
  // length 0.
  Run(R"(
    require("engine.AnimationClip")
    a = an:GetClipLength(7, "Sway")
    b = an:GetAnimationTime("Grow")
    c = an:GetClipLength(0, "grow")
    d = an:GetClip(3, "Sway").name
    e = an:GetClip("Nope") == nil
    f, g = an:OnCheckPlayingState(0, "Sway"), an:OnCheckPlayingState(0, "Grow")
  )");
  EXPECT_EQ(Global<float>("a"), 4.0f);
  EXPECT_EQ(Global<float>("b"), 1.5f);
  EXPECT_EQ(Global<float>("c"), 0.0f);
  EXPECT_EQ(Global<std::string>("d"), "Sway");
  EXPECT_TRUE(Global<bool>("e"));
  EXPECT_TRUE(Global<bool>("f"));
  EXPECT_FALSE(Global<bool>("g"));
}

TEST_F(EngineExtensionAnimationLuaTest, PlayFormsAndTheFreezeFlag) {
  // The arguments after the name are loop and play. With play false the animation is still set on
  // the track, but the skeleton is frozen.
  Run("sk:PlaySpecifySkeletonAnimation('idle', true, false)");
  EXPECT_EQ(Current(), "idle");
  EXPECT_TRUE(skeleton->animationState()->GetCurrent(0)->loop);
  EXPECT_TRUE(skeleton->freeze());
  Run("sk:PlaySkeletonAnimation(true)");
  EXPECT_FALSE(skeleton->freeze());

  Run("rect:PlaySpecifySkeletonAnimation('intro')");  // defaults: once, playing
  EXPECT_EQ(Current(), "intro");
  EXPECT_FALSE(skeleton->animationState()->GetCurrent(0)->loop);
  // Play is false here as well, yet the skeleton stays unfrozen: an unknown name returns before
  // the freeze flag is touched.
  Run("rect:PlaySpecifySkeletonAnimation('nope', true, false)");
  EXPECT_EQ(Current(), "intro");
  EXPECT_FALSE(skeleton->freeze());

  // Once, then the loop queued behind it.
  Run("sk:PlayThenLoopSkeletonAnimation('intro', 'idle', false)");
  EXPECT_EQ(Current(), "intro");
  EXPECT_EQ(skeleton->animationState()->QueuedCount(0), 1);
  EXPECT_TRUE(skeleton->freeze());
  // The track advances although the skeleton is frozen. "intro" ends at 1 s, so 1.25 s is enough
  // to reach the queued "idle".
  skeleton->Update(1.25f);
  EXPECT_EQ(Current(), "idle");

  // The Ex form plays a known loop at once when the first name is unknown,
  // and nothing at all for an unknown loop.
  Run("sk:PlaySkeletonAnimation(true); sk:PlayThenLoopSkeletonAnimationEx('nope', 'intro')");
  EXPECT_EQ(Current(), "intro");
  EXPECT_TRUE(skeleton->animationState()->GetCurrent(0)->loop);
  // The first name is known this time, and still it is not played: "intro" stays, and the false at
  // the end does not freeze.
  Run("sk:PlayThenLoopSkeletonAnimationEx('idle', 'nope', false)");
  EXPECT_EQ(Current(), "intro");
  EXPECT_FALSE(skeleton->freeze());
}

// Unlike the Ex form, this one does not check the loop name beforehand. The first animation is
// already on the track when queueing the second one fails.
TEST_F(EngineExtensionAnimationLuaTest, AnUnknownLoopNameRaisesAfterTheFirstIsSet) {
  bool raised = false;
  try {
    Run("sk:PlayThenLoopSkeletonAnimation('intro', 'nope', false)");
  } catch (const std::exception& e) {
    // Searched for inside the message, so text that the script host puts around it does not
    // matter.
    raised = std::string(e.what()).find("Animation not found: nope") != std::string::npos;
  }
  EXPECT_TRUE(raised);
  // The track was empty before the call, so "intro" can only come from the call that failed.
  EXPECT_EQ(Current(), "intro");
  EXPECT_FALSE(skeleton->freeze()) << "the freeze flag is not reached";
  Run("sk:PlayThenLoopSkeletonAnimation('nope', 'idle')");  // an unknown first name does nothing
  EXPECT_EQ(Current(), "intro");
}

TEST_F(EngineExtensionAnimationLuaTest, InitResetAndSkins) {
  // SetAnimation fills the track but leaves the pose alone; applying it is the work of
  // InitSkeleton.
  skeleton->animationState()->SetAnimation(0, "idle", true);
  skeleton->SetFreeze(true);
  Run("sk:InitSkeleton()");
  EXPECT_EQ(skeleton->skeleton()->poseAnimation(), "idle") << "posed";
  EXPECT_EQ(skeleton->meshRebuilds(), 0) << "frozen: the mesh stays";
  skeleton->SetFreeze(false);
  // The same call through the transform, now unfrozen, so the mesh is rebuilt once and shows the
  // pose.
  Run("rect:InitSkeleton()");
  EXPECT_EQ(skeleton->meshRebuilds(), 1);
  EXPECT_EQ(skeleton->meshAnimation(), "idle");

  // The empty name clears the skin and stops there, without going back to the setup pose.
  Run("rect:SetSkeletonSkin('')");
  EXPECT_EQ(skeleton->skeleton()->skinName(), "");
  EXPECT_EQ(skeleton->skeleton()->setupPoseCount(), 0);
  Run("rect:SetSkeletonSkin('gold')");
  EXPECT_EQ(skeleton->skeleton()->skinName(), "gold");
  EXPECT_EQ(skeleton->skeleton()->poseAnimation(), "idle") << "shown in the current pose again";

  // The alpha helper comes after the colour and replaces alpha alone: red stays red and ends at
  // 0.5.
  Run("rect:SetSkeletonPlaySpeed(2); sk:SetSkeletonColor({r = 1, g = 0, b = 0, a = 1}); rect:SetSkeletonColorAlpha(0.5)");
  EXPECT_EQ(skeleton->timeScale(), 2.0f);
  EXPECT_EQ(skeleton->color(), Color(1, 0, 0, 0.5f));

  Run("rect:ResetSkeletonAnimation()");
  EXPECT_EQ(skeleton->animationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(skeleton->skeleton()->poseAnimation(), "") << "setup pose";

  // A rectangle without a skeleton does nothing.
  auto* bare = GameObject::Create("Bare", nullptr, std::make_unique<engine::RectTransform>(), true);
  SetGlobal("bare", static_cast<engine::RectTransform*>(bare->transform()));
  // No expectation is needed, since an error in the script would make Run throw and fail the test.
  Run("bare:PlaySpecifySkeletonAnimation('idle'); bare:ResetSkeletonAnimation(); bare:SetSkeletonSkin('gold')");
}

// The false that freezes a UI skeleton has no such effect here: the animation is set and
// InitSkeleton poses it as usual.
TEST_F(EngineExtensionAnimationLuaTest, SceneSkeletonIgnoresIsPlay) {
  auto* go = GameObject::Create("Flag");
  auto* scene = go->AddComponent<engine::SkeletonAnimation>();
  scene->Initialize(data);
  SetGlobal("flag", go->transform());
  Run("flag:PlaySpecifySkeletonAnimation('idle', true, false); flag:InitSkeleton()");
  const engine::TrackEntry* e = scene->animationState()->GetCurrent(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->animation->name, "idle");
  EXPECT_EQ(scene->skeleton()->poseAnimation(), "idle");
}

// The stored number is passed on from 1 to 9 and read as 0 otherwise. The cases sit on both edges:
// 9 stays 9 and 10 becomes 0, as does -1.
TEST_F(EngineExtensionAnimationLuaTest, GestureSwipeIsOneToNineElseZero) {
  using engine::gesture::SwipeDirection;
  struct Case {
    int stored;
    int read;
  } const cases[] = {{0, 0}, {1, 1}, {4, 4}, {8, 8}, {9, 9}, {10, 0}, {-1, 0}, {42, 0}};
  for (const Case& c : cases) {
    engine::gesture::Gesture g;
    // The cast lets the test store numbers outside the readable range.
    g.swipe = static_cast<SwipeDirection>(c.stored);
    cobalt::lua::PushValue(lua->State()->L(), g);
    lua_setglobal(lua->State()->L(), "g");
    Run("swipe = g:GetGestureSwipe()");
    EXPECT_EQ(Global<int>("swipe"), c.read) << c.stored;
  }
}

TEST_F(EngineExtensionAnimationLuaTest, GesturePositionsAndPickedObject) {
  GameObject* crate = GameObject::Create("Crate");
  engine::gesture::Gesture g;
  g.position = engine::Vector2(120, 80);
  g.deltaPosition = engine::Vector2(-3, 4.5f);
  g.pickedObject = crate;
  cobalt::lua::PushValue(lua->State()->L(), g);
  lua_setglobal(lua->State()->L(), "g");
  // The position readers return two plain numbers each instead of a vector.
  Run(R"(
    x, y = g:GetGesturePos()
    dx, dy = g:GetGestureDeltaPos()
    picked = g:GetPickedObject().name
  )");
  EXPECT_EQ(Global<float>("x"), 120.0f);
  EXPECT_EQ(Global<float>("y"), 80.0f);
  EXPECT_EQ(Global<float>("dx"), -3.0f);
  EXPECT_EQ(Global<float>("dy"), 4.5f);
  EXPECT_EQ(Global<std::string>("picked"), "Crate");

  // Picked nothing, or the object is gone since: nil.
  engine::Object::DestroyImmediate(crate);
  Run("gone = g:GetPickedObject() == nil");
  EXPECT_TRUE(Global<bool>("gone"));
  cobalt::lua::PushValue(lua->State()->L(), engine::gesture::Gesture{});
  lua_setglobal(lua->State()->L(), "none");
  Run("nothing = none:GetPickedObject() == nil; s = none:GetGestureSwipe()");
  EXPECT_TRUE(Global<bool>("nothing"));
  EXPECT_EQ(Global<int>("s"), 0);
}

TEST_F(EngineExtensionAnimationLuaTest, ARecognisedSwipeReadsBackInTheScript) {
  GameObject::Create("Gestures")->AddComponent<engine::gesture::TouchGestures>();
  // One frame for the new component to get going before touches arrive.
  Step();
  Run(R"(
    seen = {}
    TouchListener.AddSwipeEnd(function(g)
      local x, y = g:GetGesturePos()
      seen[#seen + 1] = string.format("%d at %g,%g", g:GetGestureSwipe(), x, y)
    end)
  )");
  // Each phase gets a frame of its own; without the Step, several injections would fall into the
  // same frame.
  const auto touch = [this](engine::Vector2 p, engine::TouchPhase phase) {
    engine::Input::InjectTouch(0, p, phase);
    Step();
  };
  // The finger goes up by 100 and then left by 100. The last leg alone would be a swipe to the
  // left, but the direction is taken over the whole way, (-100, 100), and the position is where
  // the finger ended.
  touch({100, 100}, engine::TouchPhase::Began);
  touch({100, 200}, engine::TouchPhase::Moved);
  touch({0, 200}, engine::TouchPhase::Moved);
  touch({0, 200}, engine::TouchPhase::Ended);
  // The event lists are static and would keep the Lua handler beyond this test. The results are
  // already in the script's own table, so they can still be read.
  engine::gesture::TouchGestures::ClearEvents();
  Run("log = table.concat(seen, ';')");
  EXPECT_EQ(Global<std::string>("log"), "5 at 0,200") << "up-left from the start";
}

TEST_F(EngineExtensionAnimationLuaTest, ParticleSetters) {
  auto* ps = GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
  SetGlobal("ps", ps);
  Run("ps:SetParticleSystemStartColor({r = 1, g = 0.5, b = 0, a = 1}); ps:SetMaxParticles(12); ps:SetParticleRadius(3)");
  EXPECT_EQ(ps->main().startColor(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(ps->main().maxParticles(), 12);
  EXPECT_EQ(ps->shape().radius(), 3.0f);
}

}  // namespace
