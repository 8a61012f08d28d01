// Scheme presets: index and key applies through the manager, the language
// trigger, the controllers' option flags in bit order, the mirroring of the
// stored sets, the show/hide and group controllers, sounds through the
// registered sound module, and game messages run in a real Lua state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestUtil.h"
#include "lua/LuaHostFixture.h"
#include "platform/sound/SoundModule.h"
#include "ui/AnimationSchemeController.h"
#include "ui/ImageExSchemeController.h"
#include "ui/LayoutGroupSchemeController.h"
#include "ui/ObjectGroupShowHideAddMinusSchemeController.h"
#include "ui/RectTransformSchemeController.h"
#include "ui/RendererSchemeController.h"
#include "ui/SchemeControllerManager.h"
#include "ui/SchemeLanguageTrigger.h"
#include "ui/SendLuaGameMsgSchemeController.h"
#include "ui/ShowHideSchemeController.h"
#include "ui/SoundExSchemeController.h"
#include "ui/TextEx.h"
#include "ui/TextExSchemeController.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using TextData = TextExSchemeControllerData;

// A text set of that text (by text only), keyed.
TextData TextSet(const std::string& text, const std::string& key = {}, bool onlyKey = false) {
  TextData d;
  d.options = TextData::Text;
  d.text = text;
  d.key = key;
  d.onlyKeyIndex = onlyKey;
  return d;
}

class SchemeTest : public testing_support::CoreTest {
 protected:
  // An inactive UI object: fill in its components, then activate it.
  static GameObject* NewObject(const std::string& name, engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent, std::make_unique<engine::RectTransform>(), false);
  }
  // A text with a text controller of those sets, on an inactive object.
  TextExSchemeController* NewText(const std::string& name, std::vector<TextData> sets,
                                  engine::Transform* parent = nullptr) {
    GameObject* go = NewObject(name, parent);
    go->AddComponent<TextEx>();
    auto* c = go->AddComponent<TextExSchemeController>();
    c->datas = std::move(sets);
    return c;
  }
  static std::string Shown(TextExSchemeController* c) { return c->textEx->text(); }
};

TEST_F(SchemeTest, SwitchSkipsKeyOnlySetsThatTheKeyApplies) {
  GameObject* root = NewObject("Root");
  auto* plain = NewText("Plain", {TextSet("p0"), TextSet("p1")}, root->transform());
  auto* keyed = NewText("Keyed", {TextSet("k0"), TextSet("k1", "night", true)}, root->transform());
  plain->gameObject()->SetActive(true);
  keyed->gameObject()->SetActive(true);
  auto* manager = root->AddComponent<SchemeControllerManager>();
  root->SetActive(true);
  ASSERT_EQ(manager->schemeControllers.size(), 2u);  // collected at wake
  manager->SwitchScheme(0);
  manager->SwitchScheme(1);
  EXPECT_EQ(Shown(plain), "p1");
  EXPECT_EQ(Shown(keyed), "k0");  // set 1 is by key only
  manager->ApplySchemeByKey("night");
  EXPECT_EQ(Shown(keyed), "k1");
  EXPECT_EQ(Shown(plain), "p1");
}

TEST_F(SchemeTest, KeysApplyEveryMatchingSetInIndexOrderAndEmptyKeysNothing) {
  auto* c = NewText("T", {TextSet("a", "k"), TextSet("b", "other"), TextSet("c", "k"), TextSet("d", "")});
  c->gameObject()->SetActive(true);
  c->Initialize();
  c->ApplySchemeByKey("k");
  EXPECT_EQ(Shown(c), "c");  // 0 then 2
  EXPECT_EQ(c->textEx->GetKey(), "");

  auto* manager = c->gameObject()->AddComponent<SchemeControllerManager>();
  c->ApplyScheme(1, true);
  manager->ApplySchemeByKey("");  // the set with an empty key is not reached
  EXPECT_EQ(Shown(c), "b");
  // Out of range and negative indexes apply nothing.
  for (int index : {-1, 4, 100}) {
    c->ApplyScheme(index, false);
    EXPECT_EQ(Shown(c), "b") << index;
  }
}

