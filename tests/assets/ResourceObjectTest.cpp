// Instance handles: the stored position, scale and active flag applied when
// the instance arrives, unloading while waiting or holding, failed requests,
// and the pooled component form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "assets/ResourceItem.h"
#include "assets/ResourceObject.h"
#include "assets/ResourceTestFixture.h"

namespace {

using namespace resource_testing;
using engine::Vector3;

class ResourceObjectTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    AddTemplates(1);
    Start();
  }
  // Runs frames until the handle holds an instance or gave up.
  void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 10 && !done(); ++i) Frames();
  }
};

// A derived handle as the map items are: counts its arrivals.
class CountingObject : public ResourceObject {
 public:
  // Counts before passing the call on, and counts failures too: a failed request arrives here with
  // a null instance.
  void OnLoaded(GameObject* go) override {
    ++arrivals;
    ResourceObject::OnLoaded(go);
  }
  int arrivals = 0;
};

TEST_F(ResourceObjectTest, AHandleAppliesItsStoredPositionScaleAndActiveFlagWhenTheInstanceArrives) {
  CountingObject handle;
  int called = 0;
  GameObject* parent = GameObject::Create("Map");
  handle.Load(Path(0), parent->transform(), [&](ResourceObject* h) {
    ++called;
    EXPECT_EQ(h, &handle);
    const GameObject* instance = h->Item();
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->activeSelf()) << "already applied when the callback runs";
  });
  // A positive key marks a waiting request. It returns to 0 on arrival, when nothing is left to
  // cancel.
  EXPECT_GT(handle.Key(), 0);
  // No instance exists yet, so this and the two setters below only store their values. IsActive
  // answers from the stored flag.
  handle.SetActive(false);
  handle.SetLocalPosition(1, 2, 3);
  handle.SetLocalScale(Vector3(2, 2, 2));
  EXPECT_FALSE(handle.IsActive());
  WaitFor([&] { return handle.Item() != nullptr; });
  GameObject* go = handle.Item();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(handle.Key(), 0);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(handle.arrivals, 1);
  EXPECT_EQ(go->transform()->Parent(), parent->transform());
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(go->transform()->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(go->transform()->LocalScale(), Vector3(2, 2, 2));

  // Held: the setters apply at once.
  handle.SetLocalPosition(Vector3(4, 5, 6));
  handle.SetActive(true);
  EXPECT_EQ(go->transform()->LocalPosition(), Vector3(4, 5, 6));
  EXPECT_TRUE(go->activeSelf());
  Frames(3);
  EXPECT_EQ(called, 1) << "the callback is one-shot";

  // Unchanged flag: nothing, even when someone else changed the instance.
  go->SetActive(false);
  // The handle compares with its own stored flag, which is already true, and so does not touch the
  // instance. A change made behind its back stays until the flag really changes.
  handle.SetActive(true);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(ResourceObjectTest, StoredValuesSurviveUnloadAndApplyToTheNextInstance) {
  ResourceObject handle;
  // Set before any Load: the values belong to the handle, not to an instance, so unloading does
  // not clear them.
  handle.SetLocalPosition(7, 8, 9);
  handle.SetActive(false);
  handle.Load(Path(0), nullptr, nullptr, false);
  GameObject* first = handle.Item();
  ASSERT_NE(first, nullptr) << "a synchronous request has arrived before Load returns";
  handle.Unload();
  EXPECT_EQ(handle.Item(), nullptr);
  EXPECT_EQ(first->transform()->Parent(), rootCache) << "returned under the cache root";
  EXPECT_EQ(Entry(0)->PooledCount(), 1u);
  EXPECT_EQ(Entry(0)->Reference(), 0);

  // The pooled instance is altered on purpose. If the handle did not apply its values again, the
  // reused object would show up active and at the origin.
  first->SetActive(true);
  first->transform()->SetLocalPosition(Vector3(0, 0, 0));
  handle.Load(Path(0), nullptr, nullptr, false);
  EXPECT_EQ(handle.Key(), 0) << "a cached template answers 0";
  ASSERT_EQ(handle.Item(), first) << "the pooled instance again";
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform()->LocalPosition(), Vector3(7, 8, 9));
  handle.Dispose();
  EXPECT_EQ(Entry(0)->Reference(), 0);
}

