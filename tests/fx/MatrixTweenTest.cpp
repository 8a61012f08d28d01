// The UI tween components and the curve tween player on the engine's tween
// package: unscaled fades at time scale 0, repeats with a delay before each
// run and one callback, backward plays, groups and their longest member,
// show/hide, the random fade's draw at every enable, the player's actions,
// and plays whose switches run scripts that destroy the player.
#include "fx/tween/MatrixTween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonImage.h"
#include "fx/tween/TweenCurvePlayer.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::TweenPackage;
using engine::Vector3;
using namespace UITween;

class MatrixTweenTest : public testing_support::EngineTest {
 protected:
  static constexpr float kTenth = 0.1f;
  GameObject* NewUi(const std::string& name = "ui") {
    return GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
  }
  // A component added inactive, so that it does not play on being added.
  template <typename T>
  T* Add(GameObject* go) {
    go->SetActive(false);
    T* t = go->AddComponent<T>();
    return t;
  }
};

TEST_F(MatrixTweenTest, AnImageFadesInUnscaledTimeWhileTheGameIsPaused) {
  GameObject* ui = NewUi();
  auto* image = ui->AddComponent<engine::Image>();
  auto* fade = Add<MatrixTweenAlpha>(ui);
  fade->TargetComponent = image;
  fade->TargetComponentType = MatrixTweenComponentType::Image;
  fade->AlphaFrom = 0.0f;
  fade->AlphaTo = 1.0f;
  fade->ForwardDuration = 0.5f;
  engine::Time::SetTimeScale(0.0f);
  ui->SetActive(true);  // enabled: plays forward
  EXPECT_EQ(image->color().a, 0.0f);
  EXPECT_TRUE(fade->IsTweening());
  Step(3, kTenth);
  EXPECT_NEAR(image->color().a, 0.6f, 1e-4f);
  Step(2, kTenth);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_NEAR(image->color().a, 1.0f, 1e-5f);

  // A target of the wrong type starts nothing and never calls back.
  auto* wrong = Add<MatrixTweenAlpha>(NewUi("wrong"));
  wrong->TargetComponent = image;
  wrong->TargetComponentType = MatrixTweenComponentType::CanvasGroup;
  int calls = 0;
  wrong->PlayForward([&] { ++calls; });
  Step(10, kTenth);
  EXPECT_FALSE(wrong->IsTweening());
  EXPECT_EQ(calls, 0);
}

TEST_F(MatrixTweenTest, RepeatWaitsTheDelayBeforeEachRunAndCallsBackOnce) {
  GameObject* ui = NewUi();
  auto* group = ui->AddComponent<engine::CanvasGroup>();
  auto* fade = Add<MatrixTweenAlpha>(ui);
  fade->TargetComponent = group;
  fade->TargetComponentType = MatrixTweenComponentType::CanvasGroup;
  fade->AlphaFrom = 0.0f;
  fade->AlphaTo = 1.0f;
  fade->ForwardDelay = 0.25f;
  fade->ForwardDuration = 0.375f;
  fade->LoopCount = 3;
  fade->EachTweenDelay = true;
  ui->SetActive(true);
  int calls = 0;
  fade->PlayForward([&] { ++calls; });
  std::vector<float> alphas;
  for (int i = 0; i < 15; ++i) {
    Step(1, 0.125f);
    alphas.push_back(group->alpha);
  }
  // Each run: a frame of waiting, the run's start as the delay ends, then
  // 1/3, 2/3 and 1; between runs the last value holds while it waits.
  const float third = 1.0f / 3.0f;
  const std::vector<float> want = {0, 0, third, 2 * third, 1, 1, 0, third, 2 * third, 1, 1, 0, third, 2 * third, 1};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(alphas[i], want[i], 1e-4f) << "frame " << i;
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(TweenPackage::IsTweening(ui));
}

