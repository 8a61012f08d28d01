// The facade's script-file, keyboard and development entries, driven by
// tests/facade/scripts/LuaHelperDevTools.lua.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/GameConfig.h"
#include "engine/Application.h"
#include "engine/DebugConsole.h"
#include "engine/DevicePlatform.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Serializer.h"
#include "engine/Shader.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/RectTransform.h"
#include "facade/LuaHelper.h"
#include "facade/LuaHelperFixture.h"
#include "fx/sprite/AnimationPlayList.h"
#include "luabind/ClassBuilder.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using Lumora::GameFramework::GameConfig;
using Lumora::GameFramework::LuaHelper;

// Runs the file scan, table saving, keyboard height, object path, IK weight, memory snapshot and
// debug mesh entries. The scan and save tests work on real files: they are written below the
// folders the script knows as ROOT and DATA, with write times set around SERVER_TIME, and saved
// tables are read back as raw bytes. Other tests pass objects in with Set and compare recorded,
// which has to be cleared between runs whose lines are compared separately.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// Splits at the commas and sorts, so comparisons do not depend on the order in which the scan
// joins its names. An empty text gives an empty list.
std::vector<std::string> SortedNames(const std::string& joined) {
  std::vector<std::string> names;
  std::stringstream in(joined);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// A file whose last write is exactly `seconds` after 1970.
void WriteAt(const fs::path& file, int64_t seconds) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement. The time must be set after that,
  // since a later write would replace it.
  std::ofstream(file) << "return {}";
  // The file clock may count from another epoch than the system clock, so the seconds are
  // converted and not used directly.
  const auto sys = std::chrono::sys_seconds(std::chrono::seconds(seconds));
  fs::last_write_time(file, std::chrono::file_clock::from_sys(sys));
}

// Shares the two folders and the reference time with the script as globals. The tear-down resets
// the device platform and the static originHeight, which the keyboard test changes.
class LuaHelperDevToolsTest : public helper_testing::ScriptHost<testing_support::CoreTest> {
 protected:
  static constexpr int64_t kServerTime = 1'700'000'000;

  void SetUp() override {
    ScriptHost::SetUp();
    OpenScript("LuaHelperDevTools");
    // The generic form uses forward slashes on every platform, matching the "/" that the tests
    // append to it.
    root = (m_dir.Path() / "lua").generic_string();
    fs::create_directories(root);
    state->SetGlobal("ROOT", root);
    // Lua receives the time as a double, which holds whole seconds of this size exactly.
    state->SetGlobal("SERVER_TIME", static_cast<double>(kServerTime));
    data = engine::Application::DataPath();
    state->SetGlobal("DATA", data);
  }
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    GameConfig::originHeight = 0;
    ScriptHost::TearDown();
  }

  std::string root;
  std::string data;
};

