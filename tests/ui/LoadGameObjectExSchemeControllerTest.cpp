// Scheme-driven template loading through the resource module: loading once
// or at every apply, releasing or hiding other schemes' instances, the
// ordered load (other applies ignored until its last entry answered, moving
// on past failed and cancelled requests), hiding with the component's
// enabled state and releasing at destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ResourceTestFixture.h"
#include "engine/GameObject.h"
#include "facade/LuaHelper.h"
#include "ui/LoadGameObjectExSchemeController.h"

namespace {

using namespace resource_testing;
using Data = LoadGameObjectExSchemeData;
using Controller = LoadGameObjectExSchemeController;

class LoadSchemeTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    AddTemplates(4);
    Start();
    parent = GameObject::Create("Parent")->transform();
  }

  // A data set loading the templates of those numbers (-1: a path with no template).
  Data Set(std::vector<int> templates) {
    Data d;
    for (int i : templates) {
      Data::LoadData load;
      load.path = i < 0 ? "ui/missing.prefab" : Path(i);
      load.parent = parent;
      d.loadDatas.datas.push_back(load);
    }
    return d;
  }
  Controller* NewController(std::vector<Data> sets) {
    GameObject* go = GameObject::Create("Loader", nullptr, std::make_unique<engine::Transform>(), false);
    auto* c = go->AddComponent<Controller>();
    c->datas = std::move(sets);
    go->SetActive(true);
    c->Initialize();
    return c;
  }
  void Settle(int frames = 12) { Frames(frames); }

  // The instance names of scheme i's handles ("-" before arrival or without one), and whether each is active.
  static std::vector<std::string> Names(Controller* c, int scheme) {
    std::vector<std::string> out;
    for (const auto& h : c->loadGameObjects[static_cast<size_t>(scheme)]) {
      GameObject* go = h->Item();
      out.push_back(go ? go->Name() + (go->activeSelf() ? "" : "(hidden)") : "-");
    }
    return out;
  }

  engine::Transform* parent = nullptr;
};

TEST_F(LoadSchemeTest, TheSameSchemeTwiceLoadsOnceAndReshowsOnlyWhenSomeSetHidesOthers) {
  Controller* c = NewController({Set({0}), Set({1})});
  c->ApplyScheme(0);
  ASSERT_EQ(c->loadGameObjects[0].size(), 1u) << "listed before the instance arrives";
  EXPECT_EQ(Names(c, 0), std::vector<std::string>{"-"});
  Settle();
  EXPECT_EQ(Names(c, 0), std::vector<std::string>{"T0"});
  EXPECT_EQ(c->loadGameObjects[0][0]->Item()->transform()->Parent(), parent);
  c->loadGameObjects[0][0]->SetActive(false);
  c->ApplyScheme(0);
  Settle();
  EXPECT_EQ(Names(c, 0), std::vector<std::string>{"T0(hidden)"}) << "no set hides others: not re-shown";

  Data hiding = Set({1});
  hiding.loadDatas.isHideOthers = true;
  Controller* h = NewController({Set({0}), hiding});
  EXPECT_TRUE(h->isPossibleHide);
  h->ApplyScheme(0);
  Settle();
  h->ApplyScheme(1);
  Settle();
  EXPECT_EQ(Names(h, 0), std::vector<std::string>{"T0(hidden)"});
  EXPECT_EQ(Names(h, 1), std::vector<std::string>{"T1"});
  h->ApplyScheme(0);
  Settle();
  EXPECT_EQ(Names(h, 0), std::vector<std::string>{"T0"}) << "shown again, not loaded again";
  EXPECT_EQ(h->curSchemeIndex, 0);
}

TEST_F(LoadSchemeTest, MultipleLoadAddsInstancesAtEveryApply) {
  Data again = Set({2, 3});
  again.loadDatas.isCanMulLoad = true;
  Controller* c = NewController({again});
  c->ApplyScheme(0);
  c->ApplyScheme(0);
  Settle();
  c->ApplyScheme(0);
  Settle();
  EXPECT_EQ(Names(c, 0), (std::vector<std::string>{"T2", "T3", "T2", "T3", "T2", "T3"}));
}

TEST_F(LoadSchemeTest, DeleteOthersReleasesTheirInstancesAndHideOthersOnlyHidesThem) {
  Data deleting = Set({1});
  deleting.loadDatas.isDeleteOthers = true;
  Controller* c = NewController({Set({0, 2}), deleting});
  c->ApplyScheme(0);
  Settle();
  engine::Ref<GameObject> first = c->loadGameObjects[0][0]->Item();
  ASSERT_TRUE(first.Get());
  c->ApplyScheme(1);
  Settle();
  EXPECT_TRUE(c->loadGameObjects[0].empty());
  EXPECT_EQ(Entry(0)->PooledCount(), 1u) << "returned to its pool";
  EXPECT_EQ(first->transform()->Parent(), rootCache);
  EXPECT_EQ(Names(c, 1), std::vector<std::string>{"T1"});

  // An apply that loads nothing (already loaded) still hides the others.
  Data hidingNothing;
  hidingNothing.loadDatas.isHideOthers = true;
  hidingNothing.loadDatas.datas.push_back({});
  hidingNothing.loadDatas.datas[0].path = Path(3);
  Controller* h = NewController({Set({0}), hidingNothing});
  h->ApplyScheme(0);
  Settle();
  h->ApplyScheme(1);
  h->ApplyScheme(1);
  Settle();
  EXPECT_EQ(Names(h, 0), std::vector<std::string>{"T0(hidden)"});
  EXPECT_EQ(Names(h, 1), std::vector<std::string>{"T3"});
}

