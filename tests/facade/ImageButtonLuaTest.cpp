// The extended image, button and frame animations as scripts drive them:
// sprites by name (through a recording atlas hook), a fill jump, the line
// cut, animation patterns, and the buttons' disabled-click callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/SpriteSetterHelper.h"
#include "core/TaskManager.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/ButtonEx.h"
#include "ui/ImageAnimation.h"
#include "ui/ImageEx.h"

namespace {

using namespace lua_testing;
using namespace Lumora::GameFramework;

// Puts an image, a button and a sprite animation on one object and drives them from Lua as icon,
// button and anim. SetUp gives the task manager a host behaviour, installs a hook that records
// each requested sprite name in shown, and pushes the three components. The tests then run short
// scripts and check both the globals these leave behind and the native components. Time moves only
// when a test calls Step, so whatever is checked before that must have happened at once.
class TaskHost : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "TaskHost"; }
};

class ImageButtonLuaTest : public LuaHostTest {
 protected:
  // The module has to be initialised before any component is pushed, because the scripts reach its
  // members through the bindings. The image is added first, so it is already on the object when
  // the button and the animation arrive.
  void SetUp() override {
    LuaHostTest::SetUp();
    InitModule();
    TaskManager::Instance().Init(engine::GameObject::Create("Tasks")->AddComponent<TaskHost>());
    // The hook is shared by all sprite setters, so each SetUp replaces it with one that writes to
    // its own fixture's list.
    SpriteSetterHelper::onSetSpriteName = [this](ISpriteSetter*, const std::string& name) { shown.push_back(name); };
    auto* go = engine::GameObject::Create("Icon", nullptr, std::make_unique<engine::RectTransform>(), true);
    image = go->AddComponent<ImageEx>();
    button = go->AddComponent<ButtonEx>();
    anim = go->AddComponent<SimpleSpriteAnimation>();
    lua_State* L = lua->State()->L();
    cobalt::lua::PushValue(L, image);
    lua_setglobal(L, "icon");
    cobalt::lua::PushValue(L, button);
    lua_setglobal(L, "button");
    cobalt::lua::PushValue(L, anim);
    lua_setglobal(L, "anim");
  }
  void Run(const std::string& code) { lua->State()->DoString(code); }
  template <typename T>
  T Global(const char* name) {
    return lua->State()->GetGlobal<T>(name);
  }

  ImageEx* image = nullptr;
  ButtonEx* button = nullptr;
  SimpleSpriteAnimation* anim = nullptr;
  std::vector<std::string> shown;
};

