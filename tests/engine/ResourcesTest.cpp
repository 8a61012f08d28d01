#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/EngineFixture.h"
#include "engine/Application.h"

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public testing_support::EngineTest {
 protected:
  void Write(const fs::path& relative, const std::string& text) {
    const fs::path file = fs::path(engine::Application::StreamingAssetsPath()) / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
};

TEST_F(ResourcesTest, ExtensionsAreTriedInOrder) {
  Write("Resources/a.bytes", "bytes");
  Write("Resources/a", "bare");
  EXPECT_EQ(engine::Resources::LoadText("a"), "bytes");
  Write("Resources/a.txt", "txt");
  EXPECT_EQ(engine::Resources::LoadText("a"), "txt");
  Write("Resources/a.json", "{}");
  EXPECT_EQ(engine::Resources::LoadText("a"), "{}");
  Write("Resources/only", "bare");
  EXPECT_EQ(engine::Resources::LoadText("only"), "bare");
  Write("Resources/config/CDNRetryData.json", "[1]");
  EXPECT_EQ(engine::Resources::LoadText("config/CDNRetryData"), "[1]");
  EXPECT_EQ(engine::Resources::LoadText("missing"), std::nullopt);
}

TEST_F(ResourcesTest, NamesThatLeaveTheFolderAreRefused) {
  Write("secret.json", "no");
  Write("Resources/sub/x.json", "x");
  for (const char* name : {"../secret", "sub/../../secret", "..\\secret", "/etc/hostname", "", "sub/.."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::Resources::LoadText(name), std::nullopt);
  }
  // A folder is no resource.
  fs::create_directories(fs::path(engine::Resources::Root()) / "dir.json");
  EXPECT_EQ(engine::Resources::LoadText("dir"), std::nullopt);
}

TEST(ResourcesWithoutEngine, NothingLoads) {
  EXPECT_EQ(engine::Resources::Root(), "");
  EXPECT_EQ(engine::Resources::LoadText("config"), std::nullopt);
}

}  // namespace
