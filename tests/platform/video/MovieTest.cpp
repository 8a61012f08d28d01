// The movie back end: the choice of back end, repeated and new names and the
// wait for the player's stop, and the streamed address.
#include "platform/video/CacheMovieBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/CDNConfig.h"
#include "assets/AssetDownloadMgr.h"
#include "assets/AssetHelper.h"
#include "assets/DownloadTask.h"
#include "assets/LoadingFixture.h"
#include "common/TestHttpServer.h"
#include "core/ConfigData.h"
#include "core/CoreFixture.h"
#include "core/PathHelper.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "platform/video/CacheMovie.h"
#include "platform/video/CacheVideoPlayerBase.h"
#include "platform/video/CustomVideoPlayer.h"

namespace {

using namespace Lumora::GameFramework;
namespace fs = std::filesystem;

class MovieTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ConfigData::Instance().AssetBundleMode = false;
    go = engine::GameObject::Create("video", nullptr, std::make_unique<engine::RectTransform>(), false);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(0, 0));
    video = go->AddComponent<CustomVideoPlayer>();
    go->SetActive(true);
    Step();
    movie = dynamic_cast<CacheMovieBase*>(video->Player());
    ASSERT_NE(movie, nullptr);
    movie->SetPrepareCompleted([this](bool ok) { events.push_back(ok ? "prepared" : "failed"); });
    movie->SetPlayerEnd([this] { events.push_back("end"); });
  }
  std::string Movie(const std::string& name) {
    const fs::path file = fs::path(PathHelper::DataFullPath()) / "Art/video" / (name + ".usm");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << name;
    return file.string();
  }

  engine::GameObject* go = nullptr;
  CustomVideoPlayer* video = nullptr;
  CacheMovieBase* movie = nullptr;
  std::vector<std::string> events;
};

TEST_F(MovieTest, AutoForUIBuildsTheUIMoviePlayer) {
  EXPECT_NE(dynamic_cast<CacheMovieForUI*>(video->Player()), nullptr);
  EXPECT_EQ(video->RealPlayerType(), VideoPlayerType::Movie);
  EXPECT_TRUE(movie->UseHttpOnly());
}

TEST_F(MovieTest, ARepeatedNameSeeksWhenPlayingRestartsWhenEndedAndReloadsAfterAnError) {
  engine::MoviePlayer& p = *movie->Player();
  const std::string path = Movie("intro");
  engine::MoviePlayer::SetInfo(path, {1920, 1080, 1.0});
  movie->PlayWithName("intro", false);
  EXPECT_EQ(p.File(), path);
  Step();
  ASSERT_EQ(p.Status(), engine::MovieStatus::Playing);
  EXPECT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_EQ(static_cast<engine::RectTransform*>(go->transform())->sizeDelta(), engine::Vector2(640, 360));
  EXPECT_EQ(p.Loads(), 1);

  // Playing: a seek to the start, no reload.
  Step(10);
  movie->PlayWithName("intro", false);
  EXPECT_EQ(p.Loads(), 1);
  Step();
  EXPECT_EQ(p.Status(), engine::MovieStatus::Playing);
  EXPECT_EQ(p.Starts(), 2);
  EXPECT_LT(p.Time(), 0.1);

  // Ended: started again.
  Step(70);
  ASSERT_EQ(p.Status(), engine::MovieStatus::PlayEnd);
  EXPECT_EQ(events.back(), "end");
  movie->PlayWithName("intro", false);
  Step();
  EXPECT_EQ(p.Status(), engine::MovieStatus::Playing);
  EXPECT_EQ(p.Loads(), 1);

  // In Error: loaded anew.
  movie->Play("/no/such.usm", false);
  Step();
  ASSERT_EQ(p.Status(), engine::MovieStatus::Error);
  movie->Current = "intro";
  movie->PlayWithName("intro", false);
  Step();
  EXPECT_EQ(p.Status(), engine::MovieStatus::Playing);
  EXPECT_EQ(p.File(), path);
}

TEST_F(MovieTest, ANewMovieWhilePlayingIsPreparedOnlyAfterTheStop) {
  engine::MoviePlayer& p = *movie->Player();
  Movie("intro");
  const std::string second = Movie("story");
  movie->PlayWithName("intro", true);
  Step();
  ASSERT_EQ(p.Status(), engine::MovieStatus::Playing);
  // The stop is asked for first; its report carries out the wait: prepare.
  movie->PlayWithName("story", true);
  EXPECT_EQ(movie->Wait(), CacheMovieBase::WaitType::None);
  EXPECT_EQ(p.Status(), engine::MovieStatus::Prep);
  EXPECT_EQ(p.File(), second);
  EXPECT_EQ(p.Loads(), 2);
  Step();
  EXPECT_EQ(p.Status(), engine::MovieStatus::Playing);
  EXPECT_TRUE(p.IsLooping());
  EXPECT_EQ(movie->Current, "story");
  movie->Stop();
  EXPECT_EQ(movie->Current, "");
}

class StreamedMovieTest : public loading_testing::LoadingTest {};

TEST_F(StreamedMovieTest, StreamingUsesTheHttpsBaseAddressAsItIs) {
  extraItems["split"] = nlohmann::json::array({Item("intro", ".usm", "0123456789abcdef0123456789abcdef", 10, 1)});
  Publish();
  CDNConfig::Init("https://cdn.test/", "", {}, false);
  auto* go = engine::GameObject::Create("video", nullptr, std::make_unique<engine::RectTransform>(), true);
  CacheMovieForUI movie(go);
  movie.SetUseHttpOnly(true);
  movie.Streaming = true;
  movie.PlayWithName("intro", false);
  const std::string& file = movie.Player()->File();
  EXPECT_EQ(file.rfind("https://cdn.test/split/", 0), 0u) << file;
  EXPECT_NE(file.find("intro"), std::string::npos) << file;
}

}  // namespace

