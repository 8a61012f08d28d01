// Quality-driven components: level rules, particle limits per level, the
// march simple mode over enabled and later-enabled marches, and the
// developer pins.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "render/quality/MarchSimpleMode.h"
#include "render/quality/QualityFixture.h"
#include "render/quality/QualityLevelCheater.h"
#include "render/quality/QualityMaxParticlesLevel.h"
#include "render/quality/QualityVisibleGroup.h"
#include "render/quality/QualityVisibleLevel.h"

namespace {

using namespace Lumora::GameFramework;
using engine::GameObject;
using L = QualitySettingLevel;

// Listed in rising numeric order, 0 for VERY_LOW up to 5 for CUSTOM. The expected values in the
// rules table are read by the same index, so a reordering here would shift those columns.
constexpr L kLevels[] = {L::VERY_LOW, L::LOW, L::MEDIUM, L::HIGH, L::VERY_HIGH, L::CUSTOM};

// Fills the five tuning rows before a test body runs, because the tests switch levels and a switch
// applies the row of the level. Components are built through NewLevel, get their Init from Step or
// from another component, and then follow SetCurrentSettingLevel without a further Step.
class QualityComponentsTest : public testing_support::QualityTest {
 protected:
  void SetUp() override {
    QualityTest::SetUp();
    FiveRows();
  }
  // A level component on its own object (its VisibleObject is added by Init).
  static QualityVisibleLevel* NewLevel(L level, QualityVisibleLevel::OpType op, GameObject* parent = nullptr) {
    // The rule is written after AddComponent but before the first frame, so Init already sees the
    // wanted level and comparison.
    auto* go = GameObject::Create("detail");
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* component = go->AddComponent<QualityVisibleLevel>();
    component->VisibleLevel = level;
    component->VisibleOp = op;
    return component;
  }
};

// The two rules are complements: GEqual HIGH holds for 3 to 5 and LEqual MEDIUM for 0 to 2. At a
// given level one object is shown and the other hidden, which checks both directions of the switch
// in one pass.
TEST_F(QualityComponentsTest, LevelRulesShowAndHideByTheCurrentSettingLevel) {
  QualityVisibleLevel* high = NewLevel(L::HIGH, QualityVisibleLevel::OpType::GEqual);
  QualityVisibleLevel* medium = NewLevel(L::MEDIUM, QualityVisibleLevel::OpType::LEqual);
  Step();  // first frame: Init, the target added
  ASSERT_TRUE(high->Target);
  for (L level : kLevels) {
    QualityHelper::SetCurrentSettingLevel(level);
    // CUSTOM counts as 5 in the comparison, above VERY_HIGH, so a GEqual HIGH object is shown
    // there whatever the custom row holds.
    const bool atLeastHigh = static_cast<int>(level) >= static_cast<int>(L::HIGH);
    EXPECT_EQ(high->gameObject()->activeSelf(), atLeastHigh) << static_cast<int>(level);
    EXPECT_EQ(medium->gameObject()->activeSelf(), !atLeastHigh) << static_cast<int>(level);
  }
  // Columns follow kLevels and the component's own level stays MEDIUM (2). The current level is
  // the left operand: Greater at HIGH asks 3 > 2 and is true, at MEDIUM 2 > 2 and is false.
  const std::pair<QualityVisibleLevel::OpType, std::vector<bool>> rules[] = {
      {QualityVisibleLevel::OpType::Greater, {false, false, false, true, true, true}},
      {QualityVisibleLevel::OpType::Equal, {false, false, true, false, false, false}},
      {QualityVisibleLevel::OpType::Less, {true, true, false, false, false, false}},
  };
  for (const auto& [op, expected] : rules) {
    // NeedVisible is asked directly with the level as its argument, so neither a level change nor
    // a frame is needed for the new comparison.
    medium->VisibleOp = op;
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(medium->NeedVisible(kLevels[i]), expected[i]) << static_cast<int>(op) << i;
  }
  // After UnInit the event no longer reaches it.
  high->UnInit();
  // The loop ended at CUSTOM with the object shown. VERY_LOW fails its rule (0 >= 3), so staying
  // active proves that the component has stopped listening.
  QualityHelper::SetCurrentSettingLevel(L::VERY_LOW);
  EXPECT_TRUE(high->gameObject()->activeSelf());
}

TEST_F(QualityComponentsTest, ParticleLimitsFollowTheLevelAndZeroHides) {
  auto* go = GameObject::Create("sparks");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  go->AddComponent<VisibleObject>();
  auto* limits = go->AddComponent<QualityMaxParticlesLevel>();
  // The position in the list is not the level's number: LOW is 1 but takes the first entry, 0, not
  // the 20. VERY_HIGH and CUSTOM both end at the last entry, 50.
  limits->MaxParticlesByLevel = {0, 20, 50};
  // Set before the first frame, so the limit of 0 has to come from Init itself and not from a
  // level change.
  QualityHelper::SetCurrentSettingLevel(L::LOW);
  Step();
  ASSERT_TRUE(limits->isInited());
  EXPECT_EQ(system->main().maxParticles(), 0);
  EXPECT_FALSE(go->activeSelf());
  QualityHelper::SetCurrentSettingLevel(L::VERY_HIGH);
  EXPECT_EQ(system->main().maxParticles(), 50);
  EXPECT_TRUE(go->activeSelf());
  // The value alone could not show a skipped write, since it is 50 before and after. The write
  // counter can.
  const int writes = system->main().maxParticlesWrites();
  QualityHelper::SetCurrentSettingLevel(L::CUSTOM);  // 50 again: not written
  EXPECT_EQ(system->main().maxParticlesWrites(), writes);
  EXPECT_TRUE(limits->IsSimpleModeCollect());

  // A single entry serves all six levels, and an empty list yields 0 instead of reading past its
  // end.
  limits->MaxParticlesByLevel = {30};
  for (L level : kLevels) EXPECT_EQ(limits->NeedMaxCount(level), 30);
  limits->MaxParticlesByLevel = {};
  EXPECT_EQ(limits->NeedMaxCount(L::HIGH), 0);

  // Without a VisibleObject it never subscribes (and adds none).
  auto* bare = GameObject::Create("bare");
  bare->AddComponent<engine::ParticleSystem>();
  auto* inactive = bare->AddComponent<QualityMaxParticlesLevel>();
  // 5 differs from the 1000 the system still reports below, so a limit applied by mistake would be
  // noticed.
  inactive->MaxParticlesByLevel = {5, 5, 5};
  Step();
  EXPECT_FALSE(inactive->isInited());
  EXPECT_EQ(bare->GetComponent<VisibleObject>(), nullptr);
  EXPECT_EQ(bare->GetComponent<engine::ParticleSystem>()->main().maxParticles(), 1000);
}

// The simple mode is a hide reason of its own beside the quality level, and an item is shown when
// neither hides it. The test starts at VERY_HIGH, where the three rules hold, so what disappears
// first is the mode's doing.
TEST_F(QualityComponentsTest, TheSimpleModeHidesTheItemsOfEnabledAndLaterEnabledMarches) {
  QualityHelper::SetCurrentSettingLevel(L::VERY_HIGH);
  auto* march = GameObject::Create("march");
  QualityVisibleLevel* flag = NewLevel(L::HIGH, QualityVisibleLevel::OpType::GEqual, march);
  QualityVisibleLevel* body = NewLevel(L::LOW, QualityVisibleLevel::OpType::GEqual, march);  // not collected
  QualityVisibleLevel* hiddenPart = NewLevel(L::MEDIUM, QualityVisibleLevel::OpType::GEqual, march);
  hiddenPart->gameObject()->SetActive(false);  // inactive children are collected too
  auto* mode = march->AddComponent<MarchSimpleMode>();
  // Collecting also initialises the items. No Step has run yet, so the isInited checks below can't
  // be satisfied by a first frame.
  mode->TryReCollect();
  ASSERT_EQ(mode->items.size(), 2u);
  EXPECT_TRUE(flag->isInited());
  EXPECT_TRUE(hiddenPart->isInited());

  MarchSimpleMode::SetEnable(true);
  EXPECT_FALSE(flag->gameObject()->activeSelf());
  EXPECT_TRUE(body->gameObject()->activeSelf());
  EXPECT_TRUE(flag->Target->SimpleMode());

  // A march enabled later picks the mode up as it is enabled.
  auto* later = GameObject::Create("later march");
  // Deactivated before the component is added, so that SetActive(true) is the moment the mode
  // becomes enabled, with its item list already filled by hand.
  later->SetActive(false);
  QualityVisibleLevel* laterFlag = NewLevel(L::HIGH, QualityVisibleLevel::OpType::GEqual, later);
  auto* laterMode = later->AddComponent<MarchSimpleMode>();
  laterMode->items.emplace_back(laterFlag);
  later->SetActive(true);
  EXPECT_FALSE(laterFlag->gameObject()->activeSelf());
  EXPECT_EQ(MarchSimpleMode::enabledCount(), 2);

  // Off: shown again unless another reason hides them.
  QualityHelper::SetCurrentSettingLevel(L::LOW);  // the quality level hides the flags too
  MarchSimpleMode::SetEnable(false);
  EXPECT_FALSE(flag->gameObject()->activeSelf());
  // HIGH satisfies both flags (3 >= 3). With the mode off as well no reason is left, and the level
  // change alone brings them back.
  QualityHelper::SetCurrentSettingLevel(L::HIGH);
  EXPECT_TRUE(flag->gameObject()->activeSelf());
  EXPECT_TRUE(laterFlag->gameObject()->activeSelf());

  // A disabled march leaves the set and stops following the level.
  laterMode->SetEnabled(false);
  EXPECT_EQ(MarchSimpleMode::enabledCount(), 1);
  EXPECT_FALSE(laterFlag->isInited());
  // The list already holds the two items, and a repeated call must not append them again.
  mode->TryReCollect();  // once only
  EXPECT_EQ(mode->items.size(), 2u);
}

// A pin fixes the level a component is judged by. Changing the override in the cheater's settings
// does not reach a component that is already pinned: it has to go through UnInit and Init, after
// which the next frame pins it with the new value.
TEST_F(QualityComponentsTest, APinnedComponentKeepsItsResultUntilItInitialisesAgain) {
  QualityHelper::SetCurrentSettingLevel(L::VERY_HIGH);
  auto* root = GameObject::Create("inspected");
  QualityVisibleLevel* detail = NewLevel(L::HIGH, QualityVisibleLevel::OpType::GEqual, root);
  auto* cheaterObject = GameObject::Create("cheater");
  auto* cheater = cheaterObject->AddComponent<QualityLevelCheater>();
  cheater->managedObjects.emplace_back(root);
  Step();  // the detail's Init, then the cheater's first frame pins it (HIGH by default)
  // An ASSERT, because the next statement indexes the list. The one entry belongs to the detail
  // found under the managed root.
  ASSERT_EQ(cheater->settings().size(), 1u);
  cheater->settings()[0].overrideLevel = L::VERY_LOW;
  detail->UnInit();
  detail->Init();  // unpinned
  Step();  // the late frame pins it again, to VERY_LOW now
  EXPECT_TRUE(detail->isLocked());
  EXPECT_FALSE(detail->gameObject()->activeSelf());
  // By the current level the rule would hold (4 >= 3). Judged by the pinned VERY_LOW it fails (0
  // >= 3), so the object stays hidden.
  QualityHelper::SetCurrentSettingLevel(L::VERY_HIGH);
  EXPECT_FALSE(detail->gameObject()->activeSelf()) << "the pinned level decides";
  EXPECT_TRUE(m_log.Contains("Start"));

  // A group initialises entries on inactive objects.
  auto* sleeping = NewLevel(L::MEDIUM, QualityVisibleLevel::OpType::GEqual);
  // Made inactive before its first frame, which leaves the group as the one to initialise it.
  sleeping->gameObject()->SetActive(false);
  auto* group = GameObject::Create("group")->AddComponent<QualityVisibleGroup>();
  group->items.emplace_back(sleeping);
  Step();
  EXPECT_TRUE(sleeping->isInited());
  EXPECT_TRUE(sleeping->Target->QualityLevelVisible());
}

}  // namespace