TEST_F(MatrixTweenTest, BackwardPlayMovesFromToBackToFrom) {
  GameObject* go = GameObject::Create("moved");
  auto* move = Add<MatrixTweenPosition>(go);
  move->TargetComponent = go->transform();
  move->PositionFrom = Vector3(0, 0, 0);
  move->PositionTo = Vector3(10, 0, 0);
  move->BackwardsDuration = 0.4f;
  go->SetActive(true);  // plays forward first
  bool back = false;
  move->PlayBackwards([&] { back = true; });  // stops the forward play
  EXPECT_EQ(go->transform()->LocalPosition().x, 10.0f);
  Step(2, kTenth);
  EXPECT_NEAR(go->transform()->LocalPosition().x, 5.0f, 1e-4f);
  Step(2, kTenth);
  EXPECT_NEAR(go->transform()->LocalPosition().x, 0.0f, 1e-4f);
  EXPECT_TRUE(back);

  // Disabling cleans: the tween on the object stops.
  move->PlayForward(nullptr);
  Step(1, kTenth);
  move->SetEnabled(false);
  EXPECT_FALSE(TweenPackage::IsTweening(go));
  EXPECT_FALSE(move->IsTweening());
}

TEST_F(MatrixTweenTest, GroupsCallBackThroughTheirLongestMemberOnly) {
  GameObject* root = GameObject::Create("screen");
  auto* manager = root->AddComponent<MatrixTweenManager>();
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  auto* scaleA = Add<MatrixTweenScale>(a);
  scaleA->TargetComponent = a->transform();
  scaleA->ScaleTo = Vector3(2, 2, 2);
  scaleA->ForwardDuration = 0.2f;
  auto* scaleB = Add<MatrixTweenScale>(b);
  scaleB->TargetComponent = b->transform();
  scaleB->ScaleTo = Vector3(3, 3, 3);
  scaleB->ForwardDuration = 0.5f;
  a->SetActive(true);
  b->SetActive(true);
  Step(10, kTenth);
  MatrixTweenGroup group;
  group._groupSign = 4;
  group._groupTweens = {scaleA, scaleB};
  group._longestPlayForwardTween = scaleB;
  manager->TweenGroups.push_back(group);

  std::vector<std::string> calls;
  manager->PlayForward(7, [&] { calls.push_back("seven"); });  // no group 7
  manager->PlayForward(4, [&] { calls.push_back("four"); });
  Step(3, kTenth);
  EXPECT_TRUE(calls.empty());  // a ended, but it is not the longest
  EXPECT_NEAR(a->transform()->LocalScale().x, 2.0f, 1e-4f);
  Step(2, kTenth);
  EXPECT_EQ(calls, std::vector<std::string>{"four"});

  manager->PlayForward(4, nullptr);
  Step(1, kTenth);
  manager->Clean();
  EXPECT_FALSE(scaleA->IsTweening() || scaleB->IsTweening());
  Step(10, kTenth);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MatrixTweenTest, ShowHideAppliesAtOnceAndAfterTheDuration) {
  GameObject* holder = GameObject::Create("holder");
  GameObject* shown = GameObject::Create("shown");
  auto* active = Add<MatrixTweenActive>(holder);
  active->ActiveObject = shown->transform();
  active->ActiveFrom = 0.0f;
  active->ActiveTo = 1.0f;
  active->ForwardDuration = 0.3f;
  int calls = 0;
  holder->SetActive(true);
  active->PlayForward([&] { ++calls; });
  EXPECT_FALSE(shown->activeSelf());
  Step(2, kTenth);
  EXPECT_FALSE(shown->activeSelf());
  Step(1, kTenth);
  EXPECT_TRUE(shown->activeSelf());
  Step(5, kTenth);
  EXPECT_EQ(calls, 0);  // no package tween of its own: no callback

  auto* enable = Add<MatrixTweenComponentEnable>(GameObject::Create("enabler"));
  auto* target = shown->AddComponent<engine::SpriteRenderer>();
  enable->ActiveObject = target;
  enable->ActiveFrom = 1.0f;
  enable->ActiveTo = 0.0f;
  enable->ForwardDuration = 0.2f;
  enable->PlayForward(nullptr);
  EXPECT_TRUE(target->enabled());
  Step(2, kTenth);
  EXPECT_FALSE(target->enabled());
}

