// Reassembles RPC packets from the bytes of a WebSocket connection: a message may hold several
// packets or part of one. The header is checked against the engine's maxPayloadSize as soon
// as its 12 bytes are there (the failures throw ReceiverErrorMessageException); once the whole
// body is there the packet becomes one quest or one answer. The consumed bytes leave the
// buffer after every packet (the rest moves to its start), and the body buffer is reused and
// only grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/rpc/Message.h"
#include "net/rpc/PacketHeader.h"

namespace com::tdnn {

class WebSocketReceiver {
 public:
  static constexpr size_t TDNNHeaderLength = proto::TDNNHeaderLength;

  // Appends received bytes.
  void AddBuffer(std::span<const uint8_t> bytes);
  // True when one complete packet was taken off the buffer and built into exactly one of the
  // two; both are cleared first. Throws ReceiverErrorMessageException for a bad header, and
  // the MessagePack and UTF-8 failures of the body (std::invalid_argument, MsgPackException).
  bool Done(std::shared_ptr<proto::Quest>& quest, std::shared_ptr<proto::Answer>& answer);

  // Bytes received and not yet taken.
  size_t Buffered() const { return m_memoryStream.size(); }
  size_t BodyBufferSize() const { return m_bodyBuffer.size(); }

 private:
  void ProcessHeader();
  std::shared_ptr<proto::Quest> BuildQuest() const;
  std::shared_ptr<proto::Answer> BuildAnswer() const;

  proto::PacketHeader m_header;
  std::vector<uint8_t> m_bodyBuffer;
  std::vector<uint8_t> m_memoryStream;
  size_t m_requireLength = 0;  // the body after the header
};

}  // namespace com::tdnn
