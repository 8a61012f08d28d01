// The material property modifier: the group checks and their messages,
// immediate entries through the slot's property block, fades from the last
// to the first with one completion call, keywords on the shared material,
// and the key-frame tool's group choice.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/render/MeshFilter.h"
#include "render/scene/MaterialPropertyModifier.h"
#include "render/scene/MaterialPropertyModifierKeyFrameTool.h"

namespace {

using engine::GameObject;
using engine::Vector4;
using Lumora::GameFramework::LuaFunction;
using Entry = MaterialPropertyModifier::PropertyModification;
using Type = MaterialPropertyModifier::PropertyType;

// Runs groups of property entries on one renderer and checks what lands in the slot's property
// block, on the shared material and in the log. The object starts inactive, so a test can fill the
// entry list, the groups and the slot index before Start activates it and the modifier wakes.
// ApplyBgGroupIndex then writes immediate entries at once and leaves fades to advance with the
// frames that Step runs. The completion reports back through counters in the fixture, which shows
// when, how often and with how many arguments it was called.
class MaterialPropertyModifierTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    shared = engine::Material::Create("Bg", engine::Shader::Create("Test/Bg", {"_A", "_B", "_C", "_Tint"}));
    auto* go = GameObject::Create("bg");
    // Must come before the components are added; on an active object the modifier would wake
    // before the test had configured it.
    go->SetActive(false);
    renderer = go->AddComponent<engine::MeshRenderer>();
    // Two slots make 0 and 1 the valid indices. Both hold the same material, so a change to the
    // material itself reaches both.
    renderer->SetSharedMaterials({shared, shared});
    modifier = go->AddComponent<MaterialPropertyModifier>();
  }
  void Start() { renderer->gameObject()->SetActive(true); }
  // A negative duration, the default, means an immediate entry. Zero or more makes it a fade from
  // value to the second number, so a duration of 0 still counts as an animation.
  static std::shared_ptr<Entry> Float(const char* name, float value, float to = 0.0f, float duration = -1.0f) {
    auto e = std::make_shared<Entry>();
    e->propertyName = name;
    e->floatValue = value;
    if (duration >= 0.0f) {
      e->isAnimation = true;
      e->animFloatValue = to;
      e->duration = duration;
    }
    return e;
  }
  // A completion that counts its calls and the frame time of the last.
  std::shared_ptr<LuaFunction> Completion() {
    // The function writes through the captured fixture pointer, so it must not be called once the
    // fixture is gone.
    return LuaFunction::FromNative([this](const LuaFunction::Arguments& args) {
      ++calls;
      callTime = engine::Time::GameTime();
      argCount = args.size();
      return std::any();
    });
  }
  // Reads the renderer's block for the modifier's current slot, not the material. A name that was
  // never written reads as 0, which the tests use as proof that an entry was not applied.
  float BlockFloat(const char* name) const {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block, modifier->materialIndex);
    return block.GetFloat(name);
  }
  Vector4 BlockVector(const char* name) const {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block, modifier->materialIndex);
    return block.GetVector(name);
  }

  engine::Material* shared = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  MaterialPropertyModifier* modifier = nullptr;
  std::shared_ptr<Lumora::GameFramework::LuaTable> self = std::make_shared<Lumora::GameFramework::LuaTable>();
  int calls = 0;
  float callTime = 0.0f;
  size_t argCount = 0;
};

TEST_F(MaterialPropertyModifierTest, AGroupAppliesItsEntriesAndReportsBadParts) {
  modifier->propertiesToModify = {Float("_A", 1.0f), Float("_B", 2.0f), Float("_C", 3.0f)};
  // Numbers in a group are one-based and may have spaces around them. 2 selects _B at index 1, 5
  // becomes index 4 and is past the three entries, and x adds no error of its own.
  modifier->modifyGroups = {"2, x ,5"};
  Start();
  // The error list is compared as a whole below, so messages from waking up must not be in it.
  m_log.Clear();
  modifier->ApplyBgGroupIndex(0, self, Completion());
  EXPECT_FLOAT_EQ(BlockFloat("_B"), 2.0f);
  EXPECT_FLOAT_EQ(BlockFloat("_A"), 0.0f);
  EXPECT_EQ(m_log.Messages(engine::LogType::Error), std::vector<std::string>{"索引4超出properties列表范围！"});
  Step(3);
  EXPECT_EQ(calls, 0) << "a group of immediate entries never calls back";
  EXPECT_EQ(modifier->m_onApplyCompleted, nullptr);
}

