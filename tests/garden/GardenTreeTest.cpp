// The garden's trees: template paths by stage and form, the state records
// and their commands, shakes that survive a hidden chunk, timed falls, trees
// held back by fog, the tree refresh, wrapped cells, and the road of a
// felled tree from the scripts' call to the reachable-tree list.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "fx/avatar/AnimatorProxy.h"
#include "garden/GardenDefine.h"
#include "garden/GardenFixture.h"

namespace {

using namespace garden_testing;
using Op = GardenTreeOperation;
using Status = GardenTreeAnimatorClipStatus;
using Record = GardenItemManager::GardenTreeStatusInfo;

constexpr int32_t kW = 20;
const std::string kFolder = "scene/garden/scenery/tree/";

// Does no range check: Id(-1, 0) is -1. Wrapping is left to the commands under test.
int32_t Id(int32_t x, int32_t z) { return x + z * kW; }

TEST(GardenDefineTest, TreePathsFollowTheStageAndTheForm) {
  struct Case {
    int32_t state;
    bool model;
    std::string path;
  };
  // In the sprite form, state 0 gives stage 1, while states 1 and 4 both give stage 2. In the
  // model form state 4 gives stage 4, and state 0 gives stage 1 as there is no stage 0.
  for (const Case& c : {Case{0, false, "f/tree3051_sprite.prefab"}, Case{4, false, "f/tree3052_sprite.prefab"},
                        Case{1, false, "f/tree3052_sprite.prefab"}, Case{4, true, "f/tree3054.prefab"},
                        Case{0, true, "f/tree3051.prefab"}}) {
    EXPECT_EQ(GardenDefine::GetTreePathByState(c.state, "f/tree305.prefab", c.model), c.path) << c.state << c.model;
  }
  // The doubled word before the number collapses to one, the folder is kept, and state 2 is
  // appended to 712.
  EXPECT_EQ(GardenDefine::GetTreePathByState(2, "a/b/treetree712.prefab", true), "a/b/tree7122.prefab");
  // These have a letter among the digits, too few digits, no tree name, and no text at all. Each
  // must yield no path rather than a wrong one.
  for (const char* bad : {"f/treeX05.prefab", "f/tree30.prefab", "f/rock.prefab", ""}) {
    EXPECT_EQ(GardenDefine::GetTreePathByState(0, bad, false), "") << bad;
  }
}

// Loading is done by hand here: Trees builds a scene whose tree objects wait for an instance, and
// Arrive delivers one through OnLoaded. A test thus decides exactly when a resource is there.
class GardenTreeTest : public GardenTest {
 protected:
  // Trees of the model tree305 on the given cells, filled and out of the fog.
  GardenScene Trees(const std::vector<engine::Vector2Int>& cells, const std::vector<int32_t>& fogCells = {}) {
    gf::GardenDescription g = EmptyGarden(kW, 10);
    g.items = {{9, "tree305"}};
    for (const auto& c : cells) g.AddTree(c.x, c.y, 20, -10, 1, 1);
    g.fogCells = fogCells;
    GardenScene s = Garden(g);
    // The order matters: the fill writes the trees into the mask, and the refresh then makes
    // objects for those that are out of the fog.
    s.controller->FillFullTree();
    s.controller->RefreshNoneFogTreeLoad();
    return s;
  }
  // Returns null when the cell has no object or when the object is not a tree, and many tests use
  // that null as proof of removal.
  GardenItemTree* Tree(GardenScene& s, int32_t x, int32_t z) {
    return dynamic_cast<GardenItemTree*>(s.items->ItemAt(Id(x, z)));
  }
  // An instance with a proxy in front of an animator whose fall clip lasts fall seconds.
  engine::GameObject* Instance(float fall = 1.5f) {
    // The animator and its proxy sit on a child, so a tree has to search below the root to find
    // them. The clip called cutting serves the shake and die serves the fall.
    auto* go = engine::GameObject::Create("tree");
    auto* rig = engine::GameObject::Create("rig");
    rig->transform()->SetParent(go->transform(), false);
    auto* controller = engine::RuntimeAnimatorController::Create("tree_ctrl");
    controller->AddClip(engine::AnimationClip("idle", 1.0f));
    controller->AddClip(engine::AnimationClip("cutting", 0.5f));
    controller->AddClip(engine::AnimationClip("die", fall));
    auto* animator = rig->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    auto* proxy = rig->AddComponent<AnimatorProxy>();
    proxy->animator = animator;
    return go;
  }
  // Delivers an instance to the tree object of a cell.
  engine::GameObject* Arrive(GardenScene& s, int32_t x, int32_t z, float fall = 1.5f) {
    GardenItemTree* tree = Tree(s, x, z);
    EXPECT_NE(tree, nullptr) << x << "," << z;
    // The expectation above does not end the test, so this return prevents a call through a null
    // pointer.
    if (!tree) return nullptr;
    engine::GameObject* go = Instance(fall);
    tree->OnLoaded(go);
    return go;
  }
  static std::string Playing(engine::GameObject* go) {
    auto* animator = go ? go->GetComponentInChildren<engine::Animator>() : nullptr;
    return animator ? animator->GetCurrentAnimatorStateInfo(0).name : "";
  }
};

TEST_F(GardenTreeTest, AShownTreeLoadsItsFirstSpriteStageAndItsArrivalMakesItsRecord) {
  GardenScene s = Trees({{3, 3}});
  GardenItemTree* tree = Tree(s, 3, 3);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Path(), kFolder + "tree3051_sprite.prefab");
  EXPECT_NEAR(tree->LocalPosition().x, 3.2f, 1e-5f) << "offset by hundredths of a cell";
  EXPECT_NEAR(tree->LocalPosition().z, 2.9f, 1e-5f);
  EXPECT_EQ(tree->Reference, 1);
  // Having an object is not enough for a state record, which appears with the first delivered
  // instance.
  EXPECT_EQ(s.items->TreeStatus(Id(3, 3)), nullptr) << "no record before the first arrival";
  Arrive(s, 3, 3);
  Record* record = s.items->TreeStatus(Id(3, 3));
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->ResLoadComplete);
  EXPECT_EQ(record->ItemTree(), tree);
  EXPECT_NE(tree->Proxy(), nullptr) << "found on a child";
  // The key path stays without stage and form, unlike Path(), so it remains the same while the
  // tree grows.
  EXPECT_EQ(tree->KeyPath(), kFolder + "tree305.prefab");
  EXPECT_FLOAT_EQ(tree->GetAnimationDurationTime(Status::GardenTreeAnimatorClipStatus_Fall), 1.5f);
}