TEST_F(SchemeTest, ManagerWithoutControllersOrWithAStartScheme) {
  GameObject* empty = NewObject("Empty");
  auto* none = empty->AddComponent<SchemeControllerManager>();
  empty->SetActive(true);
  none->SwitchScheme(0);  // nothing to do, and nothing breaks
  EXPECT_FALSE(none->isInitialize);

  GameObject* root = NewObject("Root");
  auto* text = NewText("T", {TextSet("zero"), TextSet("one")}, root->transform());
  text->gameObject()->SetActive(true);
  NewText("Hidden", {TextSet("h0"), TextSet("h1")}, root->transform());  // inactive: not collected
  auto* manager = root->AddComponent<SchemeControllerManager>();
  manager->startSchemeIndex = 1;
  manager->isApplyStartScheme = true;
  root->SetActive(true);
  EXPECT_EQ(manager->schemeControllers.size(), 1u);
  EXPECT_TRUE(manager->isInitialize);
  EXPECT_EQ(Shown(text), "one");
}

TEST_F(SchemeTest, TextByKeyWinsOverTextAndFlagsApplyTheirFields) {
  TextData d;
  d.options = TextData::Text | TextData::LanguageKey | TextData::FontSize | TextData::Alignment |
              TextData::SupportHyperLink | TextData::ResizeTextForBestFit;
  d.text = "plain";
  d.languageKey = "title_key";
  d.fontSize = 33;
  d.alignment = TextAnchor::MiddleRight;
  d.supportHyperLink = true;
  d.resizeTextForBestFit = true;
  TextData unselected;  // nothing selected: the defaults stay unapplied
  unselected.fontSize = 5;
  auto* c = NewText("T", {d, unselected});
  c->gameObject()->SetActive(true);
  c->Initialize();
  c->ApplyScheme(0);
  TextEx* t = c->textEx.Get();
  EXPECT_EQ(t->text(), "[title_key]");  // no script answers: the key in brackets
  EXPECT_EQ(t->fontSize(), 33);
  EXPECT_EQ(t->alignment(), TextAnchor::MiddleRight);
  EXPECT_TRUE(t->supportHyperLink);
  EXPECT_TRUE(t->resizeTextForBestFit());
  EXPECT_EQ(t->resizeTextMinSize(), 10);
  EXPECT_EQ(t->resizeTextMaxSize(), 30);
  c->ApplyScheme(1);
  EXPECT_EQ(t->fontSize(), 33);
}

TEST_F(SchemeTest, LayoutGroupSetsCopyOnlyLeftAndRightPaddingAndFlipMirrors) {
  GameObject* go = NewObject("Row");
  auto* group = go->AddComponent<engine::HorizontalLayoutGroup>();
  group->SetPadding(engine::RectOffset(1, 2, 3, 4));
  auto* c = go->AddComponent<HorizontalLayoutGroupSchemeController>();
  HorizontalLayoutGroupSchemeData d;
  d.options = LayoutGroupSchemeData::Padding | LayoutGroupSchemeData::Spacing | LayoutGroupSchemeData::ChildAlignment |
              LayoutGroupSchemeData::ReverseArrangement | LayoutGroupSchemeData::ChildForceExpandHeight;
  d.padding = engine::RectOffset(10, 20, 30, 40);
  d.spacing = 7;
  d.childAlignment = TextAnchor::UpperLeft;
  d.reverseArrangement = true;
  d.childForceExpandHeight = false;
  HorizontalLayoutGroupSchemeData centred;
  centred.options = LayoutGroupSchemeData::ChildAlignment;
  centred.childAlignment = TextAnchor::UpperCenter;
  c->datas = {d, centred};
  go->SetActive(true);
  c->Initialize();
  c->ApplyScheme(0);
  EXPECT_EQ(group->padding(), engine::RectOffset(10, 20, 3, 4));
  EXPECT_EQ(group->spacing(), 7);
  EXPECT_TRUE(group->reverseArrangement());
  EXPECT_FALSE(group->childForceExpandHeight());
  EXPECT_TRUE(group->childForceExpandWidth());  // not selected

  c->Flip();
  EXPECT_EQ(c->datas[0].padding, engine::RectOffset(20, 10, 30, 40));
  EXPECT_EQ(c->datas[0].childAlignment, TextAnchor::UpperRight);
  EXPECT_EQ(c->datas[1].childAlignment, TextAnchor::UpperCenter);  // centred stays
  c->Flip();
  EXPECT_EQ(c->datas[0].padding, engine::RectOffset(10, 20, 30, 40));
  EXPECT_EQ(c->datas[0].childAlignment, TextAnchor::UpperLeft);
}

