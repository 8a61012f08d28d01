#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/CoreFixture.h"
#include "core/Debuger.h"
#include "core/FileHelper.h"
#include "core/PathHelper.h"
#include "engine/DevicePlatform.h"

namespace {

namespace fs = std::filesystem;
using namespace Lumora::GameFramework;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

void Write(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class FileHelperTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    m_device = &engine::DevicePlatform::Install(std::make_unique<engine::ScriptedDevicePlatform>());
  }
  void TearDown() override {
    engine::DevicePlatform::Uninstall();
    CoreTest::TearDown();
  }
  fs::path Packaged() { return Engine().Options().packagedPath; }
  fs::path Persistent() { return Engine().Options().persistentDataPath; }

  engine::ScriptedDevicePlatform* m_device = nullptr;
};

TEST(ConvertArchNameTest, SuffixByArchitecture) {
  EXPECT_EQ(FileHelper::ConvertArchName(LuaArchType::BIT_32, "lua"), "lua_32");
  EXPECT_EQ(FileHelper::ConvertArchName(LuaArchType::BIT_64, "lua"), "lua_64");
  EXPECT_EQ(FileHelper::ConvertArchName(LuaArchType::NONE, "lua"), "lua");
}

TEST(SafeFileNameTest, SeparatorsControlsAndDotNamesBecomeUnderscores) {
  const std::pair<std::string, std::string> cases[] = {
      {"Main Camera", "Main Camera"},
      {"../up", ".._up"},
      {"/abs/name", "_abs_name"},
      {"a\\b", "a_b"},
      {std::string("a\0b\nc\x7f", 6), "a_b_c_"},
      {"..", "__"},
      {".", "_"},
      {"...x", "...x"},
      {"主相机(Clone)", "主相机(Clone)"},
      {"", ""},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(FileHelper::SafeFileName(name), safe) << name;
}

TEST_F(FileHelperTest, RootsComeFromTheEngine) {
  EXPECT_EQ(PathHelper::PersistentDataPath(), Persistent().string());
  EXPECT_EQ(PathHelper::StreamingAssetsPath(), Packaged().string());
  EXPECT_EQ(PathHelper::CachePath(), Persistent().string() + "/cache");
  EXPECT_EQ(PathHelper::DataFullPath(), m_dir.String() + "/Data");
  EXPECT_EQ(FileHelper::LogPath(), Persistent().string() + "/Logs");
  EXPECT_TRUE(PathHelper::Init());
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

  const std::string packaged = Packaged().string();
  EXPECT_TRUE(PathHelper::IsPackagedPath(packaged + "/a/b.txt"));
  EXPECT_FALSE(PathHelper::IsPackagedPath(Persistent().string() + "/a/b.txt"));
  EXPECT_EQ(PathHelper::ToPackagedRelative(packaged + "/a/b.txt"), "a/b.txt");
}

TEST(PathRootsTest, RootsThatContainOneAnotherAreRefused) {
  testing_support::TempDir dir;
  const std::string base = dir.String();
  fs::create_directories(dir / "pkg");
  fs::create_directories(dir / "data");
  fs::create_symlink(dir / "pkg", dir / "link");
  struct Case {
    std::string persistent, packaged;
    bool ok;
  };
  const Case cases[] = {
      {base + "/data", base + "/pkg", true},
      {base + "/pkg/persistent", base + "/pkg", false},  // persistent inside packaged
      {base + "/data", base + "/data/pkg", false},       // packaged inside persistent
      {base + "/pkg", base + "/pkg", false},             // the same folder
      {base + "/pkg-data", base + "/pkg", false},        // a sibling whose name holds the other
      {base + "/data/../pkg/p", base + "/pkg", false},   // nested once resolved
      {base + "/link/p", base + "/pkg", false},          // nested through a link
      {"", base + "/pkg", false},
      {base + "/data", "", false},
  };
  for (const auto& c : cases) {
    const std::string error = PathHelper::ValidateRoots(c.persistent, c.packaged);
    EXPECT_EQ(error.empty(), c.ok) << c.persistent << " | " << c.packaged << " | " << error;
  }
}

class NestedRootsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    m_autoStart = false;
    EngineTest::SetUp();
  }
};

