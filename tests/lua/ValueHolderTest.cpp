// The script-facing value holders as the scripts see them after Bind:
// CsValueListTransfer's accessors over set and unset lists, its fields,
// ComponentInfo, and values arriving from template data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/LuaEval.h"
#include "core/CoreFixture.h"
#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "facade/LuaBinder.h"
#include "lua/AnimationCurveList.h"
#include "lua/ComponentGatherer.h"
#include "lua/CsValueListTransfer.h"
#include "luabind/Convert.h"
#include "luabind/State.h"

namespace {

using Lumora::GameFramework::AnimationCurveList;
using Lumora::GameFramework::ComponentGatherer;
using Lumora::GameFramework::CsValueListTransfer;

// Checks one live CsValueListTransfer from both sides, comparing what a script reads or writes
// with what the C++ object holds. SetUp brings up the core, binds the classes into a fresh Lua
// state and publishes the component as the global h. A test can then fill a list through holder
// and read it through h, or assign in Lua and inspect holder. The last test leaves h aside and
// builds its own object from JSON, then clones it.
class ValueHolderTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    state = std::make_unique<cobalt::lua::State>();
    Lumora::GameFramework::LuaBinder::Bind(*state);
    holder = engine::GameObject::Create("holder")->AddComponent<CsValueListTransfer>();
    // PushValue leaves the component on top of the stack and lua_setglobal pops it, so the stack
    // ends as it began.
    cobalt::lua::PushValue(state->L(), holder);
    lua_setglobal(state->L(), "h");
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the state closes while the core is still up.
    state.reset();
    CoreTest::TearDown();
  }
  template <typename T>
  T Eval(const std::string& expr) {
    return testing_support::LuaEval<T>(*state, expr);
  }
  std::string ErrorOf(const std::string& code) { return testing_support::LuaErrorOf(*state, code); }

  std::unique_ptr<cobalt::lua::State> state;
  // Not owned by the fixture: it belongs to the game object made in SetUp and is not deleted here.
  CsValueListTransfer* holder = nullptr;
};

TEST_F(ValueHolderTest, StringListLengthAndIndexedReads) {
  holder->stringValues = cobalt::lua::MakeArray<std::string>({"one", "two", "three"});
  EXPECT_EQ(Eval<int>("h:GetStringValueLength()"), 3);
  EXPECT_EQ(Eval<std::string>("h:GetStringValueAt(2)"), "three");
  // Indices start at 0, so with three elements 2 reads the last one and 3, equal to the length, is
  // the first refused. The message names the index, the field and the length.
  EXPECT_NE(ErrorOf("h:GetStringValueAt(3)").find("index 3 is out of range for stringValues (length 3)"),
            std::string::npos);
  EXPECT_NE(ErrorOf("h:GetStringValueAt(-1)").find("out of range"), std::string::npos);
}

TEST_F(ValueHolderTest, UnsetListsAnswerNilButTheirLengthAndElementsRaise) {
  const char* kinds[] = {"Int", "Float", "String", "Bool", "Vector", "Vector4", "AnimationCurve", "GameObject"};
  // Each kind is a std::string so that + joins text; two bare literals could not be added. For
  // "Int" the three calls are h:GetIntValues(), h:GetIntValueLength() and h:GetIntValueAt(0).
  for (const std::string kind : kinds) {
    EXPECT_TRUE(Eval<bool>("h:Get" + kind + "Values() == nil")) << kind;
    EXPECT_NE(ErrorOf("h:Get" + kind + "ValueLength()").find("was never set"), std::string::npos) << kind;
    EXPECT_NE(ErrorOf("h:Get" + kind + "ValueAt(0)").find("was never set"), std::string::npos) << kind;
  }
  // An empty list is set: its length is 0 and every index is out of range.
  holder->intValues = cobalt::lua::MakeArray<int32_t>({});
  EXPECT_EQ(Eval<int>("h:GetIntValueLength()"), 0);
  // The same call raised "was never set" above. An empty list gives a different error, so a script
  // can tell the two states apart.
  EXPECT_NE(ErrorOf("h:GetIntValueAt(0)").find("out of range"), std::string::npos);
}