TEST_F(MatrixTweenTest, ColoursValuesAndSkeletons) {
  GameObject* go = GameObject::Create("colour");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  auto* colour = Add<MatrixTweenColor>(go);
  colour->TargetComponent = sprite;
  colour->TargetComponentType = MatrixTweenComponentType::SpriteRender;
  colour->ColorFrom = Color(0, 0, 0, 1);
  colour->ColorTo = Color(1, 0.5f, 0, 1);
  colour->ForwardDuration = 0.2f;
  auto* value = go->AddComponent<MatrixTweenValue>();
  value->AutoActiveForwardAnimation = false;
  value->TargetComponent = go->transform();
  value->Type = MatrixTweenValue::ValueType::AxisY;
  value->ValueFrom = 2.0f;
  value->ValueTo = 4.0f;
  value->ForwardDuration = 0.2f;
  go->transform()->SetLocalPosition(Vector3(7, 0, 9));
  go->SetActive(true);
  value->PlayForward(nullptr);
  Step(1, kTenth);
  EXPECT_NEAR(sprite->color().r, 0.5f, 1e-4f);
  EXPECT_NEAR(go->transform()->LocalPosition().y, 3.0f, 1e-4f);
  Step(1, kTenth);
  EXPECT_NEAR(sprite->color().g, 0.5f, 1e-4f);
  EXPECT_EQ(go->transform()->LocalPosition(), Vector3(7, 4, 9));

  GameObject* rig = NewUi("rig");
  GameObject* child = GameObject::Create("skeleton", rig->transform());
  auto* skeleton = child->AddComponent<engine::SkeletonImage>();
  GameObject* hidden = GameObject::Create("hidden skeleton", rig->transform());
  auto* hiddenSkeleton = hidden->AddComponent<engine::SkeletonImage>();
  hidden->SetActive(false);
  auto* tint = Add<MatrixTweenSkeletonColor>(rig);
  tint->ColorFrom = Color(1, 1, 1, 1);
  tint->ColorTo = Color(0, 0, 0, 1);
  tint->ForwardDuration = 0.2f;
  rig->SetActive(true);
  EXPECT_EQ(tint->m_skeletons.size(), 2u);  // inactive children included
  Step(1, kTenth);
  EXPECT_NEAR(skeleton->color().r, 0.5f, 1e-4f);
  EXPECT_NEAR(hiddenSkeleton->color().r, 0.5f, 1e-4f);
  tint->Clean();
  EXPECT_TRUE(tint->m_skeletons.empty());
}

TEST_F(MatrixTweenTest, TheRandomFadeDrawsAtEveryEnable) {
  engine::Random::InitState(1234);
  GameObject* ui = NewUi();
  auto* image = ui->AddComponent<engine::Image>();
  image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
  auto* fade = Add<SimpleTweenAlpha>(ui);
  fade->TargetComponent = image;
  fade->TargetComponentType = MatrixTweenComponentType::Image;
  fade->AlphaFrom = 0.0f;
  fade->AlphaTo = 1.0f;
  fade->isNeedRandom = true;
  std::vector<float> delays, durations;
  for (int i = 0; i < 3; ++i) {
    ui->SetActive(true);
    delays.push_back(fade->ForwardDelay);
    durations.push_back(fade->ForwardDuration);
    ui->SetActive(false);
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GE(delays[i], 0.0f);
    EXPECT_LE(delays[i], 1.0f);
    EXPECT_GE(durations[i], 1.0f);
    EXPECT_LE(durations[i], 2.0f);
  }
  EXPECT_NE(delays[0], delays[1]);
  EXPECT_NE(durations[1], durations[2]);
  EXPECT_FLOAT_EQ(image->color().b, 0.6f);  // r, g, b kept
  EXPECT_EQ(image->color().a, 0.0f);

  // The same seed draws the same values.
  engine::Random::InitState(1234);
  ui->SetActive(true);
  EXPECT_EQ(fade->ForwardDelay, delays[0]);
}