TEST_F(SchemeTest, AlignmentMirrorTable) {
  const std::vector<std::pair<TextAnchor, TextAnchor>> cases = {
      {TextAnchor::UpperLeft, TextAnchor::UpperRight},     {TextAnchor::UpperCenter, TextAnchor::UpperCenter},
      {TextAnchor::MiddleLeft, TextAnchor::MiddleRight},   {TextAnchor::MiddleCenter, TextAnchor::MiddleCenter},
      {TextAnchor::LowerRight, TextAnchor::LowerLeft},     {TextAnchor::LowerCenter, TextAnchor::LowerCenter},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MirrorAlignment(in), out) << static_cast<int>(in);
  // The text controller mirrors only a selected alignment.
  TextData selected;
  selected.options = TextData::Alignment;
  selected.alignment = TextAnchor::LowerLeft;
  TextData unselected;
  unselected.alignment = TextAnchor::LowerLeft;
  auto* c = NewText("T", {selected, unselected});
  c->Flip();
  EXPECT_EQ(c->datas[0].alignment, TextAnchor::LowerRight);
  EXPECT_EQ(c->datas[1].alignment, TextAnchor::LowerLeft);
}

TEST_F(SchemeTest, RectangleSetsApplyInOrderAndFlipTwiceRestores) {
  auto* rect = ui_test::NewRect("R");
  rect->SetAnchorMin(Vector2(0.1f, 0.2f));
  rect->SetAnchorMax(Vector2(0.4f, 0.9f));
  auto* c = rect->gameObject()->AddComponent<RectTransformSchemeController>();
  RectTransformSchemeData d;
  d.options = RectAnchoredPosition | RectAnchorMax | RectAnchorMin | RectPivot | RectSizeDelta | RectAngle |
              RectScale;
  d.values.anchoredPosition = Vector2(15, 5);
  d.values.anchorMin = Vector2(0, 0.2f);
  d.values.anchorMax = Vector2(0.3f, 0.8f);
  d.values.pivot = Vector2(0.25f, 0.5f);
  d.values.sizeDelta = Vector2(40, 30);
  d.values.angle = Vector3(0, 0, 30);
  d.values.scale = Vector3(2, 1, 1);
  RectTransformSchemeData onlyMin;
  onlyMin.options = RectAnchorMin;
  onlyMin.values.anchorMin = Vector2(0.3f, 0.1f);
  c->datas = {d, onlyMin};
  c->Initialize();
  c->ApplyScheme(0);
  EXPECT_EQ(rect->sizeDelta(), Vector2(40, 30));
  EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.2f));
  EXPECT_EQ(rect->pivot(), Vector2(0.25f, 0.5f));

  const RectTransformValues before = c->datas[0].values;
  c->Flip(true);
  const RectTransformValues& flipped = c->datas[0].values;
  EXPECT_FLOAT_EQ(flipped.anchorMin.x, 0.7f);
  EXPECT_FLOAT_EQ(flipped.anchorMax.x, 1.0f);
  EXPECT_FLOAT_EQ(flipped.anchorMin.y, 0.2f);
  EXPECT_FLOAT_EQ(flipped.pivot.x, 0.75f);
  EXPECT_FLOAT_EQ(flipped.anchoredPosition.x, -15.0f);
  EXPECT_FLOAT_EQ(flipped.angle.z, 330.0f);
  EXPECT_FLOAT_EQ(flipped.scale.x, -2.0f);
  // A lone lower anchor pairs with the live rectangle's upper one (0.3 after the apply).
  EXPECT_FLOAT_EQ(c->datas[1].values.anchorMin.x, 0.7f);
  EXPECT_FLOAT_EQ(c->datas[1].values.anchorMin.y, 0.1f);
  c->Flip(true);
  EXPECT_FLOAT_EQ(c->datas[0].values.anchorMin.x, before.anchorMin.x);
  EXPECT_FLOAT_EQ(c->datas[0].values.anchorMax.x, before.anchorMax.x);
  EXPECT_FLOAT_EQ(c->datas[0].values.pivot.x, before.pivot.x);
  EXPECT_FLOAT_EQ(c->datas[0].values.anchoredPosition.x, before.anchoredPosition.x);
  EXPECT_FLOAT_EQ(c->datas[0].values.angle.z, before.angle.z);
  EXPECT_FLOAT_EQ(c->datas[0].values.scale.x, before.scale.x);
}

