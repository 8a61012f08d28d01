// MessagePack writer: one dynamically typed value, and everything it holds, appended to a
// byte stream. Integers take the smallest format for their value (non-negative signed values
// through the unsigned formats), text the str family from str 8 up, bytes the bin family
// (never a fix format), timestamps the extension type -1 at millisecond precision, maps their
// entries in the map's own order.
#pragma once

#include <cstdint>
#include <vector>

#include "net/rpc/MsgPackException.h"
#include "net/rpc/Value.h"

namespace com::tdnn::msgpack {

class MsgPacker {
 public:
  // Containers nested deeper than this are refused, so that anything written reads back.
  static constexpr int MaxDepth = 512;

  // Throws UnsupportedTypeException for a value nested deeper than MaxDepth. Nothing is rolled
  // back: the stream may then hold part of the value.
  static void Pack(std::vector<uint8_t>& stream, const common::Value& value);
  static void Pack(std::vector<uint8_t>& stream, const common::ValueMap& map);
  static void Pack(std::vector<uint8_t>& stream, const common::ValueList& list);
};

}  // namespace com::tdnn::msgpack
