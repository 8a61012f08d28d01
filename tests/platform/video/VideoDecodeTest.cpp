// Decoded video: clips made here with the same libraries (solid colours, one
// a frame) are played by the engine's video player, and its texture must show
// the frame that belongs to its time while it plays, after a seek and across
// a loop, from a file or from a clip's bytes, in each container the players
// take. Broken clips are errors, never crashes or stalls; a player destroyed
// while its decode job runs is left alone by the job.
#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "assets/LoadingFixture.h"
#include "common/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/video/VideoDecodeSession.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/ffmpeg/FfmpegVideoDecoder.h"
#include "platform/video/CacheVideoPlayerBase.h"
#include "tools/VideoClipMaker.h"

namespace {

using engine::Color32;

// Eight frames at 4 a second: two seconds, every frame its own colour.
const std::vector<Color32> kColours = {{220, 30, 30, 255},  {30, 200, 60, 255},  {40, 50, 210, 255},
                                       {230, 230, 40, 255}, {30, 200, 210, 255}, {210, 40, 200, 255},
                                       {240, 240, 240, 255}, {20, 20, 20, 255}};
constexpr int kRate = 4;
// Differs by more than Near's 24 steps from every entry of kColours in at least one channel, so
// the two halves of a split picture can't be mistaken for each other.
const Color32 kLowerHalf{250, 130, 20, 255};

// A file that can't be opened gives an empty vector rather than an error, so callers have to check
// the bytes or what is made of them.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lossy codecs: a solid colour comes back within a few steps.
bool Near(Color32 a, Color32 b) {
  // Takes the channels as int, so a difference can go below zero before abs. Any two entries of
  // kColours lie further apart than 24 in some channel (the second and fifth differ in blue, 60
  // against 210), so a match picks out one frame. Alpha is not compared.
  const auto d = [](int x, int y) { return std::abs(x - y); };
  return d(a.r, b.r) <= 24 && d(a.g, b.g) <= 24 && d(a.b, b.b) <= 24;
}

std::string Text(Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Runs with the real decoder installed and decoding done inline, so a test can look at the picture
// right after a step or a seek. The counters collect the events of every player made by NewPlayer
// in one test.
class VideoDecodeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::InstallFfmpegVideoDecoder();
    engine::VideoDecodeSession::SetInline(true);
  }
  void TearDown() override {
    // The inline switch and the installed decoder are set through static calls and would outlast
    // the test, so both are put back before the engine fixture goes.
    engine::VideoDecodeSession::SetInline(false);
    engine::VideoDecoder::Install(nullptr);
    EngineTest::TearDown();
  }

  // The container is given only by the extension in the name. A failed encode is reported but the
  // path is still returned, since ASSERT can't be used in a function that returns a value.
  std::string MakeClip(const std::string& name, bool split = false) {
    cobaltpack::SolidClip clip;
    clip.width = 32;
    clip.height = 24;
    clip.frameRate = kRate;
    clip.frames = kColours;
    if (split) clip.split = kLowerHalf;
    const std::string path = (m_dir / name).string();
    std::string error;
    EXPECT_TRUE(cobaltpack::MakeSolidClip(path, clip, error)) << error;
    return path;
  }

  engine::VideoPlayer* NewPlayer() {
    auto* go = engine::GameObject::Create("video");
    auto* player = go->AddComponent<engine::VideoPlayer>();
    // Nothing starts by itself: preparing and playing begin where the test asks for them, which
    // keeps the event counts exact.
    player->playOnAwake = false;
    player->prepareCompleted = [this](engine::VideoPlayer*) { ++prepared; };
    player->loopPointReached = [this](engine::VideoPlayer*) { ++loops; };
    player->errorReceived = [this](engine::VideoPlayer*, const std::string& e) { errors.push_back(e); };
    return player;
  }

  // Needs a texture, so call it only once the player is prepared. In a split clip of 24 rows it
  // reads row 12, the first row of the upper half, and so still sees the frame's own colour.
  static Color32 Centre(engine::VideoPlayer* p) {
    return static_cast<Color32>(p->texture()->GetPixel(p->texture()->width() / 2, p->texture()->height() / 2));
  }