TEST_F(LoadSchemeTest, AnOrderedLoadTakesOneEntryAtATimeAndIgnoresAppliesUntilTheLast) {
  Data ordered = Set({0, 1, 2});
  ordered.loadDatas.isInOrder = true;
  ordered.loadDatas.datas[1].isReset = true;
  Controller* c = NewController({ordered, Set({3})});
  c->ApplyScheme(0);
  EXPECT_EQ(c->curLoadDataIndex, 0);
  std::vector<size_t> listed;
  for (int i = 0; i < 30 && c->curLoadDataIndex >= 0; ++i) {
    listed.push_back(c->loadGameObjects[0].size());
    c->ApplyScheme(1);  // ignored while the load runs
    Frames();
  }
  EXPECT_EQ(c->curLoadDataIndex, -1);
  EXPECT_EQ(c->curSchemeIndex, 0);
  EXPECT_TRUE(c->loadGameObjects[1].empty());
  EXPECT_EQ(Names(c, 0), (std::vector<std::string>{"T0", "T1", "T2"}));
  // The count grew one entry at a time.
  for (size_t i = 1; i < listed.size(); ++i) EXPECT_LE(listed[i] - listed[i - 1], 1u);
  EXPECT_EQ(listed.front(), 1u);
  c->ApplyScheme(1);
  Settle();
  EXPECT_EQ(Names(c, 1), std::vector<std::string>{"T3"});
}

TEST_F(LoadSchemeTest, AnOrderedLoadMovesOnPastFailedAndCancelledRequests) {
  Data ordered = Set({-1, 0, 1, 2});
  ordered.loadDatas.isInOrder = true;
  Controller* c = NewController({ordered});
  c->ApplyScheme(0);
  // The missing template answers without an instance; the next entry follows.
  for (int i = 0; i < 30 && c->loadGameObjects[0].size() < 2; ++i) Frames();
  ASSERT_EQ(c->loadGameObjects[0].size(), 2u);
  EXPECT_EQ(c->curLoadDataIndex, 1);

  // A script cancels the waiting request by its id: the load moves on at the next frame.
  const int id = c->loadGameObjects[0][1]->Key();
  ASSERT_TRUE(module->IsPending(id));
  LuaHelper::CancelGameObject(id);
  Frames();
  EXPECT_EQ(c->curLoadDataIndex, 2);
  ASSERT_EQ(c->loadGameObjects[0].size(), 3u);

  // Cancelling every load drops the third's request: again the next frame moves on.
  LuaHelper::CancelLoad();
  Frames();
  EXPECT_EQ(c->curLoadDataIndex, 3);
  for (int i = 0; i < 30 && c->curLoadDataIndex >= 0; ++i) Frames();
  EXPECT_EQ(c->curLoadDataIndex, -1);
  EXPECT_EQ(Names(c, 0), (std::vector<std::string>{"-", "-", "-", "T2"}));
  Settle();
  EXPECT_EQ(Entry(0) ? Entry(0)->Reference() : 0, 0) << "a cancelled request leaves no instance behind";
}

TEST_F(LoadSchemeTest, DisablingHidesAndEnablingReshowsOnlyWithTheSwitch) {
  Data following = Set({0});
  following.loadDatas.isShowHideOnEnaDisable = true;
  Controller* c = NewController({following, Set({1})});
  c->ApplyScheme(0);
  Settle();
  c->SetEnabled(false);
  EXPECT_TRUE(c->isHasDisableHide);
  EXPECT_EQ(Names(c, 0), std::vector<std::string>{"T0(hidden)"});
  c->SetEnabled(true);
  EXPECT_FALSE(c->isHasDisableHide);
  EXPECT_EQ(Names(c, 0), std::vector<std::string>{"T0"});

  c->ApplyScheme(1);
  Settle();
  c->SetEnabled(false);
  EXPECT_FALSE(c->isHasDisableHide);
  EXPECT_EQ(Names(c, 1), std::vector<std::string>{"T1"});
  c->SetEnabled(true);
}

TEST_F(LoadSchemeTest, DestructionReleasesOnlyTheSetsThatAskForIt) {
  Data kept = Set({1});
  kept.loadDatas.isDestroyOnEnd = false;
  Controller* c = NewController({Set({0}), kept});
  c->ApplyScheme(0);
  Settle();
  c->ApplyScheme(1);
  Settle();
  engine::Ref<GameObject> released = c->loadGameObjects[0][0]->Item();
  engine::Ref<GameObject> stays = c->loadGameObjects[1][0]->Item();
  // A request still out when the controller goes: its instance never reaches the controller.
  Data late = Set({2});
  late.loadDatas.isDestroyOnEnd = false;
  Controller* other = NewController({late});
  other->ApplyScheme(0);
  engine::Object::DestroyImmediate(other->gameObject());
  engine::Object::DestroyImmediate(c->gameObject());
  Settle();
  EXPECT_EQ(released->transform()->Parent(), rootCache);
  EXPECT_EQ(stays->transform()->Parent(), parent);
  EXPECT_EQ(Entry(0)->PooledCount(), 1u);
  EXPECT_EQ(Entry(2) ? Entry(2)->Reference() : 0, 0);
}

TEST_F(LoadSchemeTest, BadIndexesAndEmptySetsLoadNothing) {
  Controller* c = NewController({Set({0}), Data()});
  for (int index : {-1, 2, 7}) c->ApplyScheme(index);
  EXPECT_EQ(c->curSchemeIndex, -1);
  c->ApplyScheme(1);
  EXPECT_EQ(c->curSchemeIndex, 1);
  Settle();
  EXPECT_TRUE(c->loadGameObjects[0].empty());
  EXPECT_TRUE(c->loadGameObjects[1].empty());
}

}  // namespace
