#include "core/BytePackHelper.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Lumora::GameFramework {
namespace {

// Rejects what the array's own bounds check would have caught part-way through.
void CheckRead(std::span<const uint8_t> bytes, int index, int byteCount) {
  if (byteCount > 8) {
    throw std::invalid_argument(fmt::format("BytePackHelper: byteCount {} is above 8", byteCount));
  }
  if (index < 0 || static_cast<size_t>(index) + static_cast<size_t>(byteCount) > bytes.size()) {
    throw std::out_of_range(
        fmt::format("BytePackHelper: {} bytes at index {} run past the end ({})", byteCount, index, bytes.size()));
  }
}

}  // namespace

uint64_t BytePackHelper::UnpackNumber(std::span<const uint8_t> bytes, int& index, int byteCount) {
  if (byteCount <= 0) return 0;
  CheckRead(bytes, index, byteCount);
  uint64_t value = 0;
  for (int j = 0; j < byteCount; ++j) {
    value += static_cast<uint64_t>(bytes[static_cast<size_t>(index)]) * POW_NUM[static_cast<size_t>(byteCount - 1 - j)];
    ++index;
  }
  return value;
}

int64_t BytePackHelper::UnpackLong(std::span<const uint8_t> bytes, int& index, int byteCount) {
  // The sum wraps in unsigned arithmetic; the conversion back gives two's complement.
  return static_cast<int64_t>(UnpackNumber(bytes, index, byteCount));
}

int32_t BytePackHelper::UnpackInt(std::span<const uint8_t> bytes, int& index, int byteCount) {
  return static_cast<int32_t>(static_cast<uint32_t>(UnpackNumber(bytes, index, byteCount)));
}

uint32_t BytePackHelper::UnpackUInt(std::span<const uint8_t> bytes, int& index, int byteCount) {
  return static_cast<uint32_t>(UnpackNumber(bytes, index, byteCount));
}

}  // namespace Lumora::GameFramework