TEST_F(MatrixTweenTest, ScreenTemplatesCarryTheComponentsWithTheirSettings) {
  // A fade on the template's own canvas group, referenced by id, played as the screen appears.
  const char* screen = R"({
    "name": "Screen",
    "components": [
      {"type": "CanvasGroup", "id": 5, "alpha": 1},
      {"type": "MatrixTweenAlpha", "TargetComponent": {"ref": 5}, "TargetComponentType": 5,
       "AlphaFrom": 0, "AlphaTo": 1, "ForwardDuration": 0.25, "IgnoreTimeScale": false}
    ]
  })";
  GameObject* go = engine::InstantiateTree(engine::Json::parse(screen), nullptr);
  ASSERT_NE(go, nullptr);
  auto* fade = go->GetComponent<MatrixTweenAlpha>();
  auto* group = go->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(fade->TargetComponent.Get(), group);
  EXPECT_FALSE(fade->IgnoreTimeScale);
  EXPECT_EQ(group->alpha, 0.0f);  // enabled with the screen: played forward
  Step(1, 0.25f);
  EXPECT_EQ(group->alpha, 1.0f);
}

class TweenCurvePlayerTest : public MatrixTweenTest {
 protected:
  Lumora::GameFramework::TweenCurvePlayer* Player(GameObject* go) {
    auto* p = go->AddComponent<Lumora::GameFramework::TweenCurvePlayer>();
    p->curves.push_back(engine::AnimationCurve::Linear(0, 0, 1, 1));
    p->time = 0.4f;
    return p;
  }
};

TEST_F(TweenCurvePlayerTest, ActionsMoveScaleAndTurnByTheirNumbers) {
  using engine::TweenAction;
  struct Case {
    TweenAction action;
    Vector3 position, scale, euler;
  };
  const Case cases[] = {
      {TweenAction::MOVE_Y, {1, 5, 3}, {1, 1, 1}, {0, 0, 0}},
      {TweenAction::MOVE_LOCAL_Z, {1, 2, 5}, {1, 1, 1}, {0, 0, 0}},
      {TweenAction::SCALE_X, {1, 2, 3}, {5, 1, 1}, {0, 0, 0}},
      {TweenAction::ROTATE_Z, {1, 2, 3}, {1, 1, 1}, {0, 0, 5}},
      {TweenAction::MOVE, {5, 6, 7}, {1, 1, 1}, {0, 0, 0}},
      {TweenAction::SCALE, {1, 2, 3}, {5, 6, 7}, {0, 0, 0}},
      {TweenAction::ROTATE_LOCAL, {1, 2, 3}, {1, 1, 1}, {5, 6, 7}},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("played");
    go->transform()->SetLocalPosition(Vector3(1, 2, 3));
    auto* p = Player(go);
    p->tweenAction = c.action;
    p->to = 5;
    p->toY = 6;
    p->toZ = 7;
    p->Play();
    Step(4, kTenth);
    const auto name = static_cast<int>(c.action);
    EXPECT_EQ(go->transform()->LocalPosition(), c.position) << name;
    EXPECT_EQ(go->transform()->LocalScale(), c.scale) << name;
    EXPECT_EQ(go->transform()->LocalRotation(), engine::Quaternion::Euler(c.euler)) << name;
  }
}

TEST_F(TweenCurvePlayerTest, UnhandledActionsAndMissingCurvesStartNothing) {
  GameObject* go = GameObject::Create("played");
  auto* p = Player(go);
  p->tweenAction = static_cast<engine::TweenAction>(34);
  p->Play();
  p->tweenAction = static_cast<engine::TweenAction>(41);
  p->Play();
  p->tweenAction = static_cast<engine::TweenAction>(-1);  // above 40 as unsigned
  p->Play();
  EXPECT_FALSE(TweenPackage::IsTweening(go));

  p->tweenAction = engine::TweenAction::MOVE_X;
  p->curveIndex = 3;
  p->Play();
  EXPECT_FALSE(TweenPackage::IsTweening(go));
  EXPECT_TRUE(m_log.Contains("curve 3 of 1"));

  // The curve shapes the tween; two plays make two tweens.
  p->curveIndex = 0;
  p->curves[0] = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}});
  p->to = 8;
  p->Play();
  p->Play();
  EXPECT_EQ(TweenPackage::RunningCount(), 2);
  Step(2, kTenth);
  EXPECT_NEAR(go->transform()->Position().x, 0.0f, 1e-4f);  // held flat by the curve
}

}  // namespace

