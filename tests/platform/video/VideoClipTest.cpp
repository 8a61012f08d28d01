// Video clip assets: the stand-alone clip component (its image shown and
// fitted once prepared, the end reported, a repeated path replayed without a
// new load, the clip released at the next path and at destruction) and the
// clip-asset path of the engine back end (a clip that arrives after a stop
// or a later name does not play).
#include "platform/video/VideoPlayerFromAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleMgr.h"
#include "assets/LoadingFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoClip.h"
#include "platform/video/CacheVideoPlayerBase.h"

namespace {

using namespace Lumora::GameFramework;

constexpr const char* kIntro = "art/video/intro.asset";
constexpr const char* kStory = "art/video/story.asset";

class VideoClipTest : public loading_testing::LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    AddBundle("video_intro", {{kIntro, R"({"kind": "VideoClip", "width": 1920, "height": 1080, "length": 1.0})"}});
    AddBundle("video_story", {{kStory, R"({"kind": "VideoClip", "width": 640, "height": 480, "length": 0.5})"}});
    Publish();
  }
  static int References(const std::string& bundle) {
    AssetBundleCache* cache = AssetBundleMgr::Instance().FindCache(bundle);
    return cache ? cache->Reference() : 0;
  }
  static engine::GameObject* Ui(const std::string& name, float w, float h) {
    auto* go = engine::GameObject::Create(name, nullptr, std::make_unique<engine::RectTransform>(), false);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(w, h));
    return go;
  }
  static engine::Vector2 Size(engine::GameObject* go) {
    return static_cast<engine::RectTransform*>(go->transform())->sizeDelta();
  }
};

TEST_F(VideoClipTest, TheClipComponentShowsFitsEndsReplaysAndReleasesItsClip) {
  engine::GameObject* go = Ui("clip", 1000, 500);
  auto* video = go->AddComponent<VideoPlayerFromAsset>();
  go->SetActive(true);
  ASSERT_NE(video->Image(), nullptr);
  EXPECT_FALSE(video->Image()->enabled()) << "hidden until prepared";
  std::vector<std::string> events;
  video->SetPrepareCompleted([&] { events.push_back("prepared"); });
  video->SetPlayerEnd([&] { events.push_back("end"); });

  video->Play(kIntro, false);
  Frame(3);
  ASSERT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_FALSE(video->Loop());
  EXPECT_TRUE(video->Image()->enabled());
  ASSERT_NE(video->Player()->texture(), nullptr);
  EXPECT_EQ(video->Image()->texture(), video->Player()->texture()) << "the image shows the player's frames";
  EXPECT_EQ(video->Player()->texture()->width(), 1920);
  EXPECT_EQ(video->Player()->texture()->height(), 1080);
  ASSERT_NE(video->Player()->clip.Get(), nullptr);
  EXPECT_EQ(video->Player()->source, engine::VideoSource::VideoClip);
  EXPECT_EQ(video->Player()->frame, 1);
  EXPECT_EQ(Size(go), engine::Vector2(889, 500)) << "1920 x 1080 fitted inside 1000 x 500";
  EXPECT_EQ(References("video_intro"), 1);

  Frame(70);  // past its one second
  EXPECT_EQ(events.back(), "end");
  EXPECT_FALSE(video->IsPlaying());

  // The same path plays again from the clip it holds: no new load.
  const int prepares = video->Player()->Prepares();
  video->Play(kIntro, false);
  Frame(2);
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_EQ(video->Player()->Prepares(), prepares + 1);
  EXPECT_EQ(References("video_intro"), 1);
  video->Stop();
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_EQ(video->Path(), kIntro) << "a stop keeps the path";

  // Another path releases the first clip and plays looping.
  video->Play(kStory, true);
  EXPECT_EQ(References("video_intro"), 0);
  Frame(3);
  EXPECT_TRUE(video->IsPlaying());
  EXPECT_TRUE(video->Loop());
  EXPECT_EQ(video->Player()->clip->width(), 640);
  EXPECT_EQ(References("video_story"), 1);
  const size_t ends = std::count(events.begin(), events.end(), "end");
  Frame(60);
  EXPECT_EQ(std::count(events.begin(), events.end(), "end"), static_cast<long>(ends)) << "a loop does not end";

  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(References("video_story"), 0) << "released at destruction";
}

TEST_F(VideoClipTest, AnUnknownClipPathPlaysNothing) {
  engine::GameObject* go = Ui("clip", 100, 100);
  auto* video = go->AddComponent<VideoPlayerFromAsset>();
  go->SetActive(true);
  bool prepared = false;
  video->SetPrepareCompleted([&] { prepared = true; });
  video->Play("art/video/none.asset", false);
  Frame(3);
  EXPECT_FALSE(prepared);
  EXPECT_FALSE(video->IsPlaying());
  EXPECT_FALSE(video->Image()->enabled());
}

TEST_F(VideoClipTest, TheEngineBackEndPlaysClipAssetsAndDropsOnesThatArriveTooLate) {
  engine::GameObject* go = Ui("engine video", 100, 100);
  go->SetActive(true);
  CacheVideoPlayerForUI player(go);
  bool prepared = false;
  player.SetPrepareCompleted([&](bool ok) { prepared = ok; });

  player.PlayWithName(kIntro, false);
  EXPECT_EQ(player.Current, kIntro);
  Frame(3);
  EXPECT_TRUE(prepared);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Player()->source, engine::VideoSource::VideoClip);
  EXPECT_EQ(player.Player()->clip->height(), 1080);
  EXPECT_EQ(Size(go), engine::Vector2(100, 56));
  EXPECT_EQ(References("video_intro"), 1);

  // The next name releases the clip; stopped before it arrives, the new one does not play.
  prepared = false;
  player.PlayWithName(kStory, true);
  EXPECT_EQ(References("video_intro"), 0);
  player.Stop();
  Frame(3);
  EXPECT_FALSE(prepared);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(References("video_story"), 1) << "kept until the next name";

  // A name without an extension releases it.
  player.PlayWithName("intro", false);
  EXPECT_EQ(References("video_story"), 0);
}

}  // namespace