TEST_F(SchemeTest, LanguageTriggerContainsAndNotContains) {
  struct Case {
    std::string language;
    std::string shown;  // what the two data made of it
    bool logged;
  };
  const std::vector<Case> cases = {
      {"arab", "contains", false},
      {"en", "not", false},
      {"en,arab", "contains", false},
      {"262144", "contains", false},
      {"klingon", "not", true},
      {"Arab", "not", true},  // case-sensitive
  };
  for (const Case& k : cases) {
    GameConfig::Language = k.language;
    m_log.Clear();
    GameObject* root = NewObject("Root");
    auto* text = NewText("T", {TextSet("zero"), TextSet("contains"), TextSet("not")}, root->transform());
    text->gameObject()->SetActive(true);
    root->AddComponent<SchemeControllerManager>();
    auto* trigger = root->AddComponent<SchemeLanguageTrigger>();
    using L = SchemeLanguageTrigger::LanguageTriggerData;
    L contains;
    contains.language = L::arab;
    contains.schemeData.schemeIndex = 1;
    L notContains;
    notContains.language = L::arab;
    notContains.executeCondition = L::ExecuteCondition::NotContains;
    notContains.schemeData.schemeIndex = 2;
    trigger->datas = {contains, notContains};
    root->SetActive(true);
    EXPECT_EQ(Shown(text), k.shown) << k.language;
    EXPECT_EQ(m_log.Contains("Invalid language value: " + k.language), k.logged) << k.language;
    engine::Object::DestroyImmediate(root);
  }
}

TEST_F(SchemeTest, LanguageIsCachedUntilResetAndSeveralDataFireInOrder) {
  GameConfig::Language = "en";
  GameObject* root = NewObject("Root");
  auto* text = NewText("T", {TextSet("zero"), TextSet("one", "first"), TextSet("two", "second")}, root->transform());
  text->gameObject()->SetActive(true);
  root->AddComponent<SchemeControllerManager>();
  auto* trigger = root->AddComponent<SchemeLanguageTrigger>();
  using L = SchemeLanguageTrigger::LanguageTriggerData;
  L byIndex;
  byIndex.language = L::en | L::fr;
  byIndex.schemeData.schemeIndex = 2;
  L byKey;
  byKey.language = L::en;
  byKey.schemeData.useKey = true;
  byKey.schemeData.schemeKey = "first";
  trigger->datas = {byIndex, byKey};
  root->SetActive(true);
  EXPECT_EQ(Shown(text), "one");  // index 2, then key "first"
  EXPECT_EQ(trigger->cachedLanguageFlag, L::en);

  GameConfig::Language = "arab";
  text->ApplyScheme(0);
  trigger->Trigger();  // still the cached English
  EXPECT_EQ(Shown(text), "one");
  text->ApplyScheme(0);
  trigger->Reset();  // Arabic: neither data fires
  EXPECT_EQ(Shown(text), "zero");
  EXPECT_EQ(trigger->cachedLanguageFlag, L::arab);
}

TEST_F(SchemeTest, ParseLanguageForms) {
  using L = SchemeLanguageTrigger::LanguageTriggerData;
  EXPECT_EQ(SchemeLanguageTrigger::ParseLanguage("zh_tw"), L::zh_tw);
  EXPECT_EQ(SchemeLanguageTrigger::ParseLanguage("en, ja"), L::en | L::ja);
  EXPECT_EQ(SchemeLanguageTrigger::ParseLanguage("12"), 12);
  EXPECT_EQ(SchemeLanguageTrigger::ParseLanguage(""), std::nullopt);
  EXPECT_EQ(SchemeLanguageTrigger::ParseLanguage("en,"), std::nullopt);
  EXPECT_EQ(SchemeLanguageTrigger::ParseLanguage("12x"), std::nullopt);
}

