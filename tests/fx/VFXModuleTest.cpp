// The effect module: tasks, the one load per path, the instance pool, the
// unbudgeted queue's time budget, the leak check, the unload pass and the
// deferred calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Animation.h"
#include "engine/Transform.h"
#include "fx/VFXTestSupport.h"

namespace vfx_testing {
namespace {

// Unbudgeted (UI) effects unless a test says otherwise.
FxTemplate Ui(std::string name = "Fx") {
  FxTemplate fxTemplate;
  fxTemplate.name = std::move(name);
  fxTemplate.type = VFXType::UI;
  return fxTemplate;
}

TEST_F(VFXModuleTest, TwoRequestsBeforeTheLoadCompletesShareOneLoadAndBothAreQueued) {
  const int a = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  const int b = VFXModule::LoadVFX("fx/a.prefab", nullptr, false);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(loads, 1);
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(pending[0].isInData);
  EXPECT_EQ(State(a), VFXLoadState::Loading);

  Complete("fx/a.prefab", Ui());
  EXPECT_EQ(State(a), VFXLoadState::Waiting);
  EXPECT_EQ(State(b), VFXLoadState::Waiting);
  EXPECT_EQ(module->WaitInstantiateTaskIds(), (std::vector<int>{a, b}));
  EXPECT_EQ(module->FindAsset("fx/a.prefab")->waitCount, 2);
  EXPECT_TRUE(module->WaitingLoads().empty());

  Frames();
  EXPECT_EQ(State(a), VFXLoadState::Loaded);
  EXPECT_EQ(State(b), VFXLoadState::Loaded);
  EXPECT_NE(Instance(a), Instance(b));
  EXPECT_EQ(module->FindAsset("fx/a.prefab")->refCount, 2);
}

TEST_F(VFXModuleTest, ALoadCompletingAfterItsOnlyWaiterLeftCreatesNoRecordAndGivesItsCountBack) {
  const int id = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  VFXModule::UnloadVFX(id);
  EXPECT_TRUE(module->WaitingLoads().empty());
  EXPECT_EQ(Task(id), nullptr);

  Complete("fx/a.prefab", Ui());
  EXPECT_EQ(module->FindAsset("fx/a.prefab"), nullptr);
  EXPECT_EQ(loads - unloads, 0);
}

TEST_F(VFXModuleTest, ARequestForALoadedTemplateIsQueuedAtOnceAndInstantiatedInALaterUpdate) {
  Preload("fx/a.prefab", Ui());
  engine::Transform* bind = GameObject::Create("Bind")->transform();
  bind->SetLocalPosition({5, 0, 0});

  const int id = VFXModule::LoadVFX("fx/a.prefab", bind, true);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(State(id), VFXLoadState::Waiting);
  EXPECT_EQ(Instance(id), nullptr);

  Frames();
  ASSERT_EQ(State(id), VFXLoadState::Loaded);
  GameObject* instance = Instance(id);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(instance->transform()->Parent(), bind);
  EXPECT_EQ(instance->transform()->LocalPosition(), engine::Vector3::Zero());
  EXPECT_NE(Task(id)->qualitySetting.Get(), nullptr);
}

TEST_F(VFXModuleTest, AnUnloadedInstanceIsReusedByTheNextRequestWithoutInstantiating) {
  const int first = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  Complete("fx/a.prefab", Ui());
  Frames();
  GameObject* instance = Instance(first);
  VFXAssetInfo* asset = module->FindAsset("fx/a.prefab");
  EXPECT_EQ(asset->instantiateCount, 1);

  VFXModule::UnloadVFX(first);
  EXPECT_FALSE(instance->activeSelf());
  EXPECT_EQ(instance->transform()->Parent(), nullptr);
  EXPECT_TRUE(instance->scene()->IsDontDestroyOnLoad());
  EXPECT_EQ(asset->refCount, 0);
  ASSERT_EQ(asset->lstUnUsed.size(), 1u);

  const int second = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  Frames();
  EXPECT_EQ(Instance(second), instance);
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(asset->instantiateCount, 1);
  EXPECT_TRUE(asset->lstUnUsed.empty());
}

TEST_F(VFXModuleTest, ATemplateWithAllInstancesBackUnloadsInTheFirstPassMoreThan15SecondsLater) {
  const int id = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  Complete("fx/a.prefab", Ui());
  Frames();
  VFXModule::UnloadVFX(id);
  const float returned = engine::Time::RealtimeSinceStartup();

  // Passes run once a second; none of them unloads within 15 s.
  while (engine::Time::RealtimeSinceStartup() - returned < 15.0f) {
    Frames(1, 0.25f);
    ASSERT_NE(module->FindAsset("fx/a.prefab"), nullptr) << engine::Time::RealtimeSinceStartup() - returned;
    EXPECT_EQ(unloads, 0);
  }
  Frames(8, 0.25f);
  EXPECT_EQ(module->FindAsset("fx/a.prefab"), nullptr);
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(loads, 1);
}

TEST_F(VFXModuleTest, AnInstanceDestroyedElsewhereIsReportedOnceAndLeavesTheBudget) {
  FxTemplate fxTemplate;  // budgeted: Castle, B
  const int id = VFXModule::LoadVFX("fx/leak.prefab", nullptr, true);
  const int kept = VFXModule::LoadVFX("fx/leak.prefab", nullptr, true);
  Complete("fx/leak.prefab", fxTemplate);
  Frames();
  ASSERT_EQ(State(id), VFXLoadState::Loaded);
  EXPECT_EQ(module->budgetSubModule().CurParticles(), 400);  // MEDIUM: 200 each

  engine::Object::Destroy(Instance(id));
  Frames(3);
  const std::string message = "[VFXModule] 特效GameObject泄露[fx/leak.prefab]";
  const auto errors = m_log.Messages(engine::LogType::Error);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), message), 1);
  EXPECT_EQ(Task(id), nullptr);
  EXPECT_EQ(module->budgetSubModule().CurParticles(), 200);
  EXPECT_EQ(module->budgetSubModule().InstantiateCount(), 1);
  EXPECT_EQ(module->FindAsset("fx/leak.prefab")->refCount, 1);
  EXPECT_EQ(State(kept), VFXLoadState::Loaded);
}