namespace {

TEST_F(MatrixTweenTest, ScreenTemplatesCarryTheManagersGroupsAndClonesKeepThemOnTheirOwnMembers) {
  // Two scales under one manager, group 4 naming both, the slower one as the longest forward member.
  const char* screen = R"({
    "name": "Screen",
    "components": [
      {"type": "MatrixTweenManager", "DefaultActionGroupSign": 4, "TweenGroups": [
        {"_groupSign": 4, "_groupTweens": [{"ref": 11}, {"ref": 21}], "_longestPlayForwardTween": {"ref": 21}},
        {"_groupSign": 9, "_groupTweens": [{"ref": 21}]}
      ]}
    ],
    "children": [
      {"name": "a", "transform": {"type": "Transform", "id": 10},
       "components": [{"type": "MatrixTweenScale", "id": 11, "TargetComponent": {"ref": 10},
                       "AutoActiveForwardAnimation": false, "ScaleTo": [2, 2, 2], "ForwardDuration": 0.2}]},
      {"name": "b", "transform": {"type": "Transform", "id": 20},
       "components": [{"type": "MatrixTweenScale", "id": 21, "TargetComponent": {"ref": 20},
                       "AutoActiveForwardAnimation": false, "ScaleTo": [3, 3, 3], "ForwardDuration": 0.5}]}
    ]
  })";
  GameObject* go = engine::InstantiateTree(engine::Json::parse(screen), nullptr);
  ASSERT_NE(go, nullptr);
  auto* manager = go->GetComponent<MatrixTweenManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->TweenGroups.size(), 2u);
  const auto* a = go->transform()->GetChild(0)->gameObject()->GetComponent<MatrixTweenScale>();
  const auto* b = go->transform()->GetChild(1)->gameObject()->GetComponent<MatrixTweenScale>();
  const MatrixTweenGroup& four = manager->TweenGroups[0];
  EXPECT_EQ(four.GroupSign(), 4);
  ASSERT_EQ(four._groupTweens.size(), 2u);
  EXPECT_EQ(four._groupTweens[0].Get(), a);
  EXPECT_EQ(four._groupTweens[1].Get(), b);
  EXPECT_EQ(four._longestPlayForwardTween.Get(), b);
  EXPECT_EQ(four._longestPlayBackwardsTween.Get(), nullptr);

  // The copy's groups name the copy's members, and play them.
  GameObject* copy = engine::Instantiate(go);
  auto* copied = copy->GetComponent<MatrixTweenManager>();
  ASSERT_EQ(copied->TweenGroups.size(), 2u);
  auto* copyB = copy->transform()->GetChild(1)->gameObject()->GetComponent<MatrixTweenScale>();
  EXPECT_EQ(copied->TweenGroups[0]._longestPlayForwardTween.Get(), copyB);
  EXPECT_EQ(copied->TweenGroups[1]._groupTweens.at(0).Get(), copyB);
  EXPECT_EQ(copied->DefaultActionGroupSign, 4);

  int calls = 0;
  copied->PlayForward([&] { ++calls; });  // the default group, 4
  Step(3, kTenth);
  EXPECT_NEAR(copy->transform()->GetChild(0)->LocalScale().x, 2.0f, 1e-4f);
  EXPECT_EQ(calls, 0) << "only the longest member calls back";
  Step(2, kTenth);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(copyB->transform()->LocalScale().x, 3.0f, 1e-4f);
  EXPECT_EQ(go->transform()->GetChild(1)->LocalScale().x, 1.0f) << "the original is left alone";

  // Written back out, the groups read the same.
  const engine::Json written = engine::SerializeTree(go);
  GameObject* again = engine::InstantiateTree(written, nullptr);
  auto* reread = again->GetComponent<MatrixTweenManager>();
  ASSERT_EQ(reread->TweenGroups.size(), 2u);
  EXPECT_EQ(reread->TweenGroups[1].GroupSign(), 9);
  EXPECT_EQ(reread->TweenGroups[0]._longestPlayForwardTween.Get(),
            again->transform()->GetChild(1)->gameObject()->GetComponent<MatrixTweenScale>());
}

}  // namespace

