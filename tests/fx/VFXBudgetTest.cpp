// The particle budget: what waits, what loses quality and in which order,
// what is hidden and shown again; the classification tables and the queue.
#include <gtest/gtest.h>

#include <map>

#include "fx/VFXTestSupport.h"

namespace vfx_testing {
namespace {

class VFXBudgetTest : public VFXModuleTest {
 protected:
  void SetUp() override {
    VFXModuleTest::SetUp();
    QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::HIGH);
  }
  VFXSubModule& Budget() { return module->budgetSubModule(); }

  // Loads one template and n requests of it, instantiated by one update.
  std::vector<int> Show(const std::string& path, const FxTemplate& fxTemplate, int n = 1) {
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) ids.push_back(VFXModule::LoadVFX(path, nullptr, true));
    Complete(path, fxTemplate);
    Frames();
    return ids;
  }
  static FxTemplate Template(std::string name, VFXType type, VFXImportanceLevel importance,
                     std::vector<int> counts = {100, 200, 300}) {
    FxTemplate fxTemplate;
    fxTemplate.name = std::move(name);
    fxTemplate.type = type;
    fxTemplate.importance = importance;
    fxTemplate.counts = std::move(counts);
    return fxTemplate;
  }
};

TEST(VFXClassificationTest, TypesLevelsAndItems) {
  EXPECT_EQ(VFXTypeConfig::GetPriority(VFXType::UI), VFXPriority::High);
  EXPECT_EQ(VFXTypeConfig::GetPriority(VFXType::Castle), VFXPriority::Medium);
  EXPECT_EQ(VFXTypeConfig::GetPriority(VFXType::March), VFXPriority::High);
  EXPECT_EQ(VFXTypeConfig::GetPriority(VFXType::Environ), VFXPriority::Low);
  EXPECT_FALSE(VFXTypeConfig::UseBudget(VFXType::UI));
  EXPECT_TRUE(VFXTypeConfig::UseBudget(VFXType::Castle));
  EXPECT_TRUE(VFXTypeConfig::UseBudget(VFXType::March));
  EXPECT_FALSE(VFXTypeConfig::UseBudget(VFXType::Environ));

  const std::pair<QualitySettingLevel, VFXQualityLevel> levels[] = {
      {QualitySettingLevel::VERY_LOW, VFXQualityLevel::Low}, {QualitySettingLevel::LOW, VFXQualityLevel::Low},
      {QualitySettingLevel::MEDIUM, VFXQualityLevel::Middle}, {QualitySettingLevel::HIGH, VFXQualityLevel::High},
      {QualitySettingLevel::VERY_HIGH, VFXQualityLevel::High}, {QualitySettingLevel::CUSTOM, VFXQualityLevel::Low},
  };
  for (const auto& [setting, level] : levels) {
    EXPECT_EQ(VFXQualitySetting::GetQualityLevelByQualitySettingLevel(setting), level) << static_cast<int>(setting);
  }

  VFXQualityItem a{nullptr, VFXQualityLevel::Middle};
  VFXQualityItem b{nullptr, VFXQualityLevel::Middle};
  VFXQualityItem c{nullptr, VFXQualityLevel::High};
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_EQ(a.Hash(), 2u);
}

TEST(VFXPriorityTaskQueueTest, WalksByPriorityBothWaysAndIgnoresUnknownPriorities) {
  VFXPriorityTaskQueue queue;
  queue.Add(VFXPriority::Low, 1);
  queue.Add(VFXPriority::High, 2);
  queue.Add(VFXPriority::Medium, 3);
  queue.Add(VFXPriority::High, 4);
  queue.Add(static_cast<VFXPriority>(3), 5);
  queue.Remove(static_cast<VFXPriority>(3), 2);
  EXPECT_EQ(queue.Count(), 4);

  std::vector<int> forward, reverse, stepped;
  for (int id : queue) forward.push_back(id);
  for (int id : queue.Reverse()) reverse.push_back(id);
  auto e = queue.GetEnumerator();
  while (e.MoveNext()) stepped.push_back(e.Current());
  EXPECT_EQ(forward, (std::vector<int>{2, 4, 3, 1}));
  EXPECT_EQ(reverse, (std::vector<int>{1, 3, 2, 4}));
  EXPECT_EQ(stepped, forward);

  queue.Add(VFXPriority::High, 2);
  queue.Remove(VFXPriority::High, 2);
  EXPECT_EQ(queue[VFXPriority::High], (std::vector<int>{4, 2}));
  VFXPriorityTaskQueue empty;
  EXPECT_FALSE(empty.begin() != empty.end());
}