TEST_F(NestedRootsTest, InitLogsOneErrorAndFails) {
  engine::EngineOptions options = MakeOptions();
  options.persistentDataPath = options.packagedPath + "/persistent";
  StartEngine(options);
  EXPECT_FALSE(PathHelper::Init());
  const auto errors = m_log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(options.persistentDataPath), std::string::npos);
  EXPECT_NE(errors[0].find("must not lie one inside the other"), std::string::npos);
}

TEST_F(FileHelperTest, PackagedPathsGoThroughTheDeviceBridge) {
  Write(Packaged() / "lua" / "main.lua", "print(1)");
  const std::string packagedFile = Packaged().string() + "/lua/main.lua";
  EXPECT_TRUE(FileHelper::IsFileExist(packagedFile));
  EXPECT_FALSE(FileHelper::IsFileExist(Packaged().string() + "/lua/none.lua"));
  EXPECT_FALSE(FileHelper::IsFileExist(Packaged().string() + "/lua"));
  ASSERT_TRUE(FileHelper::ReadBytesFromFile(packagedFile));
  EXPECT_EQ(FileHelper::ReadBytesFromFile(packagedFile)->size(), 8u);
  EXPECT_EQ(FileHelper::GetFullPath(packagedFile), packagedFile);

  Write(Persistent() / "x.txt", "x");
  EXPECT_TRUE(FileHelper::IsFileExist((Persistent() / "x.txt").string()));
  EXPECT_FALSE(FileHelper::IsFileExist(Persistent().string()));
  EXPECT_FALSE(FileHelper::ReadBytesFromFile((Persistent() / "none").string()));
}

TEST_F(FileHelperTest, FullPathIsAPercentEncodedFileUrl) {
  EXPECT_EQ(FileHelper::GetFullPath("/tmp/a b/\xC3\xBC#1.txt"), "file:///tmp/a%20b/%C3%BC%231.txt");
  EXPECT_EQ(FileHelper::GetFullPath("/srv/./x/../y%.png"), "file:///srv/y%25.png");
  EXPECT_EQ(FileHelper::GetFullPath("rel.txt"), "file://" + (fs::current_path() / "rel.txt").string());
}

TEST_F(FileHelperTest, TextIsReadWithItsByteOrderMark) {
  const fs::path file = Persistent() / "t.txt";
  EXPECT_EQ(FileHelper::ReadTextFromFile(file.string(), "fallback"), "fallback");
  Write(file,
        "\xEF\xBB\xBF\xE4\xB8\xAD"
        "a");
  EXPECT_EQ(FileHelper::ReadTextFromFile(file.string()),
            "\xE4\xB8\xAD"
            "a");
  Write(file, std::string("\xFF\xFE\x2D\x4E\x61\x00", 6));  // UTF-16LE
  EXPECT_EQ(FileHelper::ReadTextFromFile(file.string()),
            "\xE4\xB8\xAD"
            "a");
  Write(file, std::string("\xFE\xFF\x4E\x2D\x00\x61", 6));  // UTF-16BE
  EXPECT_EQ(FileHelper::ReadTextFromFile(file.string()),
            "\xE4\xB8\xAD"
            "a");
}

TEST_F(FileHelperTest, SavesCreateFoldersAndReportFailures) {
  const fs::path deep = Persistent() / "a" / "b" / "c.bin";
  const std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_TRUE(FileHelper::SaveBytesToFile(bytes, deep.string()));
  EXPECT_EQ(fs::file_size(deep), 3u);
  FileHelper::SaveTextToFile("\xE4\xB8\xAD", (Persistent() / "t" / "u.txt").string());
  EXPECT_EQ(ReadAll(Persistent() / "t" / "u.txt"), "\xE4\xB8\xAD");  // no byte-order mark
  FileHelper::SaveTextToFile((Persistent() / "logs").string(), "n.txt", "line");
  EXPECT_EQ(ReadAll(Persistent() / "logs" / "n.txt"), "line");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

  // A file standing where a folder must be.
  const std::string blocked = (deep / "inside.bin").string();
  EXPECT_FALSE(FileHelper::SaveBytesToFile(bytes, blocked));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 1u);
  FileHelper::SaveTextToFile(deep.string(), "n.txt", "line");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 2u);

  // The folder-and-name form logs on the engine log even with Debuger off.
  Debuger::LogLevel = Debuger::Level::DISABLE;
  EXPECT_FALSE(FileHelper::SaveBytesToFile(bytes, blocked));
  FileHelper::SaveTextToFile(deep.string(), "n.txt", "line");
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 3u);
}

