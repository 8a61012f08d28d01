// The whole boot against the development content server over a copy of the
// demo content network, on the real launch panels: a fresh start installs the
// signed hot update and starts the game, a second start finds it up to date;
// the size question on a mobile network answered by a click; maintenance and
// its re-check at zero; a forced update that stops the launch; a connection
// dropped mid-patch resumed where it stopped; a tampered patch manifest;
// hostile or unusable version replies and a manifest entry with a bad code.
#include <gtest/gtest.h>

#include "assets/AssetModule.h"
#include "assets/config/ConfigAssetInstance.h"
#include "boot/launch/AppUpdateNoticeView.h"
#include "boot/launch/LaunchEndToEndFixture.h"
#include "boot/launch/LaunchUI.h"
#include "boot/launch/MainTainNoticeView.h"
#include "core/ViewDefine.h"
#include "engine/Shader.h"
#include "ui/UIModule.h"

namespace launch_e2e {
namespace {

TEST_F(LaunchEndToEndTest, AFreshBootInstallsTheSignedPatchReloadsAndStartsTheGame) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return GameStarted(); }));
  EXPECT_FALSE(main->IsLaunching());
  EXPECT_EQ(Hits(UrlPath(ManifestFile("patch"))), 1);
  EXPECT_EQ(Hits(UrlPath(ManifestFile("patch")) + ".sig"), 1);
  EXPECT_EQ(StoredResVersion(), resVersion);
  EXPECT_EQ(HotFixConfig::resVersion(), resVersion);
  // Every file of the signed manifest is stored under its own name, with its MD5.
  const Json manifest = Json::parse(ReadText(ManifestFile("patch")));
  int files = 0;
  for (const auto& [sub, entries] : manifest.items()) {
    for (const auto& [name, entry] : entries.items()) {
      const fs::path stored = Persistent() / sub / (name + "_" + entry["code"].get<std::string>() + ".bundle");
      ASSERT_TRUE(fs::exists(stored)) << stored;
      EXPECT_EQ(MD5Helper::GetMd5(std::string_view(ReadText(stored))), entry["code"].get<std::string>());
      ++files;
    }
  }
  EXPECT_GE(files, 2);
  EXPECT_TRUE(fs::exists(Persistent() / ManifestName("patch")));
  EXPECT_TRUE(fs::exists(Persistent() / ManifestName("split")));
  ASSERT_NE(AssetModule::Instance(), nullptr);
  EXPECT_TRUE(AssetModule::Instance()->IsPatchExist("luapackage_64"));
  EXPECT_EQ(engine::Shader::GetGlobalInt("_ShadowMapMul"), 2) << "the demo's \"Build\" shadow projection is published";
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalMatrix("_ShadowMatrixMV")(2, 3), -50.0f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalMatrix("_ShadowMatrixP")(0, 0), 0.02f);
  EXPECT_TRUE(m_log.Contains("[Trace] Launch LaunchFinish_Without_Switch"));
  EXPECT_FALSE(TipShown());
  EXPECT_FALSE(m_log.Contains("template missing")) << "the launch ran on the demo's panels";
  // The demo lacks some optional assets (logged); nothing of the launch failed.
  EXPECT_FALSE(m_log.Contains("Launch pop-up"));

  // The next start on the same folder finds every file up to date (a test
  // build reads both manifests from the server again).
  const int patchRequests = Hits(UrlPath(HotFixDir() / "patch") + "/*/*");
  EXPECT_GE(patchRequests, 2);
  Restart();
  ASSERT_TRUE(RunUntil([&] { return GameStarted(); }));
  EXPECT_EQ(Hits(UrlPath(HotFixDir() / "patch") + "/*/*"), patchRequests) << "nothing fetched again";
  EXPECT_EQ(StoredResVersion(), resVersion);
}

MainTainNoticeView* MaintainView() {
  UIModule* views = UIModule::Instance();
  return views ? dynamic_cast<MainTainNoticeView*>(views->GetOrCreateView(ViewID::MAINTAINNOTICE, false)) : nullptr;
}
AppUpdateNoticeView* UpdateView() {
  UIModule* views = UIModule::Instance();
  return views ? dynamic_cast<AppUpdateNoticeView*>(views->GetOrCreateView(ViewID::UPDATENOTICE, false)) : nullptr;
}

