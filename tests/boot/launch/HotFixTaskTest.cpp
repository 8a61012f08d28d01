// The hot-update tasks against the loopback content network: the size
// question and its cases, the download with the resource version it stores,
// a tampered patch manifest, and a whole fresh launch that installs a signed
// hot update and asks for a reload.
#include <gtest/gtest.h>

#include <sstream>

#include "boot/launch/CheckAssets.h"
#include "boot/launch/CheckHotFix.h"
#include "boot/launch/DownloadHotFix.h"
#include "boot/launch/DownloadSplitAsset.h"
#include "boot/launch/LaunchTaskTestSupport.h"
#include "ui/GooglePlayGamesPlatformManager.h"

namespace {

using namespace launch_testing;

// A server version above the client's is what gives these tasks work to do. Tests that need
// another relation set the version again in their own body.
class HotFixTaskTest : public LaunchTaskTest {
 protected:
  // The server's resource version is 2; the client has 1.
  void SetUp() override {
    LaunchTaskTest::SetUp();
    HotFixConfig::State().curResVersion = 2;
  }
  static constexpr int kMB = 1024 * 1024;
  // Reads the persisted version, which is separate from the one HotFixConfig::resVersion()
  // reports. A missing key reads as 1, so 1 also stands for "nothing stored yet".
  int32_t StoredResVersion() const { return engine::PlayerPrefs::GetInt(PrefsKeyDefine::APP_RES_VERSION(), 1); }
};

TEST_F(HotFixTaskTest, ALargeUpdateOnAMobileNetworkAsksFirst) {
  struct Case {
    const char* name;
    int64_t bytes;
    engine::NetworkType network;
    bool pc;
    int hotTipSize;
    bool asks;
    // In megabytes, and read only for rows that ask; the others leave it at 0.
    float size;
  };
  // 7 * kMB / 2 is 3,670,016 bytes, or 3.5 MB: above a HotTipSize of 3 and below 4. 1,572,864 /
  // 1,048,576 is 1.5, above a limit of 1, which shows that the size is neither rounded nor counted
  // in units of 1,000,000.
  const Case cases[] = {
      {"3.5 MB on mobile", 7 * kMB / 2, engine::NetworkType::Mobile, false, 3, true, 3.5f},
      {"on Wi-Fi", 7 * kMB / 2, engine::NetworkType::Wifi, false, 3, false, 0},
      {"on a PC edition", 7 * kMB / 2, engine::NetworkType::Mobile, true, 3, false, 0},
      {"with HotTipSize 4", 7 * kMB / 2, engine::NetworkType::Mobile, false, 4, false, 0},
      {"not reachable counts as not Wi-Fi", 7 * kMB / 2, engine::NetworkType::NotReachable, false, 3, true, 3.5f},
      {"1,572,864 bytes", 1572864, engine::NetworkType::Mobile, false, 1, true, 1.5f},
  };
  // Raised before each use, so the six cases run on versions 3 to 8.
  int version = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finish = {};
    LaunchManager::Instance().Reset();
    // A manifest of its own for every case, so that each is measured afresh.
    HotFixConfig::State().curResVersion = ++version;
    ServeManifest("patch", version, PatchText({MakeFile("lua", "big" + std::to_string(version), c.bytes)}));
    device->SetNetworkType(c.network);
    device->SetSystemFeature("com.google.android.play.feature.HPE_EXPERIENCE", c.pc);
    // The PC answer is worked out in Init from the feature just set; without a new Init the row
    // after the PC one would still count as a PC.
    GooglePlayGamesPlatformManager::Reset();
    GooglePlayGamesPlatformManager::Init();
    GameSettingData::Instance().HotTipSize = c.hotTipSize;
    Launch({std::make_shared<CheckHotFix>()});
    // Waits for either outcome, so a wrong one fails the checks below at once instead of using up
    // the waiting time.
    ASSERT_TRUE(Run([&] { return finish.Count() == 1 || !ui->popups.empty(); }));
    if (!c.asks) {
      EXPECT_TRUE(ui->popups.empty());
      ASSERT_EQ(finish.Count(), 1u);
      EXPECT_TRUE(finish.answers[0]);
      continue;
    }
    ASSERT_EQ(ui->Kinds(), std::vector<std::string>{"ShowHotFixTip"});
    EXPECT_FLOAT_EQ(ui->Last().size, c.size);
    EXPECT_EQ(finish.Count(), 0u) << "waits for the answer";
    // Stands for the player's consent. The task finishes inside this call, so no further Run is
    // needed before the count is checked.
    ui->Last().action();
    ASSERT_EQ(finish.Count(), 1u);
    EXPECT_TRUE(finish.answers[0]);
  }
}