  int prepared = 0;
  int loops = 0;
  std::vector<std::string> errors;
};

TEST(VideoFrameRules, FrameIndexCountAndSizeCap) {
  struct Case {
    double time, rate;
    int64_t count, index;
  };
  // The index is time times rate, rounded down and held within 0 to count - 1: 1.99 * 4 = 7.96
  // gives 7, and 5 * 4 = 20 is held at 7. NaN, a negative time and a rate of 0 give frame 0. 1e300
  // * 30 doesn't fit an int64_t, so the limit has to apply before the conversion.
  for (const Case& c : {Case{0, 4, 8, 0}, Case{0.2499, 4, 8, 0}, Case{0.25, 4, 8, 1}, Case{1.0, 4, 8, 4},
                        Case{1.99, 4, 8, 7}, Case{5, 4, 8, 7}, Case{-1, 4, 8, 0}, Case{NAN, 4, 8, 0},
                        Case{1e300, 30, 10, 9}, Case{0.5, 0, 8, 0}}) {
    EXPECT_EQ(engine::VideoFrameIndexAt(c.time, c.rate, c.count), c.index) << c.time << " s at " << c.rate;
  }
  // The count is rounded up, with a small tolerance, and is at least 1: 2.1 * 4 = 8.4 gives 9,
  // while 2.0000001 * 4 = 8.0000004 stays 8.
  EXPECT_EQ(engine::VideoFrameCount(2.0, 4), 8);
  EXPECT_EQ(engine::VideoFrameCount(2.0000001, 4), 8) << "a container's rounding is not another frame";
  EXPECT_EQ(engine::VideoFrameCount(2.1, 4), 9);
  EXPECT_EQ(engine::VideoFrameCount(0, 4), 1);
  EXPECT_EQ(engine::VideoFrameCount(NAN, 4), 1);
  EXPECT_TRUE(engine::VideoSizeAllowed(1920, 1080));
  // Pixels and sides are limited separately: 4096 x 4096 is 16,777,216 pixels and passes, while
  // 16384 x 2 has only 32,768 pixels and fails on its side.
  EXPECT_TRUE(engine::VideoSizeAllowed(4096, 4096));
  EXPECT_FALSE(engine::VideoSizeAllowed(8192, 8192)) << "too many pixels";
  EXPECT_FALSE(engine::VideoSizeAllowed(16384, 2)) << "too long a side";
  EXPECT_FALSE(engine::VideoSizeAllowed(0, 10));
  // The product of two negative sides is positive, 16 here, so a check of the pixel count alone
  // would let this through.
  EXPECT_FALSE(engine::VideoSizeAllowed(-4, -4));
}

class VideoContainerTest : public VideoDecodeTest, public testing::WithParamInterface<const char*> {};