TEST_F(VFXBudgetTest, CustomUsesTheLowLevelAndTheLowBudget) {
  QualityHelper::SetCurrentSettingLevel(QualitySettingLevel::CUSTOM);
  EXPECT_EQ(Budget().MaxParticles(), 800);
  const auto ids = Show("fx/a.prefab", Template("A", VFXType::Castle, VFXImportanceLevel::Level_A));
  EXPECT_EQ(Task(ids[0])->qualitySetting->GetCurQualityLevel(), VFXQualityLevel::Low);
  EXPECT_EQ(Budget().CurParticles(), 100);
  EXPECT_EQ(Budget().ToString(), "Particles:100/800WaitInstantiateCount:0InstantiateCount:1");
}

TEST_F(VFXBudgetTest, AnSEffectNeverWaitsHidesOrLosesQuality) {
  VFXModule::ChangeBudgetConfig(1, 1, 1);
  const auto ids = Show("fx/s.prefab", Template("S", VFXType::Castle, VFXImportanceLevel::Level_S), 2);
  Show("fx/b.prefab", Template("B", VFXType::Castle, VFXImportanceLevel::Level_B));
  Frames(3);
  for (int id : ids) {
    ASSERT_EQ(State(id), VFXLoadState::Loaded);
    EXPECT_TRUE(Instance(id)->activeSelf());
    EXPECT_EQ(Task(id)->qualitySetting->VfxQualityDecrement(), 0);
    EXPECT_EQ(Task(id)->qualitySetting->GetCurQualityLevel(), VFXQualityLevel::High);
    Task(id)->qualitySetting->SetVFXQualityDecrement(2);
    EXPECT_EQ(Task(id)->qualitySetting->VfxQualityDecrement(), 0);
  }
  EXPECT_EQ(Budget().WaitInstantiateCount(), 1);  // the B effect
  EXPECT_EQ(Budget().InstantiateCount(), 0);
}

TEST_F(VFXBudgetTest, AnAlwaysShowEffectIsInstantiatedWhateverTheBudgetAndNeverHidden) {
  VFXModule::ChangeBudgetConfig(50, 50, 50);
  FxTemplate fxTemplate = Template("Always", VFXType::March, VFXImportanceLevel::Level_B);
  fxTemplate.alwaysShow = true;
  const auto ids = Show("fx/always.prefab", fxTemplate, 2);
  Frames(3);
  for (int id : ids) {
    ASSERT_EQ(State(id), VFXLoadState::Loaded);
    EXPECT_TRUE(Instance(id)->activeSelf());
    EXPECT_TRUE(Task(id)->gameObjectActive);
  }
  EXPECT_FALSE(Budget().HasHideVFX());
  // Over the budget it gives up quality: both at Low.
  EXPECT_EQ(Task(ids[0])->vfxQualityDecrement, 2);
  EXPECT_EQ(Task(ids[1])->vfxQualityDecrement, 2);
  EXPECT_EQ(Budget().CurParticles(), 200);
}

