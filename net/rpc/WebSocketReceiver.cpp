/*
 * Turns a byte stream into packets with two buffers: one collects what arrives, the other holds
 * the body being decoded. Done reads the header, waits until the body is complete, copies it out,
 * closes the gap and builds the message, so callers repeat it until it returns false.
 */
#include "net/rpc/WebSocketReceiver.h"

#include <cstring>

#include "net/rpc/ClientEngine.h"

namespace com::tdnn {

void WebSocketReceiver::AddBuffer(std::span<const uint8_t> bytes) {
  m_memoryStream.insert(m_memoryStream.end(), bytes.begin(), bytes.end());
}

void WebSocketReceiver::ProcessHeader() {
  m_header = proto::PacketHeader::Read(std::span(m_memoryStream).first(TDNNHeaderLength),
                                       ClientEngine::MaxPayloadSize());
  m_requireLength = m_header.BodyLength();
  // The buffer may be longer than this body and hold older bytes at its end, hence the
  // first(m_requireLength) in both builders.
  if (m_bodyBuffer.size() < m_requireLength) m_bodyBuffer.resize(m_requireLength);
}

std::shared_ptr<proto::Quest> WebSocketReceiver::BuildQuest() const {
  return std::make_shared<proto::Quest>(
      proto::BuildQuest(m_header, std::span(m_bodyBuffer).first(m_requireLength)));
}

std::shared_ptr<proto::Answer> WebSocketReceiver::BuildAnswer() const {
  return std::make_shared<proto::Answer>(
      proto::BuildAnswer(m_header, std::span(m_bodyBuffer).first(m_requireLength)));
}

bool WebSocketReceiver::Done(std::shared_ptr<proto::Quest>& quest,
                             std::shared_ptr<proto::Answer>& answer) {
  quest.reset();
  answer.reset();
  if (m_memoryStream.size() < TDNNHeaderLength) return false;
  ProcessHeader();
  // With a 20-byte body the packet is 32 bytes; if 40 are buffered, 8 move to the front. While the
  // body is incomplete, each call reads the header again.
  const size_t packet = TDNNHeaderLength + m_requireLength;
  if (m_memoryStream.size() < packet) return false;
  std::memcpy(m_bodyBuffer.data(), m_memoryStream.data() + TDNNHeaderLength, m_requireLength);
  // The packet leaves the buffer whether or not its body reads.
  if (m_memoryStream.size() == packet) {
    m_memoryStream.clear();
  } else {
    std::memmove(m_memoryStream.data(), m_memoryStream.data() + packet, m_memoryStream.size() - packet);
    m_memoryStream.resize(m_memoryStream.size() - packet);
  }
  if (m_header.IsAnswer()) {
    answer = BuildAnswer();
  } else {
    quest = BuildQuest();
  }
  return true;
}

}  // namespace com::tdnn