TEST_F(ValueHolderTest, ListsAreSharedWhileVectorElementsComeBackAsCopies) {
  holder->vectorValues = cobalt::lua::MakeArray<engine::Vector3>({{1, 2, 3}});
  holder->intValues = cobalt::lua::MakeArray<int32_t>({5, 6});
  // Both values are changed after being read. The write of 99 goes to a copy of the vector, while
  // ints[1] = 60 reaches the native list and turns {5, 6} into {5, 60}.
  state->DoString(R"(
    v = h:GetVectorValueAt(0)
    v.x = 99
    ints = h:GetIntValues()
    ints[1] = 60
    n, len = ints[0], #ints
  )");
  EXPECT_FLOAT_EQ(holder->vectorValues->at(0).x, 1.0f);
  EXPECT_EQ(holder->intValues->at(1), 60);  // the list itself, not a copy
  EXPECT_EQ(Eval<int>("n"), 5);
  EXPECT_EQ(Eval<int>("len"), 2);
  EXPECT_TRUE(Eval<bool>("h:GetIntValues() == ints and h.intValues == ints"));
}

TEST_F(ValueHolderTest, EveryKindReadsBackItsElements) {
  auto* target = engine::GameObject::Create("target");
  holder->floatValues = cobalt::lua::MakeArray<float>({0.5f});
  holder->boolValues = cobalt::lua::MakeArray<bool>({false, true});
  holder->vector4Values = cobalt::lua::MakeArray<engine::Vector4>({{1, 2, 3, 4}});
  // The line runs from value 0 at time 0 to value 10 at time 1, which is why Evaluate(0.5) gives 5
  // below.
  holder->curveValues = cobalt::lua::MakeArray<CsValueListTransfer::CurveRef>(
      {std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 1, 10))});
  holder->gameObjectValues = cobalt::lua::MakeArray<CsValueListTransfer::GameObjectRef>({target});
  EXPECT_FLOAT_EQ(Eval<float>("h:GetFloatValueAt(0)"), 0.5f);
  // Reads both elements, so a getter stuck on one answer would fail.
  EXPECT_TRUE(Eval<bool>("h:GetBoolValueAt(1) and not h:GetBoolValueAt(0)"));
  EXPECT_FLOAT_EQ(Eval<float>("h:GetVector4ValueAt(0).w"), 4.0f);
  EXPECT_FLOAT_EQ(Eval<float>("h:GetAnimationCurveValueAt(0):Evaluate(0.5)"), 5.0f);
  EXPECT_EQ(Eval<std::string>("h:GetGameObjectValueAt(0).name"), "target");
  EXPECT_EQ(Eval<int>("h:GetGameObjectValueLength()"), 1);
}

TEST_F(ValueHolderTest, FieldsAreReadAndWrittenFromLua) {
  // A Lua table assigned to a list field is converted to a native list. Assigning nil to a list
  // that is already unset is accepted without an error.
  state->DoString(R"(
    h.schemeId = 12
    h.key = 7
    h.detail = "designer note"
    h.intValues = { 3, 4, 5 }
    h.boolValues = nil
  )");
  EXPECT_EQ(holder->schemeId, 12);
  EXPECT_EQ(Eval<int>("h:GetKey()"), 7);
  EXPECT_EQ(holder->detail, "designer note");
  // Stops the test here on an unset list, because the next check dereferences it.
  ASSERT_TRUE(holder->intValues);
  EXPECT_EQ(*holder->intValues, (std::vector<int32_t>{3, 4, 5}));
  // The third table entry, at index 3 in Lua's own counting, is found at index 2 of the native
  // list.
  EXPECT_EQ(Eval<int>("h:GetIntValueAt(2)"), 5);
  // Elements are checked during the assignment itself, so a string in an integer list raises there
  // and not at a later read.
  EXPECT_NE(ErrorOf("h.intValues = { 'x' }").find("number expected"), std::string::npos);
}