TEST_F(LuaHelperDevToolsTest, TheDataPathIsAWritableFolderUnderPersistentStorage) {
  EXPECT_EQ(data, engine::Application::PersistentDataPath() + "/AppData");
  EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(LuaHelperDevToolsTest, NothingChangedGivesTheEmptyText) {
  WriteAt(root + "/old.lua", kServerTime - 100);
  WriteAt(root + "/ui/older.lua", kServerTime - 5000);
  Run("ChangedFiles");
  EXPECT_EQ(recorded, (std::vector<std::string>{""}));
}

// The comparison is strict: a file written exactly at the server time is left out and one written
// a second later is listed. The text file is just as new but is not a Lua file. Folders become
// dots and the extension goes, so ui/deep/panel.lua is listed as ui.deep.panel.
TEST_F(LuaHelperDevToolsTest, OnlyFilesWrittenAfterTheServerTimeAreListedWithDottedNames) {
  WriteAt(root + "/exact.lua", kServerTime);  // not after it
  WriteAt(root + "/main.lua", kServerTime + 1);
  WriteAt(root + "/ui/login.lua", kServerTime + 60);
  WriteAt(root + "/ui/deep/panel.lua", kServerTime + 3600);
  WriteAt(root + "/ui/notes.txt", kServerTime + 60);
  WriteAt(root + "/ui/old.lua", kServerTime - 1);
  Run("ChangedFiles");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(SortedNames(recorded[0]), (std::vector<std::string>{"main", "ui.deep.panel", "ui.login"}));
}

// Enough files that every worker has a range of its own.
TEST_F(LuaHelperDevToolsTest, EveryWorkerRangeIsJoinedIntoTheResult) {
  std::vector<std::string> expected;
  for (int i = 0; i < 97; ++i) {
    const std::string name = "m" + std::to_string(i);
    // Even numbers are dated ten seconds after the server time and odd ones ten before, so 49 of
    // the 97 files must be found and a lost range would show as missing names.
    WriteAt(root + "/many/" + name + ".lua", kServerTime + (i % 2 == 0 ? 10 : -10));
    if (i % 2 == 0) expected.push_back("many." + name);
  }
  // The names sort as text, with m10 before m2, in the same way as SortedNames orders the result.
  std::sort(expected.begin(), expected.end());
  // The last argument is the length of the root path, which is cut from each file path so that the
  // names begin at "many".
  EXPECT_EQ(SortedNames(LuaHelper::FindAllFiles(root, static_cast<double>(kServerTime), static_cast<int>(root.size()))),
            expected);
}

TEST_F(LuaHelperDevToolsTest, AMissingFolderIsALuaError) { Run("MissingFolderIsALuaError"); }

TEST_F(LuaHelperDevToolsTest, ModifiedFilesAreLookedForBelowTheDataPath) {
  WriteAt(data + "/scripts/ui/login.lua", kServerTime);
  Run("ModifiedBelowTheDataPath");
  // The dotted name starts below the scripts folder, without "scripts" itself.
  EXPECT_EQ(recorded, (std::vector<std::string>{"ui.login"}));
}

TEST_F(LuaHelperDevToolsTest, AnEmptyTableIsTheFirstLineAndTheTwoClosingLines) {
  Run("SaveEmpty");
  EXPECT_EQ(ReadText(data + "/saved/empty.lua"), "local empty = {\n}\nreturn empty\n");
}

TEST_F(LuaHelperDevToolsTest, NumbersTextsAndBooleansMatchTheGoldenFile) {
  Run("SaveGolden");
  const fs::path golden = fs::path(COBALT_SOURCE_DIR) / "tests" / "facade" / "data" / "SavedTable.golden.lua";
  // Both files are read in binary, so a difference in line endings alone would fail the
  // comparison.
  EXPECT_EQ(ReadText(data + "/saved/golden.lua"), ReadText(golden));
}

TEST_F(LuaHelperDevToolsTest, ANonTableElementIsALuaErrorAndNoFile) {
  Run("NonTableElementWritesNothing");
  // The error must not leave a partly written file behind either.
  EXPECT_FALSE(fs::exists(data + "/saved/bad.lua"));
}

TEST_F(LuaHelperDevToolsTest, KeysAndTextsThatAreNotPlainLoadBackEqual) { Run("HardKeysAndTextsLoadBack"); }

TEST_F(LuaHelperDevToolsTest, KeyboardHeightFromTheVisibleFrame) {
  GameConfig::originHeight = 1920;
  auto* panel = GameObject::Create("panel", nullptr, std::make_unique<engine::RectTransform>(), true);
  auto* rect = static_cast<engine::RectTransform*>(panel->transform());
  // The panel is 960 units high against a screen of 1920 pixels, so a height in pixels is halved
  // when expressed in the panel's units.
  rect->SetSizeDelta({540, 960});
  Set("panel", rect);
  // A desktop has no visible frame: 0 whatever the dialog.
  Run("Keyboard");
  EXPECT_EQ(recorded, (std::vector<std::string>{"0", "0", "0"}));

  auto& device = engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  device.SetVisibleFrameBottom(1800);  // keyboard hidden, a 120 pixel navigation bar
  recorded.clear();
  Run("Keyboard");
  // 1920 - 1800 leaves 120 pixels, and 120 * 960 / 1920 gives 60 in the panel's units.
  EXPECT_EQ(recorded, (std::vector<std::string>{"120", "120", "60"}));

  device.SetVisibleFrameBottom(1200);
  // The decor height is added only in the second and third results: 1920 - 1200 = 720 without it,
  // 720 + 101 = 821 with it. The odd value makes the halved result fractional.
  device.SetSoftInputDecorHeight(101);
  recorded.clear();
  Run("Keyboard");
  // (720 + 101) / 2 = 410.5, truncated.
  EXPECT_EQ(recorded, (std::vector<std::string>{"720", "821", "410"}));
}

TEST_F(LuaHelperDevToolsTest, PathsRunUpToTheParentOrTheRoot) {
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid", top->transform());
  GameObject* leaf = GameObject::Create("leaf", mid->transform());
  Set("top", top);
  // The leaf is handed over as a component and not as a GameObject, so the path has to be taken
  // from the object that owns it.
  Set("leaf", leaf->AddComponent<engine::MeshFilter>());
  Run("Paths");
  // With a parent given, the path starts just below that parent, which leaves "top" out of the
  // last result.
  EXPECT_EQ(recorded, (std::vector<std::string>{"", "top/mid/leaf", "mid/leaf"}));
}

TEST_F(LuaHelperDevToolsTest, IKWeightZeroDisablesAndKeepsTheWeight) {
  using namespace Lumora::GameFramework;
  auto* lookAt = GameObject::Create("head")->AddComponent<LookAtIK>();
  auto* ccd = GameObject::Create("arm")->AddComponent<CCDIK>();
  auto* fabrik = GameObject::Create("leg")->AddComponent<FABRIK>();
  Set("lookAt", lookAt);
  Set("ccd", ccd);
  Set("fabrik", fabrik);
  Run("IKWeights");
  EXPECT_EQ(recorded, (std::vector<std::string>{"true", "false"}));
  EXPECT_FALSE(lookAt->enabled());
  // Weight 0 switches the component off and is not written to the solver, which still holds 0.5.
  EXPECT_FLOAT_EQ(lookAt->solver.IKPositionWeight, 0.5f);
  EXPECT_TRUE(ccd->enabled());
  EXPECT_FLOAT_EQ(ccd->solver.IKPositionWeight, 0.3f);
  EXPECT_FLOAT_EQ(fabrik->solver.IKPositionWeight, 1.0f);
}

TEST_F(LuaHelperDevToolsTest, ACurveBeforeTheCurveAssetHasLoadedIsALuaError) { Run("CurveBeforeItsAssetIsAnError"); }

TEST_F(LuaHelperDevToolsTest, ASnapshotOnlyInADevelopmentBuild) {
  Run("Snapshot");
  EXPECT_TRUE(recorded.empty()) << "never a call outside a development build";
  // Even the capture folder must not be created while the build is not a development build.
  EXPECT_FALSE(fs::exists(engine::Application::PersistentDataPath() + "/MemoryCaptures"));

  // The same script function is run again, so the flag alone decides whether a capture is taken.
  engine::Application::SetDevelopmentBuild(true);
  Run("Snapshot");
  // The first run recorded nothing, so both lines belong to the second: the file path, then the
  // success flag.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1], "true");
  const fs::path file = recorded[0];
  EXPECT_EQ(file.parent_path().string(), engine::Application::PersistentDataPath() + "/MemoryCaptures");
  EXPECT_TRUE(file.filename().string().starts_with("kyr_")) << file;
  EXPECT_EQ(file.extension(), ".snap");
  // The time stamp changes with every run, so only the length is compared. It holds at 28
  // characters because each date and time field is padded to a fixed width.
  EXPECT_EQ(file.filename().string().size(), std::string("kyr_2026-12-28_11-19-09.snap").size()) << file;
  const engine::Json summary = engine::Json::parse(ReadText(file));
  EXPECT_GE(summary["objects"].value("GameObject", 0), 0);
  EXPECT_TRUE(summary.contains("components") && summary.contains("textureBytes") && summary.contains("meshBytes"));
}

TEST_F(LuaHelperDevToolsTest, LongsAreExactAndThePlaceholdersAcceptTheirArguments) {
  engine::DebugConsole::Start();
  // The count is static and grows with each show, so the check below compares against the value
  // taken here.
  const int shows = engine::DebugConsole::ShowCount();
  Run("LongsAndPlaceholders");
  // This is 2^53 + 1, the first whole number a double cannot hold. Passing through a Lua number
  // would turn it into 9007199254740992.
  EXPECT_EQ(LuaHelper::chat_test, 9007199254740993LL);
  EXPECT_EQ(engine::DebugConsole::ShowCount(), shows + 1);
  EXPECT_TRUE(engine::DebugConsole::LastShowRequiredEntryCode());
}

TEST_F(LuaHelperDevToolsTest, TheDebugSectorIsARedDiffuseSector) {
  Run("Sector");
  ASSERT_EQ(recorded, (std::vector<std::string>{"2DSector"}));
  GameObject* go = LuaHelper::FindGameObject("2DSector");
  // The null checks here are ASSERTs because the lines after them dereference the pointers.
  ASSERT_NE(go, nullptr);
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->material(), nullptr);
  EXPECT_EQ(renderer->material()->shader()->Name(), "Diffuse");
  EXPECT_EQ(renderer->material()->GetColor("_Color"), (engine::Color{1, 0, 0, 1}));
  engine::Mesh* mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  // Lighting needs one normal for each vertex, so the two arrays must have the same length.
  EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
  EXPECT_GT(mesh->vertices().size(), 90u);
  EXPECT_TRUE(go->transform()->Position() == engine::Vector3(1, 2, 3));
  EXPECT_TRUE(go->transform()->Forward() == engine::Vector3(1, 0, 0));
}

}  // namespace
