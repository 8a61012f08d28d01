// The download planner over temporary folders and the loopback server: flag
// selection with dependencies, task ids (0 for nothing to do, -1 with
// downloads disabled), requests waiting for the split manifest, pause,
// resume, cancel and priority, shared downloads, the background set, the
// stored manifests at set-up and obsolete-file clean-up.
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "assets/DownloadScheduler.h"
#include "assets/PlanningFixture.h"

namespace {

using namespace planning_testing;

// Turning the list into a set makes the comparisons independent of order. It would also hide a
// duplicate, so double counting is checked through byte totals instead, and the sorting test reads
// the list itself.
std::set<std::string> Names(const DownloadTask::AssetList& list) {
  std::set<std::string> out;
  for (const auto& r : list) out.insert(r->filename);
  return out;
}

// The tables `assets` and `patches` are the ones the planner fills and reads: tests put entries
// straight into them to shape a case and look at them after set-up or a manifest download. The two
// helpers cover the common start (a stored split manifest) and the developer configuration.
class AssetDownloadMgrTest : public PlanningTest {
 protected:
  // The split manifest of the files stored for the current version, then set-up.
  void StoreSplitAndInit(const std::vector<File>& files, const std::map<std::string, std::vector<int>>& depends = {}) {
    // The manifest has to be on disk before `Init`, which reads it from there. A failing ASSERT
    // leaves this helper but not the test that called it: the failure is recorded and the test
    // runs on.
    StoreManifest("split", 1, SplitText(files, depends));
    planner->Init(nullptr);
    ASSERT_TRUE(planner->SplitManifestReady());
  }
  // Release 1 is where the switch that disables downloads takes effect and where a stored split
  // manifest is fetched again; the configurations with Release 2 show the opposite. It can be
  // called in the middle of a test, since the planner answers by the new text without another
  // `Init`.
  void Developer() {
    WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 5, "EnableAssetSplit": true,
                    "EnableHotFix": true, "Release": 1})");
  }
};

// The completion runs before `Download` returns, which is why the counts are read without pumping.
// Both files share flag 7 and both are on disk, so no task is made and the id handed to the
// callback is 0 as well.
TEST_F(AssetDownloadMgrTest, ARequestWhoseFilesArePresentCompletesInsideTheCallAndReturns0) {
  const File a = MakeFile("ui", "a", 500, std::vector<uint8_t>{7}), b = MakeFile("art", "b", 700, std::vector<uint8_t>{7});
  StoreSplitAndInit({a, b});
  Store(a);
  Store(b);
  Calls calls;
  // The caller's parameter, 42, travels as a `std::any` and must come back with its exact type:
  // `any_cast<int>` throws on another one.
  EXPECT_EQ(planner->Download(uint8_t{7}, calls.Progress(), calls.Completed(), 42, LoadPriority::NORMAL), 0);
  ASSERT_EQ(calls.Count(), 1u);
  EXPECT_EQ(calls.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_EQ(calls.done[0].taskId, 0);
  EXPECT_EQ(std::any_cast<int>(calls.done[0].param), 42);
  EXPECT_EQ(planner->TaskCount(), 0u);
  EXPECT_TRUE(planner->IsAssetDownloaded(uint8_t{7}));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AssetDownloadMgrTest, FlagsTakeTheirEntriesAndOneLevelOfDependencies) {
  // Sizes are powers of two, so a byte count names the entries it holds.
  const File plain = MakeFile("ui", "plain", 1), hidden = MakeFile("ui", "hidden", 2, std::nullopt, AssetMark::NoDownload);
  // This entry carries both 3 and 5, so flag 3 reaches it twice, directly and through the
  // dependency on 5. Counted twice it would bring the total for flag 3 to 32 instead of 28.
  const File three = MakeFile("ui", "three", 4, std::vector<uint8_t>{3, 5});
  const File threeHidden = MakeFile("ui", "threeHidden", 8, std::vector<uint8_t>{3}, AssetMark::NoDownload);
  const File five = MakeFile("art", "five", 16, std::vector<uint8_t>{5});
  const File nine = MakeFile("art", "nine", 32, std::vector<uint8_t>{9});
  // The dependencies form a chain, 3 to 5 to 9, to tell one level from a full walk. Following the
  // chain to its end would add "nine" to flag 3 and give 28 + 32 = 60.
  StoreSplitAndInit({plain, hidden, three, threeHidden, five, nine}, {{"3", {5}}, {"5", {9}}});
  // A built-in entry is never downloaded, whatever its flags.
  auto builtIn = MakeFile("ui", "builtIn", 64, std::vector<uint8_t>{3}).record;
  // Added to the table after set-up, with flag 3 and a size no other entry has. If its status were
  // ignored, flag 3 would come to 92 instead of 28 and flag 255 to 127 instead of 63.
  builtIn->status = AssetStatus::BUILT_IN;
  assets["builtIn"] = builtIn;
  EXPECT_EQ(planner->FlagDepends().at(3), std::vector<uint8_t>{5});

  const std::pair<int, uint32_t> cases[] = {
      {0, 1},                    // no pack, not NoDownload
      {255, 1 + 2 + 4 + 8 + 16 + 32},  // everything delivered by download, NoDownload too
      {3, 4 + 8 + 16},           // 3, then 5 once (not 5's own 9); "three" counted once
      {5, 4 + 16 + 32},
      {9, 32},
      {200, 0},
  };
  // Flag 5 takes "three" and "five" for itself and "nine" through its dependency, 52 bytes in all;
  // 200 matches no entry and gives 0. The flags are held as int because a `uint8_t` would be
  // printed as a character in the failure message.
  for (const auto& [flag, bytes] : cases) {
    EXPECT_EQ(planner->GetDownloadSize(static_cast<uint8_t>(flag)), bytes) << "flag " << flag;
  }

  // A flag set: the union with each flag's dependencies; 0 never takes NoDownload entries.
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 0, "EnableAssetSplit": true,
                  "EnableHotFix": true, "Release": 2})");
  // Flag 0 brings "plain", flag 3 brings "three" and "threeHidden", and its dependency on 5 brings
  // "five". "hidden" stays out because it has no pack and is marked NoDownload, and "nine" because
  // it hangs on 5, not on a flag that was asked for.
  const int id = planner->Download(std::vector<uint8_t>{0, 3}, nullptr, nullptr, {}, LoadPriority::NORMAL);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Names(planner->FindTask(id)->Assets()), (std::set<std::string>{"plain", "three", "threeHidden", "five"}));
  planner->CancelTask(id);

  // A patch entry of the same name stands in for the base entry.
  const File patched = MakeFile("ui", "plain", 128);
  // Patches are keyed by the same name as the base entry. The size becomes 128, not 1 + 128 = 129,
  // so the base entry is replaced rather than joined; flag 3, which "plain" does not belong to,
  // still gives 28.
  patches["plain"] = patched.record;
  EXPECT_EQ(planner->GetDownloadSize(0), 128u);
  EXPECT_EQ(planner->GetDownloadSize(3), 4u + 8u + 16u);
}

