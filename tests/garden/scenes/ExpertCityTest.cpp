// Expert-city tools: the room previews over rooms and wall nodes 0 to 20, the
// wall marks' poses, the generated fall tweens and their timing, the effects
// added once by Play, and the marks' clipboard text copied and pasted.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Animation.h"
#include "engine/Asset.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/ParticleSystem.h"
#include "fx/tween/MatrixTween.h"
#include "garden/scenes/ExpertCityRoomRootTool.h"
#include "garden/scenes/ExpertCityWallAnimMark.h"
#include "garden/scenes/ExpertCityWallAnimTransformSetter.h"
#include "render/scene/ParticleTextureController.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Type = ExpertCityWallAnimMarkType;

// Tests below look children up by position, so the order of these calls matters.
GameObject* Child(GameObject* parent, const std::string& name) {
  return GameObject::Create(name, parent->transform());
}

// A building with rooms 0 to 20, each with its own wall nodes 0 to 20 under model and
// hideable_walls. Everything starts active, so a test sees just what a preview changed.
class ExpertCityRoomTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* root = GameObject::Create("building");
    tool = root->AddComponent<ExpertCityRoomRootTool>();
    // Both loops include 20, and the children are made in number order, so a child's index equals
    // its room or wall number until one is destroyed.
    for (int r = 0; r <= 20; ++r) {
      GameObject* room = Child(root, tool->GetRoomName(r));
      GameObject* holder = Child(Child(room, "model"), "hideable_walls");
      for (int h = 0; h <= 20; ++h) Child(holder, tool->GetRoomHideNodeName(r, h));
    }
  }
  // Looks up by position and not by name: after room 02 is destroyed, Room(2) is room 03.
  GameObject* Room(int r) const { return tool->transform()->GetChild(r)->gameObject(); }
  // The two GetChild(0) calls step through model and hideable_walls, so this must not be used on a
  // room whose wall holder is gone.
  GameObject* Wall(int r, int h) const { return Room(r)->transform()->GetChild(0)->GetChild(0)->GetChild(h)->gameObject(); }
  ExpertCityRoomRootTool* tool = nullptr;
};

TEST_F(ExpertCityRoomTest, NamesCarryTwoDigits) {
  EXPECT_EQ(tool->GetRoomName(3), "expertcity_building_room_03");
  EXPECT_EQ(tool->GetRoomName(12), "expertcity_building_room_12");
  EXPECT_EQ(tool->GetRoomHideNodeName(12, 3), "expertcity_building_room_12_03");
}

// A count of 2 shows rooms 0, 1 and 2, three in all, since room 0 comes on top of the count. In a
// shown room the walls numbered 0 to 2 are hidden, as each stands towards a room that exists.
TEST_F(ExpertCityRoomTest, PreviewExistRoomShowsBuiltRoomsAndHidesWallsFacingThem) {
  tool->roomExistCount = 2;
  tool->PreviewExistRoom();
  for (int r = 0; r <= 20; ++r) EXPECT_EQ(Room(r)->activeSelf(), r <= 2) << r;
  for (int h = 0; h <= 20; ++h) EXPECT_EQ(Wall(1, h)->activeSelf(), h > 2) << h;
}

TEST_F(ExpertCityRoomTest, AMissingRoomStopsThePreviewAndARoomWithoutWallsIsSkipped) {
  tool->roomExistCount = 2;
  engine::Object::DestroyImmediate(Room(2));
  tool->PreviewExistRoom();
  // The message says that the preview failed because the room does not exist, and names it.
  EXPECT_TRUE(m_log.Contains("预览已建成房间失败，房间不存在expertcity_building_room_02"));
  // Room 5 would have been hidden by a full run; it is still active because the preview ended at
  // the missing room 02.
  EXPECT_TRUE(Room(5)->activeSelf());

  tool->roomExistCount = 3;  // now the child at index 2 is room 03
  // Removes the whole wall holder of room 01, which still sits at index 1.
  engine::Object::DestroyImmediate(Room(1)->transform()->GetChild(0)->GetChild(0)->gameObject());
  tool->PreviewExistRoom();
  EXPECT_TRUE(m_log.Contains("隐藏墙体节点不存在expertcity_building_room_01"));
  // With the earlier count of 2 wall 3 stayed visible, so its hiding comes from this second run.
  // Room 0 is handled before the run reaches the missing room 02.
  EXPECT_FALSE(Wall(0, 3)->activeSelf());
  EXPECT_TRUE(Wall(0, 4)->activeSelf());
}

