// Every control the UI module registers survives a template and a copy of
// it: each field it writes comes back from the copy as the template gave it,
// with every scalar moved off its default first (numbers shifted, flags
// flipped, texts extended), and the fields a row adds come back as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/ObjectTree.h"
#include "engine/Serializer.h"
#include "ui/UIModule.h"

namespace {

using namespace Lumora::GameFramework;
using engine::Json;

struct Row {
  const char* type;
  // Fields the defaults do not show (written only when set), as JSON.
  const char* extra = "{}";
  // Fields the control derives when it wakes, so they are not the template's.
  std::vector<std::string> derived = {};
};

// The same value moved off its default, where a scalar or a list of numbers.
Json Shifted(const Json& v) {
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number_integer()) return v.get<long long>() + 1;
  if (v.is_number_float()) return static_cast<double>(v.get<float>() + 0.25f);  // still a float exactly
  if (v.is_string()) return v.get<std::string>() + "x";
  if (v.is_array() && !v.empty()) {
    Json out = Json::array();
    for (const Json& e : v) {
      if (!e.is_number()) return v;
      out.push_back(Shifted(e));
    }
    return out;
  }
  return v;
}

// References compare by being references: the copy numbers its tree afresh.
Json WithoutIds(Json v) {
  if (v.is_object()) {
    if (v.contains("ref")) return Json{{"ref", 0}};
    for (auto& [k, e] : v.items()) e = WithoutIds(e);
  } else if (v.is_array()) {
    for (Json& e : v) e = WithoutIds(e);
  }
  return v;
}

Json Tree(const Json& component) {
  return Json{{"name", "Control"},
              {"transform", {{"type", "RectTransform"}}},
              {"components", Json::array({component})},
              {"children", Json::array({Json{{"name", "Target"}, {"id", 90}, {"transform", {{"type", "RectTransform"}}}}})}};
}

const Json* ComponentOf(const Json& node, const std::string& type) {
  for (const Json& c : node.at("components")) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

class ControlTransferTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    UIModule::RegisterComponentTypes();
  }

  // The control's node as a live tree built from `component` writes it.
  Json Written(const Json& component, bool copied) {
    engine::GameObject* go = engine::InstantiateTree(Tree(component), nullptr);
    if (!go) return Json();
    engine::GameObject* shown = go;
    if (copied) shown = engine::Instantiate(go);
    const Json node = engine::SerializeTree(shown);
    const Json* c = ComponentOf(node, component.at("type"));
    engine::Object::DestroyImmediate(go);
    if (shown != go) engine::Object::DestroyImmediate(shown);
    return c ? *c : Json();
  }
};