TEST_F(GardenTreeTest, ClipLengthsComeFromTheProxysAnimatorAndAreCached) {
  GardenItemTree bare;
  bare.InitTreeState(kFolder + "tree305.prefab");
  // Three outcomes are told apart in this test: 0 without a proxy, the real length when the clip
  // exists, and 1 second when a proxy is there but its controller lacks the clip.
  EXPECT_EQ(bare.GetAnimationDurationTime(Status::GardenTreeAnimatorClipStatus_Fall), 0.0f) << "no proxy";
  bare.PlayAnimatorStatus(Status::GardenTreeAnimatorClipStatus_Shake, 0.5f, true);  // ignored
  EXPECT_EQ(bare.CurPlayStatus(), Status::GardenTreeAnimatorClipStatus_Idl);

  GardenItemTree tree;
  tree.InitTreeState(kFolder + "tree305.prefab");
  engine::GameObject* go = Instance(2.0f);
  tree.OnLoaded(go);
  tree.RefreshAnimCtrl();
  EXPECT_FLOAT_EQ(tree.GetAnimationDurationTime(Status::GardenTreeAnimatorClipStatus_Fall), 2.0f);
  EXPECT_FLOAT_EQ(tree.GetAnimationDurationTime(Status::GardenTreeAnimatorClipStatus_Shake), 0.5f);
  auto* animator = go->GetComponentInChildren<engine::Animator>();
  // A second clip of the same name but 9 seconds long is added after the first query. The answer
  // stays at 2 seconds because the length is not looked up again.
  animator->runtimeAnimatorController()->AddClip(engine::AnimationClip("die", 9.0f));
  EXPECT_FLOAT_EQ(tree.GetAnimationDurationTime(Status::GardenTreeAnimatorClipStatus_Fall), 2.0f) << "cached";

  GardenItemTree without;
  without.InitTreeState(kFolder + "tree305.prefab");
  engine::GameObject* plain = engine::GameObject::Create("plain");
  auto* other = engine::RuntimeAnimatorController::Create("other");
  other->AddClip(engine::AnimationClip("idle", 3.0f));
  auto* otherAnimator = plain->AddComponent<engine::Animator>();
  otherAnimator->SetRuntimeAnimatorController(other);
  plain->AddComponent<AnimatorProxy>()->animator = otherAnimator;
  without.OnLoaded(plain);
  without.RefreshAnimCtrl();
  EXPECT_FLOAT_EQ(without.GetAnimationDurationTime(Status::GardenTreeAnimatorClipStatus_Fall), 1.0f)
      << "a proxy without the clip";
  // The same status again is not replayed unless forced.
  without.PlayAnimatorStatus(Status::GardenTreeAnimatorClipStatus_Shake, 0.0f, false);
  // The status is taken over although this controller has no clip for it.
  EXPECT_EQ(without.CurPlayStatus(), Status::GardenTreeAnimatorClipStatus_Shake);
  // These trees were made on the stack and not by the manager, so the test has to give back their
  // instances itself.
  tree.Unload();
  without.Unload();
}

