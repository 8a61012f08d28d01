// The facade's device and text utilities, driven by
// tests/facade/scripts/LuaHelperUtil.lua.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "core/GameData.h"
#include "engine/DevicePlatform.h"
#include "engine/GUIUtility.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "engine/Utf.h"
#include "engine/render/MeshFilter.h"
#include "facade/LuaHelperFixture.h"
#include "luabind/ClassBuilder.h"
#include "facade/LuaHelper.h"
#include "ui/TextEx.h"

namespace {

using engine::GameObject;
using namespace Lumora::GameFramework;

// Runs the facade's small utilities from Lua: null tests, text filters, Base64, layers, vibration,
// the clipboards and material setters. Most tests place objects in Lua globals, run one script
// function and check the engine afterwards; a few leave all checks to the script, and the UTF-8
// test calls LuaHelper directly. Device, clipboard and GameConfig state is static, so tests that
// change the device or the clipboards put them back at the end.
class LuaHelperUtilTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperUtil");
  }
};

TEST_F(LuaHelperUtilTest, IsNullOnlyForNilIsNullObjectAlsoForADestroyedObject) {
  GameObject* doomed = GameObject::Create("Doomed");
  Set("doomed", doomed);
  Set("alive", GameObject::Create("Alive"));
  // Destroyed after it was handed over, so the script holds a reference that is not nil but whose
  // object is gone.
  engine::Object::DestroyImmediate(doomed);
  Run("NullTests");
}

TEST_F(LuaHelperUtilTest, EmojiFilterRemovesThePatternsCharacters) { Run("EmojiFilter"); }

TEST_F(LuaHelperUtilTest, Base64RoundTripsUtf8AndRaisesForBadText) { Run("Base64"); }

