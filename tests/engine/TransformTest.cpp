/*
 * Builds small object trees and checks what moves, reparenting and transform replacement do to
 * local values, world values and links between objects. World matrices and their inverses are
 * cached, so tests often read a value first, change the transform or one above it, and read again
 * to catch a stale cache. Two counters serve as evidence: a transform's change mark for poses and
 * the hierarchy epoch for structure. The fixture's log shows whether an operation was refused with
 * an error.
 */
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/HierarchyEpoch.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Compares by component with a tolerance of 1e-4, because rotations and matrix products leave
// small float errors.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public testing_support::EngineTest {};

// An empty behaviour: something to add, enable, disable and destroy that has no effects of its own
// on the hierarchy.
class Plain : public engine::Behaviour {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  child->transform()->SetLocalPosition(Vector3(0, 0, 1));
  // Yaw 90 turns local forward into world right; scale doubles the offset.
  ExpectNear(child->transform()->Position(), Vector3(12, 0, 0));
  // No scale was set on the child, so this is the parent's scale alone.
  ExpectNear(child->transform()->LossyScale(), Vector3(2, 2, 2));
  // Forward is a unit direction: the parent's rotation turns it, but the scale of 2 does not
  // lengthen it.
  ExpectNear(child->transform()->Forward(), Vector3(1, 0, 0));
  // A later parent move reaches the cached child matrix.
  parent->transform()->SetPosition(Vector3(0, 5, 0));
  // The child's offset is still (2, 0, 0) after rotation and scale, now added to the parent at (0,
  // 5, 0).
  ExpectNear(child->transform()->Position(), Vector3(2, 5, 0));
  // The child's own world position maps back to its local origin, so the inverse has followed the
  // parent's move too.
  ExpectNear(child->transform()->InverseTransformPoint(Vector3(2, 5, 0)), Vector3(0, 0, 0));
}

// The inverse is kept with the change mark: after each kind of move (of the
// transform, of a parent, of the chain above) it is made again, and it is
// always exactly the inverse of the world matrix of the moment.
TEST_F(TransformTest, TheKeptInverseFollowsEveryMove) {
  GameObject* root = GameObject::Create("root");
  GameObject* parent = GameObject::Create("p", root->transform());
  GameObject* other = GameObject::Create("other");
  other->transform()->SetPosition(Vector3(-7, 1, 0));
  engine::Transform* t = GameObject::Create("t", parent->transform())->transform();
  t->SetLocalPosition(Vector3(1, 2, 3));
  // A point away from the origin with three different components, so that a change of position,
  // rotation or scale shows up in its local coordinates.
  const Vector3 probe(4, -5, 6);
  struct Move {
    const char* what;
    std::function<void()> apply;
  };
  // The moves run in this order on the same objects and add up. The parent and root moves have to
  // come before "new parent": after it t no longer hangs below them, and moving them would leave
  // its mark alone. Both SetParent calls pass false to keep the local values; keeping the world
  // pose instead would leave the inverse as it was.
  const std::vector<Move> moves = {
      {"own position", [&] { t->SetLocalPosition(Vector3(3, 0, -1)); }},
      {"own rotation", [&] { t->SetLocalRotation(Quaternion::Euler(10, 20, 30)); }},
      {"own scale", [&] { t->SetLocalScale(Vector3(2, 0.5f, 3)); }},
      {"world position", [&] { t->SetPosition(Vector3(9, 9, 9)); }},
      {"parent position", [&] { parent->transform()->SetLocalPosition(Vector3(0, 4, 0)); }},
      {"root rotation", [&] { root->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"root scale", [&] { root->transform()->SetLocalScale(Vector3(4, 4, 4)); }},
      {"new parent", [&] { t->SetParent(other->transform(), false); }},
      {"no parent", [&] { t->SetParent(nullptr, false); }},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    // This read is needed for the test to mean anything: it fills the kept inverse just before the
    // move, so a missed refresh would show up as an old matrix.
    const Vector3 before = t->InverseTransformPoint(probe);  // makes the inverse
    const uint64_t mark = t->ChangeMark();
    EXPECT_EQ(t->ChangeMark(), mark) << "reading moves nothing";
    move.apply();
    EXPECT_NE(t->ChangeMark(), mark);
    // Computed directly from the current world matrix, independent of the kept inverse.
    const engine::Matrix4x4 fresh = t->LocalToWorldMatrix().Inverse();
    const engine::Matrix4x4& kept = t->WorldToLocalMatrix();
    // Exact equality is intended: the kept matrix has to be the result of the same calculation,
    // not merely close to it.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kept[i], fresh[i]) << i;
    const Vector3 after = t->InverseTransformPoint(probe);
    ExpectNear(after, fresh.MultiplyPoint3x4(probe));
    // Going to local space and back must return the probe, which ties TransformPoint and
    // InverseTransformPoint together.
    ExpectNear(t->TransformPoint(after), probe);
    // Guards the table itself: a move that left the pose unchanged would let a stale inverse pass
    // unnoticed.
    EXPECT_FALSE(after == before);
  }
}

TEST_F(TransformTest, SetParentKeepsWorldPositionOrLocalValues) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition(Vector3(1, 2, 3));
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition(Vector3(5, 5, 5));
  // With true the world position stays and the local one is worked out again. The parent has no
  // rotation or scale, so it is (5, 5, 5) - (1, 2, 3) = (4, 3, 2).
  a->transform()->SetParent(parent->transform(), true);
  ExpectNear(a->transform()->Position(), Vector3(5, 5, 5));
  ExpectNear(a->transform()->LocalPosition(), Vector3(4, 3, 2));
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition(Vector3(5, 5, 5));
  // With false the local (5, 5, 5) stays and the parent's (1, 2, 3) is added, so the object jumps
  // to (6, 7, 8).
  b->transform()->SetParent(parent->transform(), false);
  ExpectNear(b->transform()->Position(), Vector3(6, 7, 8));
}