// Each kind of request is answered from a list of its own: none can reach
// the planner without one and come back "up to date" with files missing.
static_assert(!std::is_constructible_v<DownloadRequest, std::any>, "only the callers' param stays opaque");
// These checks run at compile time: if a request kind began to accept one of these types
// implicitly, the build would stop here before any test ran.
static_assert(!std::is_constructible_v<DownloadRequest, std::string>, "a bare name says neither file nor bundle");
// A plain number has to be wrapped, as in `SplitFlagRequest{4}`.
static_assert(!std::is_constructible_v<DownloadRequest, int>);
// The list kind takes asset records, not names, as the cases of the next test show.
static_assert(!std::is_constructible_v<DownloadRequest, std::vector<std::string>>);

// The same requests run twice: first with no file on disk, to see which entries each kind
// collects, then with all three files stored, to see that each kind recognises it has nothing to
// do.
TEST_F(AssetDownloadMgrTest, EveryKindOfRequestBuildsItsOwnList) {
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 0, "EnableAssetSplit": true,
                  "EnableHotFix": true, "Release": 2})");
  const File a = MakeFile("ui", "a", 10, std::vector<uint8_t>{4}), b = MakeFile("ui", "b", 10);
  const File c = MakeFile("art", "c", 10, std::vector<uint8_t>{5});
  StoreSplitAndInit({a, b, c});
  // The flags are spread so that the expected sets differ: "a" has 4, "c" has 5 and "b" has none,
  // so "b" can be reached by name or by record but through neither flag request.
  const std::pair<DownloadRequest, std::set<std::string>> cases[] = {
      {SplitFlagRequest{4}, {"a"}},
      {SplitFlagsRequest{{4, 5}}, {"a", "c"}},
      {FileRequest{"b"}, {"b"}},
      {BundleRequest{"c"}, {"c"}},
      {BundleListRequest{{a.record, b.record}}, {"a", "b"}},
  };
  // Cancelling at the end of each round means the next request does not meet a task left over from
  // the one before. `index()` is the position of the request's kind and names the failing case.
  for (const auto& [request, names] : cases) {
    Calls calls;
    const int id =
        planner->Download(request, false, false, nullptr, calls.Completed(), {}, LoadPriority::NORMAL, false);
    ASSERT_GT(id, 0) << "kind " << request.index();
    // A completion inside the call would mean the request was taken for up to date although its
    // files are missing.
    EXPECT_EQ(calls.Count(), 0u) << "kind " << request.index();
    EXPECT_EQ(Names(planner->FindTask(id)->Assets()), names) << "kind " << request.index();
    planner->CancelTask(id);
  }
  // With the files there, every kind is up to date.
  for (const File* f : {&a, &b, &c}) Store(*f);
  // The result is 0 and the callback has already run when `Download` returns, so its code can be
  // read without pumping.
  for (const auto& [request, names] : cases) {
    Calls calls;
    EXPECT_EQ(planner->Download(request, false, false, nullptr, calls.Completed(), {}, LoadPriority::NORMAL, false), 0);
    EXPECT_EQ(calls.Code(), ErrorCode::UP_OF_DATE) << "kind " << request.index();
  }
}

// Flag 0 collects the entries without a pack, which here is all twelve; the order of the task's
// list is what matters.
TEST_F(AssetDownloadMgrTest, FlagZeroIsSortedByEntryPriority) {
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 0, "EnableAssetSplit": true,
                  "EnableHotFix": true, "Release": 2})");
  std::vector<File> files;
  for (int i = 0; i < 12; ++i) {
    files.push_back(MakeFile("ui", "f" + std::to_string(i), 10));
    // This gives 0, 2, 4, 1, 3 and then repeats, so the files are created out of order and with
    // equal priorities among them. It has to be set before the manifest text is made from the
    // records.
    files.back().record->priority = static_cast<uint8_t>((i * 7) % 5);
  }
  StoreSplitAndInit(files);
  const int id = planner->Download(uint8_t{0}, nullptr, nullptr, {}, LoadPriority::NORMAL);
  ASSERT_GT(id, 0);
  const auto& list = planner->FindTask(id)->Assets();
  ASSERT_EQ(list.size(), 12u);
  // The lowest number comes first. Neighbours may be equal, since twelve entries share five
  // values, and nothing is asked about the order among equals. The size check above makes sure
  // there are pairs to compare.
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1]->priority, list[i]->priority);
}