// 3.5 MB to fetch on a mobile network: nothing moves until the update button is pressed.
TEST_F(LaunchEndToEndTest, OnAMobileNetworkALargeUpdateWaitsForTheUpdateButton) {
  const fs::path big = AddPatchFile("maps", "harbor_quay", 7 * 1024 * 1024 / 2 - PatchBytes());
  device->SetNetworkType(engine::NetworkType::Mobile);
  // The demo's settings, asking from 3 MB on.
  auto settings = std::make_unique<GameSettingData>(GameSettingData::FromData(engine::Json::parse(
      ReadText(fs::path(COBALT_SOURCE_DIR) / "samples" / "bundles" /
               "bundles" / "game_config" / "config" / "game_setting.asset"))));
  settings->HotTipSize = 3;
  ConfigAssetInstance<GameSettingData>::Set(std::move(settings));
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  EXPECT_NE(TipText().find("3.5"), std::string::npos) << TipText();
  RunFor(1.0f);
  EXPECT_EQ(Hits(UrlPath(big)), 0) << "nothing fetched before the answer";
  EXPECT_FALSE(GameStarted());
  Click(TipYellow());
  EXPECT_FALSE(TipShown());
  ASSERT_TRUE(RunUntil([&] { return GameStarted(); }));
  EXPECT_EQ(Hits(UrlPath(big)), 1);
  EXPECT_EQ(StoredResVersion(), resVersion);
}

TEST_F(LaunchEndToEndTest, AMaintenanceReplyShowsItsNoticeAndChecksAgainAtZero) {
  EditInfo([](Json& data) {
    data["maintain_data"] = Json{{"title", "Harbor works"}, {"content", "Back in a moment"}, {"countdown", 5}};
  });
  Boot();
  ASSERT_TRUE(RunUntil([&] { return MaintainView() && MaintainView()->IsOpen(); }));
  MainTainNoticeView* view = MaintainView();
  ASSERT_NE(view->TxtContent.Get(), nullptr);
  EXPECT_NE(view->TxtContent->text().find("Back in a moment"), std::string::npos) << view->TxtContent->text();
  const std::string versionQuery = "*/client-api/version/info";
  EXPECT_EQ(Hits(versionQuery), 1);
  EXPECT_EQ(Hits(UrlPath(ManifestFile("patch"))), 0) << "the launch waits";
  // The works end before the countdown does; the check at zero finds them over.
  EditInfo([](Json& data) { data["maintain_data"] = Json{{"title", ""}, {"content", ""}, {"countdown", 0}}; });
  RunFor(4.0f);
  EXPECT_EQ(Hits(versionQuery), 1) << "not before zero";
  EXPECT_FALSE(GameStarted());
  ASSERT_TRUE(RunUntil([&] { return GameStarted(); }));
  EXPECT_EQ(Hits(versionQuery), 2);
  EXPECT_FALSE(view->IsOpen());
  EXPECT_EQ(StoredResVersion(), resVersion);
}

TEST_F(LaunchEndToEndTest, AForcedUpdateStopsTheLaunchAtItsNotice) {
  EditInfo([](Json& data) { data["appVersion"] = "9.9"; });
  Boot();
  ASSERT_TRUE(RunUntil([&] { return UpdateView() && UpdateView()->IsOpen(); }));
  RunFor(2.0f);
  EXPECT_FALSE(GameStarted());
  EXPECT_TRUE(main->IsLaunching());
  EXPECT_EQ(Hits(UrlPath(ManifestFile("patch"))), 0) << "no hot update for an application that must be replaced";
  EXPECT_EQ(StoredResVersion(), 1);
  // Its close button quits.
  Click(UpdateView()->BtnClose.Get());
  EXPECT_TRUE(Engine().QuitRequested());
}