TEST_F(ExpertCityRoomTest, TargetHideAndShowPreviews) {
  tool->roomTargetIndex = 4;
  // Hidden beforehand, so the check below proves that the target preview turns the room's walls
  // back on as well.
  Wall(4, 7)->SetActive(false);
  tool->PreviewTargetRoom();
  for (int r = 0; r <= 20; ++r) EXPECT_EQ(Room(r)->activeSelf(), r == 4) << r;
  EXPECT_TRUE(Wall(4, 7)->activeSelf());
  tool->HideAllRoom();
  for (int r = 0; r <= 20; ++r) EXPECT_FALSE(Room(r)->activeSelf());
  // Hidden for the same reason: ShowAllRoom must bring back walls and not just rooms.
  Wall(9, 1)->SetActive(false);
  tool->ShowAllRoom();
  for (int r = 0; r <= 20; ++r) EXPECT_TRUE(Room(r)->activeSelf());
  EXPECT_TRUE(Wall(9, 1)->activeSelf());
}

// One building part with three marks: a wall, a vertical effect and a ground piece. The two
// templates are small trees with just the nodes and components that Play adjusts.
class ExpertCityWallTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    building = GameObject::Create("part");
    setter = building->AddComponent<ExpertCityWallAnimTransformSetter>();
    wall = AddMark("wall_a", Type::Wall, 7);
    wall->transform()->SetLocalPosition(Vector3(1, 0, 2));
    vertical = AddMark("pillar_fx", Type::VerticalEffect, 1);
    ground = AddMark("ground_a", Type::Ground, 3);
    // The ground piece has its own delay of 2 s in place of the one its fall index of 3 would
    // give.
    ground->IsSpecialFallDelay = true;
    ground->SpecialFallDelay = 2.0f;
    // Lets the generate test see that an Animation on the model is switched off.
    ground->transform()->GetChild(0)->gameObject()->AddComponent<engine::Animation>();
    setter->SmokeTemplate = engine::Asset::Create<engine::Template>("smoke", engine::Json::parse(R"({
      "name": "smoke", "components": [{"type": "ParticleSystem"}],
      "children": [{"name": "puff", "components": [{"type": "ParticleSystem"}]}]})"));
    // The tests walk this tree by index: inner is the root's first child, sparks is inner's first
    // child and beam its second, with t1 and t2 below beam.
    setter->VerticalEffectTemplate = engine::Asset::Create<engine::Template>("beam_fx", engine::Json::parse(R"({
      "name": "beam_fx", "children": [{"name": "inner", "children": [
        {"name": "sparks", "components": [{"type": "ParticleSystem"}]},
        {"name": "beam", "children": [
          {"name": "t1", "components": [{"type": "ParticleTextureController"}]},
          {"name": "t2", "components": [{"type": "ParticleTextureController"}]}]}]}]})"));
  }

  // The model is created as the mark's first child, where Model() looks for it. Effects that Play
  // adds go below the model, so that position holds.
  ExpertCityWallAnimMark* AddMark(const std::string& name, Type type, int fallIndex) {
    GameObject* go = Child(building, name);
    Child(go, name + "_model");
    auto* mark = go->AddComponent<ExpertCityWallAnimMark>();
    mark->Type = type;
    mark->FallIndex = fallIndex;
    return mark;
  }
  GameObject* Model(ExpertCityWallAnimMark* mark) const { return mark->transform()->GetChild(0)->gameObject(); }

  GameObject* building = nullptr;
  ExpertCityWallAnimTransformSetter* setter = nullptr;
  ExpertCityWallAnimMark* wall = nullptr;
  ExpertCityWallAnimMark* vertical = nullptr;
  ExpertCityWallAnimMark* ground = nullptr;
};

// At the start pose the pieces are scaled to zero and the wall stands 4 higher, at y 4 instead of
// 0. The final pose restores scale one and the wall's old position.
TEST_F(ExpertCityWallTest, TheStartAndFinalPoses) {
  setter->SetAnimInitPosScale();
  EXPECT_EQ(wall->transform()->LocalScale(), Vector3::Zero());
  EXPECT_EQ(wall->transform()->LocalPosition(), Vector3(1, 4, 2));
  EXPECT_EQ(ground->transform()->LocalScale(), Vector3::Zero());
  EXPECT_EQ(ground->transform()->LocalPosition(), Vector3::Zero());
  setter->SetOriginalPosScale();
  EXPECT_EQ(wall->transform()->LocalScale(), Vector3::One());
  EXPECT_EQ(wall->transform()->LocalPosition(), Vector3(1, 0, 2));
}