TEST_F(HotFixTaskTest, NothingToDownloadNeedsNoQuestionAndNoReload) {
  const File stored = MakeFile("lua", "have", 4 * kMB);
  // The file listed in the manifest is already on disk, so its 4 MB do not count towards the
  // download.
  Store(stored);
  ServeManifest("patch", 2, PatchText({stored}));
  Launch({std::make_shared<CheckHotFix>()});
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(ui->popups.empty());
}

TEST_F(HotFixTaskTest, AMeasureThatFailsShowsTheErrorAndItsRetryMeasuresAgain) {
  // No patch manifest is served yet, which makes the measuring fail. It is added only once the
  // error is showing, so success can come only from the retry.
  Launch({std::make_shared<CheckHotFix>()});
  ASSERT_TRUE(Run([&] { return !ui->popups.empty(); }));
  EXPECT_EQ(ui->Last().kind, "ShowHotFixError");
  EXPECT_TRUE(m_log.Contains("[Trace] Launch CheckHotFix.Error:"));
  ServeManifest("patch", 2, PatchText({MakeFile("lua", "a", 100)}));
  device->SetNetworkType(engine::NetworkType::Wifi);
  ui->Last().action();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_TRUE(finish.answers[0]);
}

TEST_F(HotFixTaskTest, TheDownloadStoresTheServersResourceVersionButAsksForAReloadOnlyOnSuccess) {
  const File code = MakeFile("lua", "code", 5000);
  Serve(code, "patch");
  ServeManifest("patch", 2, PatchText({code}));
  ServeManifest("split", 2, SplitText({}));
  // Runs without CheckHotFix before it: the download fetches the manifest it needs by itself.
  Launch({std::make_shared<DownloadHotFix>()});
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_TRUE(finish.answers[0]);
  EXPECT_EQ(ReadAll(Stored(code)), code.body);
  EXPECT_EQ(HotFixConfig::resVersion(), 2);
  EXPECT_EQ(StoredResVersion(), 2);
  EXPECT_FALSE(ui->titleTexts.empty()) << "the progress text";

  // Up to date: the version still moves to the server's, but nothing is to reload.
  finish = {};
  LaunchManager::Instance().Reset();
  // Sets only the version back; the file and its manifest stay stored. The second launch thus has
  // nothing to fetch, yet it must still raise the version from 1 to 2.
  HotFixConfig::SetResVersion(1);
  Launch({std::make_shared<DownloadHotFix>()});
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_EQ(StoredResVersion(), 2);
  EXPECT_EQ(HotFixConfig::resVersion(), 2);
}

// A launch without a usable reply runs on the versions it has. With no
// manifest of that version stored there is nothing newer on any network:
// the hot update is up to date without a request. A newer version that the
// game server names is fetched as ever.
TEST_F(HotFixTaskTest, OnTheLocalVersionsWithNothingStoredTheHotUpdateIsUpToDateWithoutARequest) {
  const std::string version = ConfigData::Instance().Version;
  HotFixConfig::SetVersionByGameServer(version, HotFixConfig::resVersion());
  Launch({std::make_shared<CheckHotFix>(), std::make_shared<DownloadHotFix>()});
  ASSERT_TRUE(Run([&] { return finish.Count() == 1 || !ui->popups.empty(); }));
  // GoogleTest evaluates the streamed text only when the check fails, so Last() is not called on
  // an empty list.
  EXPECT_TRUE(ui->popups.empty()) << ui->Last().detail;
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(StoredResVersion(), 1);

  finish = {};
  LaunchManager::Instance().Reset();
  // The same app version, but resource version 2 against the local 1: this alone turns the launch
  // above, which made no request, into a download.
  HotFixConfig::SetVersionByGameServer(version, 2);
  const File code = MakeFile("lua", "code", 5000);
  Serve(code, "patch");
  ServeManifest("patch", 2, PatchText({code}));
  ServeManifest("split", 2, SplitText({}));
  Launch({std::make_shared<CheckHotFix>(), std::make_shared<DownloadHotFix>()});
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }));
  EXPECT_TRUE(finish.answers[0]);
  EXPECT_EQ(ReadAll(Stored(code)), code.body);
  EXPECT_EQ(StoredResVersion(), 2);
}

