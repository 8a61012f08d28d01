// Reading RPC packets: the check of the 12-byte header and the building of a quest or an
// answer from the body that follows it. The connections' receivers buffer the bytes and call
// these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/rpc/Message.h"

namespace com::tdnn::proto {

inline constexpr size_t TDNNHeaderLength = 12;
// The largest payload a reader accepts unless configured otherwise (4 MiB).
inline constexpr int32_t DefaultMaxPayloadSize = 4 * 1024 * 1024;

enum class MessageType : uint8_t { OneWayQuest = 0, TwoWayQuest = 1, Answer = 2 };

struct PacketHeader {
  MessageType type = MessageType::OneWayQuest;
  // Quests: the method name's byte length. Answers: the status, non-zero for an error answer.
  uint8_t methodLengthOrStatus = 0;
  // Bytes of the MessagePack body alone.
  int32_t payloadLength = 0;

  bool IsAnswer() const { return type == MessageType::Answer; }
  bool IsTwoWayQuest() const { return type == MessageType::TwoWayQuest; }
  // Bytes after the header: the payload, plus the method name for quests, plus 4 for the
  // sequence number of two-way quests and answers.
  size_t BodyLength() const;

  // Checks, in this order, the magic, the flags byte, the payload length (1 to maxPayloadSize)
  // and the message type of the first 12 bytes; throws ReceiverErrorMessageException with the
  // failed check's text. Needs at least 12 bytes (std::invalid_argument otherwise).
  static PacketHeader Read(std::span<const uint8_t> bytes,
                           int32_t maxPayloadSize = DefaultMaxPayloadSize);
};

// From a header of that kind and its body (BodyLength() bytes). A method name that is not
// strict UTF-8 throws std::invalid_argument; the map's failures are the MessagePack ones.
Quest BuildQuest(const PacketHeader& header, std::span<const uint8_t> body);
Answer BuildAnswer(const PacketHeader& header, std::span<const uint8_t> body);

}  // namespace com::tdnn::proto