TEST_F(FileHelperTest, WriteFileReplacesAndSwallowsWriteFailures) {
  const fs::path file = Persistent() / "w.txt";
  Write(file, "a much longer old text");
  FileHelper::WriteFile(file.string(), "new");
  EXPECT_EQ(ReadAll(file), "new");
  EXPECT_NO_THROW(FileHelper::WriteFile((Persistent() / "missing" / "w.txt").string(), "x"));
  EXPECT_FALSE(fs::exists(Persistent() / "missing"));
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(FileHelperTest, CopyIntoPersistentStorageIsAllOrNothing) {
  Write(Packaged() / "map" / "m.bytes", "0123456789");
  const std::string source = Packaged().string() + "/map/m.bytes";
  const fs::path target = Persistent() / "map" / "m.bytes";

  EXPECT_TRUE(FileHelper::CopyAssetsFileTo(source, target.string()));
  EXPECT_EQ(ReadAll(target), "0123456789");
  EXPECT_EQ(m_device->CopyCalls(), 1);

  // A copy that dies part-way leaves neither its partial file nor the old target.
  m_device->FailNextCopies(1, 4);
  EXPECT_FALSE(FileHelper::CopyAssetsFileTo(source, target.string()));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(FileHelper::IsFileExist(target.string()));
  for (const auto& entry : fs::directory_iterator(target.parent_path())) ADD_FAILURE() << entry.path();

  EXPECT_FALSE(FileHelper::CopyAssetsFileTo(Packaged().string() + "/map/none.bytes", target.string()));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(FileHelper::CopyAssetsFileTo(source, target.string()));
  EXPECT_EQ(ReadAll(target), "0123456789");
}

TEST_F(FileHelperTest, MoveDeleteAndSize) {
  const fs::path src = Persistent() / "s.bin";
  const fs::path dst = Persistent() / "sub" / "d.bin";
  Write(dst, "old");
  FileHelper::MoveFileTo((Persistent() / "none").string(), dst.string());
  EXPECT_EQ(ReadAll(dst), "old");  // nothing to move: the target stays
  Write(src, "12345");
  FileHelper::MoveFileTo(src.string(), dst.string());
  EXPECT_FALSE(fs::exists(src));
  EXPECT_EQ(FileHelper::GetFileSize(dst.string()), 5);

  EXPECT_EQ(FileHelper::GetFileSize((Persistent() / "none").string()), 0);
  EXPECT_EQ(FileHelper::GetFileSize(Persistent().string()), 0);

  FileHelper::DeleteFile(dst.string());
  EXPECT_FALSE(fs::exists(dst));
  FileHelper::DeleteFile(dst.string());
  Write(Persistent() / "tree" / "a" / "b.txt", "b");
  FileHelper::DeleteDirectory((Persistent() / "tree").string());
  EXPECT_FALSE(fs::exists(Persistent() / "tree"));
  FileHelper::DeleteDirectory((Persistent() / "tree").string());
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);
}

TEST_F(FileHelperTest, ChildFilesMatchTheSuffixAndListFoldersFirst) {
  const fs::path root = Persistent() / "lua";
  Write(root / "a.txt", "");
  Write(root / "B.TXT", "");
  Write(root / "c.bytes", "");
  Write(root / "Sub" / "d.txt", "");
  Write(root / "Sub" / "Deeper" / "e.txt", "");
  Write(root / "Sub2" / "f.txt", "");

  const auto files = FileHelper::GetAllChildFiles(root.string(), ".TXT");
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(fs::path(f).lexically_relative(root).string());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"B.TXT", "Sub/Deeper/e.txt", "Sub/d.txt", "Sub2/f.txt", "a.txt"}));
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(std::max(at("a.txt"), at("B.TXT")), std::min(at("Sub/d.txt"), at("Sub2/f.txt")));
  EXPECT_LT(at("Sub/d.txt"), at("Sub/Deeper/e.txt"));                // a folder's files before its subfolders'
  EXPECT_EQ(std::abs(at("Sub/d.txt") - at("Sub/Deeper/e.txt")), 1);  // depth first

  std::vector<std::string> all{"kept"};
  FileHelper::GetAllChildFiles(root.string(), "", all);
  EXPECT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0], "kept");
  EXPECT_TRUE(FileHelper::GetAllChildFiles((Persistent() / "none").string(), "").empty());
}

