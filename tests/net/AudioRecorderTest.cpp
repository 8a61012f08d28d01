// The voice recorder on a scripted microphone and the frame clock: the WAV image and the
// message it delivers, the time limit, cancelling, loudness, the pause and focus flags, and
// the Java recorder's callbacks.
#include "net/chat/AudioRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/CoreFixture.h"
#include "engine/GameObject.h"
#include "engine/audio/Microphone.h"
#include "net/chat/AudioConvert.h"
#include "net/chat/AudioRecorderNative.h"
#include "tests/net/RpcTestSupport.h"
#include "tests/net/VoiceTestSupport.h"

namespace com::tdnn::rtm {
namespace {

using testing_support::FakeConverter;
using testing_support::RecordingMicrophoneOwner;

// Drives the recorder frame by frame and checks what reaches its owner. The fixture's microphone
// supplies samples, Step lets the recorder see them, and FinishInput or the time limit leads to a
// conversion whose message arrives later from the RPC pool. Tests therefore wait with
// WaitForRecord, or call DrainPool before claiming that nothing came. The microphone, the
// converter and the Java callbacks' listener are process-wide, so the fixtures set them up or
// reset them around each test. The WAV tests need none of this and call the recorder's static
// functions directly.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  // The bytes are little-endian: 0x24 0x7D 0 0 gives 32036. The top byte is made unsigned before
  // its shift, because as an int a value of 0x80 or more would not fit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

class AudioRecorderTest : public testing_support::CoreTest {
 protected:
  static constexpr float kFrame = 0.02f;  // 320 samples at 16000 Hz

  // The microphone and the fake converter are in place before any recording starts, so no test
  // here depends on a real device or on the built library. A test that wants another converter
  // replaces it after this.
  void SetUp() override {
    CoreTest::SetUp();
    microphone = &engine::Microphone::Install(std::make_unique<engine::ScriptedMicrophone>(
        std::vector<std::string>{"Built-in Mic", "Headset"}));
    FakeConverter::Get().Reset(0, {0x23, 0x21, 0x41});
    AudioConvert::InstallNativeApi(FakeConverter::Api());
    owner = std::make_shared<RecordingMicrophoneOwner>();
    recorder = AudioRecorder::Instance();
    ASSERT_TRUE(recorder);
    recorder->Init("zh", std::nullopt, owner);
  }
  void TearDown() override {
    owner.reset();
    CoreTest::TearDown();
  }

  // Frames of kFrame, each capturing its samples first.
  void RecordFrames(int frames, float value = 0.0f) {
    // One frame's worth at 16 kHz, so the recorded length is frames x 320 samples and frames x 20
    // ms.
    const std::vector<float> samples(320, value);
    for (int i = 0; i < frames; ++i) {
      microphone->Capture(samples);
      Step(1, kFrame);
    }
  }
  // The message comes from another thread. After a timeout this returns null, so callers assert on
  // the result before using it.
  std::shared_ptr<RTMAudioData> WaitForRecord() {
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !owner->Records().empty(); }));
    const auto records = owner->Records();
    return records.empty() ? nullptr : records.front();
  }
  // Everything posted to the RPC pool before this has run (one worker).
  void DrainPool() {
    std::atomic<bool> ran{false};
    ASSERT_TRUE(ClientEngine::RunTask([&] { ran = true; }));
    ASSERT_TRUE(testing_support::WaitUntil([&] { return ran.load(); }));
  }

  // Owned by engine::Microphone, which took the unique_ptr in SetUp. This pointer only scripts it
  // and reads its calls.
  engine::ScriptedMicrophone* microphone = nullptr;
  std::shared_ptr<RecordingMicrophoneOwner> owner;
  AudioRecorder* recorder = nullptr;
};