// Low and Middle hold as many particles: the raise from two steps down to one adds no
// particle, and with the budget exceeded it is taken back like any other.
TEST_F(VFXBudgetTest, OverTheBudgetARaiseThatAddsNoParticleIsTakenBack) {
  VFXModule::ChangeBudgetConfig(50, 50, 50);
  FxTemplate fxTemplate = Template("Always", VFXType::March, VFXImportanceLevel::Level_B, {100, 100, 300});
  fxTemplate.alwaysShow = true;
  const auto ids = Show("fx/always.prefab", fxTemplate, 2);
  ASSERT_EQ(Budget().CurParticles(), 200);  // both two steps down, and still over
  EXPECT_TRUE(Budget().IncreaseVFXQuality(VFXImportanceLevel::Level_B, 50));
  for (int id : ids) {
    EXPECT_EQ(Task(id)->vfxQualityDecrement, 2);
    EXPECT_EQ(Task(id)->qualitySetting->VfxQualityDecrement(), 2);
    EXPECT_EQ(Task(id)->qualitySetting->GetCurQualityLevel(), VFXQualityLevel::Low);
  }
  EXPECT_EQ(Budget().CurParticles(), 200);
  // Within the budget the same raise stays: one step a walk.
  EXPECT_FALSE(Budget().IncreaseVFXQuality(VFXImportanceLevel::Level_B, 500));
  for (int id : ids) EXPECT_EQ(Task(id)->vfxQualityDecrement, 1);
  EXPECT_EQ(Budget().CurParticles(), 200);
}