namespace {

TEST_F(MovieTest, TheStandAloneMovieIgnoresARepeatedNameInErrorAndFitsItsRecordedSize) {
  auto* other = engine::GameObject::Create("old", nullptr, std::make_unique<engine::RectTransform>(), false);
  static_cast<engine::RectTransform*>(other->transform())->SetSizeDelta(engine::Vector2(1000, 500));
  auto* old = other->AddComponent<CacheMovie>();
  other->SetActive(true);
  int prepared = 0;
  old->SetPrepareCompleted([&] { ++prepared; });
  engine::MoviePlayer::SetInfo(Movie("intro"), {1920, 1080, 1.0});
  old->PlayWithName("intro", false);
  Step();
  ASSERT_EQ(old->Player()->Status(), engine::MovieStatus::Playing);
  EXPECT_EQ(prepared, 1);
  // 1000 / 500 is not below 1.7778: the height is kept.
  const engine::Vector2 size = static_cast<engine::RectTransform*>(other->transform())->sizeDelta();
  EXPECT_NEAR(size.x, 888.89f, 0.01f);
  EXPECT_FLOAT_EQ(size.y, 500.0f);

  // In Error the same name does nothing.
  fs::remove(fs::path(PathHelper::DataFullPath()) / "Art/video" / "intro.usm");
  old->Stop();
  old->PlayWithName("intro", false);
  Step();
  ASSERT_EQ(old->Player()->Status(), engine::MovieStatus::Error);
  const int loads = old->Player()->Loads();
  Movie("intro");
  old->PlayWithName("intro", false);
  Step();
  EXPECT_EQ(old->Player()->Status(), engine::MovieStatus::Error);
  EXPECT_EQ(old->Player()->Loads(), loads);
}

}  // namespace

namespace {

class EngineVideoTest : public testing_support::CoreTest {};

TEST_F(EngineVideoTest, WithoutBundleModeAMissingMp4PlaysTheWebmPath) {
  ConfigData::Instance().AssetBundleMode = false;
  auto* other = engine::GameObject::Create("engine video", nullptr, std::make_unique<engine::RectTransform>(), true);
  CacheVideoPlayerForUI player(other);
  player.VideoScale = engine::Vector2(0.5f, 0.5f);
  const fs::path folder = fs::path(PathHelper::DataFullPath()) / "Art/video";
  fs::create_directories(folder);
  std::ofstream(folder / "intro.webm") << "webm";
  engine::MoviePlayer::SetInfo((folder / "intro.webm").string(), {1921, 1080, 1.0});
  bool prepared = false;
  player.SetPrepareCompleted([&](bool ok) { prepared = ok; });
  player.PlayWithName("intro", false);
  EXPECT_EQ(player.Player()->url, (folder / "intro.webm").string());
  Step();
  EXPECT_TRUE(prepared);
  EXPECT_TRUE(player.IsPlaying());
  // Fitted into the image's 100 x 100 with the scaled size (961 x 540, halves up).
  auto* rect = static_cast<engine::RectTransform*>(other->transform());
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(100, 56));
  // A missing ".mp4" and ".webm": the ".webm" path is used unchecked and fails in the player.
  player.PlayWithName("story", false);
  EXPECT_EQ(player.Player()->url, (folder / "story.webm").string());
}

}  // namespace

namespace {

class DownloadedMovieTest : public loading_testing::LoadingTest {
 protected:
  testing_support::TestHttpServer server;
};

TEST_F(DownloadedMovieTest, AMissingFileIsDownloadedAtHighAndPlayedFromItsFullPath) {
  EnableDownloads(server.Url("/cdn/"), 1);
  const std::string content = "movie bytes";
  const std::string code = MD5Helper::GetMd5(std::string_view(content));
  extraItems["split"] = nlohmann::json::array(
      {Item("intro", ".usm", code, static_cast<uint32_t>(content.size()), 1)});
  Publish();
  std::shared_ptr<AssetDataInfo> info;
  ASSERT_TRUE(assets->GetAssetInfo("intro", info));
  const std::string relative = fs::relative(info->GetPersistentDataPath(), Persistent()).generic_string();
  server.Serve("/cdn/split/" + relative, 200, content);
  server.Serve("/cdn/split/" + AssetHelper::GetVersionManifestName("split", 1), 200,
               R"({"assets": {}, "depends": {}})");
  int manifests = 0;
  assets->DownloadSplitManifest([&](int, ErrorCode, const std::string&, const std::any&, const std::any&) { ++manifests; },
                                {});
  ASSERT_TRUE(PumpDownloads([&] { return manifests == 1; }));

  auto* go = engine::GameObject::Create("video", nullptr, std::make_unique<engine::RectTransform>(), true);
  CacheMovieForUI movie(go);
  movie.PlayWithName("intro", false);
  bool high = false;
  for (int id = 1; id < 16; ++id) {
    if (auto task = assets->DownloadMgr().FindTask(id)) high = high || task->Priority == LoadPriority::HIGH;
  }
  EXPECT_TRUE(high);
  ASSERT_TRUE(PumpDownloads([&] { return !movie.Player()->File().empty(); }));
  EXPECT_EQ(movie.Player()->File(), info->GetFullPath());
  EXPECT_TRUE(fs::exists(info->GetFullPath()));
  ASSERT_TRUE(PumpDownloads([&] { return movie.IsPlaying(); }));
}

}  // namespace