TEST_F(GardenTreeTest, StagesOnlyRiseWithinAFormAndALockedTreeKeepsItsModelForm) {
  GardenScene s = Trees({{3, 3}});
  engine::GameObject* first = Arrive(s, 3, 3);
  GardenItemTree* tree = Tree(s, 3, 3);
  // State 4 is sprite stage 2, so the path changes and a new instance is needed. The record keeps
  // the raw 4, as checked below.
  s.controller->SetTreeState(3, 3, 4);
  EXPECT_EQ(tree->Path(), kFolder + "tree3052_sprite.prefab");
  EXPECT_EQ(tree->Item(), nullptr) << "the old instance went back to its pool";
  (void)first;
  tree->OnLoaded(Instance());
  Record* record = s.items->TreeStatus(Id(3, 3));
  // Once the new instance arrives, the change of resource has moved to LastOperation and playing
  // the animation is the current operation.
  EXPECT_EQ(record->Operation, Op::GardenTreeOperation_ChangeAnimation);
  EXPECT_EQ(record->LastOperation, Op::GardenTreeOperation_ChangeRes);
  EXPECT_EQ(record->StageData, 4);

  engine::GameObject* shown = tree->Item();
  const float began = record->BeginStatusTime;
  // Lets game time pass. If one of the ignored commands rewrote BeginStatusTime, it would now
  // differ from the saved value.
  Step(1, 0.25f);
  // An equal stage and two lower ones, all of which must be ignored. Stage 0 would even have
  // another sprite path, so reloading it would show.
  for (int32_t stage : {4, 2, 0}) {
    s.controller->SetTreeState(3, 3, stage);
    EXPECT_EQ(tree->Item(), shown) << "stage " << stage << " reloads nothing";
  }
  EXPECT_EQ(record->StageData, 4);
  EXPECT_EQ(record->BeginStatusTime, began) << "and changes nothing";
  EXPECT_EQ(record->Operation, Op::GardenTreeOperation_ChangeAnimation);

  s.controller->LockTree(3, 3, true);
  // Locking switches to the model form, and the path uses the recorded state 4 directly.
  EXPECT_EQ(tree->Path(), kFolder + "tree3054.prefab");
  tree->OnLoaded(Instance());
  EXPECT_EQ(record->LastOperation, Op::GardenTreeOperation_ChangeResByModel);
  EXPECT_TRUE(record->UseModel);
  shown = tree->Item();
  s.controller->LockTree(3, 3, true);
  EXPECT_EQ(tree->Item(), shown) << "locked again: no change";
  s.controller->SetTreeState(3, 3, 5);
  EXPECT_EQ(tree->Path(), kFolder + "tree3055.prefab") << "a sprite-form command keeps the model form";
}

