// The graphics, activity and control helpers as scripts call them: the cull
// flag forms of SetActive and the most-derived overload choice, the gray
// convention on graphics and buttons, listeners on buttons, toggles and
// scroll views, the dropdown helpers, and the renderer material swap and
// restore.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestUtil.h"
#include "facade/EngineExtension.h"
#include "lua/LuaHostFixture.h"
#include "luabind/ClassBuilder.h"
#include "ui/ButtonEx.h"
#include "ui/DropdownEx.h"
#include "ui/ImageEx.h"
#include "ui/TextCountdown.h"
#include "ui/TextEx.h"

namespace {

using namespace lua_testing;
using engine::Color;
using engine::GameObject;
using engine::Material;

// Counts the cull flag's writes (each one tells the graphic).
class CountingImage : public ImageEx {
 public:
  // The base version still has to run, or the image would not react to its flag.
  void OnCullingChanged() override {
    ++cullWrites;
    ImageEx::OnCullingChanged();
  }
  int cullWrites = 0;
};

// A UI object needs its RectTransform from the start, so it is passed to Create. Without a parent
// the object stays a root.
GameObject* UIObject(const char* name, GameObject* parent = nullptr) {
  auto* go = GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), true);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  return go;
}

class EngineExtensionGraphicsLuaTest : public LuaScriptTest {
 protected:
  void SetUp() override {
    LuaScriptTest::SetUp();
  }
  // The Lua error text of the code, "" when it runs.
  std::string ErrorOf(const std::string& code) {
    // Run reports a Lua error by throwing, which is turned into text here so that a test can go on
    // and compare it.
    try {
      Run(code);
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
};

// SetActive with one argument on an extended control switches its cull flag and leaves the game
// object active.
TEST_F(EngineExtensionGraphicsLuaTest, CullFlagFormsHideWithoutDeactivating) {
  GameObject* go = UIObject("Icon");
  auto* img = go->AddComponent<CountingImage>();
  // Handed over as ImageEx, since the counting class is local to this test and is not a script
  // type.
  SetGlobal("img", static_cast<ImageEx*>(img));
  Run("img:SetActive(false)");
  EXPECT_TRUE(img->cull());
  Run("img:SetActive(false)");
  EXPECT_EQ(img->cullWrites, 1) << "the same visibility again writes nothing";
  EXPECT_TRUE(go->activeSelf());
  Run("img:SetActive(true)");
  EXPECT_FALSE(img->cull());
  EXPECT_EQ(img->cullWrites, 2);
  EXPECT_TRUE(go->activeSelf());

  // The plain form on a component that is no extended control.
  GameObject* other = UIObject("Plain");
  // As a plain Component the call takes the general form, which does deactivate the game object.
  SetGlobal("plain", static_cast<engine::Component*>(other->transform()));
  Run("plain:SetActive(false); active = plain:IsActive()");
  EXPECT_FALSE(other->activeSelf());
  EXPECT_FALSE(Global<bool>("active"));
}

TEST_F(EngineExtensionGraphicsLuaTest, RealActivationLeavesTheCullFlag) {
  GameObject* go = UIObject("Label");
  auto* text = go->AddComponent<TextEx>();
  SetGlobal("text", text);
  Run("text:SetActive(false)");
  ASSERT_TRUE(text->cull());
  // Deactivated from C++, so that the next call has a real activation to perform.
  go->SetActive(false);
  // With true as second argument the call acts on the game object and leaves the cull flag as it
  // was, in both directions.
  Run("text:SetActive(true, true)");
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(text->cull()) << "activated for real, still culled";
  Run("text:SetActive(false, true)");
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(text->cull());

  // The countdowns act on their text.
  GameObject* clock = UIObject("Clock");
  auto* clockText = clock->AddComponent<TextEx>();
  // Both countdowns share one text, so each of the following calls starts from the state the
  // previous one left.
  SetGlobal("countdown", TextCountdown::CreateTextCountdown(clockText));
  SetGlobal("full", TextCountdownFull::CreateTextCountdown(clockText));
  Run("countdown:SetActive(false)");
  EXPECT_TRUE(clockText->cull());
  Run("full:SetActive(true)");
  EXPECT_FALSE(clockText->cull());
  // The text was made visible just before and stays unculled; this time it is the object that goes
  // inactive.
  Run("full:SetActive(false, true)");
  EXPECT_FALSE(clock->activeSelf());
  EXPECT_FALSE(clockText->cull());
}

// The colour itself carries the state here: gray means red, green and blue at 0, white means them
// at 1, and both keep the alpha. The button's helpers reach the image through its target graphic.
TEST_F(EngineExtensionGraphicsLuaTest, GrayWhiteAndInteractableReadBackFromTheColour) {
  GameObject* go = UIObject("Ok");
  auto* img = go->AddComponent<ImageEx>();
  img->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
  auto* btn = go->AddComponent<engine::Button>();
  btn->SetTargetGraphic(img);
  SetGlobal("btn", btn);
  SetGlobal("img", img);
  Run("btn:SetGraphicGray()");
  EXPECT_EQ(img->color(), Color(0, 0, 0, 0.5f));
  Run("img:SetGraphicWhite()");
  EXPECT_EQ(img->color(), Color(1, 1, 1, 0.5f));
  // The colour form takes four numbers and replaces alpha too, so 0.25 is gone again and 0.4
  // remains.
  Run("img:SetGraphicAlpha(0.25); btn:SetGraphicColor(0.1, 0.2, 0.3, 0.4)");
  EXPECT_EQ(img->color(), Color(0.1f, 0.2f, 0.3f, 0.4f));

  // Two effects at once: the button's own flag goes off and the image turns gray, with alpha still
  // 0.4.
  Run("btn:SetInteractable(false); a = btn:GetInteractable()");
  EXPECT_FALSE(btn->interactable());
  EXPECT_FALSE(Global<bool>("a"));
  EXPECT_EQ(img->color(), Color(0, 0, 0, 0.4f));
  // Recolouring the image changes the answer of GetInteractable but not the button's flag, so the
  // two can disagree.
  Run("img:SetColor({r = 1, g = 0, b = 0, a = 1}); b = btn:GetInteractable()");
  EXPECT_TRUE(Global<bool>("b")) << "the red channel, not the flag";
  EXPECT_FALSE(btn->interactable());
  Run("btn:SetInteractable(true)");
  EXPECT_TRUE(btn->interactable());
  // White again, with the alpha of 1 that came from the red colour.
  EXPECT_EQ(img->color(), Color(1, 1, 1, 1));

  // The button's own overload of SetRaycastTarget reaches its image.
  Run("btn:SetRaycastTarget(false)");
  EXPECT_FALSE(img->raycastTarget());
  // The argument speaks of gray: false means not gray, and therefore raycasts are switched on.
  Run("btn:SetGrayAndRaycastTarget(false)");
  EXPECT_TRUE(img->raycastTarget());
}

TEST_F(EngineExtensionGraphicsLuaTest, ButtonsWithoutAnImage) {
  // The extended-image helpers do nothing; the target-image ones raise the null-object error.
  GameObject* go = UIObject("Bare");
  auto* btn = go->AddComponent<engine::Button>();
  SetGlobal("btn", btn);
  // The first four calls would throw out of Run if they failed. The last is wrapped in pcall so
  // that its error can be examined.
  Run(R"(
    btn:SetGray(true); btn:SetGrayAndRaycastTarget(true); btn:SetSpriteName("ok")
    btn:SetImageColor({r = 1, g = 0, b = 0, a = 1})
    ok, err = pcall(function() btn:SetGraphicGray() end)
  )");
  EXPECT_FALSE(Global<bool>("ok"));
  EXPECT_NE(Global<std::string>("err").find("null"), std::string::npos) << Global<std::string>("err");

  // Placing the extended image on the button's object is enough for these helpers to find it; the
  // test sets no target graphic.
  auto* img = go->AddComponent<ImageEx>();
  img->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  // Starts from mid-gray, a colour that is neither the gray nor the white of the convention, so a
  // change is certain to show.
  Run("btn:SetGray(true)");
  EXPECT_EQ(img->color(), ImageEx::GrayColor);
  Run("btn:SetGray(false); btn:SetImageColor({r = 0, g = 0, b = 1, a = 1})");
  EXPECT_EQ(img->color(), Color(0, 0, 1, 1));
}

TEST_F(EngineExtensionGraphicsLuaTest, ChangeMaterialOnTheMeshRenderer) {
  // Loads the type before the script names it in GetComponent.
  Run("require('engine.MeshRenderer')");
  GameObject* go = GameObject::Create("Rock");
  auto* r = go->AddComponent<engine::MeshRenderer>();
  SetGlobal("rock", go->transform());
  SetGlobal("stone", Material::Create("Stone", nullptr));
  // Called on the transform, the helper looks up the mesh renderer of the object. The renderer had
  // no material, and afterwards it has one slot.
  Run("rock:ChangeMaterial(stone); count = rock.gameObject:GetComponent(engine.MeshRenderer).materialCount");
  ASSERT_NE(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->sharedMaterial()->Name(), "Stone");
  EXPECT_EQ(Global<int>("count"), 1);
  SetGlobal("empty", GameObject::Create("Empty")->transform());
  Run("empty:ChangeMaterial(stone)");  // no mesh renderer: nothing
}

TEST_F(EngineExtensionGraphicsLuaTest, FirstGraphicHelpersDoNothingWithoutOne) {
  GameObject* bare = UIObject("Bare");
  // A component that is no graphic and has none on its object; the calls must pass without an
  // error.
  SetGlobal("bare", static_cast<engine::Component*>(bare->transform()));
  Run(R"(
    bare:SetColor({r = 1, g = 0, b = 0, a = 1})
    bare:SetAlpha(0.5)
    bare:SetRaycastTarget(false)
  )");
  // Scripts cannot pass a nil self; native callers can.
  Lumora::GameFramework::EngineExtension::SetImageColor(static_cast<ImageEx*>(nullptr), Color(1, 0, 0, 1));
  GameObject* go = UIObject("Has");
  auto* img = go->AddComponent<ImageEx>();
  SetGlobal("has", static_cast<engine::Component*>(go->transform()));
  Run("has:SetColor({r = 0, g = 1, b = 0, a = 1}); has:SetAlpha(0.5); has:SetRaycastTarget(false)");
  EXPECT_EQ(img->color(), Color(0, 1, 0, 0.5f));
  EXPECT_FALSE(img->raycastTarget());

  GameObject* gone = UIObject("Gone");
  SetGlobal("gone", static_cast<engine::Component*>(gone->transform()));
  engine::Object::DestroyImmediate(gone);
  // A missing graphic is ignored, but a destroyed component is not: the call on it raises an
  // error.
  EXPECT_NE(ErrorOf("gone:SetColor({r = 0, g = 0, b = 0, a = 1})"), "");
}

// The button's own object counts as well as its children. What sits below an inactive child is
// skipped and keeps its white.
TEST_F(EngineExtensionGraphicsLuaTest, GrayAllMissesControlsUnderInactiveChildren) {
  GameObject* root = UIObject("Root");
  auto* btn = root->AddComponent<engine::Button>();
  auto* rootImage = root->AddComponent<ImageEx>();
  GameObject* on = UIObject("On", root);
  auto* onText = on->AddComponent<TextEx>();
  GameObject* off = UIObject("Off", root);
  auto* offImage = off->AddComponent<ImageEx>();
  auto* offText = off->AddComponent<TextEx>();
  // Switched off after its controls are added and before the call, so that they exist but are not
  // found.
  off->SetActive(false);
  SetGlobal("btn", btn);
  Run("btn:SetGrayAll(true)");
  EXPECT_EQ(rootImage->color(), Color(0, 0, 0, 1));
  EXPECT_EQ(onText->color(), Color(0, 0, 0, 1));
  EXPECT_EQ(offImage->color(), Color(1, 1, 1, 1));
  EXPECT_EQ(offText->color(), Color(1, 1, 1, 1));
  Run("btn:SetGrayAll(false)");
  // Ungraying sets the colour to white; it does not bring back a remembered one.
  EXPECT_EQ(rootImage->color(), Color(1, 1, 1, 1));
}

TEST_F(EngineExtensionGraphicsLuaTest, ListenersAddedAtRunTimeGoAuthoredOnesStay) {
  GameObject* go = UIObject("Go");
  auto* btn = go->AddComponent<engine::Button>();
  int authored = 0;
  // The authored listener is a persistent one, which RemoveAllListener leaves in place.
  btn->onClick().AddPersistentListener([&authored] { ++authored; });
  SetGlobal("btn", btn);
  Run("clicks = 0; btn:AddListener(function() clicks = clicks + 1 end)");
  btn->onClick().Invoke();
  EXPECT_EQ(Global<int>("clicks"), 1);
  Run("btn:RemoveAllListener()");
  btn->onClick().Invoke();
  EXPECT_EQ(Global<int>("clicks"), 1);
  // Heard both clicks, the one before the removal and the one after, while the script's listener
  // stopped at 1.
  EXPECT_EQ(authored, 2);

  // A scroll view removes the same delegate and keeps the others.
  GameObject* view = UIObject("View");
  auto* sr = view->AddComponent<engine::ScrollRect>();
  SetGlobal("sr", sr);
  // Removal depends on the same Lua function giving the same delegate both times. Were a new one
  // made for each call, drop would stay in the list and be heard.
  Run(R"(
    seen = {}
    function keep(v) seen[#seen + 1] = "keep" end
    function drop(v) seen[#seen + 1] = "drop" end
    sr:AddListener(keep)
    sr:AddListener(drop)
    sr:RemoveListener(drop)
  )");
  sr->onValueChanged().Invoke(engine::Vector2(0.5f, 0.5f));
  Run("n = #seen; first = seen[1]");
  EXPECT_EQ(Global<int>("n"), 1);
  EXPECT_EQ(Global<std::string>("first"), "keep");
}

TEST_F(EngineExtensionGraphicsLuaTest, RawImageTextureAndCanvasGroupAlpha) {
  GameObject* go = UIObject("Photo");
  auto* raw = go->AddComponent<engine::RawImage>();
  auto* group = go->AddComponent<engine::CanvasGroup>();
  auto* tex = engine::Texture2D::Create(4, 4);
  SetGlobal("raw", raw);
  SetGlobal("tex", tex);
  SetGlobal("group", group);
  Run("raw:SetRawImage(tex); group:SetCanvasGroupAlpha(0.3); a = group:GetCanvasGroupAlpha()");
  EXPECT_EQ(raw->texture(), tex);
  // The texture that is drawn has to follow the one that was set.
  EXPECT_EQ(raw->mainTexture(), tex);
  EXPECT_FLOAT_EQ(Global<float>("a"), 0.3f);
}

TEST_F(EngineExtensionGraphicsLuaTest, ButtonExTargetGraphicIsSwitchedAsAWhole) {
  GameObject* go = UIObject("Go");
  auto* img = go->AddComponent<ImageEx>();
  auto* btn = go->AddComponent<ButtonEx>();
  btn->SetTargetGraphic(img);
  SetGlobal("btn", btn);
  Run("btn:SetRaycastTargetEx(false)");
  // This form disables the graphic component as a whole, so the image also stops showing. Its
  // raycast flag is left alone.
  EXPECT_FALSE(img->enabled());
  EXPECT_TRUE(img->raycastTarget());
  Run("btn:SetRaycastTargetEx(true)");
  EXPECT_TRUE(img->enabled());
}

TEST_F(EngineExtensionGraphicsLuaTest, ToggleValueChangeHearsEveryChangeInOrder) {
  GameObject* go = UIObject("Mute");
  auto* tog = go->AddComponent<engine::Toggle>();
  std::vector<bool> native;
  // Added before the script's listener, to show that the helper appends and does not replace what
  // is there.
  tog->onValueChanged().AddListener([&native](bool on) { native.push_back(on); });
  SetGlobal("tog", tog);
  Run("seen = {}; tog:AddToggleValueChange(function(on) seen[#seen + 1] = tostring(on) end)");
  tog->SetIsOn(true);
  tog->SetIsOn(true);  // no change, no call
  // Turns the toggle off silently, which makes the following SetIsOn(true) a real change. The
  // calls heard are thus true, true and false.
  tog->SetIsOnWithoutNotify(false);
  tog->SetIsOn(true);
  tog->SetIsOn(false);
  Run("calls = table.concat(seen, ',')");
  EXPECT_EQ(Global<std::string>("calls"), "true,true,false");
  EXPECT_EQ(native, (std::vector<bool>{true, true, false})) << "added after the ones already there";
  tog = nullptr;
  // A null pointer reaches the script as nil, and calling a method on it is an error.
  SetGlobal("tog", tog);
  EXPECT_NE(ErrorOf("tog:AddToggleValueChange(function() end)"), "");
}

// A dropdown with a three-option list whose item text has a template colour.
class DropdownHelpersTest : public EngineExtensionGraphicsLuaTest {
 protected:
  // The value is set to 1 without notice and the listener is added last, so changes starts empty
  // and holds just what a test causes.
  void SetUp() override {
    EngineExtensionGraphicsLuaTest::SetUp();
    canvas = ui_test::NewCanvas("Canvas");
    dropdown = ui_test::NewDropdown<DropdownEx>(canvas.rect, kTemplate);
    dropdown->AddOptions({"A", "B", "C"});
    dropdown->SetValueWithoutNotify(1);
    dropdown->onValueChanged().AddListener([this](int v) { changes.push_back(v); });
    SetGlobal("dd", dropdown);
  }
  std::vector<std::string> Options() const {
    std::vector<std::string> out;
    for (const auto& o : dropdown->options()) out.push_back(o.text);
    return out;
  }
  // The shown items' texts with their colours, in list order.
  std::vector<std::pair<std::string, Color>> ShownTexts() const {
    std::vector<std::pair<std::string, Color>> out;
    std::vector<engine::DropdownItem*> all;
    // There is no list object while the dropdown is closed, and the result is then empty.
    if (GameObject* list = dropdown->shownList()) list->GetComponentsInChildren<engine::DropdownItem>(all, false);
    for (auto* i : all) {
      // Skips inactive items, so an item that exists but is not displayed is not counted.
      if (i->gameObject()->activeInHierarchy()) out.emplace_back(i->text->text(), i->text->color());
    }
    return out;
  }

  // Differs from both colours used in the tests, so an item that was not recoloured can be told
  // apart.
  static constexpr Color kTemplate{0.2f, 0.2f, 0.2f, 1};
  ui_test::CanvasParts canvas{};
  DropdownEx* dropdown = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownHelpersTest, OptionsAppendInOrderAndAnEmptyArrayChangesNothing) {
  Run("dd:AddOptionsEx({})");
  EXPECT_EQ(Options(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(dropdown->value(), 1);
  // This dropdown has no caption text, and the helper has to cope with that.
  EXPECT_EQ(dropdown->captionText(), nullptr);
  Run("dd:AddOptionsEx({'D', 'E'})");
  EXPECT_EQ(Options(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  // Appending keeps the selection: index 1 is "B" before and after.
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownHelpersTest, SelectValueNotifiesOnlyOnAChange) {
  struct Case {
    int select;
    int value;
    std::vector<int> heard;
  };
  // The rows run on one dropdown and build on each other; the last column is the whole history so
  // far, not the calls of that row alone.
  const Case cases[] = {
      {1, 1, {}},      // the current one
      {2, 2, {2}},     // a change
      {2, 2, {2}},     // again: no second call
      {9, 2, {2}},     // clamped to the last option, which it already is
      {0, 0, {2, 0}},  // back to the first
  };
  for (const Case& c : cases) {
    Run("dd:SetSelectValue(" + std::to_string(c.select) + ")");
    EXPECT_EQ(dropdown->value(), c.value) << c.select;
    EXPECT_EQ(changes, c.heard) << c.select;
  }
}

TEST_F(DropdownHelpersTest, SelectTextColoursShowWhenTheListOpens) {
  const Color normal(1, 1, 1, 1);
  const Color select(1, 0.8f, 0, 1);
  // A first opening without the helper, to show that the items carry the template's colour by
  // themselves.
  dropdown->Show();
  for (const auto& [text, color] : ShownTexts()) EXPECT_EQ(color, kTemplate) << "before the call: " << text;
  dropdown->Hide();
  // Gives the hidden list a frame to go away before the list is looked for again.
  Step();

  Run("dd:SetSelectTxtColor({r = 1, g = 1, b = 1, a = 1}, {r = 1, g = 0.8, b = 0, a = 1})");
  EXPECT_TRUE(dropdown->IsSetSelectTxtColor);
  EXPECT_EQ(dropdown->normalColor, normal);
  EXPECT_EQ(dropdown->selectColor, select);
  EXPECT_TRUE(ShownTexts().empty()) << "nothing is coloured until the list opens";
  dropdown->Show();
  const auto shown = ShownTexts();
  ASSERT_EQ(shown.size(), 3u);
  // The selected value is 1, so "B" has the select colour and "A" and "C" the normal one.
  for (const auto& [text, color] : shown) EXPECT_EQ(color, text == "B" ? select : normal) << text;

  // The plain engine dropdown has no such fields: the helper is not its method.
  auto* plain = UIObject("Plain")->AddComponent<engine::Dropdown>();
  SetGlobal("plain", plain);
  EXPECT_NE(ErrorOf("plain:SetSelectTxtColor({r = 1, g = 1, b = 1, a = 1}, {r = 1, g = 1, b = 1, a = 1})"), "");
}

class MaterialSwapTest : public EngineExtensionGraphicsLuaTest {
 protected:
  // Three child renderers with two, one and no materials. Their order under the root matters,
  // because the saved materials form one flat array: skin, cloth, hair.
  void SetUp() override {
    EngineExtensionGraphicsLuaTest::SetUp();
    root = GameObject::Create("Body");
    auto* two = GameObject::Create("Two");
    two->transform()->SetParent(root->transform(), false);
    auto* one = GameObject::Create("One");
    one->transform()->SetParent(root->transform(), false);
    auto* none = GameObject::Create("None");
    none->transform()->SetParent(root->transform(), false);
    for (const char* n : {"skin", "cloth", "hair", "ghost"}) mats.push_back(Material::Create(n, nullptr));
    twoSlots = two->AddComponent<engine::SkinnedMeshRenderer>();
    twoSlots->SetSharedMaterials({mats[0], mats[1]});
    oneSlot = one->AddComponent<engine::SkinnedMeshRenderer>();
    oneSlot->SetSharedMaterials({mats[2]});
    // Without materials it still counts as a renderer but takes no place in the array.
    none->AddComponent<engine::SkinnedMeshRenderer>();
    one->SetActive(false);  // inactive renderers count too
    SetGlobal("body", root->transform());
    SetGlobal("ghost", mats[3]);
  }
  // Goes through the shared materials, so that looking at the names does not itself create
  // instances.
  std::vector<std::string> Names(const engine::Renderer* r) {
    std::vector<std::string> out;
    for (const auto& m : r->sharedMaterials()) out.push_back(m->Name());
    return out;
  }
  GameObject* root = nullptr;
  std::vector<Material*> mats;
  engine::SkinnedMeshRenderer* twoSlots = nullptr;
  engine::SkinnedMeshRenderer* oneSlot = nullptr;
};

TEST_F(MaterialSwapTest, ChangedAndRestoredWithTheSavedArray) {
  // The array has to be saved before the change, since afterwards the slots hold nothing but
  // "ghost".
  Run(R"(
    renderers = #body:GetChildMeshRender()
    saved = body:GetChildMaterials()
    body:ChangeMaterials(ghost)
  )");
  EXPECT_EQ(Global<int>("renderers"), 3);
  // Both slots are replaced, so the number of slots is kept and the saved array still fits.
  EXPECT_EQ(Names(twoSlots), (std::vector<std::string>{"ghost", "ghost"}));
  EXPECT_EQ(Names(oneSlot), (std::vector<std::string>{"ghost"}));
  EXPECT_FALSE(twoSlots->hasInstancedMaterial()) << "counting slots makes no instance";
  // Restoring deals the flat array out again by slot count: two entries to the first renderer, the
  // third to the next.
  Run("body:RevertMaterials(saved)");
  EXPECT_EQ(Names(twoSlots), (std::vector<std::string>{"skin", "cloth"}));
  EXPECT_EQ(Names(oneSlot), (std::vector<std::string>{"hair"}));
}

TEST_F(MaterialSwapTest, AShortArrayFailsAtTheRendererThatReadsPastItsEnd) {
  Run("body:ChangeMaterials(ghost)");
  SetGlobal("skin", mats[0]);
  SetGlobal("cloth", mats[1]);
  // Two entries cover the first renderer's two slots. The second renderer then asks for index 2 of
  // an array of length 2, which raises the error.
  const std::string error = ErrorOf("body:RevertMaterials({skin, cloth})");
  EXPECT_NE(error.find("bounds"), std::string::npos) << error;
  EXPECT_EQ(Names(twoSlots), (std::vector<std::string>{"skin", "cloth"})) << "the first is already restored";
  // The failing renderer is left unchanged, so the restore is half done and is not rolled back.
  EXPECT_EQ(Names(oneSlot), (std::vector<std::string>{"ghost"}));
}

// The first argument chooses the target: true writes to the material both renderers share, false
// to an instance that belongs to this renderer.
TEST_F(EngineExtensionGraphicsLuaTest, RendererFloatsOnTheSharedMaterialOrTheOwnInstance) {
  Material* shared = Material::Create("Shared", nullptr);
  auto* a = GameObject::Create("A")->AddComponent<engine::SkinnedMeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<engine::SkinnedMeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  SetGlobal("a", static_cast<engine::Renderer*>(a));
  Run("a:SetRendererMaterialFloat(true, '_Glow', 2); a:SetRendererMaterialRenderQueue(true, 3100)");
  EXPECT_EQ(shared->GetFloat("_Glow"), 2.0f);
  // Read through the other renderer, which sees the change because the material is the same
  // object.
  EXPECT_EQ(b->sharedMaterial()->renderQueue(), 3100);
  Run("a:SetRendererMaterialFloat(false, '_Glow', 5); a:SetRendererMaterialRenderQueue(false, 2000)");
  // Fatal, since the checks below would otherwise compare the shared material with itself.
  ASSERT_NE(a->sharedMaterial(), shared);
  EXPECT_EQ(a->sharedMaterial()->GetFloat("_Glow"), 5.0f);
  EXPECT_EQ(a->sharedMaterial()->renderQueue(), 2000);
  EXPECT_EQ(shared->GetFloat("_Glow"), 2.0f) << "the instance is the renderer's own";
  EXPECT_EQ(shared->renderQueue(), 3100);
  // The instance already exists from the calls with false, and asking for it repeatedly must
  // return the same one.
  Material* instance = a->material();
  EXPECT_EQ(a->material(), instance) << "made once";
}

}  // namespace
