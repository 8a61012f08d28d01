// A damaged tree repaired end to end, signing off: one verification, then the
// asset module's hot-update and background downloads. Afterwards persistent
// storage holds exactly the server's files, each under its sub-path, and the
// two manifests; files outside the asset folders are untouched.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "assets/AssetModule.h"
#include "assets/AssetsChecker.h"
#include "assets/PlanningFixture.h"

namespace {

using namespace planning_testing;

std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());
  }
  return files;
}

class AssetRepairTest : public PlanningTest {};

TEST_F(AssetRepairTest, ADamagedTreeIsRepairedByOneCheckAndDownload) {
  const std::vector<File> split = {MakeFile("ui", "damaged", 5000), MakeFile("art/heroes", "truncated", 7000),
                                   MakeFile("ui", "missing", 3000), MakeFile("ui", "intact", 2000)};
  const std::vector<File> patch = {MakeFile("lua", "damagedPatch", 1500, std::nullopt, AssetMark::None, ".patch"),
                                   MakeFile("ui", "missingPatch", 2500)};
  for (const auto& f : split) Serve(f, "split");
  for (const auto& f : patch) Serve(f, "patch");
  ServeManifest("split", 1, SplitText(split));
  ServeManifest("patch", 1, PatchText(patch));

  // The damage.
  WriteAll(Stored(split[0]), std::string(5000, 'x'));
  WriteAll(Stored(split[1]), split[1].body.substr(0, 3000));
  Store(split[3]);
  WriteAll(Stored(patch[0]), "not the patch");
  WriteAll(Persistent() / "ui" / "old_0123456789.bundle", "an old version");
  WriteAll(Persistent() / "art" / "heroes" / "deep" / "leftover", "unlisted");
  WriteAll(Stored(split[2]).string() + ".temp", split[2].body.substr(0, 1000));
  WriteAll(Persistent() / "split_1.2.3_45_0", "an old manifest");
  WriteAll(Persistent() / "patch_1.2.3_45_0.sig", "an old signature");
  // Not asset folders: never touched.
  const std::map<std::string, std::string> unrelated = {
      {"keep.txt", "root file"}, {"Logs/today.txt", "log"}, {"notes/split_x", "notes"}};
  for (const auto& [path, text] : unrelated) WriteAll(Persistent() / path, text);

  bool checked = false;
  ErrorCode checkCode = ErrorCode::SUCCESS;
  auto checker = std::make_shared<AssetsChecker>(nullptr, [&](ErrorCode code, const std::string&, const std::any&) {
    checked = true;
    checkCode = code;
  });
  checker->Start();
  ASSERT_TRUE(Pump([&] { return checked; }));
  EXPECT_EQ(checkCode, ErrorCode::DELETE_ERROR_ASSET) << "a patch file was damaged: the hot update runs again";

  // The launch goes on with the asset module: hot update, then the split assets.
  AssetModule module;
  module.Init();
  ASSERT_TRUE(module.IsInit());
  ASSERT_TRUE(module.SplitManifestReady());
  Calls patchCalls, background;
  module.DownloadPatch(nullptr, patchCalls.Completed(), {});
  ASSERT_TRUE(RunUntil([&] { return patchCalls.Count() == 1; }, 10.0, [&] { module.UpdateInLaunch(kStep); }));
  EXPECT_EQ(patchCalls.Code(), ErrorCode::UP_OF_DATE) << "the stored split manifest was kept";
  module.DownloadBackground(nullptr, background.Completed(), {});
  ASSERT_TRUE(RunUntil([&] { return background.Count() == 1; }, 10.0, [&] { module.Update(kStep); }));
  EXPECT_EQ(background.Code(), ErrorCode::SUCCESS);

  std::map<std::string, std::string> expected = unrelated;
  for (const auto& f : split) expected[f.Relative()] = f.body;
  for (const auto& f : patch) expected[f.Relative()] = f.body;
  expected[ManifestName("split", 1)] = SplitText(split);
  expected[ManifestName("patch", 1)] = PatchText(patch);
  std::map<std::string, std::string> actual = Tree(Persistent());
  // The engine's own preference store may be there; it is not ours to judge.
  for (const char* store : {"prefs.db", "prefs.db-shm", "prefs.db-wal"}) actual.erase(store);
  EXPECT_EQ(actual.size(), expected.size());
  for (const auto& [path, body] : expected) {
    const auto it = actual.find(path);
    ASSERT_NE(it, actual.end()) << path;
    EXPECT_TRUE(it->second == body) << path;
  }
  for (const auto& [path, body] : actual) EXPECT_TRUE(expected.count(path)) << "left over: " << path;
}

}  // namespace
