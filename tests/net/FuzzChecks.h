// What the fuzz targets check for each input, shared with the plain tests that replay the
// seed corpora. Each check returns an empty text when the input behaved (decoded, or failed
// with one of the coder's own failures), and what went wrong otherwise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/rpc/Json.h"
#include "net/rpc/MsgPacker.h"
#include "net/rpc/MsgUnpacker.h"
#include "net/rpc/PacketHeader.h"
#include "net/rpc/ReceiverErrorMessageException.h"
#include "net/rpc/WebSocketReceiver.h"
#include "tests/net/MsgPackTestUtil.h"

namespace com::tdnn::testing {

// Decodes; what decodes must write back and read again in its wire kinds, and that writing
// must be stable.
inline std::string CheckMsgUnpacker(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  common::ValueMap decoded;
  try {
    if (size > 0) {
      // The range entry point too, from the middle of the input.
      try {
        msgpack::MsgUnpacker::Unpack(bytes, size / 3, static_cast<int64_t>(size / 2));
      } catch (const msgpack::MsgPackException&) {
      } catch (const std::invalid_argument&) {
      }
    }
    decoded = msgpack::MsgUnpacker::Unpack(bytes);
  } catch (const msgpack::MsgPackException&) {
    return {};
  } catch (const std::invalid_argument&) {
    return {};  // a null or repeated map key
  } catch (const std::exception& e) {
    return std::string("unexpected failure: ") + e.what();
  }
  common::Value expected;
  try {
    expected = WireKind(common::Value(decoded));
  } catch (const std::invalid_argument&) {
    // Keys that differ only in width or signedness (01 and CC 01) are written alike, so
    // such a map cannot travel again; that is the price of keeping kinds on read.
    return {};
  }
  try {
    std::vector<uint8_t> packed;
    msgpack::MsgPacker::Pack(packed, decoded);
    const common::ValueMap again = msgpack::MsgUnpacker::Unpack(packed);
    if (!(common::Value(again) == expected)) {
      return "re-read differs: " + common::Value(again).DebugString();
    }
    std::vector<uint8_t> packedAgain;
    msgpack::MsgPacker::Pack(packedAgain, again);
    if (packedAgain != packed) return "writing is not stable: " + ToHex(packed);
  } catch (const std::exception& e) {
    return std::string("a decoded map does not travel back: ") + e.what();
  }
  return {};
}

// Whether a decoded map's keys stay distinct when written again (see CheckMsgUnpacker).
inline bool TravelsAgain(const common::ValueMap& map) {
  try {
    WireKind(common::Value(map));
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// Reads a header and the message behind it; a message read must write and read back.
inline std::string CheckPacketReader(const uint8_t* data, size_t size) {
  if (size < proto::TDNNHeaderLength) return {};
  const std::span<const uint8_t> bytes(data, size);
  try {
    const proto::PacketHeader header = proto::PacketHeader::Read(bytes, 1 << 20);
    const auto body = bytes.subspan(proto::TDNNHeaderLength);
    if (body.size() < header.BodyLength()) return {};
    if (header.IsAnswer()) {
      const proto::Answer answer = proto::BuildAnswer(header, body);
      if (!TravelsAgain(answer.Payload())) return {};
      const std::vector<uint8_t> raw = answer.Raw();
      const proto::PacketHeader back = proto::PacketHeader::Read(raw);
      const proto::Answer again = proto::BuildAnswer(back, std::span(raw).subspan(12));
      if (again.SeqNum() != answer.SeqNum() || again.IsException() != answer.IsException() ||
          !(common::Value(again.Payload()) == WireKind(common::Value(answer.Payload())))) {
        return "answer does not read back";
      }
      (void)answer.ErrorCode();
    } else {
      proto::Quest quest = proto::BuildQuest(header, body);
      if (!TravelsAgain(quest.Payload())) return {};
      const uint32_t seq = quest.SeqNum();
      const std::vector<uint8_t> raw = quest.Raw();
      const proto::PacketHeader back = proto::PacketHeader::Read(raw);
      const proto::Quest again = proto::BuildQuest(back, std::span(raw).subspan(12));
      if (again.Method() != quest.Method() || again.IsOneWay() != quest.IsOneWay() ||
          (quest.IsTwoWay() && seq != 0 && again.SeqNum() != seq) ||
          !(common::Value(again.Payload()) == WireKind(common::Value(quest.Payload())))) {
        return "quest does not read back";
      }
    }
  } catch (const ReceiverErrorMessageException&) {
  } catch (const msgpack::MsgPackException&) {
  } catch (const std::invalid_argument&) {
  } catch (const std::exception& e) {
    return std::string("unexpected failure: ") + e.what();
  }
  return {};
}

// The first two bytes steer how the rest is cut into chunks (1 to 256 bytes each, as a
// WebSocket delivers them); the chunks go through one receiver as the connection feeds it,
// until a packet fails to read (the connection would close there). The receiver never holds
// more than one incomplete packet plus the chunk just added, and each packet it takes builds
// exactly one message.
inline std::string CheckWebSocketReceiver(const uint8_t* data, size_t size) {
  if (size < 2) return {};
  uint32_t state = (uint32_t{data[0]} << 8 | data[1]) * 2654435761u + 1;
  const std::span<const uint8_t> stream(data + 2, size - 2);
  WebSocketReceiver receiver;
  size_t at = 0;
  while (at < stream.size()) {
    state = state * 1103515245u + 12345u;
    const size_t chunk = std::min<size_t>(1 + ((state >> 16) & 0xFF), stream.size() - at);
    const size_t before = receiver.Buffered();
    receiver.AddBuffer(stream.subspan(at, chunk));
    at += chunk;
    if (receiver.Buffered() != before + chunk) return "a chunk was not kept whole";
    for (;;) {
      std::shared_ptr<proto::Quest> quest;
      std::shared_ptr<proto::Answer> answer;
      bool done = false;
      try {
        done = receiver.Done(quest, answer);
      } catch (const ReceiverErrorMessageException&) {
        return {};
      } catch (const msgpack::MsgPackException&) {
        return {};
      } catch (const std::invalid_argument&) {
        return {};
      } catch (const std::exception& e) {
        return std::string("unexpected failure: ") + e.what();
      }
      if (!done) {
        if (quest || answer) return "a message without a packet";
        break;
      }
      if (static_cast<bool>(quest) == static_cast<bool>(answer)) return "not exactly one message";
    }
    // What is left is less than one packet.
    const size_t left = receiver.Buffered();
    if (left >= proto::TDNNHeaderLength) {
      std::vector<uint8_t> copy(stream.begin() + static_cast<std::ptrdiff_t>(at - left),
                                stream.begin() + static_cast<std::ptrdiff_t>(at));
      const proto::PacketHeader header =
          proto::PacketHeader::Read(std::span<const uint8_t>(copy).first(proto::TDNNHeaderLength));
      if (left >= proto::TDNNHeaderLength + header.BodyLength()) return "a whole packet was held back";
    }
  }
  return {};
}

// Parses; what parses must write as ASCII, and after one round trip the text is stable.
inline std::string CheckJsonParser(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  common::ValueMap parsed;
  try {
    parsed = common::Json::ParseObject(text);
  } catch (const common::JsonException&) {
    return {};
  } catch (const std::exception& e) {
    return std::string("unexpected failure: ") + e.what();
  }
  try {
    const std::string first = common::Json::ToString(common::Value(parsed));
    for (const char c : first) {
      if (static_cast<unsigned char>(c) >= 0x80) return "written text is not ASCII: " + first;
    }
    // -Infinity is written as such but, like any signed word, does not read back.
    if (first.find("-Infinity") != std::string::npos) return {};
    const std::string second =
        common::Json::ToString(common::Value(common::Json::ParseObject(first)));
    const std::string third =
        common::Json::ToString(common::Value(common::Json::ParseObject(second)));
    if (second != third) return "round trip is not stable: " + second + " / " + third;
  } catch (const std::exception& e) {
    return std::string("written text does not read back: ") + e.what();
  }
  return {};
}

}  // namespace com::tdnn::testing
