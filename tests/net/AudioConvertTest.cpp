// The converter library "audio-convert" as built, checked with an independent decoder
// (opencore-amrwb), and AudioConvert's handling of its status and memory.
#include "net/chat/AudioConvert.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <opencore-amrwb/dec_if.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "audioconvert.h"
#include "engine/NativeLibrary.h"
#include "engine/audio/AudioClip.h"
#include "net/chat/AudioRecorder.h"
#include "net/rpc/ClientEngine.h"
#include "tests/net/RpcTestSupport.h"
#include "tests/net/VoiceTestSupport.h"

namespace com::tdnn::rtm {
namespace {

// Runs the converter library both through AudioConvert and through its two C functions, and judges
// the result by decoding it again. ToneWav builds an image, and after the conversion Decode and
// StrongestFrequency turn the frames back into a pitch to compare with the tone. Status goes
// straight to the C function, because AudioConvert's result only tells whether there are bytes.
// The last two tests put a fake or a missing file in the library's place. That choice is shared by
// the whole process, so they call AudioConvert::Reset before they end.
constexpr size_t kMagicLength = 9;
constexpr size_t kFrameBytes = 33;  // 12.65 kbit/s: a table-of-contents byte and 32 bytes

// The sample count is truncated, and 0 seconds gives an image with a header and no samples. The
// peak of 0.5 stays well inside the range that BuildWav clamps to.
std::vector<uint8_t> ToneWav(double seconds, double hertz, int rate = 16000) {
  const int samples = static_cast<int>(seconds * rate);
  const auto clip = engine::AudioClip::Create("tone", samples, 1, rate);
  std::vector<float> data(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    data[static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * i / rate));
  }
  clip->SetData(data, 0);
  return AudioRecorder::BuildWav(*clip);
}

// The frames after the storage header, decoded.
std::vector<int16_t> Decode(const std::vector<uint8_t>& amr) {
  std::vector<int16_t> pcm;
  void* decoder = D_IF_init();
  short frame[320];
  // A frame decodes to 320 samples, 20 ms at 16 kHz. The bound drops a tail shorter than 33 bytes,
  // so the decoder never reads past the end.
  for (size_t at = kMagicLength; at + kFrameBytes <= amr.size(); at += kFrameBytes) {
    D_IF_decode(decoder, amr.data() + at, frame, _good_frame);
    pcm.insert(pcm.end(), frame, frame + 320);
  }
  D_IF_exit(decoder);
  return pcm;
}

// The frequency from 100 to 4000 Hz (5 Hz steps) with the most energy (Goertzel).
double StrongestFrequency(const std::vector<int16_t>& pcm, size_t skip) {
  double best = 0;
  // Below any real power, so the first frequency is taken even for silence, which therefore gives
  // 100.
  double bestPower = -1;
  for (double f = 100; f <= 4000; f += 5) {
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * f / 16000);
    double s1 = 0, s2 = 0;
    for (size_t i = skip; i < pcm.size(); ++i) {
      const double s = pcm[i] + coefficient * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = f;
    }
  }
  return best;
}

class ConverterLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This handle is separate from AudioConvert's own loading and serves the direct calls. A
    // failed assertion here skips the test body but not TearDown, which is why TearDown checks the
    // handle.
    handle = ::dlopen(engine::NativeLibraryPath(AudioConvert::kLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << ::dlerror();
    convert = reinterpret_cast<decltype(convert)>(::dlsym(handle, "convert_wav_to_amrwb"));
    release = reinterpret_cast<decltype(release)>(::dlsym(handle, "free_memory"));
    ASSERT_TRUE(convert && release);
    AudioConvert::Reset();
  }
  void TearDown() override {
    AudioConvert::Reset();
    if (handle) ::dlclose(handle);
  }

  int32_t Status(const std::vector<uint8_t>& wav) {
    // Both start at values a refusal must not leave behind: status 0 would read as success, and
    // size has to be written as 0.
    int32_t status = 0;
    int32_t size = -1;
    uint8_t* out = convert(wav.data(), static_cast<int32_t>(wav.size()), &status, &size);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 0);
    release(out);
    return status;
  }

  void* handle = nullptr;
  decltype(&convert_wav_to_amrwb) convert = nullptr;
  decltype(&free_memory) release = nullptr;
};

TEST_F(ConverterLibraryTest, OneSecondOfA440HzToneDecodesBackTo440Hz) {
  const auto amr = AudioConvert::ConvertToAmrwb(ToneWav(1.0, 440));
  ASSERT_TRUE(amr);
  ASSERT_EQ(amr->size(), kMagicLength + 50 * kFrameBytes);
  EXPECT_EQ(std::string(amr->begin(), amr->begin() + kMagicLength), "#!AMR-WB\n");
  // The frame type starts at bit 3 and the quality bit is bit 2: 2 << 3 | 1 << 2 = 0x14.
  for (size_t at = kMagicLength; at < amr->size(); at += kFrameBytes) {
    ASSERT_EQ((*amr)[at], 0x14) << at;  // mode 2 (12.65 kbit/s), quality bit set
  }
  const std::vector<int16_t> pcm = Decode(*amr);
  ASSERT_EQ(pcm.size(), 16000u);
  // Skips two frames (640 samples) in which the codec settles. 440 is on the 5 Hz grid, so the
  // tolerance allows four steps either way.
  EXPECT_NEAR(StrongestFrequency(pcm, 640), 440.0, 20.0);
}

