#include "audioconvert.h"

#include <vo-amrwbenc/enc_if.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "WavImage.h"

namespace {

constexpr int kMode1265 = 2;  // 12.65 kbit/s
constexpr size_t kFrameSamples = 320;  // 20 ms at 16000 Hz
constexpr size_t kMaxFrameBytes = 64;
constexpr char kMagic[] = "#!AMR-WB\n";
constexpr size_t kMagicLength = sizeof(kMagic) - 1;

}  // namespace

extern "C" uint8_t* convert_wav_to_amrwb(const uint8_t* wav, int32_t wavSize, int32_t* status, int32_t* amrSize) {
  int32_t localStatus = 0;
  int32_t localSize = 0;
  if (!status) status = &localStatus;
  if (!amrSize) amrSize = &localSize;
  *amrSize = 0;
  if (!wav || wavSize < 0) {
    *status = audioconvert::kWavNoInput;
    return nullptr;
  }
  audioconvert::WavPcm pcm;
  *status = audioconvert::ParseWav(std::span<const uint8_t>(wav, static_cast<size_t>(wavSize)), pcm);
  if (*status != audioconvert::kWavOk) return nullptr;

  const size_t frames = (pcm.sampleCount + kFrameSamples - 1) / kFrameSamples;
  std::vector<uint8_t> out;
  out.reserve(kMagicLength + frames * 33);
  out.insert(out.end(), kMagic, kMagic + kMagicLength);
  void* encoder = E_IF_init();
  if (!encoder) {
    *status = audioconvert::kWavEncoderFailed;
    return nullptr;
  }
  short speech[kFrameSamples];
  unsigned char frame[kMaxFrameBytes];
  for (size_t f = 0; f < frames; ++f) {
    const size_t first = f * kFrameSamples;
    const size_t count = pcm.sampleCount - first < kFrameSamples ? pcm.sampleCount - first : kFrameSamples;
    const uint8_t* in = pcm.samples + first * 2;
    for (size_t i = 0; i < count; ++i) {
      speech[i] = static_cast<short>(static_cast<uint16_t>(in[2 * i] | in[2 * i + 1] << 8));
    }
    for (size_t i = count; i < kFrameSamples; ++i) speech[i] = 0;
    const int written = E_IF_encode(encoder, kMode1265, speech, frame, 0);
    if (written <= 0 || static_cast<size_t>(written) > kMaxFrameBytes) {
      E_IF_exit(encoder);
      *status = audioconvert::kWavEncoderFailed;
      return nullptr;
    }
    out.insert(out.end(), frame, frame + written);
  }
  E_IF_exit(encoder);

  auto* result = static_cast<uint8_t*>(std::malloc(out.size()));
  if (!result) {
    *status = audioconvert::kWavEncoderFailed;
    return nullptr;
  }
  std::memcpy(result, out.data(), out.size());
  *amrSize = static_cast<int32_t>(out.size());
  *status = audioconvert::kWavOk;
  return result;
}

extern "C" void free_memory(void* memory) { std::free(memory); }