TEST_F(ValueHolderTest, ComponentInfoHoldsTheNameAndComponentItWasMadeWith) {
  // The gatherer is added by the script to the same game object that carries h, which is how the
  // C++ side finds it below through holder->gameObject().
  state->DoString(R"(
    info = ComponentInfo.New("title", h)
    gatherer = h.gameObject:AddComponent(ComponentGatherer)
    gatherer.components = { info }
  )");
  EXPECT_EQ(Eval<std::string>("info.name"), "title");
  EXPECT_TRUE(Eval<bool>("info.component == h"));
  auto* gatherer = holder->gameObject()->GetComponent<ComponentGatherer>();
  ASSERT_NE(gatherer, nullptr);
  ASSERT_TRUE(gatherer->components);
  ASSERT_EQ(gatherer->components->size(), 1u);
  EXPECT_EQ(gatherer->components->at(0)->name, "title");
  // Compares pointers: the entry refers to the very component passed to New, not to a duplicate.
  EXPECT_EQ(gatherer->components->at(0)->component.Get(), holder);
  EXPECT_EQ(Eval<std::string>("gatherer.components[0].name"), "title");
}

TEST_F(ValueHolderTest, TemplatesFillTheHoldersAndLeaveOutListsUnset) {
  // The refs point at ids within this tree: 1 is the Panel object and 2 its CsValueListTransfer.
  // The gatherer's names and components are given as two lists and come back as one entry, pairing
  // "values" with component 2. No intValues key is present, which the unset check below relies on.
  const char* tree = R"({
    "name": "Panel", "id": 1,
    "components": [
      {"type": "CsValueListTransfer", "id": 2, "schemeId": 3, "key": 9, "stringValues": ["a", "b"],
       "vectorValues": [[1, 2, 3]], "curveValues": [{"keys": [[0, 1], [1, 3]]}], "gameObjectValues": [{"ref": 1}],
       "detail": "x"},
      {"type": "AnimationCurveList", "curves": [{"keys": [[0, 0, 0, 2], [1, 2, 2, 0]]}]},
      {"type": "ComponentGatherer", "componentNames": ["values"], "components": [{"ref": 2}]}
    ]
  })";
  engine::GameObject* go = engine::InstantiateTree(engine::Json::parse(tree), nullptr);
  ASSERT_NE(go, nullptr);
  auto* values = go->GetComponent<CsValueListTransfer>();
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->schemeId, 3);
  EXPECT_EQ(values->GetKey(), 9);
  EXPECT_EQ(values->GetStringValueAt(1), "b");
  EXPECT_EQ(values->GetGameObjectValueAt(0), go);
  // The second key puts value 3 at time 1.
  EXPECT_FLOAT_EQ(values->GetAnimationCurveValueAt(0)->Evaluate(1.0f), 3.0f);
  EXPECT_FALSE(values->intValues);  // not in the data: unset
  auto* curves = go->GetComponent<AnimationCurveList>();
  // The chain stops at the first null, so neither size() nor the at(0) below is reached without a
  // list.
  ASSERT_TRUE(curves && curves->curves && curves->curves->size() == 1);
  // Halfway between value 0 at time 0 and value 2 at time 1 the curve reads 1.
  EXPECT_FLOAT_EQ(curves->curves->at(0)->Evaluate(0.5f), 1.0f);
  auto* gatherer = go->GetComponent<ComponentGatherer>();
  ASSERT_TRUE(gatherer && gatherer->components && gatherer->components->size() == 1);
  EXPECT_EQ(gatherer->components->at(0)->name, "values");
  EXPECT_EQ(gatherer->components->at(0)->component.Get(), values);

  // What was read is written back the same way (clones go through it).
  engine::GameObject* copy = engine::Instantiate(go);
  auto* copied = copy->GetComponent<CsValueListTransfer>();
  ASSERT_TRUE(copied && copied->stringValues);
  // Compares the contents of the two lists, not their addresses.
  EXPECT_EQ(*copied->stringValues, *values->stringValues);
  EXPECT_FALSE(copied->intValues);
  // A reference to the object being cloned is redirected: the original's list names go, the
  // clone's names copy.
  EXPECT_EQ(copied->GetGameObjectValueAt(0), copy);
}

}  // namespace
