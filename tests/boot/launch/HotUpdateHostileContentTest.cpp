// The boot against the development content server with content and version
// replies a real server could send but the demo does not: patch files whose
// names hold URL-special and non-ASCII characters, and a reply listing
// thousands of content networks for a file none of them has.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "boot/launch/LaunchEndToEndFixture.h"

namespace launch_e2e {
namespace {

size_t LogLinesStartingWith(const testing_support::LogCapture& log, std::string_view text) {
  size_t n = 0;
  for (const auto& e : log.Entries()) n += e.message.starts_with(text) ? 1 : 0;
  return n;
}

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

// A reply names 3000 backup networks and a patch file answers 404 on every
// one: the client takes the first eight networks, the file gives up within
// its attempt budget, and the launch shows its error pop-up, whose retry
// makes one more bounded round.
TEST_F(LaunchEndToEndTest, AReplyWithThousandsOfNetworksStopsWithinTheAttemptBudget) {
  EditInfo([](Json& data) {
    Json backups = Json::array();
    for (int i = 1; i <= 3000; ++i) backups.push_back(fmt::format("{{{{base}}}}/mirror-{:04}/TEST/android/", i));
    data["hotFix"]["url_backuplist"] = backups;
  });
  const fs::path lost = AddPatchFile("maps", "lost_harbor", 4096);
  fs::remove(lost);
  const std::string relative = fs::relative(lost, HotFixDir() / "patch").generic_string();
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown()) << "the failed file is reported";
  EXPECT_FALSE(GameStarted());
  RunFor(2.0f);
  const auto fileRequests = [&] { return Hits("*/patch/" + relative); };
  // The list holds the hot-fix base (its origin is the same address) and the
  // first six backups only, each as often as the demo's retry counts say.
  std::set<std::string> networks(CDNConfig::CDNUrls.begin(), CDNConfig::CDNUrls.end());
  std::set<std::string> expected = {server->Base() + "/TEST/android/"};
  for (int i = 1; i <= 6; ++i) expected.insert(fmt::format("{}/mirror-{:04}/TEST/android/", server->Base(), i));
  EXPECT_EQ(networks, expected);
  EXPECT_TRUE(m_log.Contains("CDNConfig: the reply names 3002 content networks; the first 8 are taken, 2994 ignored"));
  const int attempts = std::min(CDNConfig::CDNUrlsCount, DownloadWorkBase::MaxAttempts);
  EXPECT_EQ(fileRequests(), attempts);
  EXPECT_LE(fileRequests(), DownloadWorkBase::MaxAttempts);
  EXPECT_EQ(Hits("/mirror-0007/*"), 0);
  EXPECT_EQ(Hits("/mirror-3000/*"), 0);
  EXPECT_EQ(LogLinesStartingWith(m_log, "Download " + relative + ": attempt "), static_cast<size_t>(attempts))
      << "a line per network given up";
  EXPECT_TRUE(m_log.Contains(fmt::format("Download {}: given up after {} attempts", relative, attempts)));

  // The pop-up's retry makes one more round, as bounded.
  Click(Tip()->BtnYellow.Get());
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  RunFor(1.0f);
  EXPECT_EQ(fileRequests(), 2 * attempts);
  EXPECT_FALSE(GameStarted());
}

}  // namespace
}  // namespace launch_e2e