TEST_F(FileHelperTest, WriteLogNamesTheFileAfterTheTime) {
  FileHelper::WriteLog("", "first");
  FileHelper::WriteLog("crash", "second");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(FileHelper::LogPath())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  // "yyyyMMdd_HHmmss", then the title part, then ".txt".
  auto isStamp = [](std::string_view s) {
    if (s.size() != 15 || s[8] != '_') return false;
    for (size_t i = 0; i < s.size(); ++i) {
      if (i != 8 && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
  };
  EXPECT_TRUE(isStamp(names[0].substr(0, 15)) && names[0].substr(15) == ".txt") << names[0];
  EXPECT_TRUE(isStamp(names[1].substr(0, 15)) && names[1].substr(15) == "_[crash].txt") << names[1];
  EXPECT_EQ(ReadAll(fs::path(FileHelper::LogPath()) / names[1]), "second");
  EXPECT_TRUE(m_log.Contains("WriteLog:" + FileHelper::LogPath() + "/" + names[1]));
}

TEST_F(FileHelperTest, GetFilesByRegexOrWildcard) {
  const fs::path root = Persistent() / "res";
  Write(root / "UI" / "Panel.txt", "");
  Write(root / "UI" / "panel.bytes", "");
  Write(root / "a1.txt", "");
  Write(root / "ab.txt", "");
  const std::string r = root.string();
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };

  EXPECT_TRUE(FileHelper::GetFiles(r + "/none", "", SearchOption::AllDirectories).empty());
  EXPECT_EQ(FileHelper::GetFiles(r, "", SearchOption::AllDirectories).size(), 4u);
  EXPECT_EQ(FileHelper::GetFiles(r, "", SearchOption::TopDirectoryOnly).size(), 2u);
  // "^" matches the lower-cased path below the root, so "UI/Panel.txt" matches.
  EXPECT_EQ(FileHelper::GetFiles(r, "^ui/.*\\.txt", SearchOption::AllDirectories),
            std::vector<std::string>{r + "/UI/Panel.txt"});
  EXPECT_EQ(sorted(FileHelper::GetFiles(r, "\\.bytes$", SearchOption::AllDirectories)),
            std::vector<std::string>{r + "/UI/panel.bytes"});
  // Anything else is a wildcard over the file name.
  EXPECT_EQ(sorted(FileHelper::GetFiles(r, "a?.txt", SearchOption::TopDirectoryOnly)),
            (std::vector<std::string>{r + "/a1.txt", r + "/ab.txt"}));
  EXPECT_EQ(sorted(FileHelper::GetFiles(r, "*.txt", SearchOption::AllDirectories)),
            (std::vector<std::string>{r + "/UI/Panel.txt", r + "/a1.txt", r + "/ab.txt"}));
  EXPECT_TRUE(FileHelper::GetFiles(r, "ui.*", SearchOption::AllDirectories).empty());
}

TEST(SearchWithRegexTest, MatchesBelowTheRootWithForwardSlashes) {
  testing_support::LogCapture log;
  const std::vector<std::string> paths{"C:\\game\\Res\\UI\\A.png", "C:\\game\\Res\\fx\\b.png", "/other/ui/c.png"};
  EXPECT_EQ(FileHelper::SearchWithRegex("C:\\game\\Res", paths, "^UI/"),
            std::vector<std::string>{"C:/game/Res/UI/A.png"});
  // Without the root removed the third path does not start with "ui/".
  EXPECT_EQ(FileHelper::SearchWithRegex("C:/game/Res/", paths, "\\.PNG$").size(), 3u);
  EXPECT_EQ(FileHelper::SearchWithRegex("C:/game/Res/", paths, "^ui/").size(), 1u);
  EXPECT_EQ(FileHelper::SearchWithRegex("C:/game/Res", paths, "(?<=^ui/)a\\.").size(), 1u);  // look-behind
  EXPECT_TRUE(FileHelper::SearchWithRegex("C:/game/Res", paths, "^(ui").empty());
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

}  // namespace