TEST_F(SchemeTest, ObjectGroupsAddAndMinusOneAtATime) {
  GameObject* go = NewObject("Groups");
  auto* c = go->AddComponent<ObjectGroupShowHideAddMinusSchemeController>();
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->SetActive(false);
  b->SetActive(false);
  using C = ObjectGroupShowHideAddMinusSchemeController;
  c->objectGroups.resize(2);
  c->objectGroups[0].objects = {a};
  c->objectGroups[1].objects = {b, nullptr};  // an absent object is skipped
  c->datas.resize(4);
  c->datas[0].operation = ObjectGroupOperation::AddOne;
  c->datas[1].operation = ObjectGroupOperation::MinusOne;
  c->datas[2].operation = ObjectGroupOperation::ShowAll;
  c->datas[3].operation = ObjectGroupOperation::HideAll;
  go->SetActive(true);
  c->ApplyScheme(0);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  c->ApplyScheme(0);
  EXPECT_TRUE(b->activeSelf());
  c->ApplyScheme(0);  // nothing more
  EXPECT_EQ(c->objectGroups[0].ShowState, C::ShowStateEnum::Show);
  EXPECT_EQ(c->objectGroups[1].ShowState, C::ShowStateEnum::Show);
  c->ApplyScheme(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  c->ApplyScheme(3);
  EXPECT_FALSE(b->activeSelf());
  c->ApplyScheme(2);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(SchemeTest, ShowHideByScaleAndPositionHidesAgainAfterAShow) {
  GameObject* go = NewObject("Panel");
  go->transform()->SetLocalScale(Vector3(2, 2, 1));
  go->transform()->SetLocalPosition(Vector3(5, 6, 0));
  auto* c = go->AddComponent<ShowHideSchemeController>();
  auto set = [](bool show, ShowHideStyle mode, Vector3 hidePos = Vector3::Zero()) {
    ShowHideSchemeControllerData d;
    d.isShow = show;
    d.showHideMode = mode;
    d.hideLocalPos = hidePos;
    return d;
  };
  c->datas = {set(false, ShowHideStyle::Scale), set(true, ShowHideStyle::Scale),
              set(false, ShowHideStyle::Pos, Vector3(-999, 0, 0)), set(true, ShowHideStyle::Pos),
              set(false, ShowHideStyle::SetActive)};
  go->SetActive(true);
  engine::Transform* t = go->transform();
  c->ApplyScheme(1);  // a show before any hide changes nothing
  EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 1));
  for (int round = 0; round < 2; ++round) {
    c->ApplyScheme(0);
    EXPECT_EQ(t->LocalScale(), Vector3::Zero()) << round;
    c->ApplyScheme(0);  // a second hide keeps the first record
    c->ApplyScheme(1);
    EXPECT_EQ(t->LocalScale(), Vector3(2, 2, 1)) << round;
    c->ApplyScheme(2);
    EXPECT_EQ(t->LocalPosition(), Vector3(-999, 0, 0)) << round;
    c->ApplyScheme(3);
    EXPECT_EQ(t->LocalPosition(), Vector3(5, 6, 0)) << round;
  }
  c->ApplyScheme(4);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(SchemeTest, ImageRendererAndAnimationSets) {
  GameObject* go = NewObject("Things");
  auto* image = go->AddComponent<ImageEx>();
  auto* imageCtrl = go->AddComponent<ImageExSchemeController>();
  ImageExSchemeData img;
  img.options = ImageExSchemeData::Color | ImageExSchemeData::RaycastTarget;
  img.color = engine::Color(1, 0, 0, 1);
  img.raycastTarget = false;
  imageCtrl->datas = {img};

  GameObject* world = GameObject::Create("Mesh");
  auto* renderer = world->AddComponent<engine::MeshRenderer>();
  auto* rendererCtrl = world->AddComponent<RendererSchemeController>();
  RendererControllerSchemeData r;
  r.options = RendererControllerSchemeData::SortingOrder | RendererControllerSchemeData::SortingLayerName |
              RendererControllerSchemeData::ReceiveShadows | RendererControllerSchemeData::ShadowCastingMode |
              RendererControllerSchemeData::Materials;  // an empty list is not applied
  r.sortingOrder = 12;
  r.sortingLayerName = "Fx";
  r.receiveShadows = false;
  r.shadowCastingMode = engine::ShadowCastingMode::ShadowsOnly;
  rendererCtrl->datas = {r};

  auto* anim = world->AddComponent<engine::Animation>();
  anim->AddClip(engine::AnimationClip("open", 1.0f), "open");
  anim->AddClip(engine::AnimationClip("open_rtl", 1.0f), "open_rtl");
  anim->AddClip(engine::AnimationClip("idle", 1.0f), "idle");
  auto* animCtrl = world->AddComponent<AnimationSchemeController>();
  AnimationSchemeControllerData a;
  a.options = AnimationSchemeControllerData::Stop | AnimationSchemeControllerData::Play |
              AnimationSchemeControllerData::PlayQueued | AnimationSchemeControllerData::CrossFade;
  a.playAnimName = "open";
  a.playAnimNameReverse = "open_rtl";
  a.playQueueDatas = {{"", engine::QueueMode::PlayNow}, {"idle", engine::QueueMode::CompleteOthers}};
  a.crossFadeAnimName = "";  // not set: no cross-fade
  animCtrl->datas = {a};

  go->SetActive(true);
  for (SchemeControllerBase* c : std::vector<SchemeControllerBase*>{imageCtrl, rendererCtrl, animCtrl}) {
    c->Initialize();
    c->ApplyScheme(0);
  }
  EXPECT_EQ(image->color(), engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_EQ(renderer->sortingOrder(), 12);
  EXPECT_EQ(renderer->sortingLayerName(), "Fx");
  EXPECT_EQ(renderer->sortingLayerID(), 0);
  EXPECT_FALSE(renderer->receiveShadows());
  EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::ShadowsOnly);

  std::vector<std::string> ops;
  for (const auto& call : anim->calls()) ops.push_back(call.op + ":" + call.name);
  EXPECT_EQ(ops, (std::vector<std::string>{"Stop:", "Play:open", "PlayQueued:idle"}));
  EXPECT_EQ(anim->queued(), std::vector<std::string>{"idle"});

  animCtrl->Flip();
  EXPECT_EQ(animCtrl->datas[0].playAnimName, "open_rtl");
  EXPECT_EQ(animCtrl->datas[0].playAnimNameReverse, "open");
}

class RecordingSound : public SoundModule {
 public:
  using SoundModule::Play;
  using SoundModule::Stop;
  void Play(const std::string& name) override { cues.push_back("play " + name); }
  void Stop(const std::string& name) override { cues.push_back("stop " + name); }
  std::vector<std::string> cues;
};

TEST_F(SchemeTest, SoundSetsPlayAndStopNamedCues) {
  ModuleManager::Instance().Add<RecordingSound>(true);
  auto* sound = static_cast<RecordingSound*>(SoundModule::Instance());
  ASSERT_NE(sound, nullptr);
  GameObject* go = NewObject("Sound");
  auto* c = go->AddComponent<SoundExSchemeController>();
  SoundExSchemeControllerData d;
  d.options = SoundExSchemeControllerData::Play | SoundExSchemeControllerData::Stop;
  d.playSounds = {"ui_open", "", "ui_whoosh"};
  d.stopSounds = {"bgm_day"};
  SoundExSchemeControllerData stopOnly = d;
  stopOnly.options = SoundExSchemeControllerData::Stop;
  c->datas = {d, stopOnly};
  go->SetActive(true);
  c->ApplyScheme(0);
  c->ApplyScheme(1);
  EXPECT_EQ(sound->cues,
            (std::vector<std::string>{"play ui_open", "play ui_whoosh", "stop bgm_day", "stop bgm_day"}));
}

TEST_F(SchemeTest, TemplatesCarryTheControllersWithTheirSets) {
  UIModule::RegisterComponentTypes();
  GameObject* root = NewObject("Root");
  auto* text = NewText("T", {TextSet("zero"), TextSet("one", "k", true)}, root->transform());
  text->gameObject()->SetActive(true);
  auto* manager = root->AddComponent<SchemeControllerManager>();
  manager->schemeControllers = {text};
  manager->note = "for authors";
  root->SetActive(true);
  GameObject* copy = engine::Instantiate(root);
  auto* copied = copy->GetComponent<SchemeControllerManager>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->schemeControllers.size(), 1u);
  auto* copiedText = dynamic_cast<TextExSchemeController*>(copied->schemeControllers[0].Get());
  ASSERT_NE(copiedText, nullptr);
  EXPECT_NE(copiedText, text);  // the copy's own controller
  ASSERT_EQ(copiedText->datas.size(), 2u);
  EXPECT_EQ(copiedText->datas[1].text, "one");
  EXPECT_TRUE(copiedText->datas[1].onlyKeyIndex);
  EXPECT_EQ(copied->note, "for authors");
}