TEST_F(VFXModuleTest, DeferredClipsRunRightAfterInstantiationInRequestOrder) {
  FxTemplate fxTemplate = Ui();
  fxTemplate.withAnimation = true;
  const int id = VFXModule::LoadVFX("fx/anim.prefab", nullptr, true);
  VFXModule::PlayAnimation(id, "open", 1.0f);
  VFXModule::PlayAnimation(id, "close", 1.0f);
  VFXModule::PlayAnimation(id, "idle", 3.0f);
  EXPECT_EQ(Task(id)->ClosureCount(), 3);
  Complete("fx/anim.prefab", fxTemplate);
  EXPECT_EQ(Task(id)->ClosureCount(), 3);

  module->Update(kStep);
  auto* animation = Instance(id)->GetComponent<engine::Animation>();
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->plays(), (std::vector<std::string>{"open", "close", "idle"}));
  EXPECT_EQ(Task(id)->ClosureCount(), 0);
  // Seconds into the clip, normalised by its length (a length of 0 gives 0).
  EXPECT_FLOAT_EQ(animation->GetState("open")->normalizedTime(), 0.5f);
  EXPECT_FLOAT_EQ(animation->GetState("close")->normalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(animation->GetState("idle")->normalizedTime(), 0.0f);

  // Once loaded the call plays at once.
  VFXModule::PlayAnimation(id, "close", 2.0f);
  EXPECT_EQ(animation->plays().back(), "close");
  EXPECT_FLOAT_EQ(animation->GetState("close")->normalizedTime(), 0.5f);
}

