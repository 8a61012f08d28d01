// Every type the manifest lists reaches the scripts with members, once Bind
// has run and every preload has been required: a script that reads a listed
// type gets real values, not a bare name. The few types with nothing behind
// them here are listed below, and the README says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/ResourceRef.h"
#include "assets/SpriteSetter.h"
#include "assets/SpriteSetterHelper.h"
#include "assets/config/ConfigAssetInstance.h"
#include "assets/config/LoginLogoData.h"
#include "core/CoreFixture.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Physics.h"
#include "engine/QualitySettings.h"
#include "engine/RenderSettings.h"
#include "engine/Shader.h"
#include "engine/Texture2D.h"
#include "engine/audio/AudioMiddleware.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "facade/LuaBinder.h"
#include "facade/LuaHelperFixture.h"
#include "facade/Manifest.h"
#include "luabind/Convert.h"
#include "luabind/Registry.h"
#include "luabind/State.h"
#include "ui/UIHierarchy.h"
#include "ui/UITrail.h"
#include "worldmap/motion/BezierPath.h"

namespace {

using cobalt::lua::ClassInfo;
using cobalt::lua::Registry;
using Lumora::GameFramework::LuaBinder;
using Lumora::GameFramework::LuaExport::EntryKind;
using Lumora::GameFramework::LuaExport::Manifest;

// Kept as names on purpose, each for its reason; the README's "What it does
// not do" names each of them.
const std::set<std::string> kDeliberatelyEmpty = {
    // No method hot-patch runtime for the injection station to drive.
    "LuaBinding.LuaInjectionStation",
    "LuaBinding.InjectType",
    // Nothing simulates bodies: the colliders answer ray casts only.
    "engine.CapsuleCollider",
    "engine.CharacterController",
    "engine.Rigidbody",
    "engine.Rigidbody2D",
    // The script debugger's helpers: the remote Lua debugger is not built in.
    "DebugUserDataInspector",
    "DebugUserDataValue",
    // The headless audio layer hears nothing, so it keeps no listener.
    "SoundEngine.SoundListener",
    // Only groups the SDK's event types, which carry the members.
    "SDKEvent",
    // Bases with nothing of their own here: scripted components derive from
    // Behaviour directly, and AnimationState carries its members itself.
    "engine.ScriptBehaviour",
    "engine.TrackedReference",
    // Kinds the headless engine does not have: data assets are JSON records,
    // sprites are not masked, text is drawn by the UI only, and web loads go
    // through engine.Networking.WebRequest.
    "engine.ScriptableObject",
    "engine.SpriteMask",
    "engine.TextMesh",
    "engine.WebLoader",
};

// Every class and enumeration entry of the manifest by full name, in order.
std::vector<std::string> ListedTypes() {
  std::vector<std::string> out;
  std::vector<std::string> path;
  for (const auto& e : Manifest()) {
    switch (e.kind) {
      case EntryKind::Module:
        path.emplace_back(e.name);
        break;
      case EntryKind::End:
        path.pop_back();
        break;
      case EntryKind::Class:
      case EntryKind::Enum: {
        std::string full;
        for (const auto& p : path) {
          if (!p.empty()) full += p + ".";
        }
        out.push_back(full + std::string(e.name));
        break;
      }
      case EntryKind::Preload:
      case EntryKind::PreloadEnum:
        out.emplace_back(e.name);
        break;
      case EntryKind::Delegate:
        break;
    }
  }
  return out;
}

// The README's "What it does not do" section.
std::string ReadmeLimits() {
  std::ifstream in(std::filesystem::path(COBALT_SOURCE_DIR) / "README.md");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const size_t start = all.find("## What it does not do");
  if (start == std::string::npos) return "";
  const size_t end = all.find("\n## ", start + 1);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The last part of a full name, as the README names a type.
std::string ShortName(const std::string& full) {
  const size_t dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string Lines(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += "\n  " + n;
  return out;
}

class ExportedMembersTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    state = std::make_unique<cobalt::lua::State>();
  }
  void TearDown() override {
    state.reset();
    CoreTest::TearDown();
  }
  std::unique_ptr<cobalt::lua::State> state;
};

TEST_F(ExportedMembersTest, EveryListedTypeHasMembersButTheDeliberatelyEmptyOnes) {
  LuaBinder::Bind(*state);
  Registry& r = Registry::Of(state->L());
  for (const std::string& path : r.PreloadPaths()) state->DoString("require('" + path + "')");

  std::set<std::string> empty;
  const std::vector<std::string> listed = ListedTypes();
  for (const std::string& name : listed) {
    const ClassInfo* cls = r.ByFullName(name);
    ASSERT_NE(cls, nullptr) << name << " is listed but not registered";
    // A name without a native side, or an enumeration without constants.
    if (!cls->HasNative() || (cls->kind == cobalt::lua::ClassKind::Enum && cls->enumValues.empty())) {
      empty.insert(name);
    }
  }
  std::vector<std::string> unexpected, filled;
  for (const auto& name : empty) {
    if (!kDeliberatelyEmpty.count(name)) unexpected.push_back(name);
  }
  for (const auto& name : kDeliberatelyEmpty) {
    if (!empty.count(name)) filled.push_back(name);
  }
  EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " of " << listed.size()
                                  << " listed types have no members:" << Lines(unexpected);
  EXPECT_TRUE(filled.empty()) << "bound now, to be taken off the list:" << Lines(filled);
}

TEST_F(ExportedMembersTest, TheReadmeNamesEveryDeliberatelyEmptyType) {
  const std::string limits = ReadmeLimits();
  ASSERT_FALSE(limits.empty()) << "README.md has no \"What it does not do\" section";
  for (const auto& name : kDeliberatelyEmpty) {
    EXPECT_NE(limits.find("`" + ShortName(name) + "`"), std::string::npos) << name;
  }
}

// ---- the members, read from Lua (tests/facade/scripts/ExportedMembers.lua)

class ExportedMembersLuaTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("ExportedMembers");
  }
};