TEST_F(ConverterLibraryTest, AShortLastFrameIsPaddedAndSilenceIsJustTheHeader) {
  // 360 samples are one full frame of 320 and 40 more, which still take a whole second frame.
  const auto amr = AudioConvert::ConvertToAmrwb(ToneWav(0.0225, 1000));  // 360 samples
  ASSERT_TRUE(amr);
  EXPECT_EQ(amr->size(), kMagicLength + 2 * kFrameBytes);
  const auto empty = AudioConvert::ConvertToAmrwb(ToneWav(0, 1000));
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, (std::vector<uint8_t>{'#', '!', 'A', 'M', 'R', '-', 'W', 'B', '\n'}));
}

TEST_F(ConverterLibraryTest, ImagesItCannotTakeGiveAStatus) {
  const std::vector<uint8_t> good = ToneWav(0.1, 440);
  int32_t status = -1;
  int32_t size = 0;
  uint8_t* out = convert(good.data(), static_cast<int32_t>(good.size()), &status, &size);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(size, static_cast<int32_t>(kMagicLength + 5 * kFrameBytes));
  release(out);

  // Patches a copy of the good image in place, so each case differs from a convertible one in a
  // single header field. The offsets rely on BuildWav's fixed 44-byte header.
  const auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> wav = good;
    std::copy(bytes.begin(), bytes.end(), wav.begin() + static_cast<std::ptrdiff_t>(at));
    return wav;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> wav;
  };
  // The good image holds 3200 data bytes. Cutting 2 leaves the declared length past the end, 30
  // bytes stop inside the format chunk, and a data length of 1 is half a 16-bit sample.
  const Case cases[] = {
      {"8 kHz", ToneWav(0.1, 440, 8000)},
      {"stereo", with(22, {2, 0})},
      {"8-bit", with(34, {8, 0})},
      {"not PCM", with(20, {3, 0})},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 2)},
      {"only the header's start", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
      {"a chunk past the end", with(16, {0xff, 0xff, 0xff, 0x7f})},
      {"odd data", with(40, {1, 0, 0, 0})},
      {"empty", {}},
  };
  for (const Case& c : cases) EXPECT_NE(Status(c.wav), 0) << c.what;
  // No image at all.
  EXPECT_NE(Status(std::vector<uint8_t>()), 0);
  // Cleared first, so a nonzero value must come from this call. The length of 100 makes the null
  // pointer the only ground for refusing.
  status = 0;
  out = convert(nullptr, 100, &status, &size);
  EXPECT_NE(status, 0);
  release(out);
  release(nullptr);
}

TEST_F(ConverterLibraryTest, ASecondConversionOfTheSameImageGivesTheSameBytes) {
  // Encoder state carried over from the first call would change the second result.
  const std::vector<uint8_t> wav = ToneWav(0.5, 300);
  EXPECT_EQ(AudioConvert::ConvertToAmrwb(wav), AudioConvert::ConvertToAmrwb(wav));
}

TEST(AudioConvertTest, TheLibrarysMemoryIsFreedWhateverItsStatus) {
  using testing_support::FakeConverter;
  FakeConverter& fake = FakeConverter::Get();
  AudioConvert::InstallNativeApi(FakeConverter::Api());
  const std::vector<uint8_t> wav{1, 2, 3, 4};
  fake.Reset(0, {9, 8, 7});
  EXPECT_EQ(AudioConvert::ConvertToAmrwb(wav), (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(fake.wav, wav);
  EXPECT_EQ(fake.freed, fake.returned);
  // The fake returns bytes along with a failing status. They must not reach the caller, yet still
  // have to be released exactly once.
  fake.Reset(1, {9, 8, 7});
  EXPECT_FALSE(AudioConvert::ConvertToAmrwb(wav));
  EXPECT_EQ(fake.freed, fake.returned);
  EXPECT_EQ(fake.freed.size(), 1u);
  AudioConvert::Reset();
}

TEST(AudioConvertTest, WithoutTheLibraryNothingConvertsAndTheLoadIsReportedOnce) {
  auto recorder = std::make_shared<testing_support::RecordingErrorRecorder>();
  Config config;
  config.errorRecorder = recorder;
  // The error recorder has to be in place before the first conversion tries to load the library,
  // or the report would miss it.
  ClientEngine::Init(config);
  AudioConvert::Reset("libaudio-convert-not-installed.so");
  EXPECT_FALSE(AudioConvert::ConvertToAmrwb(std::vector<uint8_t>{1, 2}));
  // A second attempt fails in the same way but must not add another entry.
  EXPECT_FALSE(AudioConvert::ConvertToAmrwb(std::vector<uint8_t>{1, 2}));
  const auto entries = recorder->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("Loading the audio converter failed"), std::string::npos) << entries[0];
  AudioConvert::Reset();
  ClientEngine::Reset();
}

}  // namespace
}  // namespace com::tdnn::rtm