// Generating only prepares the pieces, with their tweens disabled; Play hides the models and
// starts the delays.
TEST_F(ExpertCityWallTest, GeneratedTweensStartEachFallAfterItsDelay) {
  setter->GenerateWallAnimComponentNew();
  EXPECT_TRUE(m_log.Contains("生成子节点墙体动画组件完成，请手动保存"));
  auto* wallTween = wall->gameObject()->GetComponent<UITween::MatrixTweenActive>();
  ASSERT_NE(wallTween, nullptr);
  EXPECT_FALSE(wallTween->enabled());
  // Fall index 7 gives 0.7 s, a tenth of a second for each index step.
  EXPECT_FLOAT_EQ(wallTween->ForwardDuration, 0.7f);
  EXPECT_EQ(wallTween->ActiveObject.Get(), Model(wall)->transform());
  auto* groundEnable = ground->gameObject()->GetComponent<UITween::MatrixTweenComponentEnable>();
  ASSERT_NE(groundEnable, nullptr);
  // The special delay counts here; fall index 3 alone would give 0.3 s.
  EXPECT_FLOAT_EQ(groundEnable->ForwardDuration, 2.0f);
  EXPECT_EQ(wall->gameObject()->GetComponent<UITween::MatrixTweenComponentEnable>(), nullptr);
  EXPECT_FALSE(Model(ground)->GetComponent<engine::Animation>()->enabled());

  setter->Play();
  EXPECT_FALSE(Model(wall)->activeSelf());
  EXPECT_FALSE(Model(ground)->activeSelf());
  // The checks fall at 0.6, 0.8 and 2.1 s, clear of the exact delays of 0.7 and 2.0 s, so small
  // rounding errors in the summed frame times cannot change the result.
  Step(6, 0.1f);
  EXPECT_FALSE(Model(wall)->activeSelf());
  Step(2, 0.1f);  // 0.8 s
  EXPECT_TRUE(Model(wall)->activeSelf());
  EXPECT_FALSE(Model(ground)->activeSelf());
  Step(13, 0.1f);  // 2.1 s
  EXPECT_TRUE(Model(ground)->activeSelf());
}

TEST_F(ExpertCityWallTest, PlayTwiceAddsOneSmokeAndOneVerticalEffect) {
  setter->GenerateWallAnimComponentNew();
  setter->Play();
  setter->Play();
  engine::Transform* wallModel = Model(wall)->transform();
  // One child after two calls: the second Play finds the smoke already there.
  ASSERT_EQ(wallModel->ChildCount(), 1);
  GameObject* smoke = wallModel->GetChild(0)->gameObject();
  EXPECT_EQ(smoke->Name(), "smoke");
  EXPECT_FALSE(smoke->activeSelf());
  std::vector<engine::ParticleSystem*> systems;
  // The true argument is needed because the smoke object is inactive, and its systems would
  // otherwise be left out.
  smoke->GetComponentsInChildren(systems, true);
  ASSERT_EQ(systems.size(), 2u);
  for (auto* s : systems) {
    // Both systems, the root's and the nested one, get the size that belongs to the default smoke
    // unit of 2.
    EXPECT_EQ(s->main().maxParticles(), 8);
    EXPECT_EQ(s->shape().radius(), 2.0f);
  }
  engine::Transform* holder = Model(vertical)->transform();
  ASSERT_EQ(holder->ChildCount(), 1);
  engine::Transform* inner = holder->GetChild(0)->GetChild(0);
  auto* sparks = inner->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(sparks->main().maxParticles(), 12);
  EXPECT_EQ(sparks->shape().radius(), 3.0f);
  // The 6 is the default VerticalEffectUnit, the same value that ends wall_a's line in the
  // clipboard test.
  EXPECT_FLOAT_EQ(inner->GetChild(1)->LocalScale().z, 0.067f * 6);
  // The template gives t1 only a ParticleTextureController, so this component arrives while the
  // effect is set up.
  EXPECT_NE(inner->GetChild(1)->GetChild(0)->gameObject()->GetComponent<TilingPropertySetter>(), nullptr);
  // Nothing was added to the ground piece, which has no effect.
  EXPECT_EQ(Model(ground)->transform()->ChildCount(), 0);
}

TEST_F(ExpertCityWallTest, WithoutMarksGenerateLogsAndAMarkWithoutModelIsSkipped) {
  auto* empty = GameObject::Create("empty")->AddComponent<ExpertCityWallAnimTransformSetter>();
  empty->GenerateWallAnimComponentNew();
  EXPECT_TRUE(m_log.Contains("未找到墙体动画组件"));
  // This mark has no child and so no model to animate: it gets no tween, and a warning is logged.
  GameObject* bare = Child(building, "bare");
  bare->AddComponent<ExpertCityWallAnimMark>()->Type = Type::Wall;
  setter->GenerateWallAnimComponentNew();
  EXPECT_EQ(bare->GetComponent<UITween::MatrixTweenActive>(), nullptr);
  EXPECT_GE(m_log.Count(engine::LogType::Warning), 1u);
}