TEST_F(GardenTreeTest, AShakeGivenWhileTheChunkIsHiddenPlaysWhenItIsShown) {
  GardenScene s = Trees({{3, 3}});
  // The view is made small enough that moving the camera between (3, 3) and (15, 15) changes which
  // 10-cell chunk is shown.
  s.camera->SetOrthographicSize(0.5f);
  s.cameraRoot->SetLocalPosition({3, 0, 3});
  Step();
  engine::GameObject* go = Arrive(s, 3, 3);
  s.cameraRoot->SetLocalPosition({15, 0, 15});
  Step(2);
  ASSERT_EQ(Tree(s, 3, 3), nullptr) << "hidden with its chunk";
  Record* record = s.items->TreeStatus(Id(3, 3));
  ASSERT_NE(record, nullptr);
  // The record outlives the hidden object. The cleared flag says that no instance is there to play
  // on, so the next command just changes the record.
  EXPECT_FALSE(record->ResLoadComplete);
  // The actor's proxy comes from a separate instance, because the tree's own one is gone at this
  // point.
  AnimatorProxy* actor = Instance()->GetComponentInChildren<AnimatorProxy>();
  s.controller->SetTreeShake(3, 3, true, actor);
  EXPECT_EQ(record->TreeAnimatorStatus, Status::GardenTreeAnimatorClipStatus_Shake);
  (void)go;
  s.cameraRoot->SetLocalPosition({3, 0, 3});
  Step();
  engine::GameObject* back = Arrive(s, 3, 3);
  EXPECT_TRUE(record->ResLoadComplete);
  // OnLoaded reads the status from the record, so the new instance starts with the shake and not
  // with idle.
  EXPECT_EQ(Playing(back), "cutting") << "the shake came back with the tree";

  // The tree reset: shaking trees back to idle.
  s.items->Reset();
  EXPECT_EQ(record->TreeAnimatorStatus, Status::GardenTreeAnimatorClipStatus_Idl);
  EXPECT_EQ(Playing(back), "idle");
}

TEST_F(GardenTreeTest, AFallIsRemovedAtTheFirstTenthFrameAfterItsClipAndTheDeadTreeRefusesCommands) {
  GardenScene s = Trees({{3, 3}});
  engine::GameObject* go = Arrive(s, 3, 3, 1.5f);
  const float start = engine::Time::GameTime();
  s.items->SetTreeFall(3, 3);
  Record* record = s.items->TreeStatus(Id(3, 3));
  // The end time is the start plus the length of the die clip, 1.5 seconds. The removal below
  // depends on it.
  EXPECT_FLOAT_EQ(record->EndStatusTime, start + 1.5f);
  EXPECT_EQ(Playing(go), "die");
  int frames = 0;
  // The limit of 100 frames stops the loop if the tree is not removed. At 0.05 seconds a frame
  // that is 5 seconds, well beyond the clip.
  while (Tree(s, 3, 3) && frames < 100) {
    // Removal happens on frames divisible by ten, and only after the end time. A tree still there
    // after such a frame has missed its turn.
    const bool due = engine::Time::FrameCount() % 10 == 0 && engine::Time::GameTime() > start + 1.5f;
    EXPECT_FALSE(due) << "still there on a due frame " << engine::Time::FrameCount();
    Step(1, 0.05f);
    ++frames;
  }
  ASSERT_EQ(Tree(s, 3, 3), nullptr);
  EXPECT_EQ(engine::Time::FrameCount() % 10, 0);
  EXPECT_GT(engine::Time::GameTime(), start + 1.5f);
  // After the clip ends, the next tenth frame is at most ten frames of 0.05 seconds away, so
  // removal comes no more than half a second late.
  EXPECT_LT(engine::Time::GameTime(), start + 1.5f + 10 * 0.05f + 0.001f);
  EXPECT_TRUE(record->IsTreeDead);
  EXPECT_EQ(record->ItemTree(), nullptr);

  errors.clear();
  s.items->SetTreeShake(3, 3, true, nullptr);
  // The message ends with the cell id, here 3 + 3 * 20 = 63.
  EXPECT_EQ(errors, (std::vector<std::string>{"树已死亡，不能再控制了" + std::to_string(Id(3, 3))}));
  // A dead tree is never shown again.
  s.items->RefreshTrees();
  EXPECT_EQ(Tree(s, 3, 3), nullptr);
}