TEST_F(LuaHelperUtilTest, FilteredAndDecodedTextIsValidUtf8) {
  // In order: a four-byte sequence cut short, an encoded surrogate, an overlong form, a zero byte
  // inside the text, and a code point just above the Unicode limit. The explicit length 3 is
  // needed because a plain literal would end at the zero byte.
  const std::vector<std::string> inputs{"\xF0\x9F\x98", "\xED\xA0\x80", "\xC0\xAF", std::string("a\0b", 3),
                                        "\xF4\x90\x80\x80"};
  for (const std::string& in : inputs) {
    EXPECT_TRUE(engine::IsValidUtf8(LuaHelper::FilterEmoji(in))) << testing::PrintToString(in);
  }
  // Each invalid byte is replaced separately by U+FFFD, which is EF BF BD in UTF-8, so three bytes
  // in become nine bytes out.
  EXPECT_EQ(LuaHelper::GetStringFromBase64("7aCA"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD")
      << "an encoded surrogate is three invalid bytes";
}

TEST_F(LuaHelperUtilTest, SetErrorPanelWritesTheSceneSwitchAndReturnsIt) {
  GameObject* root = GameObject::Create("Root");
  GameData* data = root->AddComponent<GameData>();
  // The facade reaches the scene's data through this static pointer, so it must be set before the
  // script runs.
  GameConfig::gameData = data;
  Run("ErrorPanel");
  EXPECT_TRUE(data->ErrorPanelEnable);
}

TEST_F(LuaHelperUtilTest, LayersOfRenderersOrOfTheWholeTree) {
  // Each tree: root { plain, drawn (inactive, with a renderer) { leaf } }
  auto tree = [](const char* name) {
    GameObject* root = GameObject::Create(name);
    GameObject* plain = GameObject::Create("Plain", root->transform());
    GameObject* drawn = GameObject::Create("Drawn", root->transform());
    drawn->AddComponent<engine::MeshRenderer>();
    // Inactive on purpose: the walk must reach objects that are switched off, and the leaf below.
    drawn->SetActive(false);
    GameObject* leaf = GameObject::Create("Leaf", drawn->transform());
    return std::vector<GameObject*>{root, plain, drawn, leaf};
  };
  const auto scene = tree("Scene");
  const auto trans = tree("Tree");
  Set("sceneRoot", scene[0]);
  Set("treeRoot", trans[0]->transform());
  Run("Layers");
  EXPECT_EQ(scene[0]->layer(), 0);
  EXPECT_EQ(scene[1]->layer(), 0);
  EXPECT_EQ(scene[2]->layer(), 5) << "the inactive object with a renderer";
  // The leaf has no renderer and keeps layer 0, so the renderer variant does not pass a layer down
  // to children.
  EXPECT_EQ(scene[3]->layer(), 0);
  // The whole-tree variant changes all four objects, with or without a renderer, active or not.
  for (GameObject* go : trans) EXPECT_EQ(go->layer(), 9) << go->Name();
}

TEST_F(LuaHelperUtilTest, VibrationReachesTheDevice) {
  // The scripted device keeps the list of requested vibrations, and the reference stays usable
  // until Uninstall at the end of the test.
  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  Run("Vibration");
  ASSERT_EQ(device.Vibrations().size(), 3u);
  EXPECT_EQ(device.Vibrations()[0], 40);
  EXPECT_EQ(device.Vibrations()[1], 15);
  engine::DevicePlatform::Uninstall();
}

TEST_F(LuaHelperUtilTest, TheClipboardAndTheEngineCopyBufferAreApart) {
  Run("CopyBuffers");
  // The two buffers receive different texts, so if they shared storage one of these checks would
  // fail.
  EXPECT_EQ(engine::DevicePlatform::Current().GetClipboardText(), "device \xE4\xB8\xAD");
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "engine");
  // Both buffers outlive the test, so they are emptied for whatever runs next.
  engine::DevicePlatform::Current().SetClipboardText("");
  engine::GUIUtility::SetSystemCopyBuffer("");
}

TEST_F(LuaHelperUtilTest, EliminateEmjIsTheExtendedTextRule) {
  // The literal is split after \x80 because a hex escape takes every hex digit that follows, and
  // the letter b is one.
  const std::string text = "a\xF0\x9F\x98\x80" "b[e]1f600[/e]c";
  state->SetGlobal("TEXT", text);
  Run("EliminateEmj");
  // Compared with the text class's own result and not a fixed string, so the test keeps holding if
  // that rule changes, as long as both stay the same.
  EXPECT_EQ(state->GetGlobal<std::string>("eliminated"), TextEx::EliminateEmj(text));
}

TEST_F(LuaHelperUtilTest, MaterialSettersAndTheMainTexture) {
  // This shader has no "_MainTex", so the material made from it covers the case without a main
  // texture, while the second shader covers the ordinary one.
  engine::Shader* noMain = engine::Shader::Create("Test/NoMain", {"_BaseMap", "_Tint", "_Cutoff"});
  engine::Shader* main = engine::Shader::Create("Test/Main", {"_MainTex"});
  engine::Material* mat = engine::Material::Create(noMain);
  engine::Material* withMain = engine::Material::Create(main);
  engine::Texture2D* tex = engine::Texture2D::Create(2, 2);
  withMain->SetMainTexture(tex);
  auto* cam = GameObject::Create("camera")->AddComponent<engine::Camera>();
  Set("mat", mat);
  Set("withMain", withMain);
  Set("tex", tex);
  Set("cam", static_cast<engine::Component*>(cam));
  Run("Materials");
  EXPECT_FLOAT_EQ(mat->GetFloat("_Cutoff"), 0.25f);
  EXPECT_EQ(mat->GetTexture("_BaseMap"), tex);
  EXPECT_EQ(cam->clearFlags(), engine::CameraClearFlags::SolidColor);
  lua_getglobal(state->L(), "mainTex");
  EXPECT_EQ(cobalt::lua::Convert<engine::Texture2D*>::Get(state->L(), -1), tex);
  lua_pop(state->L(), 1);
  // The materials come first in the list, so none of them is left referring to a destroyed texture
  // or shader.
  for (engine::Object* o : std::initializer_list<engine::Object*>{mat, withMain, tex, noMain, main}) {
    engine::Object::DestroyImmediate(o);
  }
}

}  // namespace