TEST_F(MaterialPropertyModifierTest, TheChecksComeInOrderAndKeepTheRunningGroup) {
  modifier->propertiesToModify = {Float("_A", 0.0f, 1.0f, 1.0f)};
  modifier->modifyGroups = {"1"};
  Start();
  modifier->ApplyBgGroupIndex(0, self, Completion());
  m_log.Clear();
  // Group indices are zero-based, unlike the numbers inside a group, so 1 is already past the
  // single group.
  modifier->ApplyBgGroupIndex(1, self, Completion());
  EXPECT_TRUE(m_log.Contains("索引1超出Group列表范围！"));
  EXPECT_EQ(modifier->animProperties.size(), 1u) << "a refused request leaves the running fade";

  // Group 0 is valid, which leaves the empty material in slot 0 as the reason for refusal.
  renderer->SetSharedMaterials({nullptr, shared});
  m_log.Clear();
  modifier->ApplyBgGroupIndex(0, self, Completion());
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: 索引0的材质为空！"));

  // This object is active, so the modifier wakes inside AddComponent and reports the missing
  // renderer before the log is cleared.
  auto* bare = GameObject::Create("bare")->AddComponent<MaterialPropertyModifier>();
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: 未找到Renderer组件！"));
  m_log.Clear();
  bare->ApplyBgGroupIndex(0, self, Completion());
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: Renderer为空！"));
  bare->SetFloatProperty("_A", 1.0f);
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: 未初始化或Renderer为空！"));
}