namespace {

// A behaviour whose enable runs what the test gives it, as a script's would.
class EnableHook : public engine::Behaviour {
 public:
  std::function<void()> onEnable;

 protected:
  void OnEnable() override {
    if (onEnable) onEnable();
  }
};

// The show/hide and enable kinds switch their object as they start; a script
// in its enable may destroy the playing component, or the screen with the
// group's manager and members. The play then ends quietly.
TEST_F(MatrixTweenTest, APlayWhoseSwitchDestroysThePlayerEndsQuietly) {
  // Show/hide: the shown object's script destroys the tween's holder.
  GameObject* holder = GameObject::Create("holder");
  GameObject* shown = GameObject::Create("shown");
  auto* showHook = shown->AddComponent<EnableHook>();
  shown->SetActive(false);
  auto* active = Add<MatrixTweenActive>(holder);
  active->ActiveObject = shown->transform();
  active->ForwardDuration = 0.2f;
  active->AutoActiveForwardAnimation = false;
  holder->SetActive(true);
  showHook->onEnable = [holder] { engine::Object::DestroyImmediate(holder); };
  int calls = 0;
  active->PlayForward([&] { ++calls; });
  EXPECT_TRUE(shown->activeSelf());
  showHook->onEnable = nullptr;

  // Enable: the enabled behaviour's script destroys the enabler.
  GameObject* enabler = GameObject::Create("enabler");
  auto* enableHook = GameObject::Create("target")->AddComponent<EnableHook>();
  enableHook->SetEnabled(false);
  auto* enable = Add<MatrixTweenComponentEnable>(enabler);
  enable->ActiveObject = enableHook;
  enable->ForwardDuration = 0.2f;
  enable->AutoActiveForwardAnimation = false;
  enabler->SetActive(true);
  enableHook->onEnable = [enabler] { engine::Object::DestroyImmediate(enabler); };
  enable->PlayForward([&] { ++calls; });
  EXPECT_TRUE(enableHook->enabled());
  enableHook->onEnable = nullptr;

  // A group: its first member's switch destroys the screen, manager and the other member included.
  GameObject* screen = GameObject::Create("screen");
  auto* manager = screen->AddComponent<MatrixTweenManager>();
  GameObject* door = GameObject::Create("door");
  auto* doorHook = door->AddComponent<EnableHook>();
  door->SetActive(false);
  auto* opener = Add<MatrixTweenActive>(GameObject::Create("opener", screen->transform()));
  opener->ActiveObject = door->transform();
  opener->ForwardDuration = 0.2f;
  opener->AutoActiveForwardAnimation = false;
  GameObject* scaled = GameObject::Create("scaled", screen->transform());
  auto* scale = Add<MatrixTweenScale>(scaled);
  scale->TargetComponent = scaled->transform();
  scale->ScaleTo = Vector3(2, 2, 2);
  opener->gameObject()->SetActive(true);
  scaled->SetActive(true);
  Step(10, kTenth);
  MatrixTweenGroup group;
  group._groupSign = 1;
  group._groupTweens = {opener, scale};
  group._longestPlayForwardTween = scale;
  manager->TweenGroups.push_back(group);
  doorHook->onEnable = [screen] { engine::Object::DestroyImmediate(screen); };
  manager->PlayForward(1, [&] { ++calls; });
  EXPECT_TRUE(door->activeSelf());

  Step(5, kTenth);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(TweenPackage::RunningCount(), 0);
}

}  // namespace