TEST_P(VideoContainerTest, TheTextureShowsTheFrameOfTheTimeWhilePlayingAfterSeeksAndAcrossTheLoop) {
  const std::string path = MakeClip(std::string("clip") + GetParam(), true);
  engine::VideoPlayer* player = NewPlayer();
  player->source = engine::VideoSource::Url;
  player->url = path;
  player->isLooping = true;
  player->Prepare();
  EXPECT_FALSE(player->isPrepared()) << "prepared in the frame, not in the call";
  Step();
  // The message looks at errors[0] only if there is one, because preparing can also fall short
  // without an error having been received.
  ASSERT_EQ(prepared, 1) << (errors.empty() ? "" : errors[0]);
  ASSERT_TRUE(player->isDecoding());
  EXPECT_EQ(player->width(), 32);
  EXPECT_EQ(player->height(), 24);
  EXPECT_DOUBLE_EQ(player->frameRate(), kRate);
  EXPECT_NEAR(player->length(), 2.0, 0.01);
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->texture()->width(), 32);
  EXPECT_TRUE(Near(Centre(player), kColours[0])) << "shown once prepared: " << Text(Centre(player));
  // Texture rows run bottom-up: the picture's lower half is the texture's first rows.
  EXPECT_TRUE(Near(static_cast<Color32>(player->texture()->GetPixel(16, 2)), kLowerHalf));
  // Row 21 of 24 is near the top of the picture, which keeps the frame's colour; the split colour
  // fills rows 0 to 11.
  EXPECT_TRUE(Near(static_cast<Color32>(player->texture()->GetPixel(16, 21)), kColours[0]));

  // Game frames of 0.3 s are longer than the clip's 0.25 s: frames are skipped, never queued.
  player->Play();
  struct Want {
    double time;
    int frame;
  };
  // With 4 frames a second the times fall inside frames 1 to 4: 0.3 * 4 = 1.2, 0.6 * 4 = 2.4, 0.9
  // * 4 = 3.6, 1.2 * 4 = 4.8.
  for (const Want& w : {Want{0.3, 1}, Want{0.6, 2}, Want{0.9, 3}, Want{1.2, 4}}) {
    Step(1, 0.3f);
    // The step is a float and 0.3f is not exactly 0.3, so the summed time is compared with a
    // tolerance.
    EXPECT_NEAR(player->time(), w.time, 1e-4);
    EXPECT_EQ(player->shownFrame(), w.frame);
    EXPECT_TRUE(Near(Centre(player), kColours[w.frame])) << w.time << " s: " << Text(Centre(player));
  }

  // Seeks, ahead and back, shown at once.
  for (const Want& w : {Want{1.8, 7}, Want{0.1, 0}, Want{1.55, 6}, Want{0.5, 2}}) {
    // No step follows the seek, so the frame must be decoded within this call. 1.55 * 4 = 6.2
    // shows frame 6, and 0.5 * 4 = 2 is the very start of frame 2.
    player->SetTime(w.time);
    EXPECT_EQ(player->shownFrame(), w.frame) << "seek to " << w.time;
    EXPECT_TRUE(Near(Centre(player), kColours[w.frame])) << "seek to " << w.time << ": " << Text(Centre(player));
  }

  // Across the loop: 1.9 s + 0.3 s is 0.2 s into the next round.
  player->SetTime(1.9);
  EXPECT_TRUE(Near(Centre(player), kColours[7]));
  Step(1, 0.3f);
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.2, 1e-4);
  EXPECT_TRUE(Near(Centre(player), kColours[0])) << Text(Centre(player));
  // 0.2 s + 0.3 s = 0.5 s, where frame 2 begins, so frame 1 is passed over.
  Step(1, 0.3f);
  EXPECT_TRUE(Near(Centre(player), kColours[2]));
  EXPECT_TRUE(errors.empty());
}

// The test name is the extension without its dot, as GoogleTest doesn't accept a dot in a
// parameter's name.
INSTANTIATE_TEST_SUITE_P(Containers, VideoContainerTest, testing::Values(".mp4", ".avi", ".webm"),
                         [](const auto& param) { return std::string(param.param + 1); });

TEST_F(VideoDecodeTest, AClipsBytesPlayInPlaceAndANonLoopingClipEndsOnItsLastFrame) {
  const std::vector<uint8_t> bytes = ReadFile(MakeClip("bytes.mp4"));
  engine::VideoClip* clip = engine::VideoClip::FromBytes("bytes", bytes);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->width(), 32);
  EXPECT_NEAR(clip->length(), 2.0, 0.01);
  EXPECT_DOUBLE_EQ(clip->frameRate(), kRate);
  engine::VideoPlayer* player = NewPlayer();
  // The source is left at its default here; setting the clip is enough to play it.
  player->clip = clip;
  player->Prepare();
  Step();
  ASSERT_EQ(prepared, 1);
  player->Play();
  Step(1, 0.3f);
  EXPECT_TRUE(Near(Centre(player), kColours[1]));
  // With the step above this makes 7 * 0.3 = 2.1 s, just past the clip's 2 s. The loop point is
  // reported for a clip that doesn't loop too, and only once.
  for (int i = 0; i < 6; ++i) Step(1, 0.3f);
  EXPECT_EQ(loops, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->shownFrame(), 7);
  EXPECT_TRUE(Near(Centre(player), kColours[7])) << "the last frame stays";
  // Played again, it starts over.
  player->Play();
  // 0.1 * 4 = 0.4 is frame 0. Had the time not gone back to the start, the last frame would still
  // be showing.
  Step(1, 0.1f);
  EXPECT_EQ(player->shownFrame(), 0);
  // Stopped: unprepared; the texture keeps its last picture until the next prepare.
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_FALSE(player->isDecoding());
  // The test made the clip and destroys it itself, after the stop, when the player no longer
  // decodes from it.
  engine::Object::DestroyImmediate(clip);
}