// Messages go through the Lua module's string runner into a real state.
class SchemeLuaTest : public lua_testing::LuaScriptTest {};

TEST_F(SchemeLuaTest, GameMessagesRunAsScriptTextAndAFailureEndsTheApply) {
  EXPECT_EQ(SendLuaGameMsgSchemeController::BuildLuaCode("Shop", "1, 2"), "GameMsg.SendMessage(GameMsgId.Shop, 1, 2)");
  EXPECT_EQ(SendLuaGameMsgSchemeController::BuildLuaCode("Shop", ""), "GameMsg.SendMessage(GameMsgId.Shop)");
  EXPECT_EQ(SendLuaGameMsgSchemeController::BuildLuaCode("", "1"), "");
  Run(R"(
    GameMsgId = { Shop = "shop", Bag = "bag" }
    GameMsg = {}
    function GameMsg.SendMessage(id, a, b)
      if id == nil then error("no such message") end
      Record(id .. " " .. tostring(a) .. " " .. tostring(b))
    end
  )");
  GameObject* go = GameObject::Create("Msg");
  auto* c = go->AddComponent<SendLuaGameMsgSchemeController>();
  SendLuaGameMsgSchemeData d;
  d.msgDatas = {{"Shop", "1, 2", ""}, {"", "", ""}, {"Shop", "", ""}};
  SendLuaGameMsgSchemeData failing;
  failing.msgDatas = {{"Bag", "", ""}, {"Missing", "", ""}, {"Shop", "3", ""}};
  c->datas = {d, failing};
  c->Initialize();
  EXPECT_EQ(c->datas[0].msgDatas[0].luaCode, "GameMsg.SendMessage(GameMsgId.Shop, 1, 2)");
  c->ApplyScheme(0);
  EXPECT_EQ(recorded, (std::vector<std::string>{"shop 1 2", "shop nil nil"}));
  recorded.clear();
  c->ApplyScheme(1);
  EXPECT_EQ(recorded, std::vector<std::string>{"bag nil nil"});  // the third is not sent
  EXPECT_TRUE(m_log.Contains("Execute lua code failed"));
}

TEST_F(SchemeLuaTest, ScriptsSwitchSchemesThroughTheExports) {
  GameObject* root = GameObject::Create("Root", nullptr, std::make_unique<engine::RectTransform>(), false);
  GameObject* label = GameObject::Create("T", root->transform(), std::make_unique<engine::RectTransform>(), true);
  label->AddComponent<TextEx>();
  auto* c = label->AddComponent<TextExSchemeController>();
  c->datas = {TextSet("day"), TextSet("night", "dark")};
  auto* manager = root->AddComponent<SchemeControllerManager>();
  root->SetActive(true);
  SetGlobal("manager", manager);
  Run(R"(
    manager:SwitchScheme(1)
    Record(tostring(#manager.schemeControllers))
    local ctrl = manager.schemeControllers[1]
    ctrl:ApplyScheme(0)
    Record(tostring(#ctrl.Datas))
  )");
  EXPECT_EQ(recorded, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(c->textEx->text(), "day");
}

}  // namespace
