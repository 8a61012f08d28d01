#include "net/rpc/PacketHeader.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Utf.h"
#include "net/rpc/MsgUnpacker.h"
#include "net/rpc/ReceiverErrorMessageException.h"

namespace com::tdnn::proto {

namespace {

uint32_t Little32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void CheckBody(const PacketHeader& header, std::span<const uint8_t> body) {
  if (body.size() < header.BodyLength()) {
    throw std::invalid_argument(fmt::format("Packet body of {} bytes is shorter than {}.",
                                            body.size(), header.BodyLength()));
  }
}

}  // namespace

size_t PacketHeader::BodyLength() const {
  const auto payload = static_cast<size_t>(payloadLength);
  switch (type) {
    case MessageType::OneWayQuest: return payload + methodLengthOrStatus;
    case MessageType::TwoWayQuest: return payload + methodLengthOrStatus + 4;
    case MessageType::Answer: return payload + 4;
  }
  return payload;
}

PacketHeader PacketHeader::Read(std::span<const uint8_t> bytes, int32_t maxPayloadSize) {
  if (bytes.size() < TDNNHeaderLength) {
    throw std::invalid_argument("A packet header needs 12 bytes.");
  }
  if (!std::equal(bytes.begin(), bytes.begin() + 4, Quest::TDNNBasicHeader.begin())) {
    throw ReceiverErrorMessageException("Package is not TDNN package, magic code mismatched.");
  }
  if (bytes[5] != 0x80) throw ReceiverErrorMessageException("Package is not encoded by msgpack.");
  const auto payload = static_cast<int32_t>(Little32(bytes.data() + 8));
  if (payload <= 0 || payload > maxPayloadSize) {
    throw ReceiverErrorMessageException(
        fmt::format("Received invalid package, package payload length: {}", payload));
  }
  if (bytes[6] > 2) {
    throw ReceiverErrorMessageException(
        fmt::format("Received invalid package, mtype is {}", bytes[6]));
  }
  PacketHeader header;
  header.type = static_cast<MessageType>(bytes[6]);
  header.methodLengthOrStatus = bytes[7];
  header.payloadLength = payload;
  return header;
}

Quest BuildQuest(const PacketHeader& header, std::span<const uint8_t> body) {
  if (header.IsAnswer()) throw std::invalid_argument("The header is an answer's.");
  CheckBody(header, body);
  size_t pos = 0;
  uint32_t seqNum = 0;
  if (header.IsTwoWayQuest()) {
    seqNum = Little32(body.data());
    pos = 4;
  }
  const std::string_view method(reinterpret_cast<const char*>(body.data() + pos),
                                header.methodLengthOrStatus);
  if (!engine::IsValidUtf8(method)) {
    throw std::invalid_argument("The quest's method name is not valid UTF-8.");
  }
  pos += method.size();
  auto payload =
      msgpack::MsgUnpacker::Unpack(body.first(header.BodyLength()), pos, header.payloadLength);
  return Quest(std::string(method), !header.IsTwoWayQuest(), seqNum, std::move(payload));
}

Answer BuildAnswer(const PacketHeader& header, std::span<const uint8_t> body) {
  if (!header.IsAnswer()) throw std::invalid_argument("The header is a quest's.");
  CheckBody(header, body);
  const uint32_t seqNum = Little32(body.data());
  auto payload =
      msgpack::MsgUnpacker::Unpack(body.first(header.BodyLength()), 4, header.payloadLength);
  return Answer(seqNum, header.methodLengthOrStatus != 0, std::move(payload));
}

}  // namespace com::tdnn::proto