// A handler may destroy its player, and the handler with it: the frame goes on.
TEST_F(VideoDecodeTest, AHandlerThatDestroysItsPlayerEndsTheCallQuietly) {
  const std::string path = MakeClip("doomed.mp4");
  for (const char* event : {"prepared", "loop point", "error"}) {
    engine::VideoPlayer* player = NewPlayer();
    player->source = engine::VideoSource::Url;
    player->url = std::string(event) == "error" ? (m_dir / "missing.mp4").string() : path;
    // Follows the object without keeping it alive: Get() turns null once the object is destroyed,
    // which is how the steps below know not to touch the player.
    const engine::Ref<engine::GameObject> go(player->gameObject());
    // The handler reads its own state after the player is gone.
    auto calls = std::make_shared<int>(0);
    // The counter is captured by value, so it lives in the handler's own copy of the state. If the
    // player ran its stored handler directly, destroying the player would free that state before
    // the increment.
    auto destroy = [&go, calls](engine::VideoPlayer*) {
      engine::Object::DestroyImmediate(go.Get());
      ++*calls;
    };
    if (std::string(event) == "prepared") player->prepareCompleted = destroy;
    if (std::string(event) == "loop point") player->loopPointReached = destroy;
    if (std::string(event) == "error") {
      player->errorReceived = [destroy](engine::VideoPlayer* p, const std::string&) { destroy(p); };
    }
    player->Prepare();
    Step();
    // A prepared or error handler has already destroyed the player by now, so its pointer may be
    // used only while the object lives. Only the loop point case goes on to play.
    if (go.Get()) player->Play();
    // At most 6 s of game time, well past the 2 s clip, so a missing event ends in a failed check
    // and not in an endless loop.
    for (int i = 0; i < 20 && go.Get(); ++i) Step(1, 0.3f);
    EXPECT_EQ(go.Get(), nullptr) << event;
    EXPECT_EQ(*calls, 1) << event;
    // Further frames after the destruction would touch the player if the engine still held it.
    Step(2, 0.3f);
  }
}