TEST_F(ExportedMembersLuaTest, PanelPartsThroughUIHierarchy) {
  using Lumora::GameFramework::UIHierarchy;
  auto* panel = engine::GameObject::Create("panel");
  auto* close = engine::GameObject::Create("close");
  auto* title = engine::GameObject::Create("title");
  auto* h = panel->AddComponent<UIHierarchy>();
  h->widgets = {{"BtnClose", close, 1}, {"Title", title, 0}};
  h->effects = {{"Glow", title, close}};
  h->exportAsList = 3;
  Set("hierarchy", h);
  Set("closeObject", close);
  Set("titleObject", title);
  Run("PanelPartsThroughUIHierarchy");
  ASSERT_EQ(h->externals.size(), 1u);
  EXPECT_EQ(h->externals[0].name, "Extra");
  ASSERT_EQ(h->widgets.size(), 2u);
  EXPECT_EQ(h->widgets[0].name, "");
  EXPECT_EQ(h->widgets[1].item.Get(), title);
  ASSERT_EQ(h->effects.size(), 2u);
  EXPECT_EQ(h->effects[1].parent.Get(), title);
  // A list kept by a script goes with its panel.
  engine::Object::DestroyImmediate(panel);
  state->DoString("function cases.KeptListIsDestroyed() local ok, e = pcall(function() return keptWidgets.Count end) "
                  "assert(not ok and tostring(e):find('destroyed', 1, true), tostring(e)) end");
  Run("KeptListIsDestroyed");
  engine::Object::DestroyImmediate(close);
  engine::Object::DestroyImmediate(title);
}

TEST_F(ExportedMembersLuaTest, AssetComponentsAndRecords) {
  using namespace Lumora::GameFramework;
  auto* go = engine::GameObject::Create("icon", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = go->AddComponent<engine::Image>();
  auto* setter = go->AddComponent<SpriteSetter>();
  setter->Target = image;
  auto* marker = go->AddComponent<ResourceRef>();
  marker->Key = "ui/panel/Tip";
  marker->DontReleaseInDestroy = true;
  std::vector<std::string> shown;
  SpriteSetterHelper::onSetSpriteName = [&shown](ISpriteSetter*, const std::string& name) { shown.push_back(name); };
  auto logos = std::make_unique<LoginLogoData>();
  logos->Config = {{"arab", "login_logo_arab"}};
  logos->Config_ru = {{"ru", "login_logo_ru"}};
  ConfigAssetInstance<LoginLogoData>::Set(std::move(logos));
  Set("setter", setter);
  Set("image", image);
  Set("marker", marker);
  Run("AssetComponentsAndRecords");
  EXPECT_EQ(shown, std::vector<std::string>{"icon_gold"});
  EXPECT_FALSE(marker->DontReleaseInDestroy);
  SpriteSetterHelper::ClearHooks();
  ConfigAssetInstance<LoginLogoData>::Forget();
  engine::Object::DestroyImmediate(go);
}

TEST_F(ExportedMembersLuaTest, EngineEnumerationValues) { Run("EngineEnumerationValues"); }

TEST_F(ExportedMembersLuaTest, EngineEventsOverSdkTypes) { Run("EngineEventsOverSdkTypes"); }

TEST_F(ExportedMembersLuaTest, EngineSettingsAndShapes) {
  auto* go = engine::GameObject::Create("probe");
  auto* lamp = go->AddComponent<engine::Light>();
  lamp->SetType(engine::LightType::Point);
  lamp->SetIntensity(2.0f);
  lamp->SetRange(10.0f);
  auto* box = go->AddComponent<engine::BoxCollider>();
  auto* ball = go->AddComponent<engine::SphereCollider>();
  auto* meshed = go->AddComponent<engine::MeshCollider>();
  engine::Shader* shader = engine::Shader::Create("Cobalt/Probe");
  // The colliders' own classes are bound on first require.
  state->DoString("require('engine.BoxCollider') require('engine.SphereCollider') require('engine.MeshCollider')");
  Set("lamp", lamp);
  Set("box", box);
  Set("ball", ball);
  Set("meshed", meshed);
  Run("EngineSettingsAndShapes");
  EXPECT_EQ(lamp->type(), engine::LightType::Spot);
  EXPECT_FLOAT_EQ(lamp->color().g, 0.0f);
  const auto& settings = engine::RenderSettings::Current();
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.sun.Get(), lamp);
  EXPECT_FLOAT_EQ(settings.fogColor.b, 1.0f);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(engine::QualitySettings::GlobalMaximumLOD(), 300);
  EXPECT_FLOAT_EQ(box->size.z, 4.0f);
  EXPECT_FLOAT_EQ(ball->radius, 1.5f);
  engine::RenderSettings::Reset();
  engine::QualitySettings::Reset();
  engine::Object::DestroyImmediate(go);
  engine::Object::DestroyImmediate(shader);
}