// The return value depends on the kind of call, while the callback is the same for all: it gets
// UP_OF_DATE at once although the file is missing. A caller that needs to know whether anything
// was delivered cannot tell from the code alone.
TEST_F(AssetDownloadMgrTest, DisabledDownloadsAnswerMinusOneUnsharedAndZeroShared) {
  Developer();
  const File a = MakeFile("ui", "a", 100, std::vector<uint8_t>{4});
  StoreSplitAndInit({a});
  Serve(a);
  planner->SetDisableDownload(true);
  ASSERT_TRUE(planner->IsDisableDownload());
  Calls byFlag, byName, background;
  EXPECT_EQ(planner->Download(uint8_t{4}, nullptr, byFlag.Completed(), {}, LoadPriority::NORMAL), -1);
  // A request by name goes through the shared list, and there the disabled answer is 0 instead of
  // -1. No key may stay behind in that list, or a later request for "a" would join a download that
  // does not exist.
  EXPECT_EQ(planner->Download(std::string("a"), nullptr, byName.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(planner->DownloadBackground(nullptr, background.Completed(), {}), -1);
  for (const Calls* c : {&byFlag, &byName, &background}) {
    ASSERT_EQ(c->Count(), 1u);
    EXPECT_EQ(c->Code(), ErrorCode::UP_OF_DATE);
  }
  // Nothing was delivered: the background set is not complete, and no id is kept to join.
  EXPECT_FALSE(planner->BackgroundDownloadSuccess());
  EXPECT_EQ(planner->BackgroundTaskId(), 0);
  EXPECT_EQ(planner->SharedList().Count(), 0u);
  EXPECT_TRUE(server.Requests().empty());

  // Release builds ignore the switch.
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 5, "EnableAssetSplit": true,
                  "EnableHotFix": true, "Release": 2})");
  // The switch is still on; nothing but the configuration has changed. The same flag request now
  // gets a real id and fetches "a", which was served at the start for this step.
  EXPECT_FALSE(planner->IsDisableDownload());
  Calls real;
  EXPECT_GT(planner->Download(uint8_t{4}, nullptr, real.Completed(), {}, LoadPriority::NORMAL), 0);
  ASSERT_TRUE(Pump([&] { return real.Count() == 1; }));
  EXPECT_EQ(real.Code(), ErrorCode::SUCCESS);
}