TEST_F(VideoDecodeTest, BrokenClipsAreErrorsAndNeverStallTheFrame) {
  const std::vector<uint8_t> good = ReadFile(MakeClip("good.mp4"));
  // The cases below take the first 40 bytes and change bytes from offset 48 on, so a shorter or
  // empty clip would make them meaningless or read out of range.
  ASSERT_GT(good.size(), 200u);
  std::vector<uint8_t> scrambled = good;
  // XOR with a value other than zero changes each byte it meets. The first 48 bytes stay as they
  // were.
  for (size_t i = 48; i < scrambled.size(); i += 7) scrambled[i] = static_cast<uint8_t>(scrambled[i] ^ 0x5a);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // False accepts either outcome: the clip may be refused, or it may open and then play or
    // report an error.
    bool mustFail;
  };
  const std::vector<Case> cases = {
      {"empty", {}, true},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'}, true},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 40), true},
      {"first half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), false},
      {"scrambled", scrambled, false},
  };
  for (const Case& c : cases) {
    m_log.Clear();
    engine::VideoClip* clip = engine::VideoClip::FromBytes(c.name, c.bytes);
    if (c.mustFail) {
      EXPECT_EQ(clip, nullptr) << c.name;
      EXPECT_TRUE(m_log.Contains("does not open")) << c.name;
    }
    if (!clip) continue;
    // A clip that opens may still fail to decode: then the player reports it.
    errors.clear();
    // The counters are shared by the players of all cases, so they start again for each.
    prepared = 0;
    engine::VideoPlayer* player = NewPlayer();
    player->clip = clip;
    // Play without Prepare has to prepare the clip itself.
    player->Play();
    for (int i = 0; i < 12; ++i) Step(1, 0.3f);
    // Neither event after 12 steps, 3.6 s of game time, would mean that the player is stuck.
    EXPECT_TRUE(prepared == 1 || !errors.empty()) << c.name;
    if (!errors.empty()) {
      EXPECT_FALSE(player->isPrepared()) << c.name;
    }
    // The player goes before the clip whose bytes it decodes from.
    engine::Object::DestroyImmediate(player->gameObject());
    engine::Object::DestroyImmediate(clip);
  }

  // A real clip wider than the cap is refused before any frame is decoded.
  cobaltpack::SolidClip wide;
  // Only the side breaks the rule; the clip is otherwise valid, so the refusal must come from the
  // size and carries its own message.
  wide.width = engine::kMaxVideoSide + 8;
  wide.height = 16;
  wide.frames = {kColours[0]};
  const std::string widePath = (m_dir / "wide.webm").string();
  std::string made;
  ASSERT_TRUE(cobaltpack::MakeSolidClip(widePath, wide, made)) << made;
  m_log.Clear();
  EXPECT_EQ(engine::VideoClip::FromBytes("wide", ReadFile(widePath)), nullptr);
  EXPECT_TRUE(m_log.Contains("is not allowed"));

  // A file that is not a video.
  const std::string path = (m_dir / "fake.webm").string();
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the player opens it.
  std::ofstream(path) << "webm";
  engine::VideoPlayer* player = NewPlayer();
  errors.clear();
  player->source = engine::VideoSource::Url;
  player->url = path;
  player->Prepare();
  Step();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not a video"), std::string::npos) << errors[0];
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->texture(), nullptr);
}

TEST_F(VideoDecodeTest, WithoutADecoderAFileIsPlayedByTheStandIn) {
  engine::VideoDecoder::Install(nullptr);
  engine::VideoPlayer* player = NewPlayer();
  player->source = engine::VideoSource::Url;
  player->url = MakeClip("plain.mp4");
  player->Prepare();
  Step();
  EXPECT_EQ(prepared, 1);
  EXPECT_FALSE(player->isDecoding());
  // The file itself is 32 wide, so 1280 shows that it was not decoded.
  EXPECT_EQ(player->width(), 1280) << "the stand-in's default size";
  EXPECT_EQ(engine::VideoClip::FromBytes("x", ReadFile(player->url)), nullptr) << "no decoder, no clip";
}

// The real thread pool: the frame never waits for the decoder.
class VideoDecodeThreadTest : public VideoDecodeTest {
 protected:
  void SetUp() override {
    VideoDecodeTest::SetUp();
    // Must come after the base SetUp, which turns inline decoding on.
    engine::VideoDecodeSession::SetInline(false);
  }
  // Steps frames (sleeping between them) until done() or a bound.
  template <typename Done>
  bool StepUntil(Done done, float dt = 0.0f) {
    for (int i = 0; i < 2000; ++i) {  // 8 s at most: a loaded machine
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      // A dt of 0 leaves the clip's time alone while the pool works. After a seek to 1.3 s, a
      // running clock could leave frame 5, which lasts from 1.25 s to 1.5 s, before its picture
      // arrives.
      Step(1, dt);
    }
    return done();
  }
};