TEST_F(ResourceObjectTest, UnloadWhileWaitingCancelsTheRequestAndItsCallback) {
  ResourceObject handle;
  int called = 0;
  handle.Load(Path(0), nullptr, [&](ResourceObject*) { ++called; });
  // Saved first because Unload sets the handle's key to 0, and the old id is needed to ask about
  // the waiter.
  const int key = handle.Key();
  ASSERT_GT(key, 0);
  handle.Unload();
  EXPECT_EQ(handle.Key(), 0);
  EXPECT_FALSE(module->Waiters()->IsLive(key));
  Frames(5);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(handle.Item(), nullptr);
  // The load itself was not stopped: the template is cached, with no reference and no waiter.
  ASSERT_NE(Entry(0), nullptr);
  EXPECT_EQ(Entry(0)->Reference(), 0);
  EXPECT_EQ(Entry(0)->WaitCount, 0);
}

TEST_F(ResourceObjectTest, AHandleGoingAwayWhileWaitingIsNeverCalledBack) {
  auto handle = std::make_unique<CountingObject>();
  handle->Load(Path(0), nullptr, nullptr);
  // Destroying the handle must cancel its request, since the load goes on and would otherwise call
  // into freed memory.
  handle.reset();
  Frames(5);  // under the sanitizer a call into the gone handle would be caught
  EXPECT_EQ(Entry(0)->Reference(), 0);
}

TEST_F(ResourceObjectTest, AFailedRequestStillCallsBackWithNoInstance) {
  CountingObject handle;
  int called = 0;
  handle.Load("ui/none.prefab", nullptr, [&](ResourceObject* h) {
    ++called;
    EXPECT_EQ(h->Item(), nullptr);
  });
  // Waits for the callback rather than for an instance, which does not come here. Code that waits
  // for Item() alone would miss a failure.
  WaitFor([&] { return called > 0; });
  EXPECT_EQ(called, 1);
  EXPECT_EQ(handle.arrivals, 1);
  EXPECT_EQ(handle.Item(), nullptr);
  EXPECT_EQ(handle.Key(), 0);
  EXPECT_EQ(handle.Path(), "ui/none.prefab");
}

TEST_F(ResourceObjectTest, ItemsParentTheirInstanceAndArePooledWhenDisposed) {
  GameObject* map = GameObject::Create("Map");
  map->transform()->SetLocalPosition(Vector3(10, 0, 0));
  int called = 0;
  // With an empty name the object is named after the path, so "ui/t0.prefab" gives "t0". A given
  // name is used as it is, as the second Create shows.
  ResourceItem* item = ResourceItem::Create("", "ui/t0.prefab", map->transform(), [&](ResourceItem*) { ++called; });
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->gameObject()->Name(), "t0") << "the file name without its extension";
  EXPECT_EQ(item->transform()->Parent(), map->transform());
  EXPECT_FALSE(item->IsLoaded());
  WaitFor([&] { return item->IsLoaded(); });
  ASSERT_TRUE(item->IsLoaded());
  EXPECT_EQ(called, 1);
  EXPECT_EQ(item->Key(), 0);
  GameObject* instance = item->Item();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->transform()->Parent(), item->transform());
  item->SetActive(false);
  EXPECT_FALSE(item->IsVisible());
  item->SetActive(true);

  instance = item->Item();
  // The test compares with a count taken beforehand, since the item pool is reached through the
  // class and may already hold items.
  const size_t pooledItems = ResourceItem::PoolCount();
  // Two pools are involved: the instance returns to the module's pool for its template, and the
  // item object to the pool of ResourceItem. Both end up under the cache root.
  item->Dispose();
  EXPECT_FALSE(item->IsLoaded());
  EXPECT_EQ(instance->transform()->Parent(), rootCache);
  EXPECT_EQ(item->transform()->Parent(), rootCache);
  EXPECT_EQ(ResourceItem::PoolCount(), pooledItems + 1);
  EXPECT_EQ(Entry(0)->PooledCount(), 1u);

  // The last argument asks for a synchronous load, so with the template cached the item already
  // has its instance when Create returns.
  ResourceItem* again = ResourceItem::Create("Named", "ui/t0.prefab", map->transform(), nullptr, false);
  EXPECT_EQ(again, item) << "taken from the pool";
  EXPECT_EQ(again->gameObject()->Name(), "Named");
  EXPECT_EQ(again->Item(), instance) << "a synchronous request for a cached template";
  EXPECT_EQ(instance->transform()->Parent(), again->transform());
}

TEST_F(ResourceObjectTest, AnItemDisposedWhileWaitingCancelsItsRequest) {
  int called = 0;
  ResourceItem* item = ResourceItem::Create("W", "ui/t0.prefab", nullptr, [&](ResourceItem*) { ++called; });
  const int key = item->Key();
  ASSERT_GT(key, 0);
  // Disposing must cancel as well as pool the item: a late answer would otherwise reach an object
  // that may already serve another user.
  item->Dispose();
  EXPECT_FALSE(module->Waiters()->IsLive(key));
  Frames(5);
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(item->IsLoaded());
}

}  // namespace