TEST_F(VFXModuleTest, UnloadingIdZeroOrTwiceDoesNothing) {
  const int id = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  Complete("fx/a.prefab", Ui());
  Frames();
  VFXModule::UnloadVFX(0);
  EXPECT_EQ(State(id), VFXLoadState::Loaded);
  VFXModule::UnloadVFX(id);
  VFXAssetInfo* asset = module->FindAsset("fx/a.prefab");
  VFXModule::UnloadVFX(id);
  EXPECT_EQ(asset->refCount, 0);
  EXPECT_EQ(asset->lstUnUsed.size(), 1u);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(VFXModuleTest, AFailedTemplateEndsItsWaitingTasksWithItsMessage) {
  struct Case {
    const char* path;
    bool nullResult;
    const char* message;
  };
  const Case cases[] = {
      {"fx/none.prefab", true, "[VFXModule] fx/none.prefab go is null!"},
      {"fx/plain.prefab", false, "[VFXModule] fx/plain.prefab not contain quality setting!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const int a = VFXModule::LoadVFX(c.path, nullptr, true);
    const int b = VFXModule::LoadVFX(c.path, nullptr, true);
    FxTemplate plain = Ui();
    plain.withSetting = false;
    Complete(c.path, c.nullResult ? nullptr : &plain);
    EXPECT_TRUE(m_log.Contains(c.message));
    EXPECT_EQ(Task(a), nullptr);
    EXPECT_EQ(Task(b), nullptr);
    EXPECT_EQ(module->FindAsset(c.path), nullptr);
    EXPECT_FALSE(module->WaitingLoads().contains(c.path));
    VFXModule::UnloadVFX(a);
  }
}

TEST_F(VFXModuleTest, TheUnbudgetedQueueInstantiatesWithinItsTimeButAtLeastOnePerFrame) {
  struct Case {
    int64_t cost;
    size_t perFrame;
  };
  for (const Case c : {Case{3000, 2}, Case{6000, 1}, Case{0, 5}}) {
    SCOPED_TRACE(c.cost);
    FxTemplate fxTemplate = Ui("Costly" + std::to_string(c.cost));
    fxTemplate.cost = c.cost;
    const std::string path = "fx/costly" + std::to_string(c.cost) + ".prefab";
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) ids.push_back(VFXModule::LoadVFX(path, nullptr, true));
    Complete(path, fxTemplate);
    module->Update(kStep);
    size_t loaded = 0;
    for (int id : ids) loaded += State(id) == VFXLoadState::Loaded ? 1 : 0;
    EXPECT_EQ(loaded, c.perFrame);
    EXPECT_EQ(module->WaitInstantiateTaskIds().size(), 5 - c.perFrame);
    for (int id : ids) VFXModule::UnloadVFX(id);
  }
}

TEST_F(VFXModuleTest, TaskIdsKeepCountingAcrossUnInit) {
  Preload("fx/a.prefab", Ui());
  const int before = VFXModule::LoadVFX("fx/a.prefab", nullptr, true);
  module->UnInit();
  EXPECT_TRUE(module->GetTaskInfosMap().empty());
  EXPECT_TRUE(module->GetAssetInfosMap().empty());
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(VFXModule::LoadVFX("fx/a.prefab", nullptr, true), before + 1);
}

TEST_F(VFXModuleTest, AnImportanceOverrideToSIsNotFiledInTheBudget) {
  FxTemplate fxTemplate;  // Castle, B
  const int id = VFXModule::LoadVFX("fx/b.prefab", nullptr, true);
  VFXModule::OverWriteVFXImportanceLevel(id, VFXImportanceLevel::Level_S);
  Complete("fx/b.prefab", fxTemplate);
  Frames();
  ASSERT_EQ(State(id), VFXLoadState::Loaded);
  EXPECT_EQ(Task(id)->qualitySetting->ImportanceLevel(), VFXImportanceLevel::Level_S);
  EXPECT_EQ(module->budgetSubModule().InstantiateCount(), 0);
  EXPECT_EQ(module->budgetSubModule().CurParticles(), 0);
  VFXModule::UnloadVFX(id);
  EXPECT_EQ(module->budgetSubModule().CurParticles(), 0);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace vfx_testing