TEST_F(GardenTreeTest, AFoggedTreeWaitsUntilItsSquareIsClear) {
  std::vector<int32_t> fog;
  // Fogs the 3 x 3 square around (8, 8). The second tree at (3, 3) is clear and shows that the
  // refresh itself works.
  for (int z = 7; z <= 9; ++z) {
    for (int x = 7; x <= 9; ++x) fog.push_back(Id(x, z));
  }
  GardenScene s = Trees({{8, 8}, {3, 3}}, fog);
  EXPECT_NE(Tree(s, 3, 3), nullptr);
  EXPECT_EQ(Tree(s, 8, 8), nullptr);
  EXPECT_TRUE(s.items->IsWaitingForFog(Id(8, 8)));
  s.controller->RefreshNoneFogTreeLoad();
  EXPECT_EQ(Tree(s, 8, 8), nullptr) << "still fogged";
  // The square around (9, 9) covers 8 to 10, so it frees (8, 8) itself while row 7 and column 7
  // keep their fog. The waiting tree is not created by this call but by the refresh after it.
  s.fog->ClearTreeFog(9, 9, false);  // lifts a corner of its square
  s.controller->RefreshNoneFogTreeLoad();
  EXPECT_NE(Tree(s, 8, 8), nullptr);
  EXPECT_FALSE(s.items->IsWaitingForFog(Id(8, 8)));
}

TEST_F(GardenTreeTest, TheTreeRefreshFollowsTheMaskAndLeavesShownTreesAlone) {
  GardenScene s = Trees({{3, 3}, {4, 3}, {12, 12}});
  GardenItemTree* kept = Tree(s, 3, 3);
  ASSERT_NE(kept, nullptr);
  Arrive(s, 4, 3);
  s.mask->SetItem(4, 3, 1, 1, 0);  // the mask loses the tree: object and record go
  EXPECT_EQ(Tree(s, 4, 3), nullptr);
  // Cleared by hand in the mask's bytes: the refresh removes the object but keeps the record.
  Arrive(s, 12, 12);
  // Writes the G byte of the texel directly: id 252 * 3 + 1 = 757. This goes round SetItem, so no
  // felling runs and the refresh has to notice the change by itself.
  s.texture->GetPixelData()[static_cast<size_t>(Id(12, 12)) * 3 + 1] = 0;
  s.items->RefreshTrees();
  EXPECT_EQ(Tree(s, 3, 3), kept) << "a shown tree the mask still marks is left alone";
  EXPECT_EQ(Tree(s, 12, 12), nullptr);
  ASSERT_NE(s.items->TreeStatus(Id(12, 12)), nullptr);
  // The record is not marked dead, which is what allows the tree to come back once the mask marks
  // it again.
  EXPECT_FALSE(s.items->TreeStatus(Id(12, 12))->IsTreeDead);
  s.texture->GetPixelData()[static_cast<size_t>(Id(12, 12)) * 3 + 1] = 1;
  s.items->RefreshTrees();
  EXPECT_NE(Tree(s, 12, 12), nullptr) << "marked again: shown again";

  s.controller->SetAllClear();
  EXPECT_EQ(Tree(s, 3, 3), nullptr) << "the all-clear removes the visible trees";
  EXPECT_EQ(Tree(s, 12, 12), nullptr);
}

TEST_F(GardenTreeTest, CommandsWrapTheirCellIntoTheMapAndRemovalDoesNot) {
  GardenScene s = Trees({{kW - 1, 0}});
  Arrive(s, kW - 1, 0);
  s.items->SetTreeShake(-1, 0, true, nullptr);
  EXPECT_EQ(s.items->TreeStatus(Id(kW - 1, 0))->TreeAnimatorStatus, Status::GardenTreeAnimatorClipStatus_Shake);
  // Both coordinates wrap separately, -1 to 19 and 20 to 0. Taking the raw id instead would give
  // -1 + 400 = 399, which is cell (19, 19).
  s.items->ChangeTreeRes(-1, kW, 3);
  EXPECT_EQ(s.items->TreeStatus(Id(kW - 1, 0))->StageData, 3) << "(-1, 20) is (19, 0)";
  // Removal uses the coordinates as given, so (-1, 0) matches no tree and the one at (19, 0) keeps
  // its record.
  s.items->RemoveTree(-1, 0);
  EXPECT_NE(s.items->TreeStatus(Id(kW - 1, 0)), nullptr);
  EXPECT_FALSE(s.items->TreeStatus(Id(kW - 1, 0))->IsTreeDead);
}

