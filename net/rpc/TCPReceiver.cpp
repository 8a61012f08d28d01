#include "net/rpc/TCPReceiver.h"

#include <span>

namespace com::tdnn {

TCPReceiver::TCPReceiver(int32_t maxPayloadSize) : m_maxPayloadSize(maxPayloadSize) {
  buffer.resize(proto::TDNNHeaderLength);
  requireLength = proto::TDNNHeaderLength;
}

bool TCPReceiver::Done(std::shared_ptr<proto::Quest>& quest, std::shared_ptr<proto::Answer>& answer) {
  quest.reset();
  answer.reset();
  if (offset < requireLength) return false;
  if (!m_haveHeader) {
    m_header = proto::PacketHeader::Read(std::span<const uint8_t>(buffer.data(), proto::TDNNHeaderLength),
                                         m_maxPayloadSize);
    m_haveHeader = true;
    requireLength = proto::TDNNHeaderLength + m_header.BodyLength();
    if (buffer.size() < requireLength) buffer.resize(requireLength);
    return false;
  }
  // The next packet starts afresh whatever building this one does.
  m_haveHeader = false;
  const std::span<const uint8_t> body(buffer.data() + proto::TDNNHeaderLength, requireLength - proto::TDNNHeaderLength);
  offset = 0;
  requireLength = proto::TDNNHeaderLength;
  if (m_header.IsAnswer()) {
    answer = std::make_shared<proto::Answer>(proto::BuildAnswer(m_header, body));
  } else {
    quest = std::make_shared<proto::Quest>(proto::BuildQuest(m_header, body));
  }
  return true;
}

}  // namespace com::tdnn