TEST_F(AudioRecorderTest, ASecondOfRecordingBecomesItsWavImageAndMessage) {
  EXPECT_EQ(recorder->gameObject()->Name(), "AudioRecorder");
  recorder->StartInput(10);
  ASSERT_EQ(microphone->Starts().size(), 1u);
  const engine::ScriptedMicrophone::StartCall start = microphone->Starts()[0];
  EXPECT_EQ(start.device, "Built-in Mic");  // none named: the first
  EXPECT_FALSE(start.loop);
  EXPECT_EQ(start.lengthSec, 10);
  EXPECT_EQ(start.frequency, 16000);
  EXPECT_EQ(owner->Starts(), 1);
  // 50 x 320 = 16000 samples, which gives the 1000 ms and, at two bytes each, the 32000 data bytes
  // expected below.
  RecordFrames(50, 0.25f);
  recorder->FinishInput();
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Ends(), 1);
  EXPECT_EQ(microphone->EndCalls(), 1);

  const auto message = WaitForRecord();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->codecType(), "amr-wb");
  EXPECT_EQ(message->lang(), "zh");
  EXPECT_EQ(message->duration(), 1000);
  EXPECT_EQ(message->lengthSamples(), 16000);
  EXPECT_EQ(message->frequency(), 16000);
  ASSERT_EQ(message->pcmData().size(), 16000u);
  EXPECT_FLOAT_EQ(message->pcmData()[15999], 0.25f);
  ASSERT_TRUE(message->audio());
  EXPECT_EQ(*message->audio(), (std::vector<uint8_t>{0x23, 0x21, 0x41}));

  FakeConverter& fake = FakeConverter::Get();
  // The fake is filled in by the conversion, away from this thread, so its fields are read under
  // its mutex.
  std::lock_guard lock(fake.mutex);
  const std::vector<uint8_t>& wav = fake.wav;
  ASSERT_EQ(wav.size(), 44u + 32000u);
  EXPECT_EQ(Tag(wav, 0), "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + 32000 - 8.
  EXPECT_EQ(U32(wav, 4), 32036u);
  EXPECT_EQ(Tag(wav, 8), "WAVE");
  EXPECT_EQ(Tag(wav, 12), "fmt ");
  EXPECT_EQ(U32(wav, 16), 16u);
  EXPECT_EQ(U16(wav, 20), 1);   // PCM
  EXPECT_EQ(U16(wav, 22), 1);   // channels
  EXPECT_EQ(U32(wav, 24), 16000u);
  EXPECT_EQ(U32(wav, 28), 32000u);
  EXPECT_EQ(U16(wav, 32), 2);
  EXPECT_EQ(U16(wav, 34), 16);
  EXPECT_EQ(Tag(wav, 36), "data");
  EXPECT_EQ(U32(wav, 40), 32000u);
  EXPECT_EQ(static_cast<int16_t>(U16(wav, 44)), 8191);  // 0.25 x 32767, truncated
  // What the library returned went back to it.
  EXPECT_EQ(fake.freed, fake.returned);
}

TEST_F(AudioRecorderTest, StartingAgainWhileRecordingChangesNothing) {
  recorder->StartInput(5);
  RecordFrames(3);
  // A restart would show in three places: a second microphone start, a limit of 10, and a position
  // back at 0 instead of 3 x 320 = 960.
  recorder->StartInput(10);
  EXPECT_EQ(microphone->Starts().size(), 1u);
  EXPECT_EQ(recorder->MaxRecordSeconds(), 5);
  EXPECT_EQ(owner->Starts(), 1);
  EXPECT_EQ(microphone->GetPosition("Built-in Mic"), 960);
  EXPECT_TRUE(recorder->IsRecording());
}

TEST_F(AudioRecorderTest, TheTimeLimitFinishesAndDeliversByItself) {
  recorder->StartInput(5);
  RecordFrames(245);  // 4.9 s
  EXPECT_TRUE(recorder->IsRecording());
  // The limit is due after 250 frames, five from here. The exact frame is left open, since adding
  // up 0.02f is inexact, and the cap of 20 ends the loop if the limit never acts.
  int frames = 0;
  while (recorder->IsRecording() && frames < 20) {
    RecordFrames(1);
    ++frames;
  }
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Ends(), 1);
  const auto message = WaitForRecord();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->lengthSamples(), 80000);  // the whole five-second clip
  EXPECT_EQ(message->duration(), 5000);
  // Stopped with it: nothing more happens.
  RecordFrames(60);
  DrainPool();
  EXPECT_EQ(owner->Records().size(), 1u);
  EXPECT_EQ(owner->Ends(), 1);
}