TEST_F(ImageButtonLuaTest, SpritesByNameAFillJumpAndShapeSettings) {
  Run(R"(
    icon:SetSpriteName("item_1")
    icon.SpriteName = "authored"
    name = icon.SpriteName
    icon.type = 3
    icon.FillAmount = 0.25
    icon.fillMethod = 1
    icon.fillOrigin = 1
    icon.fillClockwise = false
    method = icon.fillMethod
    icon:JumpVal(0.75, 0.5, 1)
    icon.shapeType = 2
    icon.circleShape_Segements = 12
    shape = icon.shapeType
    cross = engine.UI.ImageEx.Cross({x = 1, y = 0}, {x = 0, y = 2})
    anim:AddAnimationByInfo("walk", "w_", 1, 3, 2)
    anim:Play("walk", false, true, false)
  )");
  // Assigning SpriteName only stores the name, so "authored" never reaches the hook, while
  // SetSpriteName does. Play asks for its first frame at once: prefix w_, start index 1, padded to
  // two digits, gives w_01.
  EXPECT_EQ(shown, (std::vector<std::string>{"item_1", "w_01"}));
  EXPECT_EQ(Global<std::string>("name"), "authored");
  EXPECT_EQ(Global<int>("shape"), 2);
  EXPECT_EQ(Global<int>("method"), 1);
  // Enum values cross from Lua as plain integers; the 1 written by the script is Vertical here.
  EXPECT_EQ(image->fillMethod(), engine::Image::FillMethod::Vertical);
  EXPECT_EQ(image->fillOrigin(), 1);
  EXPECT_FALSE(image->fillClockwise());
  EXPECT_EQ(image->circleShape_Segements(), 12);
  // The two-dimensional cross product is 1 * 2 - 0 * 0 = 2.
  EXPECT_FLOAT_EQ(Global<float>("cross"), 2.0f);
  // Forty steps of 1/60 s are about 0.67 s, longer than the 0.5 given to JumpVal, so the fill has
  // gone from 0.25 to 0.75 and settled there.
  Step(40, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
}

TEST_F(ImageButtonLuaTest, ADisabledButtonsClickReachesTheScriptsCallbackWithItsKey) {
  Run(R"(
    keys = {}
    engine.UI.ButtonEx.onClickDisable = function(key) keys[#keys + 1] = key end
    button:SetDisableKey("shop_locked")
    button.interactable = false
    grey = icon.color.r == 0 and icon.color.a == 1
    button.m_soundName = "ui_tap"
  )");
  // The colour was read right after interactable was cleared, with no Step between, so the button
  // must recolour its image immediately.
  EXPECT_TRUE(Global<bool>("grey"));
  EXPECT_EQ(button->m_soundName, "ui_tap");
  ASSERT_TRUE(ButtonEx::onClickDisable);
  Step(1, 0.5f);
  engine::PointerEventData data;
  // Calls the handler directly, without an event system or a raycast, so only the button's own
  // reaction to being disabled is tested.
  button->OnPointerClick(data);
  Run("first = keys[1]; count = #keys");
  EXPECT_EQ(Global<std::string>("first"), "shop_locked");
  EXPECT_EQ(Global<int>("count"), 1);
  // The static callback holds a Lua function and would outlive this fixture, so it is dropped
  // while the Lua state still exists.
  ButtonEx::onClickDisable = nullptr;
}

TEST_F(ImageButtonLuaTest, AScriptTurnsOffAGroupAndItsButtonStopsBeingInteractable) {
  auto* group = image->gameObject()->AddComponent<engine::CanvasGroup>();
  cobalt::lua::PushValue(lua->State()->L(), group);
  lua_setglobal(lua->State()->L(), "group");
  ASSERT_TRUE(button->IsInteractable());
  Run("group.interactable = false; group.alpha = 0.5; seen = group.alpha");
  EXPECT_FALSE(group->interactable);
  // The button's own interactable flag was not touched; the group on the same object is enough,
  // and without waiting for a frame.
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_FLOAT_EQ(Global<float>("seen"), 0.5f);
}

TEST_F(ImageButtonLuaTest, AScriptCutsATriangleAndReadsAndWritesAnimationPatterns) {
  Run(R"(
    uvs, tris = engine.UI.ImageEx.NewLineCut({{x = 0, y = 0}, {x = 1, y = 0}, {x = 0, y = 1}}, {0, 1, 2},
                                             {x = 0, y = 0.5}, 0)
    uvCount, triCount = #uvs, #tris
    crossY = uvs[4].y
    anim.animationInitDatas = {{animationName = "walk", prefix = "w_", startIndex = 1, endIndex = 3, zeroCount = 2},
                               {animationName = "idle", prefix = "i"}}
    patterns = anim.animationInitDatas
    second = patterns[2].prefix .. patterns[2].endIndex
  )");
  // The line y = 0.5 crosses two edges of the triangle, at 0.5,0.5 and 0,0.5, which makes 3 + 2 =
  // 5 points. The tip stays one triangle and the quad below it becomes two, so there are 3 * 3 = 9
  // indices. Lua counts from 1, so uvs[4] is the first added point.
  EXPECT_EQ(Global<int>("uvCount"), 5);
  EXPECT_EQ(Global<int>("triCount"), 9);
  EXPECT_FLOAT_EQ(Global<float>("crossY"), 0.5f);
  ASSERT_EQ(anim->animationInitDatas.size(), 2u);
  EXPECT_EQ(anim->animationInitDatas[0].animationName, "walk");
  EXPECT_EQ(anim->animationInitDatas[0].zeroCount, 2);
  EXPECT_EQ(anim->animationInitDatas[0].endIndex, 3);
  // The second pattern leaves endIndex out, so it reads back as 0, and as an integer: a float
  // would have joined as i0.0.
  EXPECT_EQ(Global<std::string>("second"), "i0");
}

}  // namespace