TEST_F(HotFixTaskTest, WithHotFixOffOnlyTheSplitManifestIsRefreshed) {
  WriteConfig(R"({"Version": "1.2.3", "EnableAssetSplit": true, "EnableHotFix": false, "Release": 2})");
  ServeManifest("split", 2, SplitText({}));
  Launch({std::make_shared<CheckHotFix>(), std::make_shared<DownloadHotFix>()});
  // Checked without running any frames: with hot updates off, both tasks finish within Launch.
  ASSERT_EQ(finish.Count(), 1u);
  EXPECT_FALSE(finish.answers[0]);
  // The split manifest arrives after the launch has finished, so it has to be waited for
  // separately.
  ASSERT_TRUE(Run([&] { return fs::exists(StoredManifest("split", 2)); }));
  EXPECT_EQ(server.Hits("/cdn/patch/" + ManifestName("patch", 2)), 0);
  EXPECT_EQ(StoredResVersion(), 1);
}

TEST_F(HotFixTaskTest, ATamperedPatchManifestStopsTheHotUpdateAndInstallsNothing) {
  EnableSigning();
  const File code = MakeFile("lua", "code", 5000);
  Serve(code, "patch");
  const std::string manifest = PatchText({code});
  server.Serve("/cdn/patch/" + ManifestName("patch", 2), 200, manifest);
  // A genuine signature, but of the manifest with one space added, so it does not match the text
  // served. The pair is served by hand here in order to differ.
  server.Serve("/cdn/patch/" + ManifestName("patch", 2) + ".sig", 200, Signature(manifest + " "));
  ServeManifest("split", 2, SplitText({}));
  device->SetNetworkType(engine::NetworkType::Wifi);
  Launch({std::make_shared<CheckHotFix>(), std::make_shared<DownloadHotFix>()});
  ASSERT_TRUE(Run([&] { return !ui->popups.empty(); }));
  EXPECT_EQ(ui->Last().kind, "ShowHotFixError");
  EXPECT_EQ(ui->Last().detail, "热更描述文件签名校验失败");
  // A retry meets the same manifest.
  ui->Last().action();
  ASSERT_TRUE(Run([&] { return ui->popups.size() == 2; }));
  EXPECT_EQ(ui->Last().detail, "热更描述文件签名校验失败");
  // The checks that follow are all about things that must not happen, so a late finish or download
  // gets half a second to show itself.
  RunFor(0.5f);
  EXPECT_EQ(finish.Count(), 0u);
  EXPECT_FALSE(fs::exists(Stored(code)));
  EXPECT_FALSE(fs::exists(StoredManifest("patch", 2)));
  EXPECT_EQ(server.Hits("/cdn/patch/" + code.Relative()), 0);
  EXPECT_EQ(StoredResVersion(), 1);
}

TEST_F(HotFixTaskTest, AConnectionDroppedMidPatchIsResumedOnTheNextAttempt) {
  const File code = MakeFile("lua", "code", 200000);
  const std::string path = "/cdn/patch/" + code.Relative();
  // The connection ends after 120,000 of 200,000 bytes. The part received is kept, so the next
  // attempt asks only for the remaining 80,000.
  server.ServeCutOff(path, code.body, 120000);
  ServeManifest("patch", 2, PatchText({code}));
  ServeManifest("split", 2, SplitText({}));
  device->SetNetworkType(engine::NetworkType::Wifi);
  Launch({std::make_shared<CheckHotFix>(), std::make_shared<DownloadHotFix>()});
  ASSERT_TRUE(Run([&] { return server.Hits(path) >= 1 && (finish.Count() == 1 || !ui->popups.empty()); }, 20.0));
  // Changed before the retry, as the path has to answer range requests by the time the popup's
  // action starts the download again.
  server.ServeRanges(path, code.body);
  ASSERT_EQ(ui->Kinds(), std::vector<std::string>{"ShowHotFixError"});
  ui->Last().action();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }, 20.0));
  EXPECT_TRUE(finish.answers[0]);
  EXPECT_EQ(ReadAll(Stored(code)), code.body);
  // The number of attempts before the popup is left open; only the last request must carry the
  // resume offset.
  const auto ranges = Ranges(server, path);
  ASSERT_GE(ranges.size(), 2u);
  EXPECT_EQ(ranges.back(), "bytes=120000-") << "the stored part is not fetched again";
}