// The connection drops after every eighth of a patch file: each of the
// download's own attempts goes on where the one before stopped, and once they
// are spent the error pop-up's retry fetches only the rest.
TEST_F(LaunchEndToEndTest, AConnectionDroppedMidPatchIsResumedOnTheNextAttempt) {
  constexpr size_t kSize = 1024 * 1024;
  constexpr size_t kPart = kSize / 8;
  const fs::path big = AddPatchFile("maps", "harbor_quay", kSize);
  const std::string path = UrlPath(big);
  devserver::Fault drop;
  drop.kind = devserver::FaultKind::Drop;
  drop.pattern = path;
  drop.afterBytes = kPart;
  StartServer();
  server->AddFault(drop);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown()) << "the drops are reported";
  EXPECT_FALSE(GameStarted());
  EXPECT_EQ(StoredResVersion(), 1);
  const fs::path stored = Persistent() / "maps" / big.filename();
  const fs::path part = stored.string() + ".temp";
  ASSERT_TRUE(fs::exists(part));
  const uintmax_t kept = fs::file_size(part);
  EXPECT_GT(kept, 0u);
  EXPECT_EQ(kept % kPart, 0u);

  server->ClearFaults();
  Click(TipYellow());
  ASSERT_TRUE(RunUntil([&] { return GameStarted(); }));
  std::vector<std::string> ranges;
  for (const auto& r : server->Requests()) {
    if (r.path == path) ranges.push_back(r.range);
  }
  ASSERT_GE(ranges.size(), 2u);
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ(ranges[i], "bytes=" + std::to_string(i * kPart) + "-") << "attempt " << i;
  }
  EXPECT_EQ(ranges.back(), "bytes=" + std::to_string(kept) + "-") << "the retry fetches only the rest";
  EXPECT_EQ(ReadText(stored), ReadText(big));
  EXPECT_FALSE(fs::exists(part));
  EXPECT_EQ(StoredResVersion(), resVersion);
}

TEST_F(LaunchEndToEndTest, ATamperedPatchManifestStopsTheHotUpdateAndInstallsNothing) {
  Json manifest = Json::parse(ReadText(ManifestFile("patch")));
  manifest["lua"]["luapackage_64"]["priority"] = 1;
  WriteManifest("patch", manifest.dump(1), false);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  EXPECT_NE(TipText().find("热更描述文件签名校验失败"), std::string::npos) << TipText();
  // The retry meets the same manifest.
  Click(TipYellow());
  EXPECT_FALSE(TipShown());
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  EXPECT_NE(TipText().find("热更描述文件签名校验失败"), std::string::npos) << TipText();
  RunFor(0.5f);
  EXPECT_FALSE(GameStarted());
  EXPECT_EQ(Hits(UrlPath(HotFixDir() / "patch") + "/*/*"), 0) << "no file of the manifest fetched";
  EXPECT_FALSE(fs::exists(Persistent() / ManifestName("patch")));
  EXPECT_FALSE(fs::exists(Persistent() / "lua"));
  EXPECT_EQ(StoredResVersion(), 1);
}

// The version reply's chat gate list nests 200,000 levels deep (400 KB of
// brackets): it is refused before anything reads it, the client lives on
// behind the network-error pop-up, and the pop-up's retry asks again.
TEST_F(LaunchEndToEndTest, ADeeplyNestedVersionReplyEndsAtTheNetworkErrorPopUpWhoseRetryAsksAgain) {
  const std::string good = ReadText(InfoFile());
  Json info = Json::parse(good);
  info["data"]["ws_rtm_ip"] = "@deep@";
  std::string hostile = info.dump();
  const size_t depth = 200000;
  hostile.replace(hostile.find("\"@deep@\""), 8, "[" + std::string(depth, '[') + std::string(depth, ']') + "]");
  WriteText(InfoFile(), hostile);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  EXPECT_TRUE(m_log.Contains("Launch pop-up: " + LaunchText("lang_nonetwork")));
  EXPECT_TRUE(main->IsLaunching());
  const std::string versionQuery = "*/client-api/version/info";
  EXPECT_EQ(Hits(versionQuery), 1);
  EXPECT_EQ(Hits(UrlPath(ManifestFile("patch"))), 0);
  size_t refusals = 0;
  for (const auto& e : m_log.Entries()) {
    if (e.message.find("ParseAppVersionJson Error:") == std::string::npos) continue;
    ++refusals;
    EXPECT_NE(e.message.find("nested deeper than 512"), std::string::npos) << e.message.substr(0, 200);
    EXPECT_LT(e.message.size(), 1000u) << "a bounded prefix of the reply";
  }
  EXPECT_EQ(refusals, 1u);

  WriteText(InfoFile(), good);
  ClickRetry();
  ASSERT_TRUE(RunUntil([&] { return GameStarted(); }));
  EXPECT_EQ(Hits(versionQuery), 2);
  EXPECT_EQ(StoredResVersion(), resVersion);
}

