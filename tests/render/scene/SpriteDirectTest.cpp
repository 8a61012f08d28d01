// Sprite directions and object switching: layouts by direction and state,
// the state fall-back, out-of-range directions, template children kept or
// replaced, sprite switching by index and name, and the show/hide lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "render/scene/ShowHideObjectsOnEnableDisable.h"
#include "render/scene/SimpleSpriteController.h"
#include "render/scene/SpriteDirect.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Active = SpriteDirect::ActiveType;
using Type = SpriteDirect::ObjectType;

SpriteDirect::ChildDirectData Child(Active active, const Vector3& pos) {
  SpriteDirect::ChildDirectData d;
  d.activeType = active;
  d.mPos = pos;
  return d;
}

class SpriteDirectTest : public testing_support::CoreTest {
 protected:
  // Two directions; direction 0 has states 0 and 1, direction 1 states 1 and 0
  // (stored in that order), over two children a and b.
  void SetUp() override {
    CoreTest::SetUp();
    root = GameObject::Create("unit");
    a = GameObject::Create("a", root->transform());
    b = GameObject::Create("b", root->transform());
    direct = root->AddComponent<SpriteDirect>();
    direct->objects = {{a, Type::Normal}, {b, Type::Normal}};
    direct->collects.resize(2);
    direct->collects[0].directs = {
        {0, {Child(Active::Show, {1, 0, 0}), Child(Active::Hide, {2, 0, 0})}},
        {1, {Child(Active::Hide, {3, 0, 0}), Child(Active::Show, {4, 0, 0})}},
    };
    direct->collects[1].directs = {
        {1, {Child(Active::Show, {5, 0, 0}), Child(Active::Show, {6, 0, 0})}},
        {0, {Child(Active::Hide, {7, 0, 0}), Child(Active::None, {8, 0, 0})}},
    };
  }
  float Ax() const { return a->transform()->LocalPosition().x; }
  float Bx() const { return b->transform()->LocalPosition().x; }

  GameObject* root = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  SpriteDirect* direct = nullptr;
};

