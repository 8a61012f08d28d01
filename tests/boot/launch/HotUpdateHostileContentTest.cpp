// The boot against the development content server with content and version
// replies a real server could send but the demo does not: patch files whose
// names hold URL-special and non-ASCII characters.
#include <gtest/gtest.h>

#include "boot/launch/LaunchEndToEndFixture.h"

namespace launch_e2e {
namespace {

// Each name is asked for by its own (encoded) path, which the server decodes
// back, and installed byte for byte under the raw name.
TEST_F(LaunchEndToEndTest, PatchFilesWithUrlSpecialNamesInstallByteExact) {
  const std::pair<std::string, std::string> names[] = {
      {"maps", "space name"},
      {"maps", "hash#tag"},
      {"maps", "per%41cent"},
      {"maps", "what?now"},
      {"maps", "plus+sign"},
      {"maps", "and&more=1"},
      {"maps", "\"quoted\" 'twice'"},
      {"maps", "caf\xC3\xA9 \xE6\xB8\xAF"},  // café 港
      {"maps", "\xF0\x9F\x9A\xA2 ship"},     // an emoji
      {"odd dir #1/?%", "plain"},
  };
  std::vector<fs::path> served;
  size_t size = 3000;
  for (const auto& [sub, name] : names) served.push_back(AddPatchFile(sub, name, size += 111));
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(GameStarted()) << TipText();
  EXPECT_EQ(StoredResVersion(), resVersion);
  for (const fs::path& file : served) {
    SCOPED_TRACE(file.string());
    const fs::path stored = Persistent() / fs::relative(file, HotFixDir() / "patch");
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_TRUE(ReadText(stored) == ReadText(file)) << "the stored bytes differ";
    EXPECT_EQ(Hits(UrlPath(file)), 1);
  }
  for (const auto& r : server->Requests()) EXPECT_NE(r.status, 404) << r.path;
}

}  // namespace
}  // namespace launch_e2e