TEST_F(VideoDecodeThreadTest, FramesArriveFromThePoolAndADestroyedPlayerIsLeftAlone) {
  const std::string path = MakeClip("threaded.webm");
  engine::VideoPlayer* player = NewPlayer();
  player->source = engine::VideoSource::Url;
  player->url = path;
  player->Prepare();
  // Waits for an error as well, so a failed open ends the wait at once; the next line tells the
  // two apart.
  ASSERT_TRUE(StepUntil([&] { return prepared == 1 || !errors.empty(); }));
  ASSERT_EQ(prepared, 1);
  EXPECT_TRUE(Near(Centre(player), kColours[0]));
  player->Play();
  player->SetTime(1.3);
  ASSERT_TRUE(StepUntil([&] { return player->shownFrame() == 5; }));
  EXPECT_TRUE(Near(Centre(player), kColours[5]));

  // Destroyed while opening, and while decoding ahead: the jobs drop their results.
  for (int round = 0; round < 4; ++round) {
    engine::VideoPlayer* doomed = NewPlayer();
    doomed->source = engine::VideoSource::Url;
    doomed->url = path;
    doomed->Prepare();
    // Even rounds destroy the player right after Prepare, odd ones once it plays and has been sent
    // to the last frame. isPrepared is polled because the shared counter already counts other
    // players.
    if (round % 2 == 1) {
      ASSERT_TRUE(StepUntil([&] { return doomed->isPrepared(); }));
      doomed->Play();
      doomed->SetTime(1.9);
    }
    engine::Object::DestroyImmediate(doomed->gameObject());
  }
  Step(3);
  // Gives jobs that are still running time to finish while the fixture their handlers point to
  // still exists.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(errors.empty());
}

// The engine back end over a clip asset whose bytes are an encoded clip in a
// bundle: its raw image shows the decoded frames once prepared.
class BundledVideoTest : public loading_testing::LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    engine::InstallFfmpegVideoDecoder();
    engine::VideoDecodeSession::SetInline(true);
    cobaltpack::SolidClip clip;
    clip.width = 40;
    clip.height = 20;
    clip.frameRate = kRate;
    clip.frames = kColours;
    const std::string path = (m_dir / "bundled.mp4").string();
    std::string error;
    ASSERT_TRUE(cobaltpack::MakeSolidClip(path, clip, error)) << error;
    const std::vector<uint8_t> bytes = ReadFile(path);
    // The string is built from a range and keeps its length, so zero bytes inside the clip don't
    // cut it short.
    AddBundle("video_harbor", {{"art/video/harbor.mp4", std::string(bytes.begin(), bytes.end())}});
    Publish();
  }
  void TearDown() override {
    engine::VideoDecodeSession::SetInline(false);
    engine::VideoDecoder::Install(nullptr);
    LoadingTest::TearDown();
  }
};

TEST_F(BundledVideoTest, TheUIBackEndShowsTheClipsFramesInItsRawImage) {
  auto* go = engine::GameObject::Create("video", nullptr, std::make_unique<engine::RectTransform>(), true);
  static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(engine::Vector2(200, 200));
  Lumora::GameFramework::CacheVideoPlayerForUI player(go);
  ASSERT_NE(player.Image(), nullptr);
  bool prepared = false;
  player.SetPrepareCompleted([&](bool ok) { prepared = ok; });
  player.PlayWithName("art/video/harbor.mp4", true);
  EXPECT_FALSE(player.Image()->enabled()) << "hidden until prepared";
  // The bundle has to load before the clip can prepare, which may take several frames; the bound
  // keeps a failed load from hanging the test.
  for (int i = 0; i < 10 && !prepared; ++i) Frame();
  ASSERT_TRUE(prepared);
  EXPECT_TRUE(player.Image()->enabled());
  ASSERT_NE(player.Player()->texture(), nullptr);
  EXPECT_EQ(player.Image()->texture(), player.Player()->texture());
  EXPECT_EQ(player.Player()->clip->width(), 40);
  // A 2:1 picture inside 200 x 200 keeps the width and takes half of it as height.
  EXPECT_EQ(static_cast<engine::RectTransform*>(go->transform())->sizeDelta(), engine::Vector2(200, 100));
  // 1.0 * 4 = 4. The image holds the player's own texture, so the seek shows in it without another
  // frame.
  player.Player()->SetTime(1.0);
  const Color32 centre = static_cast<Color32>(player.Image()->texture()->GetPixel(20, 10));
  EXPECT_TRUE(Near(centre, kColours[4])) << Text(centre);
  engine::Object::DestroyImmediate(go);
}

}  // namespace