TEST_F(SpriteDirectTest, DirectionAndStatePickTheirLayout) {
  direct->SetDirect(0);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(Ax(), 1.0f);
  EXPECT_EQ(Bx(), 2.0f);
  direct->SetState(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(Ax(), 3.0f);
  direct->SetDirect(1);  // direction 1's layout for state 1 is stored first
  EXPECT_EQ(Ax(), 5.0f);
  EXPECT_EQ(Bx(), 6.0f);
  EXPECT_EQ(direct->GetCount(), 2);
}

TEST_F(SpriteDirectTest, TheCurrentStateAgainChangesNothing) {
  direct->SetDirect(0);
  a->transform()->SetLocalPosition({9, 9, 9});
  a->SetActive(false);
  direct->SetState(0);
  EXPECT_EQ(Ax(), 9.0f);
  EXPECT_FALSE(a->activeSelf());
}

TEST_F(SpriteDirectTest, AStateWithoutItsOwnLayoutShowsTheDirectionsFirst) {
  direct->SetState(2);  // applies direction 0: no layout of state 2
  EXPECT_EQ(Ax(), 1.0f);
  direct->SetDirect(1);
  EXPECT_EQ(Ax(), 5.0f);  // direction 1's first layout is its state 1
  EXPECT_EQ(Bx(), 6.0f);
}

TEST_F(SpriteDirectTest, AnOutOfRangeDirectionIsRememberedAndAppliesNothing) {
  direct->SetDirect(0);
  direct->SetDirect(-1);
  EXPECT_EQ(direct->m_dir, -1);
  direct->SetState(2);
  EXPECT_EQ(direct->m_state, 2);
  EXPECT_EQ(Ax(), 1.0f);
  EXPECT_EQ(Bx(), 2.0f);
  direct->SetDirect(5);
  EXPECT_EQ(Ax(), 1.0f);
  direct->SetDirect(1);  // a valid direction applies the remembered state (its first layout)
  EXPECT_EQ(Ax(), 5.0f);
}

TEST_F(SpriteDirectTest, AMissingChildEntryOrObjectIsSkipped) {
  direct->collects[0].directs[0].childs.pop_back();
  direct->objects[0].obj = nullptr;
  b->transform()->SetLocalPosition({9, 0, 0});
  direct->SetDirect(0);
  EXPECT_EQ(Bx(), 9.0f);  // no entry for b
  EXPECT_EQ(Ax(), 0.0f);  // a is not controlled any more
}

TEST_F(SpriteDirectTest, SpritesAndMeshesFollowTheLayout) {
  auto* texture = engine::Texture2D::Create(4, 4);
  engine::Sprite* sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
  auto* renderer = a->AddComponent<engine::SpriteRenderer>();
  auto* filter = b->AddComponent<engine::MeshFilter>();
  auto* mesh = new engine::Mesh("m");
  direct->objects = {{a, Type::Sprite}, {b, Type::Mesh}};
  direct->collects[0].directs[0].childs[0].mSprite = sprite;
  direct->collects[0].directs[0].childs[1].mMesh = mesh;
  direct->SetDirect(0);
  EXPECT_EQ(renderer->sprite(), sprite);
  EXPECT_EQ(filter->sharedMesh(), mesh);
  direct->SetState(1);  // the state 1 layout names neither
  EXPECT_EQ(renderer->sprite(), nullptr);
  EXPECT_EQ(filter->sharedMesh(), nullptr);
  engine::Object::DestroyImmediate(mesh);
}

TEST_F(SpriteDirectTest, SetAcitveReachesChildrenOutsideTheHierarchy) {
  GameObject* outside = GameObject::Create("outside");
  direct->objects.push_back({outside, Type::Normal});
  direct->SetAcitve(false);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(outside->activeSelf());
  direct->SetAcitve(true);
  EXPECT_TRUE(outside->activeSelf());
  EXPECT_TRUE(root->activeSelf());
}

TEST_F(SpriteDirectTest, UpdateChildBringsEveryLayoutToTheObjectCount) {
  direct->objects.push_back({GameObject::Create("c"), Type::Mesh});
  direct->collects[1].directs[0].childs.resize(5);
  direct->UpdateChild();
  for (const auto& collect : direct->collects) {
    for (const auto& layout : collect.directs) {
      ASSERT_EQ(layout.childs.size(), 3u);
      EXPECT_EQ(layout.childs[2].type, Type::Mesh);
      EXPECT_EQ(layout.childs[2].mScale, Vector3::One());
    }
  }
  EXPECT_EQ(direct->collects[0].directs[0].childs[0].mPos.x, 1.0f);  // kept
}

// A Template child: an editor-placed grandchild under the template's name
// (any case) stays; anything else is replaced, every time.
class SpriteDirectTemplateTest : public SpriteDirectTest {
 protected:
  void SetUp() override {
    SpriteDirectTest::SetUp();
    const engine::Json data = {{"name", "Flag"},
                               {"active", true},
                               {"components", engine::Json::array({{{"type", "MeshRenderer"}, {"id", 1}}})},
                               {"children", engine::Json::array()}};
    tmpl = engine::Asset::Create<engine::Template>("building_flag", data);
    direct->objects[0].type = Type::Template;
    for (auto& collect : direct->collects) {
      for (auto& layout : collect.directs) layout.childs[0].mTemplate = tmpl;
    }
    a->SetLayer(7);
  }
  GameObject* Grandchild() const { return a->transform()->ChildCount() ? a->transform()->GetChild(0)->gameObject() : nullptr; }
  engine::Template* tmpl = nullptr;
};

TEST_F(SpriteDirectTemplateTest, AnInstanceIsReplacedOnEveryApply) {
  direct->SetDirect(0);
  GameObject* first = Grandchild();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->layer(), 7);  // the child's layer reaches the instance's renderers
  const engine::Ref<GameObject> firstRef(first);
  direct->SetDirect(0);
  EXPECT_FALSE(firstRef);
  ASSERT_NE(Grandchild(), nullptr);
  EXPECT_EQ(a->transform()->ChildCount(), 1);
}