// Four shown effects of 300 particles at High (200 one level down, 100 two):
// A1 (March, A), B1 (March, B: high priority), then B2 and B3 (Castle, B:
// medium priority, B2 filed first); 1200 in all.
TEST_F(VFXBudgetTest, OverTheBudgetBLosesQualityFirstThenAThenBothAgainAndOnlyThenEffectsHide) {
  const int a1 = Show("fx/a1.prefab", Template("A1", VFXType::March, VFXImportanceLevel::Level_A))[0];
  const int b1 = Show("fx/b1.prefab", Template("B1", VFXType::March, VFXImportanceLevel::Level_B))[0];
  const auto castles = Show("fx/b2.prefab", Template("B2", VFXType::Castle, VFXImportanceLevel::Level_B), 2);
  const int b2 = castles[0];
  const int b3 = castles[1];
  ASSERT_EQ(Budget().CurParticles(), 1200);

  struct Row {
    int budget;
    std::map<int, int> decrements;  // by task; missing: 0
    std::vector<int> hidden;
  };
  const Row rows[] = {
      {1150, {{b2, 1}}, {}},
      {1050, {{b2, 1}, {b3, 1}}, {}},
      {950, {{b2, 1}, {b3, 1}, {b1, 1}}, {}},
      {850, {{b2, 1}, {b3, 1}, {b1, 1}, {a1, 1}}, {}},
      {750, {{b2, 2}, {b3, 1}, {b1, 1}, {a1, 1}}, {}},
      {650, {{b2, 2}, {b3, 2}, {b1, 1}, {a1, 1}}, {}},
      {550, {{b2, 2}, {b3, 2}, {b1, 2}, {a1, 1}}, {}},
      {450, {{b2, 2}, {b3, 2}, {b1, 2}, {a1, 2}}, {}},
      {350, {{b2, 2}, {b3, 2}, {b1, 2}, {a1, 2}}, {b2}},
      {250, {{b2, 2}, {b3, 2}, {b1, 2}, {a1, 2}}, {b2, b3}},
      {150, {{b2, 2}, {b3, 2}, {b1, 2}, {a1, 2}}, {b2, b3, b1}},
      {50, {{b2, 2}, {b3, 2}, {b1, 2}, {a1, 2}}, {b2, b3, b1, a1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.budget);
    VFXModule::ChangeBudgetConfig(800, 1000, row.budget);
    // The next frames keep the balance.
    Frames(2);
    int expected = 0;
    for (int id : {a1, b1, b2, b3}) {
      auto it = row.decrements.find(id);
      EXPECT_EQ(Task(id)->vfxQualityDecrement, it == row.decrements.end() ? 0 : it->second) << id;
      const bool hidden = std::find(row.hidden.begin(), row.hidden.end(), id) != row.hidden.end();
      EXPECT_EQ(Instance(id)->activeSelf(), !hidden) << id;
      if (!hidden) expected += Task(id)->qualitySetting->GetQualityLevelParticleCount();
    }
    EXPECT_EQ(Budget().CurParticles(), expected);
    EXPECT_LE(Budget().CurParticles(), row.budget);
    EXPECT_EQ(Budget().HasHideVFX(), !row.hidden.empty());
  }
}

TEST_F(VFXBudgetTest, HiddenEffectsComeBackWhenParticlesFreeUpAndHasHideVFXClears) {
  const int a1 = Show("fx/a1.prefab", Template("A1", VFXType::March, VFXImportanceLevel::Level_A))[0];
  const int b1 = Show("fx/b1.prefab", Template("B1", VFXType::March, VFXImportanceLevel::Level_B))[0];
  const int b2 = Show("fx/b2.prefab", Template("B2", VFXType::Castle, VFXImportanceLevel::Level_B))[0];
  VFXModule::ChangeBudgetConfig(800, 1000, 250);
  ASSERT_FALSE(Instance(b2)->activeSelf());
  ASSERT_TRUE(Budget().HasHideVFX());

  VFXModule::UnloadVFX(a1);
  Frames();
  EXPECT_TRUE(Instance(b2)->activeSelf());
  EXPECT_TRUE(Instance(b1)->activeSelf());
  EXPECT_FALSE(Budget().HasHideVFX());
  EXPECT_LE(Budget().CurParticles(), 250);
}

TEST_F(VFXBudgetTest, AnOversizedWaiterHoldsBackItsListUntilTheBudgetIsRaised) {
  const auto big = Show("fx/big.prefab", Template("Big", VFXType::Castle, VFXImportanceLevel::Level_B, {2000, 2000, 2000}));
  const auto small = Show("fx/small.prefab", Template("Small", VFXType::Castle, VFXImportanceLevel::Level_B, {10, 10, 10}));
  Frames(3);
  EXPECT_EQ(State(big[0]), VFXLoadState::Waiting);
  EXPECT_EQ(State(small[0]), VFXLoadState::Waiting);
  EXPECT_EQ(Budget().WaitInstantiateCount(), 2);

  VFXModule::ChangeBudgetConfig(800, 1000, 3000);
  module->Update(kStep);
  EXPECT_EQ(State(big[0]), VFXLoadState::Loaded);
  EXPECT_EQ(State(small[0]), VFXLoadState::Loaded);
  EXPECT_EQ(Budget().CurParticles(), 2010);
  EXPECT_EQ(Budget().ToString(), "Particles:2010/3000WaitInstantiateCount:0InstantiateCount:2");
}

TEST_F(VFXBudgetTest, AnOversizedWaiterGetsInAtTheNextUpdateAfterARaise) {
  const auto big = Show("fx/big.prefab", Template("Big", VFXType::Castle, VFXImportanceLevel::Level_B, {2000, 2000, 2000}));
  // Raised behind the module's back: the next update admits it.
  Budget().ChangeBudgetConfig(800, 1000, 3000);
  EXPECT_EQ(State(big[0]), VFXLoadState::Waiting);
  module->Update(kStep);
  EXPECT_EQ(State(big[0]), VFXLoadState::Loaded);
}

TEST_F(VFXBudgetTest, TheBudgetedPassStopsWhenItsTimeIsSpent) {
  FxTemplate fxTemplate = Template("Costly", VFXType::Castle, VFXImportanceLevel::Level_B, {1, 1, 1});
  fxTemplate.cost = 6000;
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) ids.push_back(VFXModule::LoadVFX("fx/costly.prefab", nullptr, true));
  Complete("fx/costly.prefab", fxTemplate);
  module->Update(kStep);
  EXPECT_EQ(State(ids[0]), VFXLoadState::Loaded);
  EXPECT_EQ(State(ids[1]), VFXLoadState::Loaded);
  EXPECT_EQ(State(ids[2]), VFXLoadState::Waiting);
}

}  // namespace
}  // namespace vfx_testing