TEST_F(GardenTreeTest, TheRoadOfAFelledTree) {
  // A row of three trees; the middle one is enclosed on neither side, its
  // fog square holds fog and its tree fog group one more cell.
  gf::GardenDescription g = EmptyGarden(kW, 10);
  g.items = {{9, "tree305"}};
  for (int x = 4; x <= 6; ++x) g.AddTree(x, 5, 0, 0, 1, 1);
  for (int z = 4; z <= 6; ++z) {
    for (int x = 4; x <= 6; ++x) g.fogCells.push_back(Id(x, z));
  }
  g.fogCells.push_back(Id(15, 15));
  // The group is stored under the tree's cell id, 5 + 5 * 20 = 105, and lists cell 315. Felling
  // the tree clears that distant cell along with its own square.
  g.treeFogs = {{static_cast<uint16_t>(Id(5, 5)), {static_cast<uint16_t>(Id(15, 15))}}};
  GardenScene s = Garden(g);
  s.controller->FillFullTree();
  s.controller->RefreshNoneFogTreeLoad();
  ASSERT_EQ(Tree(s, 5, 5), nullptr) << "under fog";
  // Clears 3 to 5 both ways, enough to show the tree at (5, 5). (6, 6) stays fogged, so step (3)
  // has something left to clear.
  s.fog->ClearTreeFog(4, 4, false);
  s.controller->RefreshNoneFogTreeLoad();
  engine::GameObject* go = Arrive(s, 5, 5, 0.5f);
  ASSERT_NE(go, nullptr);
  Step();
  // The flag is reset by hand so that finding it set in step (5) can be put down to this felling.
  s.controller->m_changeUnSurroundTrees = false;
  const int32_t before = s.controller->GetTreeCount();

  // (1) the scripts fell it.
  s.controller->SetTreeFall(5, 5);
  // (2) the mask no longer has it.
  EXPECT_FALSE(s.mask->HasTree(5, 5));
  EXPECT_EQ(s.controller->GetTreeCount(), before - 1);
  // (3) its fog square and its group are clear.
  EXPECT_EQ(s.fog->CellTexel(6, 6)[3], 0);
  EXPECT_EQ(s.fog->CellTexel(15, 15)[3], 0);
  EXPECT_FALSE(s.fog->HasFog(5, 5));
  // (4) it falls, and the tick after its clip removes it for good.
  Record* record = s.items->TreeStatus(Id(5, 5));
  EXPECT_EQ(record->TreeAnimatorStatus, Status::GardenTreeAnimatorClipStatus_Fall);
  EXPECT_EQ(Playing(go), "die");
  // Twenty frames of 0.05 seconds make one second. The clip takes half of it, and the remaining
  // ten frames are sure to include one divisible by ten.
  Step(20, 0.05f);
  EXPECT_EQ(Tree(s, 5, 5), nullptr);
  EXPECT_TRUE(record->IsTreeDead);
  // (5) the reachable list lost it and its flag is set.
  const auto& list = s.controller->GetUnSurroundTrees();
  EXPECT_EQ(std::find(list.begin(), list.end(), engine::Vector2Int(5, 5)), list.end());
  // The neighbour must still be listed, so the felling took out one entry and did not empty the
  // list.
  EXPECT_NE(std::find(list.begin(), list.end(), engine::Vector2Int(4, 5)), list.end());
  EXPECT_TRUE(s.controller->m_changeUnSurroundTrees);
  // The smoothing of the next frames kept the exact fog.
  EXPECT_FALSE(s.fog->IsDirty());
  // Asked again after the extra frames, because fog smoothed back in from the neighbouring cells
  // would show up here.
  EXPECT_FALSE(s.fog->HasFog(5, 5));
}

}  // namespace