TEST_F(SpriteDirectTemplateTest, AGrandchildNamedLikeTheTemplateStays) {
  for (const char* name : {"building_flag", "Building_FLAG"}) {
    GameObject* placed = GameObject::Create(name, a->transform());
    direct->SetDirect(0);
    EXPECT_EQ(Grandchild(), placed) << name;
    EXPECT_EQ(a->transform()->ChildCount(), 1) << name;
    engine::Object::DestroyImmediate(placed);
  }
  GameObject* other = GameObject::Create("building_flag_old", a->transform());
  const engine::Ref<GameObject> otherRef(other);
  direct->SetDirect(0);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(a->transform()->ChildCount(), 1);
}

TEST_F(SpriteDirectTemplateTest, ALayoutWithoutATemplateOnlyRemovesTheGrandchild) {
  direct->SetDirect(0);
  ASSERT_NE(Grandchild(), nullptr);
  direct->collects[0].directs[1].childs[0].mTemplate = nullptr;
  direct->SetState(1);
  EXPECT_EQ(a->transform()->ChildCount(), 0);
}

TEST_F(SpriteDirectTest, LayoutsComeFromTemplateData) {
  GameObject* copy = engine::Instantiate(root);
  auto* loaded = copy->GetComponent<SpriteDirect>();
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetCount(), 2);
  ASSERT_EQ(loaded->objects.size(), 2u);
  EXPECT_EQ(loaded->objects[0].obj->Name(), "a");
  EXPECT_NE(loaded->objects[0].obj.Get(), a);  // the copy's own child
  loaded->SetDirect(1);  // state 0 in direction 1
  EXPECT_EQ(loaded->objects[1].obj->transform()->LocalPosition().x, 8.0f);
  EXPECT_FALSE(loaded->objects[0].obj->activeSelf());
}

class SimpleSpriteControllerTest : public testing_support::CoreTest {
 protected:
  engine::Sprite* NewSprite(const std::string& name) {
    auto* texture = engine::Texture2D::Create(2, 2);
    engine::Sprite* s = engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f});
    s->SetName(name);
    return s;
  }
};

TEST_F(SimpleSpriteControllerTest, ByIndexInsideTheListAndByNameTheLastMatch) {
  GameObject* go = GameObject::Create("icon");
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  auto* controller = go->AddComponent<SimpleSpriteController>();
  EXPECT_EQ(controller->spriteRenderer.Get(), renderer);  // its own renderer
  engine::Sprite* s0 = NewSprite("red");
  engine::Sprite* s1 = NewSprite("blue");
  engine::Sprite* s2 = NewSprite("red");
  controller->sprites = {s0, s1, s2};
  controller->SetSprite(1);
  EXPECT_EQ(renderer->sprite(), s1);
  for (int index : {3, -1}) {
    controller->SetSprite(index);
    EXPECT_EQ(renderer->sprite(), s1) << index;
  }
  controller->SetSprite(std::string("red"));
  EXPECT_EQ(renderer->sprite(), s2);
  controller->SetSprite(std::string("Red"));  // ordinal: no match
  EXPECT_EQ(renderer->sprite(), s2);
}

class ShowHideListsTest : public testing_support::CoreTest {};

TEST_F(ShowHideListsTest, EnableAndDisableShowAndHideTheirLists) {
  GameObject* host = GameObject::Create("host");
  host->SetActive(false);
  GameObject* x = GameObject::Create("x");
  GameObject* y = GameObject::Create("y");
  x->SetActive(false);
  auto* c = host->AddComponent<ShowHideObjectsOnEnableDisable>();
  c->showObjectsOnEnable = {x, nullptr};
  c->hideObjectsOnEnable = {y};
  c->showObjectsOnDisable = {y};
  c->hideObjectsOnDisable = {x};
  host->SetActive(true);
  EXPECT_TRUE(x->activeSelf());
  EXPECT_FALSE(y->activeSelf());
  host->SetActive(false);
  EXPECT_FALSE(x->activeSelf());
  EXPECT_TRUE(y->activeSelf());
}

}  // namespace