TEST_F(AudioRecorderTest, CancellingEndsWithoutAMessage) {
  recorder->StartInput(2);
  // Samples of 0.5 would measure as 0.25, so the loudness of 0 checked below cannot be a reading
  // of them.
  RecordFrames(20, 0.5f);
  recorder->CancelInput();
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Ends(), 1);
  EXPECT_EQ(microphone->EndCalls(), 1);
  EXPECT_EQ(recorder->GetAbsoluteLoudness(), 0.0f);
  // Nor later, when the limit would have come.
  RecordFrames(150);
  DrainPool();
  EXPECT_TRUE(owner->Records().empty());
  EXPECT_EQ(owner->Ends(), 1);
}

TEST_F(AudioRecorderTest, LoudnessIsTheLargestSquareOfTheWindowBehindThePosition) {
  testing_support::ScriptedChatClock clock;
  recorder->StartInput(10);
  Step(1, kFrame);  // the first measurement: nothing recorded yet
  // The peak is negative and stands alone among samples of 0.1: squaring drops its sign, and the
  // largest square, 0.25, is kept rather than an average.
  std::vector<float> window(128, 0.1f);
  window[40] = -0.5f;
  microphone->Capture(window);
  clock.Advance(0.1);
  Step(1, kFrame);
  EXPECT_EQ(recorder->GetAbsoluteLoudness(), 0.0f);  // 128 samples: not yet
  // The window is the 128 samples that end just before the newest one, so it needs a position of
  // 129. It then covers indexes 0 to 127 and leaves this 0.9 out.
  microphone->Capture(std::vector<float>{0.9f});      // the 129th, not in the window
  clock.Advance(0.1);
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(recorder->GetAbsoluteLoudness(), 0.25f);
  EXPECT_EQ(recorder->GetRelativeLoudness(0.5f), 50);
  struct Case {
    float maxLoudness;
    int32_t expected;
  };
  // The share of the given maximum in percent, held to 100: 0.25 of 0.2 would be 125. A maximum of
  // zero or below gives 0 instead of a division.
  for (const Case c : {Case{0.25f, 100}, Case{0.2f, 100}, Case{1.0f, 25}, Case{0.0f, 0}, Case{-1.0f, 0}}) {
    EXPECT_EQ(recorder->GetRelativeLoudness(c.maxLoudness), c.expected) << c.maxLoudness;
  }

  // Measured only when strictly more than 50 ms have passed.
  microphone->Capture(std::vector<float>(2, 0.9f));  // the 0.9 now inside the window
  clock.Advance(0.05);
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(recorder->GetAbsoluteLoudness(), 0.25f);
  // 51 ms after the last real measurement. The skipped one at 50 ms must not restart the interval,
  // or this single millisecond would not be enough.
  clock.Advance(0.001);
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(recorder->GetAbsoluteLoudness(), 0.81f);

}

// Cancelling depends on flags kept between the application's events, not on the value a pause
// carries. The order of the events below is therefore the test itself, and Ends() counts the
// cancellations.
TEST_F(AudioRecorderTest, TheFirstPauseAfterEnablingCancels) {
  recorder->StartInput(10);
  Engine().SendApplicationPause(true);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Ends(), 1);
  // A second pause only marks focus; whatever value it carries.
  recorder->StartInput(10);
  Engine().SendApplicationPause(false);
  EXPECT_TRUE(recorder->IsRecording());
  // Focus with its flag set clears both: the next pause cancels again.
  Engine().SendApplicationFocus(true);
  EXPECT_TRUE(recorder->IsRecording());
  Engine().SendApplicationPause(true);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Ends(), 2);
  // Disabling cancels too.
  recorder->StartInput(10);
  // Not a pause, so it has to cancel whatever the flags hold at that moment.
  recorder->SetEnabled(false);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Ends(), 3);
  DrainPool();
  EXPECT_TRUE(owner->Records().empty());
}

