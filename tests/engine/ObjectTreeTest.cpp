#include "engine/ObjectTree.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "engine/Asset.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Json;
using engine::Ref;

// A component with fields of several kinds, one of them a reference.
class Widget : public engine::Behaviour {
 public:
  int count = 0;
  float speed = 1.0f;
  std::string label;
  engine::Vector3 offset;
  std::vector<int> steps;
  Ref<GameObject> target;
  Ref<Widget> buddy;
  // What Awake saw: fields are in place before any Awake runs.
  int countAtAwake = -1;
  bool buddyAtAwake = false;

  void Transfer(engine::Serializer& s) override {
    s.Field("count", count);
    s.Field("speed", speed);
    s.Field("label", label);
    s.Field("offset", offset);
    s.Field("steps", steps);
    s.Field("target", target);
    s.Field("buddy", buddy);
  }

 protected:
  void Awake() override {
    countAtAwake = count;
    buddyAtAwake = static_cast<bool>(buddy);
  }
};

class ObjectTreeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::ComponentRegistry::Register<Widget>("Widget");
  }
};

const char* kTree = R"({
  "name": "Panel", "id": 1, "layer": 5,
  "transform": {"type": "Transform", "localPosition": [1, 2, 3]},
  "components": [{"type": "Widget", "id": 10, "count": 7, "label": "hi", "steps": [1, 2], "buddy": {"ref": 11},
                  "target": {"ref": 2}}],
  "children": [
    {"name": "Child", "id": 2, "active": false,
     "components": [{"type": "Widget", "id": 11, "speed": 2.5, "offset": [0, 1, 0], "buddy": {"ref": 10}}]}
  ]
})";

TEST_F(ObjectTreeTest, BuildsObjectsFieldsAndReferencesBeforeAwake) {
  GameObject* go = engine::InstantiateTree(Json::parse(kTree), nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Name(), "Panel");
  EXPECT_EQ(go->layer(), 5);
  EXPECT_EQ(go->transform()->LocalPosition(), engine::Vector3(1, 2, 3));
  auto* w = go->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->count, 7);
  EXPECT_EQ(w->label, "hi");
  EXPECT_EQ(w->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(w->countAtAwake, 7);
  EXPECT_TRUE(w->buddyAtAwake);  // a forward reference resolved before Awake
  GameObject* child = go->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(w->target.Get(), child);
  EXPECT_FALSE(child->activeSelf());
  auto* cw = child->GetComponent<Widget>();
  EXPECT_EQ(w->buddy.Get(), cw);
  EXPECT_EQ(cw->buddy.Get(), w);
  EXPECT_FLOAT_EQ(cw->speed, 2.5f);
  EXPECT_EQ(cw->countAtAwake, -1);  // inactive child: no Awake yet
}

TEST_F(ObjectTreeTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
  GameObject* outside = GameObject::Create("outside");
  GameObject* original = engine::InstantiateTree(Json::parse(kTree), nullptr);
  auto* w = original->GetComponent<Widget>();
  GameObject* child = original->transform()->GetChild(0)->gameObject();
  child->GetComponent<Widget>()->target = outside;
  GameObject* copy = engine::Instantiate(original);
  ASSERT_NE(copy, original);
  auto* cw = copy->GetComponent<Widget>();
  GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(cw->count, w->count);
  EXPECT_EQ(cw->target.Get(), copyChild);
  EXPECT_EQ(cw->buddy.Get(), copyChild->GetComponent<Widget>());
  EXPECT_EQ(copyChild->GetComponent<Widget>()->target.Get(), outside);
  EXPECT_EQ(copy->transform()->LocalPosition(), engine::Vector3(1, 2, 3));
}

TEST_F(ObjectTreeTest, ACopyWithoutChildrenKeepsItsReferencesToTheOriginalsChildren) {
  GameObject* original = engine::InstantiateTree(Json::parse(kTree), nullptr);
  GameObject* parent = GameObject::Create("parent");
  GameObject* copy = engine::InstantiateWithoutChildren(original, parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->Parent(), parent->transform());
  EXPECT_EQ(copy->transform()->ChildCount(), 0);
  EXPECT_EQ(original->transform()->ChildCount(), 1);
  auto* cw = copy->GetComponent<Widget>();
  ASSERT_NE(cw, nullptr);
  EXPECT_EQ(cw->count, 7);
  GameObject* child = original->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(cw->target.Get(), child);
  EXPECT_EQ(cw->buddy.Get(), child->GetComponent<Widget>());
}

TEST_F(ObjectTreeTest, UnknownTypesAndBadFieldsAreLoggedNotFatal) {
  GameObject* go = engine::InstantiateTree(
      Json::parse(R"({"name": "X", "components": [{"type": "Nope"}, {"type": "Widget", "count": "many"}]})"),
      nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Widget>()->count, 0);
  EXPECT_TRUE(m_log.Contains("unknown component type 'Nope'"));
  EXPECT_TRUE(m_log.Contains("'count'"));
  EXPECT_EQ(engine::InstantiateTree(Json::parse("[1]"), nullptr), nullptr);
}

TEST_F(ObjectTreeTest, TemplateAssetInstantiatesUnderAParentAndScenesBuildFromJson) {
  engine::Template* t = engine::Asset::Create<engine::Template>("panel", Json::parse(kTree));
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = t->Instantiate(parent->transform());
  GameObject* b = t->Instantiate(parent->transform());
  EXPECT_EQ(parent->transform()->ChildCount(), 2);
  EXPECT_NE(a, b);
  engine::Object::Destroy(t);
  Step();
  EXPECT_EQ(engine::Asset::LiveCount(), 0u);

  const Json scene = Json::parse(R"({"roots": [{"name": "A"}, {"name": "B"}]})");
  engine::SceneManager::RegisterScene("Data", [scene](engine::Scene&) { engine::BuildSceneFromJson(scene); });
  engine::SceneManager::LoadScene("Data");
  Step();
  EXPECT_EQ(GameObject::Find("B")->scene()->Name(), "Data");
}

}  // namespace
