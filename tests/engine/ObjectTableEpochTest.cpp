// The object table's destroy epoch: still while objects are made and while a
// deferred destroy waits for the frame's end, and on by exactly the number of
// objects that left the table, whichever way they were destroyed.
#include "engine/ObjectTableEpoch.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SpriteRenderer.h"

namespace {

using engine::GameObject;
using engine::ObjectTable;
using engine::ObjectTableEpoch;

class ObjectTableEpochTest : public testing_support::EngineTest {};

TEST_F(ObjectTableEpochTest, MovesByTheObjectsThatLeftTheTable) {
  const uint64_t start = ObjectTableEpoch::Current();
  GameObject* now = GameObject::Create("now");
  now->AddComponent<engine::SpriteRenderer>();
  GameObject* later = GameObject::Create("later");
  GameObject::Create("child", later->transform());
  EXPECT_EQ(ObjectTableEpoch::Current(), start) << "making objects moves nothing";

  size_t live = ObjectTable::LiveCount();
  engine::Object::DestroyImmediate(now);
  EXPECT_EQ(ObjectTableEpoch::Current() - start, live - ObjectTable::LiveCount());

  const uint64_t beforeDeferred = ObjectTableEpoch::Current();
  live = ObjectTable::LiveCount();
  engine::Object::Destroy(later);
  EXPECT_EQ(ObjectTableEpoch::Current(), beforeDeferred) << "still there until the frame ends";
  Step();
  EXPECT_GT(ObjectTableEpoch::Current(), beforeDeferred);
  EXPECT_EQ(ObjectTableEpoch::Current() - beforeDeferred, live - ObjectTable::LiveCount());
}

}  // namespace
