// Reading the WAV image the voice recorder hands the converter: RIFF/WAVE with a "fmt "
// chunk and a "data" chunk, every length checked against the image before it is used. Only
// what the encoder takes passes: PCM, 16-bit, one channel, 16000 Hz. Header-only, so that the
// fuzz target and the tests read images exactly as the library does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace audioconvert {

enum WavStatus : int32_t {
  kWavOk = 0,
  kWavNoInput = 1,         // no image, or a negative size
  kWavNotRiff = 2,         // no "RIFF" ... "WAVE" header
  kWavBadChunks = 3,       // a chunk runs past the image, or "fmt " or "data" is missing
  kWavUnsupported = 4,     // not PCM, 16-bit, one channel, 16000 Hz
  kWavEncoderFailed = 5,   // the encoder could not start or rejected a frame
};

inline constexpr uint32_t kWavSampleRate = 16000;

struct WavPcm {
  const uint8_t* samples = nullptr;  // little-endian 16-bit samples inside the image
  size_t sampleCount = 0;
};

namespace detail {

inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace detail

// kWavOk with pcm pointing into the image, or the first failure found.
inline int32_t ParseWav(std::span<const uint8_t> image, WavPcm& pcm) {
  pcm = {};
  if (image.data() == nullptr) return kWavNoInput;
  const uint8_t* p = image.data();
  const size_t size = image.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return kWavNotRiff;
  bool haveFormat = false;
  size_t at = 12;
  while (size - at >= 8) {
    const uint8_t* chunk = p + at;
    const size_t length = detail::ReadU32(chunk + 4);
    const size_t bodyAt = at + 8;
    if (length > size - bodyAt) return kWavBadChunks;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return kWavBadChunks;
      const uint8_t* f = p + bodyAt;
      const uint16_t format = detail::ReadU16(f);
      const uint16_t channels = detail::ReadU16(f + 2);
      const uint32_t rate = detail::ReadU32(f + 4);
      const uint16_t bits = detail::ReadU16(f + 14);
      if (format != 1 || channels != 1 || rate != kWavSampleRate || bits != 16) return kWavUnsupported;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return kWavBadChunks;
      if (length % 2 != 0) return kWavBadChunks;
      pcm.samples = p + bodyAt;
      pcm.sampleCount = length / 2;
      return kWavOk;
    }
    // Chunks are padded to an even length.
    const size_t next = length + (length & 1);
    if (next > size - bodyAt) return kWavBadChunks;
    at = bodyAt + next;
  }
  return kWavBadChunks;
}

}  // namespace audioconvert
