// MessagePack reader: a byte range back into one map of values. Every value keeps the kind
// its wire format gives (a positive fixint is a signed 8-bit value, uint 8 an unsigned one);
// text that is not valid UTF-8 reads as bytes; only timestamps (extension type -1) are
// understood among the extensions. The root must be exactly one map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/rpc/MsgPackException.h"
#include "net/rpc/Value.h"

namespace com::tdnn::msgpack {

class MsgUnpacker {
 public:
  // Deeper nesting is refused as invalid data instead of exhausting the stack.
  static constexpr int MaxDepth = 512;

  static common::ValueMap Unpack(std::span<const uint8_t> bytes) { return Unpack(bytes, 0, 0); }
  // Decodes one root value starting at offset. A length of 0 or less means: to the end. The
  // range bounds only where a root value may begin; a container's elements are read to the
  // container's end, bounded by the whole array.
  // Throws InvalidDataException ("Incomplete msgPack binary data.", "MsgPack binary is not
  // dictionary.", "MsgPack binary has parallel roots.", nesting), UnsupportedTypeException
  // (extensions other than timestamps), InsufficientException, and std::invalid_argument for
  // a null or repeated map key.
  static common::ValueMap Unpack(std::span<const uint8_t> bytes, size_t offset, int64_t length);
};

}  // namespace com::tdnn::msgpack