// Replies the launch cannot use: it goes on with the versions it has, the
// content networks fall back to the build's addresses with them, and with
// nothing newer to fetch the hot update is up to date. No request is ever
// made without a host ("patch/patch_9.0_1_1" once did).
TEST_F(LaunchEndToEndTest, AnUnusableVersionReplyGoesOnWithTheLocalVersionAndNeverAsksWithoutAHost) {
  const Json info = Json::parse(ReadText(InfoFile()));
  const auto with = [&info](const std::function<void(Json&)>& edit) {
    Json copy = info;
    edit(copy["data"]);
    return copy.dump();
  };
  const std::string whole = info.dump();
  struct Case {
    const char* what;
    std::string reply;
  };
  const Case cases[] = {
      {"an empty body", ""},
      {"cut-off JSON", whole.substr(0, whole.size() / 2)},
      {"no appVersion", with([](Json& data) { data.erase("appVersion"); })},
      {"resVersion as text", with([](Json& data) { data["hotFix"]["resVersion"] = "2"; })},
      {"no resVersion", with([](Json& data) { data["hotFix"].erase("resVersion"); })},
      {"a negative resVersion", with([](Json& data) { data["hotFix"]["resVersion"] = -2; })},
  };
  bool booted = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(InfoFile(), c.reply);
    if (booted) {
      Restart();
    } else {
      Boot();
      booted = true;
    }
    ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
    EXPECT_TRUE(GameStarted()) << TipText();
    EXPECT_FALSE(m_log.Contains("Launch pop-up"));
    EXPECT_FALSE(m_log.Contains("Could not resolve host"));
    EXPECT_EQ(StoredResVersion(), 1);
    EXPECT_EQ(Hits(UrlPath(ManifestFile("patch"))), 0) << "the reply's version is not taken";
    ASSERT_GT(CDNConfig::CDNUrlsCount, 0);
    for (const std::string& url : CDNConfig::CDNUrls) EXPECT_TRUE(url.starts_with(server->Base() + "/")) << url;
  }
}

// One entry's code has 31 digits: the manifest is refused as it is read,
// before any file is asked for, and the pop-up's second line says why.
TEST_F(LaunchEndToEndTest, AMalformedCodeInThePatchManifestRefusesItBeforeAnyFileRequest) {
  Json manifest = Json::parse(ReadText(ManifestFile("patch")));
  manifest["lua"]["luapackage_64"]["code"].get_ref<std::string&>().pop_back();
  WriteManifest("patch", manifest.dump(1), true);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  const std::string text = TipText();
  const size_t secondLine = text.find('\n');
  ASSERT_NE(secondLine, std::string::npos) << text;
  EXPECT_NE(text.find("\"luapackage_64\"", secondLine), std::string::npos) << text;
  EXPECT_NE(text.find("32 lower-case hexadecimal digits", secondLine), std::string::npos) << text;
  EXPECT_TRUE(m_log.Contains("version manifest refused"));
  EXPECT_EQ(Hits(UrlPath(HotFixDir() / "patch") + "/*/*"), 0) << "no file of the manifest fetched";

  // The retry fetches the manifest again and meets the same entry.
  const int manifestHits = Hits(UrlPath(ManifestFile("patch")));
  ClickRetry();
  EXPECT_FALSE(TipShown());
  ASSERT_TRUE(RunUntil([&] { return TipShown() || GameStarted(); }));
  ASSERT_TRUE(TipShown());
  EXPECT_NE(TipText().find("\"luapackage_64\""), std::string::npos) << TipText();
  EXPECT_GT(Hits(UrlPath(ManifestFile("patch"))), manifestHits);
  EXPECT_EQ(Hits(UrlPath(HotFixDir() / "patch") + "/*/*"), 0);
  EXPECT_FALSE(GameStarted());
  EXPECT_EQ(StoredResVersion(), 1);
}

}  // namespace
}  // namespace launch_e2e