TEST_F(AudioRecorderTest, AFailedConversionDeliversTheSamplesWithoutAudio) {
  // Replaces the reply from SetUp. It has to be set before FinishInput, which starts the
  // conversion that reads it.
  FakeConverter::Get().Reset(1, {1, 2, 3});
  recorder->StartInput(10);
  RecordFrames(5, -0.5f);
  recorder->FinishInput();
  const auto message = WaitForRecord();
  ASSERT_TRUE(message);
  EXPECT_FALSE(message->audio());
  // The samples do not depend on the converter: 5 x 320 = 1600, or 100 ms, are delivered either
  // way.
  EXPECT_EQ(message->pcmData().size(), 1600u);
  EXPECT_EQ(message->duration(), 100);
  FakeConverter& fake = FakeConverter::Get();
  std::lock_guard lock(fake.mutex);
  EXPECT_EQ(fake.freed, fake.returned);  // freed all the same
  EXPECT_EQ(fake.freed.size(), 1u);
}

TEST_F(AudioRecorderTest, AMissingConverterLibraryDeliversNoAudio) {
  // Takes the place of the fake installed in SetUp, so the conversion fails at loading and not
  // through a status.
  AudioConvert::Reset("libaudio-convert-not-installed.so");
  recorder->StartInput(10);
  RecordFrames(5);
  recorder->FinishInput();
  const auto message = WaitForRecord();
  ASSERT_TRUE(message);
  EXPECT_FALSE(message->audio());
  EXPECT_EQ(message->lengthSamples(), 1600);
}

TEST_F(AudioRecorderTest, NothingStartsWithoutAnOwnerOrAMicrophone) {
  engine::Microphone::Uninstall();  // as on Linux: no device
  EXPECT_TRUE(engine::Microphone::Current().Devices().empty());
  recorder->StartInput(10);
  EXPECT_FALSE(recorder->IsRecording());
  EXPECT_EQ(owner->Starts(), 0);
  // With no recording under way, finishing and cancelling must not tell the owner of an end it saw
  // no start for.
  recorder->FinishInput();
  recorder->CancelInput();
  EXPECT_EQ(owner->Ends(), 0);
}

TEST_F(AudioRecorderTest, ANamedDeviceIsUsed) {
  // A null owner keeps the earlier one while the language and device are replaced. The start
  // counted below proves it.
  recorder->Init("en", std::string("Headset"), nullptr);  // the owner stays
  recorder->StartInput(3);
  ASSERT_EQ(microphone->Starts().size(), 1u);
  EXPECT_EQ(microphone->Starts()[0].device, "Headset");
  EXPECT_EQ(owner->Starts(), 1);
}

