#include "engine/Transform.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/GameObject.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent->transform());
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->SetLocalScale(Vector3(2, 2, 2));
  child->transform()->SetLocalPosition(Vector3(0, 0, 1));
  // Yaw 90 turns local forward into world right; scale doubles the offset.
  ExpectNear(child->transform()->Position(), Vector3(12, 0, 0));
  ExpectNear(child->transform()->LossyScale(), Vector3(2, 2, 2));
  ExpectNear(child->transform()->Forward(), Vector3(1, 0, 0));
  // A later parent move reaches the cached child matrix.
  parent->transform()->SetPosition(Vector3(0, 5, 0));
  ExpectNear(child->transform()->Position(), Vector3(2, 5, 0));
  ExpectNear(child->transform()->InverseTransformPoint(Vector3(2, 5, 0)), Vector3(0, 0, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldPositionOrLocalValues) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition(Vector3(1, 2, 3));
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition(Vector3(5, 5, 5));
  a->transform()->SetParent(parent->transform(), true);
  ExpectNear(a->transform()->Position(), Vector3(5, 5, 5));
  ExpectNear(a->transform()->LocalPosition(), Vector3(4, 3, 2));
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition(Vector3(5, 5, 5));
  b->transform()->SetParent(parent->transform(), false);
  ExpectNear(b->transform()->Position(), Vector3(6, 7, 8));
}

TEST_F(TransformTest, HierarchyOperations) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  EXPECT_EQ(root->transform()->ChildCount(), 2);
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("a"), a->transform());
  EXPECT_TRUE(a->transform()->IsChildOf(root->transform()));
  // A cycle is refused.
  root->transform()->SetParent(a->transform());
  EXPECT_EQ(root->transform()->Parent(), nullptr);
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  root->transform()->DetachChildren();
  EXPECT_EQ(root->transform()->ChildCount(), 0);
  EXPECT_EQ(a->transform()->Parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* a = GameObject::Create("a");
  a->transform()->SetParent(off->transform());
  EXPECT_FALSE(a->activeInHierarchy());
  a->transform()->SetParent(nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
}

}  // namespace