TEST_F(TransformTest, HierarchyOperations) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  EXPECT_EQ(root->transform()->ChildCount(), 2);
  // Moving b to the front pushes a from index 0 to index 1.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("a"), a->transform());
  EXPECT_TRUE(a->transform()->IsChildOf(root->transform()));
  // A cycle is refused.
  root->transform()->SetParent(a->transform());
  EXPECT_EQ(root->transform()->Parent(), nullptr);
  // The refusal is reported as exactly one error and the tree is left as it was.
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  // Detached children live on as roots, so a can still be read below.
  root->transform()->DetachChildren();
  EXPECT_EQ(root->transform()->ChildCount(), 0);
  EXPECT_EQ(a->transform()->Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* a = GameObject::Create("a");
  // Only the parent is switched off. The object's own flag stays on, which is why it becomes
  // active again as soon as it leaves that parent.
  a->transform()->SetParent(off->transform());
  EXPECT_FALSE(a->activeInHierarchy());
  a->transform()->SetParent(nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(TransformTest, ReplacingTheTransformKeepsItsPlaceChildrenAndLocalValues) {
  // Taken before anything is created: the test ends by destroying its objects and expects this
  // count again, which would expose a replaced transform that was kept alive.
  const size_t liveBefore = engine::ObjectTable::LiveCount();
  GameObject* root = GameObject::Create("root");
  root->transform()->SetPosition(Vector3(100, 0, 0));
  // The siblings "first" and "last" put go in the middle, so a replacement attached at either end
  // would fail the index check.
  GameObject::Create("first", root->transform());
  GameObject* go = GameObject::Create("go", root->transform());
  GameObject::Create("last", root->transform());
  go->transform()->SetLocalPosition(Vector3(1, 2, 3));
  go->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  go->transform()->SetLocalScale(Vector3(2, 2, 2));
  GameObject* child = GameObject::Create("child", go->transform());
  GameObject* grandchild = GameObject::Create("grandchild", child->transform());
  child->transform()->SetLocalPosition(Vector3(0, 0, 1));
  // Places the child at (103, 2, 3): the root gives x = 100, go adds (1, 2, 3), and the child's
  // (0, 0, 1) is doubled and turned by yaw 90 into (2, 0, 0).
  const Vector3 childWorld = child->transform()->Position();  // cached on the old transform
  // A Ref notices that its object has been destroyed and then tests false; a plain pointer could
  // not be asked after the replacement.
  const engine::Ref<engine::Transform> old = go->transform();

  // The game object takes ownership of the new transform and hands back a plain pointer to it.
  engine::Transform* next = go->ReplaceTransform(std::make_unique<engine::RectTransform>());
  ASSERT_NE(dynamic_cast<engine::RectTransform*>(next), nullptr);
  EXPECT_FALSE(old);
  EXPECT_EQ(go->transform(), next);
  // The transform keeps the first place in the component list; the new one is not appended at the
  // end.
  EXPECT_EQ(go->Components().front().get(), next);
  EXPECT_EQ(next->gameObject(), go);
  EXPECT_EQ(next->Parent(), root->transform());
  EXPECT_EQ(next->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->ChildCount(), 3);
  ExpectNear(next->LocalPosition(), Vector3(1, 2, 3));
  ExpectNear(next->LocalScale(), Vector3(2, 2, 2));
  ExpectNear(next->LocalEulerAngles(), Vector3(0, 90, 0));
  ASSERT_EQ(next->ChildCount(), 1);
  EXPECT_EQ(child->transform()->Parent(), next);
  // The walk up from the grandchild passes through the new transform, so it reaches the root only
  // if both links, above and below, were rewired.
  EXPECT_EQ(grandchild->transform()->Root(), root->transform());
  ExpectNear(child->transform()->Position(), childWorld);
  // The children hang on the new one: they follow when it moves.
  next->SetLocalPosition(Vector3(1, 12, 3));
  // Local y went from 2 to 12 under a root without rotation or scale, so the child rises by 10 in
  // world space.
  ExpectNear(child->transform()->Position(), childWorld + Vector3(0, 10, 0));

  // A root keeps its place among the scene's roots.
  GameObject* second = GameObject::Create("second");
  // Created after second, so that second is not the last root and a replacement appended to the
  // list would be noticed.
  GameObject::Create("third");
  // Held by reference, not copied, so the search after the replacement sees the updated list.
  const auto& roots = second->scene()->RootTransforms();
  const auto at = std::find(roots.begin(), roots.end(), second->transform()) - roots.begin();
  engine::Transform* secondNext = second->ReplaceTransform(std::make_unique<engine::RectTransform>());
  EXPECT_EQ(secondNext->Parent(), nullptr);
  EXPECT_EQ(std::find(roots.begin(), roots.end(), secondNext) - roots.begin(), at);
  EXPECT_EQ(GameObject::Find("second"), second);

  engine::Object::DestroyImmediate(root);
  engine::Object::DestroyImmediate(second);
  // No pointer to this object was kept, so it is looked up by name.
  engine::Object::DestroyImmediate(GameObject::Find("third"));
  EXPECT_EQ(engine::ObjectTable::LiveCount(), liveBefore);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

// Lists made by walking the tree are kept while the hierarchy's epoch
// stands: every change such a walk would see moves it, poses and reads do not.
TEST_F(TransformTest, TheHierarchyEpochMovesOnStructureChangesOnly) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  // c starts under a and is moved under b by the "reparented" entry. That has to happen before a
  // is destroyed, or the later entries would use a destroyed c.
  GameObject* c = GameObject::Create("c", a->transform());
  Plain* behaviour = b->AddComponent<Plain>();
  // Filled in by the "component added" entry and used by "marked for destruction", so those two
  // must stay in that order.
  Plain* doomed = nullptr;
  struct Change {
    const char* what;
    bool moves;
    std::function<void()> apply;
  };
  // The entries share objects and run from top to bottom. Destroy counts as a change at the moment
  // of marking, before the component is actually removed. The last two entries set a state that is
  // already in force, which must not move the epoch.
  const std::vector<Change> changes = {
      {"child created", true, [&] { GameObject::Create("d", root->transform()); }},
      {"reparented", true, [&] { c->transform()->SetParent(b->transform(), false); }},
      {"sibling order", true, [&] { b->transform()->SetAsFirstSibling(); }},
      {"deactivated", true, [&] { a->SetActive(false); }},
      {"activated", true, [&] { a->SetActive(true); }},
      {"component added", true, [&] { doomed = c->AddComponent<Plain>(); }},
      {"behaviour disabled", true, [&] { behaviour->SetEnabled(false); }},
      {"behaviour enabled", true, [&] { behaviour->SetEnabled(true); }},
      {"marked for destruction", true, [&] { engine::Object::Destroy(doomed); }},
      {"component destroyed at once", true, [&] { engine::Object::DestroyImmediate(b->AddComponent<Plain>()); }},
      {"object destroyed at once", true, [&] { engine::Object::DestroyImmediate(a); }},
      {"transform replaced", true,
       [&] { b->ReplaceTransform(std::make_unique<engine::RectTransform>()); }},
      {"pose set", false, [&] { c->transform()->SetLocalPosition(Vector3(1, 2, 3)); }},
      {"rotation set", false, [&] { b->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }},
      {"world values read", false,
       [&] {
         c->transform()->LocalToWorldMatrix();
         c->transform()->InverseTransformPoint(Vector3(1, 1, 1));
       }},
      {"behaviour enabled as it is", false, [&] { behaviour->SetEnabled(true); }},
      {"active as it is", false, [&] { b->SetActive(true); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Read again before each entry, so each change is judged on its own. Only whether the epoch
    // moved is compared, not by how much, as one operation may move it several times.
    const uint64_t before = engine::HierarchyEpoch::Current();
    change.apply();
    EXPECT_EQ(engine::HierarchyEpoch::Current() != before, change.moves);
  }
}

}  // namespace