// A completed background set turns the checks for missing files off. The test deletes files
// afterwards to show which requests still look at the disk and which answer from that state.
TEST_F(AssetDownloadMgrTest, AfterTheBackgroundSetOnlyForcedNamesAreChecked) {
  const File plain = AddSplit("ui", "plain", 100, std::vector<uint8_t>{1});
  const File hidden = MakeFile("ui", "hidden", 100, std::nullopt, AssetMark::NoDownload);
  StoreSplitAndInit({plain, hidden});
  Serve(plain);
  Serve(hidden);
  Calls background;
  // The background set is the one of flag 255, so it includes "hidden", which flag 0 would leave
  // out.
  const int id = planner->DownloadBackground(nullptr, background.Completed(), {});
  ASSERT_GT(id, 0);
  ASSERT_TRUE(Pump([&] { return background.Count() == 1; }));
  EXPECT_EQ(background.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(planner->BackgroundDownloadSuccess());
  EXPECT_FALSE(planner->IsNeedCheckDownload());
  EXPECT_TRUE(fs::exists(Stored(hidden))) << "255 takes NoDownload entries";

  // Checks are off: nothing is looked at on disk.
  fs::remove(Stored(plain));
  Calls flag;
  // The file of "plain" has just been deleted, so a look at the disk would have started a download
  // here.
  EXPECT_EQ(planner->Download(uint8_t{1}, nullptr, flag.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(flag.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_TRUE(planner->IsAssetDownloaded(std::string("plain")));
  // A name marked NoDownload is still checked, and fetched again.
  fs::remove(Stored(hidden));
  Calls named;
  EXPECT_GT(planner->Download(std::string("hidden"), nullptr, named.Completed(), {}, LoadPriority::NORMAL), 0);
  ASSERT_TRUE(Pump([&] { return named.Count() == 1; }));
  EXPECT_EQ(named.Code(), ErrorCode::SUCCESS);
  // One request came from the background set and one from the request by name after the file was
  // deleted.
  EXPECT_EQ(Hits(hidden), 2);
}

// One task is taken through its whole life, then a second one is cancelled. The steps build on
// each other: the first task must finish before its files are deleted for the second.
TEST_F(AssetDownloadMgrTest, PauseResumeCancelAndPriorityOfARunningTask) {
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "DownloadThread": 1, "EnableAssetSplit": true,
                  "EnableHotFix": true, "Release": 2})");
  const File a = MakeFile("ui", "a", 6000, std::vector<uint8_t>{2}), b = MakeFile("ui", "b", 6000, std::vector<uint8_t>{2});
  StoreSplitAndInit({a, b});
  Serve(a, "split", true);
  Serve(b, "split", true);
  Calls calls;
  const int id = planner->Download(uint8_t{2}, calls.Progress(), calls.Completed(), {}, LoadPriority::LOWER);
  ASSERT_GT(id, 0);
  EXPECT_FALSE(planner->IsTaskPause(id));
  // With one download thread a single update leaves one file in transfer and the other in the
  // queue. The steps below need both states at once: raising the priority moves the queued file,
  // and a pause has to deal with each of them.
  planner->Update();
  auto& scheduler = DownloadScheduler::Instance();
  ASSERT_EQ(scheduler.Downloading().size(), 1u);
  ASSERT_EQ(scheduler.QueuedPaths(LoadPriority::LOWER).size(), 1u);

  // Priority: the queued file moves up; the task's id comes back, no new request.
  Calls ignored;
  // Passing the id of a living task changes that task instead of making a new one. The callback
  // given with this call is not attached to it, as the check on `ignored` after completion shows.
  EXPECT_EQ(planner->DownloadSplitWithPriority(2, nullptr, ignored.Completed(), LoadPriority::HIGH, id), id);
  EXPECT_EQ(scheduler.QueuedPaths(LoadPriority::HIGH).size(), 1u);
  EXPECT_EQ(planner->TaskCount(), 1u);

  planner->SetTaskPause(id, true);
  EXPECT_TRUE(planner->IsTaskPause(id));
  // The queue is empty as soon as the pause returns, while the file in transfer needs some pumping
  // before it has stopped.
  EXPECT_EQ(scheduler.QueuedCount(), 0u);
  ASSERT_TRUE(Pump([&] { return scheduler.Downloading().empty(); }));
  EXPECT_EQ(calls.Count(), 0u) << "a pause tells nobody";

  planner->SetTaskPause(id, false);
  EXPECT_FALSE(planner->IsTaskPause(id));
  ASSERT_TRUE(Pump([&] { return calls.Count() == 1; }, 20.0));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(ignored.Count(), 0u);
  // Completion is reported first and the task removed by a later update, so a look-up between the
  // two may still find it. Once it is gone, asking whether it is paused gives false.
  planner->Update();
  EXPECT_EQ(planner->FindTask(id), nullptr) << "a finished task is dropped by the next update";
  EXPECT_FALSE(planner->IsTaskPause(id));

  // Cancel: stopped, forgotten, not told.
  fs::remove(Stored(a));
  fs::remove(Stored(b));
  Calls cancelled;
  // The files were deleted so that flag 2 has something to fetch again; otherwise the call would
  // return 0 and leave no task to cancel. The id is greater than the first one: numbers are not
  // reused.
  const int second = planner->Download(uint8_t{2}, nullptr, cancelled.Completed(), {}, LoadPriority::NORMAL);
  ASSERT_GT(second, id);
  planner->Update();
  planner->CancelTask(second);
  EXPECT_EQ(planner->FindTask(second), nullptr);
  EXPECT_EQ(scheduler.QueuedCount(), 0u);
  ASSERT_TRUE(Pump([&] { return scheduler.Downloading().empty(); }));
  // Extra steps after the transfer has stopped, so that a late completion would have time to
  // arrive and be counted.
  Step(3);
  EXPECT_EQ(cancelled.Count(), 0u);
  // Id 0 names nothing; unknown ids are ignored.
  planner->SetTaskPause(0, true);
  planner->CancelTask(12345);
  EXPECT_FALSE(planner->IsTaskPause(0));
  // Id 0 always starts a new flag request.
  Calls fresh;
  // The same flag with id 0 has no task to raise, so it gets a new id instead of an existing one.
  EXPECT_GT(planner->DownloadSplitWithPriority(2, nullptr, fresh.Completed(), LoadPriority::NORMAL, 0), second);
}

// No manifest is stored, so the request cannot know its files yet. It gets an id at once and shows
// up as a paused task with an empty list until the manifest has been fetched and read.
TEST_F(AssetDownloadMgrTest, ARequestWaitsForTheSplitManifestAndStartsOnceItArrives) {
  const File a = MakeFile("ui", "a", 3000, std::vector<uint8_t>{6});
  Serve(a);
  // The answer is held back so that the waiting state can be observed before the manifest arrives.
  server.ServeLate("/cdn/split/" + ManifestName("split", 1), 300, 200, SplitText({a}));
  Calls calls;
  const int id = planner->Download(uint8_t{6}, calls.Progress(), calls.Completed(), {}, LoadPriority::NORMAL);
  ASSERT_GT(id, 0);
  EXPECT_FALSE(planner->SplitManifestReady());
  EXPECT_TRUE(planner->IsTaskPause(id)) << "waiting for the manifest";
  EXPECT_TRUE(planner->FindTask(id)->Assets().empty());
  // Named requests do not wait for it.
  Calls named;
  // The table is still empty, so the name is unknown, and an unknown name counts as nothing to do:
  // the call returns 0 although the file is not on disk.
  EXPECT_EQ(planner->Download(std::string("a"), nullptr, named.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(named.Code(), ErrorCode::UP_OF_DATE);

  ASSERT_TRUE(Pump([&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(calls.done[0].taskId, id);
  EXPECT_TRUE(planner->SplitManifestReady());
  EXPECT_EQ(ReadAll(Stored(a)), a.body);
  // The table was empty when the request was made, so this entry can have come from nowhere but
  // the download.
  EXPECT_EQ(assets.at("a")->code, a.record->code) << "the table holds the fetched manifest";

  // With the manifest ready and nothing missing: UP_OF_DATE at once.
  Calls again;
  EXPECT_EQ(planner->Download(uint8_t{6}, nullptr, again.Completed(), {}, LoadPriority::NORMAL), 0);
  EXPECT_EQ(again.Code(), ErrorCode::UP_OF_DATE);
}

// Two tasks wait for the same manifest and are touched before it arrives: one is resumed too
// early, the other cancelled. Neither may disturb the list that is built later.
TEST_F(AssetDownloadMgrTest, AWaitingTaskResumedCompletesOnceAndCancelledNeverStarts) {
  const File a = MakeFile("ui", "a", 3000, std::vector<uint8_t>{6});
  const File b = MakeFile("ui", "b", 3000, std::vector<uint8_t>{8});
  Serve(a);
  Serve(b);
  server.ServeLate("/cdn/split/" + ManifestName("split", 1), 300, 200, SplitText({a, b}));
  Calls resumed, cancelled;
  const int r = planner->Download(uint8_t{6}, nullptr, resumed.Completed(), {}, LoadPriority::NORMAL);
  const int c = planner->Download(uint8_t{8}, nullptr, cancelled.Completed(), {}, LoadPriority::NORMAL);
  // There is no list yet, so resuming must not start the task with an empty one and report it
  // complete.
  planner->SetTaskPause(r, false);
  EXPECT_EQ(resumed.Count(), 0u) << "nothing to resume before the list exists";
  // "b" is listed in the manifest under flag 8, so if the cancelled task were still among the
  // waiting ones, its file would be requested when the manifest arrives.
  planner->CancelTask(c);
  EXPECT_EQ(planner->FindTask(c), nullptr);
  ASSERT_TRUE(Pump([&] { return resumed.Count() >= 1; }));
  // The wait above accepts one completion or more; these further steps give a second one time to
  // show before the count is required to be exactly 1.
  Step(5);
  planner->Update();
  ASSERT_EQ(resumed.Count(), 1u);
  EXPECT_EQ(resumed.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(cancelled.Count(), 0u);
  EXPECT_EQ(Hits(b), 0) << "a cancelled waiting task never starts";
}

// A waiting task already looks paused, so a pause by the caller has to be remembered separately:
// when the manifest arrives, the list is filled but the download must not start.
TEST_F(AssetDownloadMgrTest, AWaitingTaskPausedKeepsItsListUntilResumed) {
  const File a = MakeFile("ui", "a", 3000, std::vector<uint8_t>{6});
  Serve(a);
  server.ServeLate("/cdn/split/" + ManifestName("split", 1), 200, 200, SplitText({a}));
  Calls calls;
  const int id = planner->Download(uint8_t{6}, nullptr, calls.Completed(), {}, LoadPriority::NORMAL);
  planner->SetTaskPause(id, true);
  ASSERT_TRUE(Pump([&] { return planner->SplitManifestReady(); }));
  // Gives the download a chance to start wrongly before the hits are checked.
  Step(10);
  planner->Update();
  EXPECT_EQ(Hits(a), 0);
  ASSERT_NE(planner->FindTask(id), nullptr);
  EXPECT_EQ(planner->FindTask(id)->Assets().size(), 1u);
  EXPECT_TRUE(planner->IsTaskPause(id));
  // The resume uses the list built when the manifest arrived; the request does not have to be made
  // again.
  planner->SetTaskPause(id, false);
  ASSERT_TRUE(Pump([&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
}

// The manifest is answered with 404. Each waiting request must be told, with its own id and the
// same failure code, and no task may remain.
TEST_F(AssetDownloadMgrTest, AFailedSplitManifestFailsTheWaitingRequestsWithItsCode) {
  server.Serve("/cdn/split/" + ManifestName("split", 1), 404, "none");
  Calls first, second;
  const int a = planner->Download(uint8_t{6}, nullptr, first.Completed(), {}, LoadPriority::NORMAL);
  // One request gives a single flag and the other a flag set, so both forms are seen waiting on
  // the same manifest.
  const int b = planner->Download(std::vector<uint8_t>{7}, nullptr, second.Completed(), {}, LoadPriority::NORMAL);
  ASSERT_GT(b, a);
  EXPECT_EQ(DownloadScheduler::Instance().Downloading().size(), 1u) << "one manifest download for both";
  ASSERT_TRUE(Pump([&] { return first.Count() == 1 && second.Count() == 1; }));
  EXPECT_FALSE(Helper::IsSuccess(first.Code()));
  EXPECT_EQ(first.Code(), second.Code());
  EXPECT_EQ(first.done[0].msg, "");
  EXPECT_EQ(first.done[0].taskId, a);
  EXPECT_EQ(planner->TaskCount(), 0u);
  EXPECT_FALSE(planner->SplitManifestReady());
}

TEST_F(AssetDownloadMgrTest, TheFetchedSplitManifestIsReadWhenTheServerIsAhead) {
  // Stored version 1, server version 2: the requests see the manifest of version 2.
  HotFixConfig::State().curResVersion = 2;
  const File a = MakeFile("ui", "a", 2000, std::vector<uint8_t>{4});
  Serve(a);
  // The manifest is served under the name of version 2, so the success below shows that the
  // server's version was asked for, not the stored one.
  ServeManifest("split", 2, SplitText({a}));
  Calls calls;
  ASSERT_GT(planner->Download(uint8_t{4}, nullptr, calls.Completed(), {}, LoadPriority::NORMAL), 0);
  ASSERT_TRUE(Pump([&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(fs::exists(Stored(a)));

  // A later launch keeps the stored copy of version 2 and reads it, though the stored version is still 1.
  AssetDataTable freshAssets, freshPatches;
  // A second planner with empty tables of its own works over the same storage, as a new launch
  // would. Its `Init` goes by the stored version, still 1, for which there is no manifest, and so
  // loads nothing.
  AssetDownloadMgr later(freshAssets, freshPatches);
  later.Init(nullptr);
  EXPECT_TRUE(freshAssets.empty());
  Calls kept;
  // Here the server's version decides. The copy of version 2 is found on disk, so the callback
  // runs inside the call, the table is filled, and the server's hit count stays at 1.
  later.DownloadSplitManifest(kept.Completed(), {});
  EXPECT_EQ(kept.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_EQ(freshAssets.count("a"), 1u);
  EXPECT_EQ(server.Hits("/cdn/split/" + ManifestName("split", 2)), 1);
}

// Requests by name share one download while it runs: both callers get the same id, but each keeps
// its own callbacks and its own parameter.
TEST_F(AssetDownloadMgrTest, ASecondRequestForANameJoinsTheFirstAndTheKeyIsFreedAfterwards) {
  const File a = MakeFile("ui", "a", 6000);
  StoreSplitAndInit({a});
  Serve(a, "split", true);
  Calls first, second;
  const int id = planner->Download(std::string("a"), first.Progress(), first.Completed(), 1, LoadPriority::NORMAL);
  ASSERT_GT(id, 0);
  EXPECT_EQ(planner->Download(std::string("a"), second.Progress(), second.Completed(), 2, LoadPriority::NORMAL), id);
  EXPECT_EQ(planner->TaskCount(), 1u);
  ASSERT_TRUE(Pump([&] { return first.Count() == 1; }));
  // Checked without more pumping: both callers are completed together.
  ASSERT_EQ(second.Count(), 1u);
  EXPECT_EQ(first.done[0].taskId, id);
  EXPECT_EQ(second.done[0].taskId, id);
  EXPECT_EQ(std::any_cast<int>(first.done[0].param), 1);
  EXPECT_EQ(std::any_cast<int>(second.done[0].param), 2);
  // The second caller joined before anything was pumped, so it missed no progress report and both
  // records must be equal.
  EXPECT_EQ(first.progress, second.progress);
  EXPECT_FALSE(first.progress.empty());
  EXPECT_EQ(planner->SharedList().Count(), 0u);

  // With the file gone a new request has work to do. It must not join the finished download, so
  // its id has to be a new one.
  fs::remove(Stored(a));
  Calls third;
  const int next = planner->Download(std::string("a"), nullptr, third.Completed(), {}, LoadPriority::NORMAL);
  EXPECT_GT(next, id) << "a new download";
  // Clearing the planner forgets the key with its task: the next request starts afresh.
  planner->Clear();
  // Were the key left behind, the fourth request would join a task that no longer exists and its
  // callback would never run.
  EXPECT_EQ(planner->SharedList().Count(), 0u);
  EXPECT_EQ(third.Count(), 0u);
  Calls fourth;
  EXPECT_GT(planner->Download(std::string("a"), nullptr, fourth.Completed(), {}, LoadPriority::NORMAL), next);
  ASSERT_TRUE(Pump([&] { return fourth.Count() == 1; }));
  EXPECT_EQ(fourth.Code(), ErrorCode::SUCCESS);
  // Checked again after pumping, since the cleared download could still have reported while the
  // fourth one ran.
  EXPECT_EQ(third.Count(), 0u);
}

TEST_F(AssetDownloadMgrTest, TwoBackgroundCallsShareOneIdAndACancelLetsANewOneStart) {
  const File a = MakeFile("ui", "a", 8000), b = MakeFile("art", "b", 8000, std::vector<uint8_t>{3});
  StoreSplitAndInit({a, b});
  Serve(a, "split", true);
  Serve(b, "split", true);
  // The background size covers entries with and without a pack: "a" has no flags and "b" has 3,
  // together 16000 bytes.
  EXPECT_FLOAT_EQ(planner->GetBackgroundTotalSize(), AssetHelper::ToMB(16000));
  Calls first, second;
  const int id = planner->DownloadBackground(nullptr, first.Completed(), {});
  ASSERT_GT(id, 0);
  EXPECT_EQ(planner->DownloadBackground(nullptr, second.Completed(), {}), id);
  // The callers share one id, so a cancel by one of them ends the download for both, and neither
  // is told.
  planner->CancelTask(id);
  // The remembered id must be reset by the cancel, or the next call would join the cancelled
  // download instead of starting one.
  EXPECT_EQ(planner->BackgroundTaskId(), 0);
  Calls third;
  const int next = planner->DownloadBackground(nullptr, third.Completed(), {});
  EXPECT_GT(next, id);
  ASSERT_TRUE(Pump([&] { return third.Count() == 1; }));
  EXPECT_EQ(third.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(first.Count() + second.Count(), 0u);
  EXPECT_TRUE(planner->BackgroundDownloadSuccess());
  // Success clears the id as well; from then on the completed set is known by its own flag.
  EXPECT_EQ(planner->BackgroundTaskId(), 0);
}

// The counterpart of the cancel case: the shared download runs to its end, and the caller who
// joined later gets a completion too, not just the one who started it.
TEST_F(AssetDownloadMgrTest, EveryCallerJoiningTheBackgroundDownloadIsCompleted) {
  const File c = MakeFile("ui", "c", 8000);
  StoreSplitAndInit({c});
  Serve(c, "split", true);
  Calls x, y;
  const int shared = planner->DownloadBackground(nullptr, x.Completed(), {});
  EXPECT_EQ(planner->DownloadBackground(nullptr, y.Completed(), {}), shared);
  ASSERT_TRUE(Pump([&] { return x.Count() == 1 && y.Count() == 1; }));
  EXPECT_EQ(x.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(y.Code(), ErrorCode::SUCCESS);
}

// The stored manifests are taken in at set-up or refused as a whole. A refused one is deleted and
// leaves no trace in the tables; the split and the patch manifest are judged separately.
TEST_F(AssetDownloadMgrTest, SetUpDropsStoredManifestsThatDoNotVerifyOrParse) {
  // A split manifest refused part-way changes nothing: not even the entries before the fault.
  const File good = MakeFile("ui", "good", 100);
  nlohmann::ordered_json doc;
  doc["assets"]["ui"]["good"] = {{"ext", ".bundle"}, {"code", good.record->code}, {"size", 100}};
  // `ordered_json` keeps the order of insertion, so the good entry is read before this one, whose
  // folder leads out of storage. Code that filled the table while reading would leave "good"
  // behind.
  doc["assets"]["../evil"]["x"] = {{"ext", ""}, {"code", "c"}, {"size", 1}};
  doc["depends"]["4"] = {1};
  StoreManifest("split", 1, doc.dump());
  planner->Init(nullptr);
  EXPECT_FALSE(planner->SplitManifestReady());
  EXPECT_TRUE(assets.empty());
  EXPECT_TRUE(planner->FlagDepends().empty());
  EXPECT_FALSE(fs::exists(StoredManifest("split", 1)));

  // Refused unread (nested too deeply), or at an entry whose code is no MD5:
  // the same, for either manifest.
  const File patchEntry = MakeFile("ui", "p", 10);
  // The brackets are balanced, so the text is well-formed JSON; 600 levels of nesting are the sole
  // reason to refuse it.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  for (const bool badCode : {false, true}) {
    SCOPED_TRACE(badCode ? "a bad code" : "nested too deeply");
    nlohmann::ordered_json split = nlohmann::ordered_json::parse(SplitText({good}));
    nlohmann::ordered_json patch = nlohmann::ordered_json::parse(PatchText({patchEntry}));
    std::string splitText, patchText;
    if (badCode) {
      // An MD5 is written with 32 hexadecimal digits. The split code loses one and has 31, the
      // patch code gains one and has 33, so both directions are covered.
      split["assets"]["ui"]["good"]["code"] = good.record->code.substr(1);
      patch["ui"]["p"]["code"] = patchEntry.record->code + "0";
      splitText = split.dump();
      patchText = patch.dump();
    } else {
      split["assets"]["ui"]["good"]["extra"] = "@";
      patch["ui"]["p"]["extra"] = "@";
      splitText = split.dump();
      patchText = patch.dump();
      // The nested arrays are put in as text, replacing the three characters of the quoted "@".
      // The entry stays otherwise valid, so nothing but the depth can cause the refusal.
      splitText.replace(splitText.find("\"@\""), 3, deep);
      patchText.replace(patchText.find("\"@\""), 3, deep);
    }
    StoreManifest("split", 1, splitText);
    StoreManifest("patch", 1, patchText);
    // The same planner is set up again in each round, so the empty tables also show that nothing
    // is left from an earlier one.
    planner->Init(nullptr);
    EXPECT_FALSE(planner->SplitManifestReady());
    EXPECT_TRUE(assets.empty());
    EXPECT_TRUE(patches.empty());
    EXPECT_FALSE(fs::exists(StoredManifest("split", 1)));
    EXPECT_FALSE(fs::exists(StoredManifest("patch", 1)));
  }

  // Signing on: pairs that do not verify are deleted, and no patch table is read from them.
  EnableSigning();
  const File patchFile = MakeFile("ui", "p", 10);
  StoreManifest("split", 1, SplitText({good}));
  StoreManifest("patch", 1, PatchText({patchFile}));
  // With signing on, `StoreManifest` leaves a pair that verifies, as the split manifest shows
  // below. Overwriting this signature with that of another text breaks the patch pair alone.
  WriteAll(StoredManifest("patch", 1).string() + ".sig", Signature("something else"));
  planner->Init(nullptr);
  EXPECT_TRUE(planner->SplitManifestReady());
  EXPECT_EQ(assets.count("good"), 1u);
  EXPECT_TRUE(patches.empty());
  EXPECT_FALSE(fs::exists(StoredManifest("patch", 1)));
  EXPECT_FALSE(fs::exists(StoredManifest("patch", 1).string() + ".sig"));

  // A verified patch manifest fills the patch table (priority 0, no flags, REMOTE).
  StoreManifest("patch", 1, PatchText({patchFile}));
  // Storing the patch manifest again renews its signature too, so the same text that was refused
  // above is now accepted.
  planner->Init(nullptr);
  ASSERT_EQ(patches.count("p"), 1u);
  EXPECT_EQ(patches.at("p")->status, AssetStatus::REMOTE);
  EXPECT_FALSE(patches.at("p")->flags.has_value());
}

// The clean-up takes the folders to walk from the entries' sub-paths and the names to keep from
// both tables. The files below are placed so that each shows one limit of that rule.
TEST_F(AssetDownloadMgrTest, ClearObsoleteKeepsListedNamesAcrossSubPathsAndNeverWidens) {
  const File ui = MakeFile("ui", "ui", 10), art = MakeFile("art", "art", 10);
  assets["ui"] = ui.record;
  assets["art"] = art.record;
  // Entries whose sub-path is the root or leaves it must not make the clean-up walk there.
  auto rootEntry = MakeFile("", "rootEntry", 10).record;
  auto outside = MakeFile("../outside", "o", 10).record;
  assets["rootEntry"] = rootEntry;
  assets["o"] = outside;
  const File patchFile = MakeFile("lua", "code", 10);
  patches["code"] = patchFile.record;
  Store(ui);
  Store(art);
  Store(patchFile);
  // The name is listed, but for the folder "art". Names are compared without their folder, so this
  // copy must be kept.
  WriteAll(Persistent() / "ui" / art.record->GetFileName(), "listed under another sub-path");
  WriteAll(Persistent() / "ui" / "old_0123.bundle", "stale");
  // Listed folders are walked into their subfolders too, so this file goes.
  WriteAll(Persistent() / "ui" / "deep" / "older.bundle", "stale");
  // The folder "lua" is known from the patch table alone, so its removal shows that patch entries
  // add folders to the walk.
  WriteAll(Persistent() / "lua" / "old.patch", "stale");
  // Would be deleted if the empty sub-path of `rootEntry` were taken as the storage folder itself.
  WriteAll(Persistent() / "keep.txt", "root file");
  WriteAll(Persistent() / "other" / "file", "unlisted folder");
  // This is where the sub-path "../outside" leads: a folder beside the storage. The file's name is
  // not listed, so a walk there would delete it.
  const fs::path beside = Persistent().parent_path() / "outside" / "o_x";
  WriteAll(beside, "outside storage");
  planner->ClearObsolete();
  EXPECT_TRUE(fs::exists(Stored(ui)));
  EXPECT_TRUE(fs::exists(Stored(art)));
  EXPECT_TRUE(fs::exists(Stored(patchFile)));
  EXPECT_TRUE(fs::exists(Persistent() / "ui" / art.record->GetFileName()));
  EXPECT_FALSE(fs::exists(Persistent() / "ui" / "old_0123.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "ui" / "deep" / "older.bundle"));
  EXPECT_FALSE(fs::exists(Persistent() / "lua" / "old.patch"));
  EXPECT_TRUE(fs::exists(Persistent() / "keep.txt"));
  EXPECT_TRUE(fs::exists(Persistent() / "other" / "file"));
  EXPECT_TRUE(fs::exists(beside));
  // The folder lies outside the storage folder, so the test removes it itself.
  fs::remove_all(beside.parent_path());
}

// The size counts what is still to be fetched: "a" is on disk, so of the 8000 bytes listed 5000
// remain. The first call has to download the manifest before it can answer.
TEST_F(AssetDownloadMgrTest, PatchSizeDownloadsAMissingManifestAndCountsMissingFiles) {
  const File a = MakeFile("lua", "a", 3000), b = MakeFile("lua", "b", 5000);
  Store(a);
  ServeManifest("patch", 1, PatchText({a, b}));
  Calls calls;
  planner->GetPatchSize(nullptr, calls.Completed(), {});
  ASSERT_TRUE(Pump([&] { return calls.Count() == 1; }));
  EXPECT_EQ(calls.Code(), ErrorCode::SUCCESS);
  // The size comes in the callback's `data` and must be read as `int64_t`; another integer type
  // makes `any_cast` throw.
  EXPECT_EQ(std::any_cast<int64_t>(calls.done[0].data), 5000);
  // Stored now: answered at once.
  Calls stored;
  planner->GetPatchSize(nullptr, stored.Completed(), {});
  ASSERT_EQ(stored.Count(), 1u);
  // The code tells how the manifest was obtained, SUCCESS for a fetched one and UP_OF_DATE for a
  // stored one. The size is the same both times, since "b" is still missing.
  EXPECT_EQ(stored.Code(), ErrorCode::UP_OF_DATE);
  EXPECT_EQ(std::any_cast<int64_t>(stored.done[0].data), 5000);
  EXPECT_EQ(server.Hits("/cdn/patch/" + ManifestName("patch", 1)), 1);
}

TEST_F(AssetDownloadMgrTest, TheSplitManifestIsKeptWhenItVerifiesAndFetchedWithItsSignatureOtherwise) {
  EnableSigning();
  const File a = MakeFile("ui", "a", 100, std::vector<uint8_t>{1});
  const std::string text = SplitText({a});
  server.Serve("/cdn/split/" + ManifestName("split", 1), 200, text);
  // The signature belongs to another text, so both downloads succeed and the check of the pair is
  // what fails.
  server.Serve("/cdn/split/" + ManifestName("split", 1) + ".sig", 200, Signature("not this text"));
  Calls bad;
  planner->DownloadSplitManifest(bad.Completed(), {});
  ASSERT_TRUE(Pump([&] { return bad.Count() == 1; }));
  EXPECT_EQ(bad.Code(), ErrorCode::ERROR);
  EXPECT_EQ(bad.done[0].msg, "热更描述文件签名校验失败");
  // A manifest request is not a planner task, so its callback gets the id 0. The refused file must
  // not stay on disk, or the next attempt would find it there.
  EXPECT_EQ(bad.done[0].taskId, 0);
  EXPECT_FALSE(fs::exists(StoredManifest("split", 1)));
  EXPECT_FALSE(planner->SplitManifestReady());

  ServeManifest("split", 1, text);
  Calls good, joined;
  // The earlier failure must not block a new attempt, and a second caller arriving while it runs
  // is answered as well.
  planner->DownloadSplitManifest(good.Completed(), {});
  planner->DownloadSplitManifest(joined.Completed(), {});
  ASSERT_TRUE(Pump([&] { return good.Count() == 1 && joined.Count() == 1; }));
  EXPECT_EQ(good.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(joined.Code(), ErrorCode::SUCCESS);
  EXPECT_TRUE(planner->SplitManifestReady());
  EXPECT_EQ(assets.count("a"), 1u);

  // Stored and verified: kept. In developer builds never kept.
  Calls kept;
  planner->DownloadSplitManifest(kept.Completed(), {});
  EXPECT_EQ(kept.Code(), ErrorCode::UP_OF_DATE);
  // Earlier attempts have already been counted, so the present number is the base for the check at
  // the end: the developer build must add exactly one request.
  const int hits = server.Hits("/cdn/split/" + ManifestName("split", 1));
  Developer();
  Calls developer;
  planner->DownloadSplitManifest(developer.Completed(), {});
  ASSERT_TRUE(Pump([&] { return developer.Count() == 1; }));
  EXPECT_EQ(developer.Code(), ErrorCode::SUCCESS);
  EXPECT_EQ(server.Hits("/cdn/split/" + ManifestName("split", 1)), hits + 1);
}

// Both manifests are already stored and read when `CheckManifest` is called, and it fetches them
// again all the same. New entries are merged into the tables, while the stored patch file is
// replaced.
TEST_F(AssetDownloadMgrTest, CheckManifestRefreshesBothTablesFromTheServer) {
  const File a = MakeFile("ui", "a", 100), b = MakeFile("ui", "b", 100);
  const File p = MakeFile("lua", "p", 10), q = MakeFile("lua", "q", 10);
  StoreSplitAndInit({a});
  StoreManifest("patch", 1, PatchText({p}));
  // The patch manifest was written after the first set-up, so a second one is needed to read it.
  planner->Init(nullptr);
  ASSERT_EQ(patches.count("p"), 1u);
  File newer = b;
  // Copying a `File` copies the pointer to its record. Without a record of its own, setting the
  // flags here would change `b` as well.
  newer.record = std::make_shared<AssetDataInfo>(*b.record);
  newer.record->flags = std::vector<uint8_t>{9};
  ServeManifest("split", 1, SplitText({a, newer}, {{"9", {2}}}));
  ServeManifest("patch", 1, PatchText({q}));
  planner->CheckManifest();
  ASSERT_TRUE(Pump([&] { return assets.count("b") == 1 && patches.count("q") == 1; }));
  EXPECT_EQ(assets.at("b")->flags, std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{9}));
  EXPECT_EQ(planner->FlagDepends().at(9), std::vector<uint8_t>{2});
  EXPECT_EQ(patches.count("p"), 1u) << "entries no longer listed stay";
  // The file on disk lists "q" alone, while the table still holds "p" next to it: table and file
  // differ after a refresh.
  EXPECT_EQ(ReadAll(StoredManifest("patch", 1)), PatchText({q}));
}

TEST_F(AssetDownloadMgrTest, DownloadedQueriesFollowTheFilesAndTheScratchListIsEmptiedBetween) {
  const File a = MakeFile("ui", "a", 100, std::vector<uint8_t>{1}), b = MakeFile("ui", "b", 100, std::vector<uint8_t>{2});
  StoreSplitAndInit({a, b});
  Store(a);
  // The incomplete flag is asked first on purpose. If "b" stayed in the list the planner uses for
  // the test, the next question, about flag 1, would wrongly come out false.
  EXPECT_FALSE(planner->IsAssetDownloaded(uint8_t{2}));
  EXPECT_TRUE(planner->IsAssetDownloaded(uint8_t{1})) << "right after a test of an incomplete flag";
  EXPECT_TRUE(planner->IsAssetDownloaded(std::string("a")));
  EXPECT_FALSE(planner->IsAssetDownloaded(std::string("b")));
  // A name in neither table has no missing file, so it counts as downloaded.
  EXPECT_TRUE(planner->IsAssetDownloaded(std::string("unknown")));
  EXPECT_EQ(planner->GetDownloadSize(255), 100u);
  // With checks off every test answers true.
  WriteConfig(R"({"Version": "1.2.3", "VersionCode": "45", "EnableAssetSplit": false, "Release": 2})");
  // Without asset splitting there is nothing to check. "b" is still missing on disk, yet both its
  // flag and its name now answer true.
  EXPECT_FALSE(planner->IsNeedCheckDownload());
  EXPECT_TRUE(planner->IsAssetDownloaded(uint8_t{2}));
  EXPECT_TRUE(planner->IsAssetDownloaded(std::string("b")));
}

}  // namespace
