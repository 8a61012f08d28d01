// Sixty seconds of recorded voice to AMR-WB: through the recorder's path (the WAV image from
// the float samples, then AudioConvert::ConvertToAmrwb over the loaded converter, which reads
// the image and copies its result out) against the encoder called directly on the same 16-bit
// samples. The counter "overhead_ratio" is the first time over the second (1.0 = no cost
// beyond encoding). Both are timed in the thread's CPU time, which other load on the machine
// does not stretch.
#include <benchmark/benchmark.h>
#include <time.h>
#include <vo-amrwbenc/enc_if.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "SmokeRun.h"
#include "engine/audio/AudioClip.h"
#include "net/chat/AudioConvert.h"
#include "net/chat/AudioRecorder.h"

namespace {

constexpr int kRate = 16000;
constexpr int kSeconds = 60;

std::shared_ptr<engine::AudioClip> SpeechLikeClip() {
  const int samples = kRate * kSeconds;
  auto clip = engine::AudioClip::Create("bench", samples, 1, kRate);
  std::vector<float> data(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Two drifting tones under a syllable-rate envelope.
    const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t);
    data[static_cast<size_t>(i)] = static_cast<float>(
        envelope * (0.4 * std::sin(2 * std::numbers::pi * (220 + 30 * std::sin(t)) * t) +
                    0.2 * std::sin(2 * std::numbers::pi * 1300 * t)));
  }
  clip->SetData(data, 0);
  return clip;
}

double ThreadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

size_t EncodeDirectly(const std::vector<int16_t>& pcm) {
  void* encoder = E_IF_init();
  unsigned char frame[64];
  size_t bytes = 0;
  for (size_t at = 0; at + 320 <= pcm.size(); at += 320) {
    bytes += static_cast<size_t>(E_IF_encode(encoder, 2, pcm.data() + at, frame, 0));
  }
  E_IF_exit(encoder);
  return bytes;
}

void BM_VoiceConvert60s(benchmark::State& state) {
  const auto clip = SpeechLikeClip();
  std::vector<int16_t> pcm;
  pcm.reserve(clip->Data().size());
  for (const float s : clip->Data()) pcm.push_back(com::tdnn::rtm::AudioRecorder::ToPcm16(s));
  com::tdnn::rtm::AudioConvert::Reset();
  if (!com::tdnn::rtm::AudioConvert::ConvertToAmrwb(com::tdnn::rtm::AudioRecorder::BuildWav(*clip))) {
    state.SkipWithError("the converter library did not load or convert");
    return;
  }
  double through = 0;
  double direct = 0;
  bool throughFirst = true;  // alternated, so that neither path always runs on a warm cache
  const auto timeThrough = [&] {
    const double t0 = ThreadCpuMilliseconds();
    const std::vector<uint8_t> wav = com::tdnn::rtm::AudioRecorder::BuildWav(*clip);
    auto amr = com::tdnn::rtm::AudioConvert::ConvertToAmrwb(wav);
    benchmark::DoNotOptimize(amr);
    through += ThreadCpuMilliseconds() - t0;
  };
  const auto timeDirect = [&] {
    const double t0 = ThreadCpuMilliseconds();
    benchmark::DoNotOptimize(EncodeDirectly(pcm));
    direct += ThreadCpuMilliseconds() - t0;
  };
  for (auto _ : state) {
    if (throughFirst) {
      timeThrough();
      timeDirect();
    } else {
      timeDirect();
      timeThrough();
    }
    throughFirst = !throughFirst;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["through_ms"] = through / n;
  state.counters["direct_ms"] = direct / n;
  state.counters["overhead_ratio"] = direct > 0 ? through / direct : 0;
}
BENCHMARK(BM_VoiceConvert60s)->Unit(benchmark::kMillisecond)->Iterations(bench_support::Iterations(4));

}  // namespace