TEST_F(MaterialPropertyModifierTest, FadesEndTogetherWithOneCallInTheFrameAfterTheLongest) {
  auto tint = std::make_shared<Entry>();
  tint->propertyName = "_Tint";
  tint->propertyType = Type::Color;
  tint->colorValue = engine::Color(1, 0, 0, 1);
  // For a fading colour the start comes from colorValue and the target from vectorValue: red to
  // blue here, with alpha staying 1.
  tint->vectorValue = Vector4(0, 0, 1, 1);
  tint->isAnimation = true;
  tint->duration = 1.0f;
  modifier->propertiesToModify = {tint, Float("_A", 0.0f, 4.0f, 2.0f)};
  modifier->modifyGroups = {"1,2"};
  Start();
  modifier->ApplyBgGroupIndex(0, self, Completion());
  const float start = modifier->_startTime;
  // Half a second in, the one-second tint is half way, and _A is a quarter of the way from 0 to 4,
  // which is 1.
  Step(2, 0.25f);
  const Vector4 half = BlockVector("_Tint");
  EXPECT_NEAR(half.x, 0.5f, 1e-3f);
  EXPECT_NEAR(half.z, 0.5f, 1e-3f);
  EXPECT_NEAR(half.w, 1.0f, 1e-6f);
  EXPECT_NEAR(BlockFloat("_A"), 1.0f, 1e-3f);

  Step(5, 0.25f);  // 1.75 s in: the colour is done, the float fade is not
  EXPECT_EQ(calls, 0);
  // A finished fade leaves the list at once, while the completion waits for the longest one.
  EXPECT_EQ(modifier->animProperties.size(), 1u);
  Step(1, 0.25f);  // exactly 2 s: not more than the longest fade yet
  EXPECT_EQ(calls, 0);
  // At 2.25 s the elapsed time first exceeds 2. The fade is held at its end value; carried on
  // unclamped, _A would be 4.5 instead of 4.
  Step(1, 0.25f);
  ASSERT_EQ(calls, 1);
  EXPECT_GT(callTime - start, 2.0f);
  EXPECT_EQ(argCount, 1u) << "called with its table";
  EXPECT_FLOAT_EQ(BlockFloat("_A"), 4.0f);
  EXPECT_EQ(BlockVector("_Tint"), Vector4(0, 0, 1, 1));
  Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(MaterialPropertyModifierTest, ANewGroupStopsARunningFadeWhereItIs) {
  modifier->propertiesToModify = {Float("_A", 0.0f, 10.0f, 1.0f), Float("_B", 7.0f)};
  modifier->modifyGroups = {"1", "2"};
  Start();
  modifier->ApplyBgGroupIndex(0, self, Completion());
  // Thirty frames of a sixtieth are half of the one-second fade, so _A is stopped well short of
  // 10.
  Step(30, 1.0f / 60.0f);
  const float reached = BlockFloat("_A");
  modifier->ApplyBgGroupIndex(1, nullptr, nullptr);
  Step(60);
  EXPECT_FLOAT_EQ(BlockFloat("_A"), reached);
  EXPECT_FLOAT_EQ(BlockFloat("_B"), 7.0f);
  EXPECT_EQ(calls, 0) << "the replaced completion is never called";
}

TEST_F(MaterialPropertyModifierTest, AnOutOfRangeSlotBecomesZeroWithAWarning) {
  modifier->materialIndex = 3;
  // The slot index is checked on waking, so 3 had to be set before this call.
  Start();
  EXPECT_EQ(modifier->materialIndex, 0);
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: 材质索引3超出范围，将使用索引0"));
}

TEST_F(MaterialPropertyModifierTest, KeywordsChangeEveryUserOfTheMaterialAndMissingPropertiesWarn) {
  // This renderer has no modifier. It shows that a keyword goes onto the shared material itself,
  // whereas floats and colours stay in one renderer's block.
  auto* other = GameObject::Create("other")->AddComponent<engine::MeshRenderer>();
  other->SetSharedMaterial(shared);
  auto keyword = std::make_shared<Entry>();
  keyword->propertyName = "GLOW";
  keyword->propertyType = Type::Keyword;
  keyword->keywordName = "GLOW_ON";
  keyword->keywordEnabled = true;
  auto empty = std::make_shared<Entry>();
  modifier->propertiesToModify = {keyword, Float("_Missing", 1.0f), empty};
  // The empty entry comes last, so its message also proves that the missing property before it did
  // not end the pass.
  modifier->modifyGroups = {"1,2,3"};
  Start();
  m_log.Clear();
  modifier->ApplyBgGroupIndex(0, self, nullptr);
  EXPECT_TRUE(other->sharedMaterial()->IsKeywordEnabled("GLOW_ON"));
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: 材质 'Bg' 没有属性 '_Missing'"));
  EXPECT_TRUE(m_log.Contains("MaterialPropertyModifier: 属性名称为空，跳过"));
  modifier->SetKeyword("GLOW_ON", false);
  EXPECT_FALSE(shared->IsKeywordEnabled("GLOW_ON"));
}

TEST_F(MaterialPropertyModifierTest, TheKeyFrameToolAppliesOnChangesAbove0) {
  // Both entries write _A, so the value read back tells which group ran.
  modifier->propertiesToModify = {Float("_A", 1.0f), Float("_A", 2.0f)};
  modifier->modifyGroups = {"1", "2"};
  Start();
  auto* tool = renderer->gameObject()->AddComponent<MaterialPropertyModifierKeyFrameTool>();
  tool->materialPropertyModifier = modifier;
  tool->curIndex = 0;
  tool->OnDidApplyAnimationProperties();
  EXPECT_FLOAT_EQ(BlockFloat("_A"), 0.0f) << "-1 to 0 applies nothing";
  EXPECT_EQ(tool->lastIndex, 0);
  // The tool counts groups from 1 and keeps 0 for none: 2 becomes group index 1, whose entry
  // writes 2.0.
  tool->curIndex = 2;
  tool->OnDidApplyAnimationProperties();
  EXPECT_FLOAT_EQ(BlockFloat("_A"), 2.0f) << "2 applies the second group";
  // With the block wiped, a repeated apply would show up as 2 again.
  renderer->SetPropertyBlock(engine::MaterialPropertyBlock(), 0);
  tool->OnDidApplyAnimationProperties();
  EXPECT_FLOAT_EQ(BlockFloat("_A"), 0.0f) << "an unchanged index applies nothing";
}

}  // namespace