TEST_F(ControlTransferTest, EveryFieldComesBackFromACopyOfATemplate) {
  const Row rows[] = {
      {"UIHierarchy"},
      {"UIExportItem"},
      {"ButtonEx"},
      {"ImageEx"},
      // Static text would show its key; the text's own assignment clears m_isSet.
      {"TextEx", R"({"m_isStatic": false})", {"m_isSet"}},
      {"ImageExJumpValue"},
      {"ImageExAnimationController"},
      {"ImagePolygonClick"},
      {"ImageAnimation"},
      {"ImageSequence"},
      {"ImageSpriteList"},
      {"SimpleSpriteAnimation"},
      {"ClickListener"},
      {"OnlyClickListener"},
      {"EventTriggerListener"},
      {"ButtonLong", R"({"m_curve": {"keys": [[0.0, 0.5, 0.0, 0.0], [4.0, 0.25, 0.0, 0.0]]},
                         "onPressAndHold": [{"target": {"ref": 90}, "method": "SetActive", "argument": true}],
                         "onPressAndHoldEnd": [{"target": {"ref": 90}, "method": "SetActive", "argument": false}]})"},
      {"UIDragEventPass"},
      {"UIDragEventPassMark"},
      {"WeakGuideListener"},
      {"ClickListener2D"},
      {"EventsScrollRect"},
      {"ClickListener3D"},
      {"CityUIFollowManager"},
      {"CityUIFollow"},
      {"WorldUIFollow"},
      {"UIFollowModelController"},
      {"UIScaleManager"},
      {"UIScaleCamera"},
      {"UIScale"},
      {"UISizeLimit"},
      {"ScreenResolutionMonitor"},
      {"UINotchAdapter", R"({"PlatformType": [1, 3]})"},
      {"UINotchRecover", R"({"platformType": [3]})"},
      {"CameraScreenAdapter"},
      {"TextCountdown"},
      {"TextCountdownFull"},
      {"TextCountdownI18N"},
      {"Typewriter"},
      {"UITweenNumber"},
      {"UIFlipText"},
      {"TextAdaptablePreferred"},
      {"GroupAdaptablePreferred"},
      {"UIFontDirty"},
      {"TextInRectPositionEx"},
      {"InputManager"},
      {"BackFingerGestureListener"},
      {"UIPinchListener"},
      {"InteractiveSlide"},
      {"SimulateSwipeController"},
      {"BeautyInteractive"},
      {"SimpleInteractive3D"},
      {"CommonScrollMoveObjectController"},
      {"ToggleGroupEx"},
      {"InputFieldEx", R"({"contentType": 0, "characterValidation": 0})"},  // the text passes validation
      {"DropdownEx"},
      {"InputFieldExEmojiFilter"},
      {"InputFieldEmojiFilter"},
      {"SliderInt"},
      {"EmptyRaycast"},
      {"UITab"},
      {"UITabController"},
      {"UITabButtonGroup"},
      {"SchemeControllerManager"},
      {"SchemeLanguageTrigger"},
      {"HorizontalLayoutGroupSchemeController"},
      {"VerticalLayoutGroupSchemeController"},
      {"ImageExSchemeController"},
      {"RectTransformSchemeController"},
      {"RendererSchemeController"},
      {"TextExSchemeController"},
      {"AnimationSchemeController"},
      {"SoundExSchemeController"},
      {"SendLuaGameMsgSchemeController"},
      {"ShowHideSchemeController"},
      {"LoadGameObjectExSchemeController"},
      {"GridLayoutSpace"},
      {"RectTransformController"},
      {"RectTransformOffsetController"},
      {"UIColorGroup"},
      {"UIDepth"},
      {"UICrossGalleryScroll"},
      {"UICrossGalleryScrollItem"},
      {"UIStorySections"},
      {"UnfoldScrollView"},
      {"PinBallUI"},
      {"UIReverse"},
      {"UIReverseImage"},
      {"UILine", R"({"m_initState": 1})"},  // states run 0..2, the default is the last
      {"UITrail"},
      {"UIMirror"},
      {"UICanvasMesh"},
      {"Gradient"},
      {"ImageEffect"},
      {"UIFlash"},
      {"UIStaticEffect"},
      {"PuzzleImageEx"},
      {"ShareImageCreate"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    const Json defaults = Written(Json{{"type", row.type}}, false);
    ASSERT_TRUE(defaults.is_object()) << "not made from a template";
    Json authored = Json::object();
    for (const auto& [key, value] : defaults.items()) {
      if (key == "type" || key == "id") continue;
      authored[key] = Shifted(value);
    }
    authored.update(Json::parse(row.extra));
    authored["type"] = row.type;
    const Json copy = Written(authored, true);
    for (const auto& [key, value] : authored.items()) {
      if (std::find(row.derived.begin(), row.derived.end(), key) != row.derived.end()) continue;
      if (!copy.is_object() || !copy.contains(key)) {
        ADD_FAILURE() << key << " is lost";
        continue;
      }
      EXPECT_EQ(WithoutIds(copy.at(key)), WithoutIds(value)) << key;
    }
  }
}

}  // namespace