// Floats outside -1 ... 1 are clamped before they become 16 bits; inside, the value times
// 32767 truncated toward zero.
TEST(AudioRecorderWavTest, SamplesAreClampedThenTruncated) {
  struct Case {
    float sample;
    int16_t expected;
  };
  // The scale is 32767 on both sides, so -32768 never appears. Truncation shows in 0.5 x 32767 =
  // 16383.5, which gives 16383, and in 0.00003, which comes to about 0.98 and gives 0. Infinity is
  // clamped, but NaN needs its own answer, since converting it to an integer is undefined in C++.
  const Case cases[] = {{1.5f, 32767},     {-1.5f, -32767}, {1.0f, 32767},   {-1.0f, -32767},
                        {0.5f, 16383},     {-0.5f, -16383}, {0.0f, 0},       {1e9f, 32767},
                        {0.00003f, 0},     {-0.99999f, -32766},
                        {std::numeric_limits<float>::infinity(), 32767},
                        {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_EQ(AudioRecorder::ToPcm16(c.sample), c.expected) << c.sample;

  const auto clip = engine::AudioClip::Create("c", 2, 1, 16000);
  const float samples[] = {1.5f, -0.25f};
  clip->SetData(samples, 0);
  const std::vector<uint8_t> wav = AudioRecorder::BuildWav(*clip);
  ASSERT_EQ(wav.size(), 48u);
  EXPECT_EQ(static_cast<int16_t>(U16(wav, 44)), 32767);
  // -0.25 x 32767 = -8191.75. Rounding to nearest would give -8192.
  EXPECT_EQ(static_cast<int16_t>(U16(wav, 46)), -8191);
}

TEST(AudioRecorderWavTest, TheHeaderFollowsTheClipsChannelsAndRate) {
  const auto clip = engine::AudioClip::Create("c", 10, 2, 8000);
  // The clip's length counts samples per channel: 10 x 2 channels x 2 bytes = 40 data bytes. A
  // block is then 4 bytes and a second 8000 x 4 = 32000.
  const std::vector<uint8_t> wav = AudioRecorder::BuildWav(*clip);
  ASSERT_EQ(wav.size(), 44u + 40u);
  EXPECT_EQ(U32(wav, 4), 76u);
  EXPECT_EQ(U16(wav, 22), 2);
  EXPECT_EQ(U32(wav, 24), 8000u);
  EXPECT_EQ(U32(wav, 28), 32000u);
  EXPECT_EQ(U16(wav, 32), 4);
  EXPECT_EQ(U32(wav, 40), 40u);
}

// Keeps volumes apart from the other calls, so that the order of calls can be compared as one
// list.
class RecordingListener final : public AudioRecorderNative::IAudioRecorderListener {
 public:
  void RecordStart(bool success) override { calls.push_back(success ? "RecordStart(true)" : "RecordStart(false)"); }
  void RecordEnd() override { calls.push_back("RecordEnd"); }
  void OnVolumn(double volume) override { volumes.push_back(volume); }
  void PlayStart(bool success) override { calls.push_back(success ? "PlayStart(true)" : "PlayStart(false)"); }
  void PlayEnd() override { calls.push_back("PlayEnd"); }
  std::vector<std::string> calls;
  std::vector<double> volumes;
};

class AudioRecorderNativeTest : public ::testing::Test {
 protected:
  // The listener and the recording flag are static and would otherwise carry over into the next
  // test.
  void TearDown() override { AudioRecorderNative::Reset(); }
};

TEST_F(AudioRecorderNativeTest, TheJavaCallbacksReachTheListener) {
  using engine::javabridge::JavaValue;
  AudioRecorderNative::AudioRecordAndroidProxy proxy;
  // No listener: nothing, and nothing fails.
  proxy.listenVolume(-10);
  proxy.stopRecord();
  auto listener = std::make_shared<RecordingListener>();
  AudioRecorderNative::SetAudioRecorderListener(listener);
  // Set by hand so that the callbacks' effect shows: a successful start leaves the flag on, while
  // a failed start and a stop clear it.
  AudioRecorderNative::SetRecording(true);
  // As Java calls it: through the bridge's proxy of the callback interface.
  const auto java = AudioRecorderNative::AudioRecordAndroidProxy::Create();
  EXPECT_EQ(java->InterfaceName(), AudioRecorderNative::AudioRecordAndroidProxy::kJavaInterface);
  java->Invoke("startRecord", {JavaValue(true), JavaValue(std::string())});
  EXPECT_TRUE(AudioRecorderNative::Recording());
  proxy.Invoke("startRecord", {JavaValue(false), JavaValue(std::string("busy"))});
  EXPECT_FALSE(AudioRecorderNative::Recording());
  AudioRecorderNative::SetRecording(true);
  proxy.Invoke("stopRecord", {});
  EXPECT_FALSE(AudioRecorderNative::Recording());
  proxy.Invoke("startBroad", {JavaValue(true)});
  proxy.Invoke("broadFinish", {});
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"RecordStart(true)", "RecordStart(false)", "RecordEnd",
                                                       "PlayStart(true)", "PlayEnd"}));
  // The expected volumes fit a line from -60 (0) to 0 (100), held at 0 below it: -30 gives 50, -45
  // gives 25 and -80 gives 0. The -10 sent before there was a listener is not kept. Double and
  // float arguments are both accepted.
  java->Invoke("listenVolume", {JavaValue(-80.0)});
  proxy.Invoke("listenVolume", {JavaValue(-30.0f)});
  proxy.listenVolume(0);
  proxy.listenVolume(-45);
  EXPECT_EQ(listener->volumes, (std::vector<double>{0.0, 50.0, 100.0, 25.0}));
}

}  // namespace
}  // namespace com::tdnn::rtm