// A first start against the content server: the version reply names a newer
// resource version; the signed patch is fetched and installed.
TEST_F(HotFixTaskTest, AFreshLaunchInstallsTheSignedPatchStoresTheVersionAndAsksForAReload) {
  EnableSigning();
  UseServerAsWebService();
  // Undoes the 2 set by the fixture, so the newer version can become known only through the
  // version reply.
  HotFixConfig::State().curResVersion = HotFixConfig::resVersion();
  ServeVersion(ReplyFor(2));
  const File code = MakeFile("lua", "luapackage", 300000);
  const File ui1 = MakeFile("ui", "ui_main", 70000);
  Serve(code, "patch");
  Serve(ui1, "patch");
  ServeManifest("patch", 2, PatchText({code, ui1}));
  ServeManifest("split", 2, SplitText({}));
  device->SetNetworkType(engine::NetworkType::Wifi);
  Launch();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }, 20.0));
  EXPECT_TRUE(finish.answers[0]);
  EXPECT_TRUE(ui->popups.empty());
  EXPECT_EQ(ui->titles, (std::vector<std::string>{"lang_updatever", "lang_repairing", "lang_updatever",
                                                   "lang_updating", "lang_updating"}));
  EXPECT_EQ(ReadAll(Stored(code)), code.body);
  EXPECT_EQ(ReadAll(Stored(ui1)), ui1.body);
  EXPECT_EQ(StoredResVersion(), 2);
  EXPECT_TRUE(module->IsPatchExist("luapackage"));
  EXPECT_TRUE(m_log.Contains("AssemblyPatch: no method hot-patch runtime in this build; code patches are not applied"));
  EXPECT_TRUE(m_log.Contains("[Trace] Launch LaunchFinish_Without_Switch"));

  // The next start finds everything up to date.
  finish = {};
  LaunchManager::Instance().Reset();
  // Lives in HotFixConfig's state and not in the launch manager, so it is cleared separately for
  // the next start.
  HotFixConfig::State().isSkipChectAppVersion = false;
  // Hits add up over both launches, so the second is judged by the difference from here.
  const int patchHits = Hits(code, "patch");
  Launch();
  ASSERT_TRUE(Run([&] { return finish.Count() == 1; }, 20.0));
  EXPECT_FALSE(finish.answers[0]);
  EXPECT_EQ(Hits(code, "patch"), patchHits);
}

}  // namespace

namespace {

using namespace launch_testing;

// The code patches named by the stored patch manifest, read when the asset
// module reads that manifest.
class AssemblyPatchTaskTest : public LaunchTaskTest {
 protected:
  // Built anew for each test, but neither stored nor listed: the tests do each step themselves and
  // can list the patch without storing it.
  File patch = MakeFile("dll", "CobaltHarbor.patch", 300, std::nullopt, AssetMark::None, ".bytes");
};

TEST_F(AssemblyPatchTaskTest, WithoutARuntimeNothingIsAppliedAndOneLineSaysSo) {
  // The notice is given once until this reset, so an earlier test in the same process may already
  // have used it up.
  AssemblyPatch::Reset();
  Store(patch);
  StoreManifest("patch", 1, PatchText({patch}));
  m_log.Clear();
  // Each Init reads the manifest and meets the patch again; two of them with one line show that
  // the notice is not repeated.
  module->Init();
  module->Init();
  size_t lines = 0;
  for (const auto& e : m_log.Entries()) {
    if (e.message.find("no method hot-patch runtime") != std::string::npos) ++lines;
  }
  EXPECT_EQ(lines, 1u);
}

TEST_F(AssemblyPatchTaskTest, WithARuntimeTheStoredPatchOfEachAssemblyIsHandedOver) {
  std::vector<std::string> loaded;
  bool throwNext = false;
  // Stands in for the runtime: it reads the whole stream, so the loaded image can be compared byte
  // for byte with the stored file.
  AssemblyPatch::Runtime() = [&](std::istream& in, bool check) {
    EXPECT_TRUE(check);
    // Throws before anything is added, so a refused patch leaves the list at its former size.
    if (throwNext) throw std::runtime_error("bad patch image");
    std::ostringstream image;
    image << in.rdbuf();
    loaded.push_back(std::move(image).str());
  };
  StoreManifest("patch", 1, PatchText({patch}));
  // Listed but not stored: nothing applied, nothing logged.
  m_log.Clear();
  module->Init();
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(m_log.Count(engine::LogType::Error), 0u);

  Store(patch);
  // The same manifest as before; the only change is that the file now exists, which is what gets
  // it handed over.
  module->Init();
  EXPECT_EQ(loaded, std::vector<std::string>{patch.body});

  // A patch the runtime refuses is logged; the launch goes on.
  throwNext = true;
  module->Init();
  EXPECT_TRUE(m_log.Contains("bad patch image"));
  EXPECT_EQ(loaded.size(), 1u);

  // An untrusted (temporary) manifest applies nothing.
  throwNext = false;
  // Called directly, with the runtime accepting patches again and the file still stored, so only
  // the argument can be what keeps the list at one.
  AssemblyPatch::Apply(true);
  EXPECT_EQ(loaded.size(), 1u);
}

}  // namespace
