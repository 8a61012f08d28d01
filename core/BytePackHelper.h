// Big-endian unpacking of unsigned numbers of 1 to 8 bytes from a byte array
// at a moving index (territory and fog data, byte-packed room lists).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Lumora::GameFramework {

class BytePackHelper {
 public:
  // 256 to the power k for k = 0 ... 7; 2^64 fits neither type, so reads stop at 8 bytes.
  static constexpr std::array<int64_t, 8> POW_NUM_LONG = {
      1LL, 1LL << 8, 1LL << 16, 1LL << 24, 1LL << 32, 1LL << 40, 1LL << 48, 1LL << 56};
  static constexpr std::array<uint64_t, 8> POW_NUM = {
      1ULL, 1ULL << 8, 1ULL << 16, 1ULL << 24, 1ULL << 32, 1ULL << 40, 1ULL << 48, 1ULL << 56};

  // The next byteCount bytes, first byte most significant; index moves by byteCount.
  // byteCount 0 or below gives 0 and leaves index. Throws std::invalid_argument for a
  // byteCount above 8 and std::out_of_range when the bytes from index on are too few;
  // index is unchanged by a failed read.
  // With 8 bytes the signed form is the two's-complement value.
  static int64_t UnpackLong(std::span<const uint8_t> bytes, int& index, int byteCount);
  static uint64_t UnpackNumber(std::span<const uint8_t> bytes, int& index, int byteCount);
  // UnpackNumber cut to its low 32 bits.
  static int32_t UnpackInt(std::span<const uint8_t> bytes, int& index, int byteCount);
  static uint32_t UnpackUInt(std::span<const uint8_t> bytes, int& index, int byteCount);
};

}  // namespace Lumora::GameFramework