TEST_F(ExportedMembersLuaTest, EngineUtilitiesAndTweens) {
  auto* mover = engine::GameObject::Create("mover");
  std::shared_ptr<engine::AsyncOperation> load = engine::ResourceRequest::LoadAsync("cobalt/none");
  cobalt::lua::PushValue(state->L(), load);
  lua_setglobal(state->L(), "load");
  Set("mover", mover);
  Run("EngineUtilitiesAndTweens");
  Step(60);
  EXPECT_FLOAT_EQ(mover->transform()->LocalPosition().x, 10.0f);
  EXPECT_EQ(recorded, std::vector<std::string>{"delayed"});
  Run("TweensAfterASecond");
  engine::Object::DestroyImmediate(mover);
}

TEST_F(ExportedMembersLuaTest, EngineBaseTypes) {
  auto* go = engine::GameObject::Create("ui", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* image = go->AddComponent<engine::Image>();
  auto* trail = go->AddComponent<Lumora::GameFramework::UITrail>();
  auto* scroll = go->AddComponent<engine::ScrollRect>();
  auto* raycaster = go->AddComponent<engine::GraphicRaycaster>();
  auto* trigger = go->AddComponent<engine::EventTrigger>();
  int clicks = 0;
  trigger->AddEntry(engine::EventTriggerType::PointerClick).AddListener([&clicks](engine::BaseEventData* e) {
    ++clicks;
    e->Use();
  });
  auto* tex = engine::Texture2D::Create(8, 4);
  auto* rt = engine::RenderTexture::New(16, 2, 0);
  auto pointer = std::make_shared<engine::PointerEventData>();
  std::shared_ptr<engine::AbstractEventData> axis = std::make_shared<engine::AxisEventData>();
  state->DoString("require('engine.RenderTexture')");
  cobalt::lua::PushValue(state->L(), pointer);
  lua_setglobal(state->L(), "pointer");
  cobalt::lua::PushValue(state->L(), axis);
  lua_setglobal(state->L(), "axis");
  Set("image", image);
  Set("trail", trail);
  Set("scroll", scroll);
  Set("raycaster", raycaster);
  Set("trigger", trigger);
  Set("tex", tex);
  Set("rt", rt);
  Run("EngineBaseTypes");
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(trail->maskable);
  EXPECT_EQ(recorded, std::vector<std::string>{"moved 0.5 1"});
  engine::Object::DestroyImmediate(go);
  engine::Object::DestroyImmediate(tex);
  engine::Object::DestroyImmediate(rt);
}

TEST_F(ExportedMembersLuaTest, PackageComponents) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "exported-members-sound";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "se.acb") << "sheet";
  auto* audio = engine::HeadlessAudio::Current();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->AddCueSheet("se", (dir / "se.acb").string(), ""));
  audio->SetCueDuration("click", 5.0);
  auto* go = engine::GameObject::Create("path");
  auto* path = go->AddComponent<Lumora::GameFramework::BezierPath>();
  auto* source = go->AddComponent<engine::AudioSource>();
  Set("path", path);
  Set("source", source);
  Run("PackageComponents");
  EXPECT_FALSE(source->use3D());
  engine::Object::DestroyImmediate(go);
  std::filesystem::remove_all(dir);
}

}  // namespace