TEST_F(ExpertCityWallTest, CopyAndPasteOntoACopyRestoresEveryMark) {
  // Both values differ from the defaults, so the copied text shows that they are read from the
  // marks.
  wall->WallSmokeEffectUnit = 3;
  ground->VerticalEffectUnit = 9;
  setter->CopyAllMarkInfoToClipboard();
  const std::string text = engine::DevicePlatform::Current().GetClipboardText();
  // Each line is name, type number, fall index, smoke unit and vertical unit. Wall is 1 and Ground
  // is 2. The vertical effect mark pillar_fx is left out, and the ground's special delay has no
  // field.
  EXPECT_EQ(text, "wall_a#1#7#3#6\nground_a#2#3#2#9\n");
  EXPECT_TRUE(m_log.Contains("拷贝所有标记信息到剪贴板完成: \nwall_a#1#7#3#6\n"));

  GameObject* copy = engine::Instantiate(building);
  auto* copySetter = copy->GetComponent<ExpertCityWallAnimTransformSetter>();
  auto* copyWall = copy->transform()->GetChild(0)->gameObject()->GetComponent<ExpertCityWallAnimMark>();
  auto* copyGround = copy->transform()->GetChild(2)->gameObject()->GetComponent<ExpertCityWallAnimMark>();
  // Removes only the mark and keeps the node ground_a, so the paste has to add the component again
  // before it can fill it.
  engine::Object::DestroyImmediate(copyGround);
  // Each of the four pasted fields is changed first, so none of the checks below can pass on a
  // value carried over by the copy.
  copyWall->Type = Type::Pillar;
  copyWall->FallIndex = 0;
  copyWall->WallSmokeEffectUnit = 0;
  copyWall->VerticalEffectUnit = 0;
  copySetter->PasteAllMarkInfoToCurrentObject();
  EXPECT_TRUE(m_log.Contains("粘贴所有标记信息到当前对象完成"));
  EXPECT_EQ(copyWall->Type, Type::Wall);
  EXPECT_EQ(copyWall->FallIndex, 7);
  EXPECT_EQ(copyWall->WallSmokeEffectUnit, 3);
  EXPECT_EQ(copyWall->VerticalEffectUnit, 6);
  auto* restored = copy->transform()->GetChild(2)->gameObject()->GetComponent<ExpertCityWallAnimMark>();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Type, Type::Ground);
  EXPECT_EQ(restored->FallIndex, 3);
  EXPECT_EQ(restored->VerticalEffectUnit, 9);
}

// The first line has four fields and is skipped, the unknown name is logged, and the third line is
// applied in full, with 4 read as Pillar. The x then ends the paste, so pillar_fx on the last line
// keeps its type.
TEST_F(ExpertCityWallTest, APasteSkipsShortLinesAndStopsAtABadNumber) {
  setter->PasteMarkInfo("wall_a#1#2#3\nnobody#1#1#1#1\nwall_a#4#5#6#7\nground_a#1#x#1#1\npillar_fx#1#1#1#1\n");
  EXPECT_TRUE(m_log.Contains("未找到对象：nobody"));
  EXPECT_EQ(wall->Type, Type::Pillar);
  EXPECT_EQ(wall->FallIndex, 5);
  EXPECT_EQ(wall->WallSmokeEffectUnit, 6);
  EXPECT_EQ(wall->VerticalEffectUnit, 7);
  // The 1 before the x was readable, yet the type is unchanged: a line takes effect only when all
  // its numbers parse.
  EXPECT_EQ(ground->Type, Type::Ground);
  EXPECT_EQ(ground->FallIndex, 3);
  EXPECT_EQ(vertical->Type, Type::VerticalEffect);
  // The completion message appears only when a paste runs to its end.
  EXPECT_FALSE(m_log.Contains("粘贴所有标记信息到当前对象完成"));
}

// Three marks named wall_a give two entries, one for each after the first. The name pillar_fx also
// occurs twice but is not listed, as its marks are vertical effects.
TEST_F(ExpertCityWallTest, DuplicateNamesAreListedOncePerRepeat) {
  for (int i = 0; i < 2; ++i) AddMark("wall_a", Type::Wall, 1);
  AddMark("pillar_fx", Type::VerticalEffect, 1);
  EXPECT_EQ(setter->PrintDuplicateMark(), "wall_a\nwall_a");
  EXPECT_TRUE(m_log.Contains("以下带有标记的节点重名:\nwall_a\nwall_a"));
}

}  // namespace
