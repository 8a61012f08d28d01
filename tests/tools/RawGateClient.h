// A client of the chat gate on a plain socket, for tests that must send what no well-behaved
// client sends: the WebSocket upgrade and masked binary frames written by hand, whatever bytes
// the test gives, and the gate's packets read back with a deadline. Header-only; links
// cobalt_chatgate for the packet helpers.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/ChatGate.h"

namespace testing_support {

class RawGateClient {
 public:
  // What Next() saw.
  enum class Event { Packet, Closed, Timeout };

  // Connects and upgrades; Ok() tells whether both worked.
  explicit RawGateClient(int port) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    const std::string request =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!WriteAll(reinterpret_cast<const uint8_t*>(request.data()), request.size())) return;
    std::string response;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (response.find("\r\n\r\n") == std::string::npos) {
      uint8_t byte = 0;
      if (!ReadSome(&byte, 1, until)) return;
      response += static_cast<char>(byte);
    }
    m_ok = response.rfind("HTTP/1.1 101", 0) == 0;
  }
  ~RawGateClient() {
    if (m_fd >= 0) close(m_fd);
  }
  RawGateClient(const RawGateClient&) = delete;
  RawGateClient& operator=(const RawGateClient&) = delete;

  bool Ok() const { return m_ok; }

  // The bytes as one masked binary message; false when the socket refused them.
  bool Send(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame{0x82};
    const uint64_t n = payload.size();
    if (n < 126) {
      frame.push_back(static_cast<uint8_t>(0x80 | n));
    } else if (n <= 0xffff) {
      frame.push_back(0x80 | 126);
      frame.push_back(static_cast<uint8_t>(n >> 8));
      frame.push_back(static_cast<uint8_t>(n));
    } else {
      frame.push_back(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<uint8_t>(n >> shift));
    }
    const uint8_t mask[4] = {0x12, 0x34, 0x56, 0x78};
    frame.insert(frame.end(), mask, mask + 4);
    for (size_t i = 0; i < payload.size(); ++i) frame.push_back(payload[i] ^ mask[i % 4]);
    return WriteAll(frame.data(), frame.size());
  }

  // Sends a two-way quest and waits for the packet that answers it.
  std::optional<chatgate::Packet> Ask(const std::string& method, const chatgate::Json& body,
                                      std::chrono::milliseconds within = std::chrono::seconds(5)) {
    const uint32_t seq = ++m_seq;
    if (!Send(chatgate::QuestPacket(method, body, false, seq))) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + within;
    for (;;) {
      chatgate::Packet packet;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || Next(packet, left) != Event::Packet) return std::nullopt;
      if (packet.IsAnswer() && packet.seqNum == seq) return packet;
    }
  }

  // The next packet from the gate, the close (a close frame or the socket's end) or nothing
  // within the time. A close frame's code is kept in CloseCode().
  Event Next(chatgate::Packet& out, std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    for (;;) {
      if (!m_packets.empty()) {
        const size_t used = chatgate::ReadPacket(m_packets, out);
        if (used > 0) {
          m_packets.erase(m_packets.begin(), m_packets.begin() + static_cast<std::ptrdiff_t>(used));
          return Event::Packet;
        }
      }
      uint8_t head[2];
      if (!ReadSome(head, 2, until)) return m_closed ? Event::Closed : Event::Timeout;
      uint64_t n = head[1] & 0x7f;
      if (n >= 126) {
        uint8_t more[8];
        const size_t count = n == 126 ? 2 : 8;
        if (!ReadSome(more, count, until)) return m_closed ? Event::Closed : Event::Timeout;
        n = 0;
        for (size_t i = 0; i < count; ++i) n = (n << 8) | more[i];
      }
      std::vector<uint8_t> payload(n);
      if (n > 0 && !ReadSome(payload.data(), n, until)) return m_closed ? Event::Closed : Event::Timeout;
      const int opcode = head[0] & 0x0f;
      if (opcode == 8) {
        m_closeCode = payload.size() >= 2 ? (payload[0] << 8 | payload[1]) : 1005;
        m_closed = true;
        return Event::Closed;
      }
      if (opcode == 0 || opcode == 2) m_packets.insert(m_packets.end(), payload.begin(), payload.end());
    }
  }

  // Whether the gate ends the connection within the time, answering nothing before.
  bool ClosedWithin(std::chrono::milliseconds within) {
    chatgate::Packet packet;
    return Next(packet, within) == Event::Closed;
  }

  int CloseCode() const { return m_closeCode; }

 private:
  bool WriteAll(const uint8_t* data, size_t size) {
    while (size > 0) {
      const ssize_t n = ::send(m_fd, data, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  bool ReadSome(uint8_t* out, size_t size, std::chrono::steady_clock::time_point until) {
    while (size > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      const ssize_t n = ::recv(m_fd, out, size, 0);
      if (n <= 0) {
        m_closed = true;
        return false;
      }
      out += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  int m_fd = -1;
  bool m_ok = false;
  bool m_closed = false;
  int m_closeCode = 0;
  uint32_t m_seq = 0;
  std::vector<uint8_t> m_packets;
};

}  // namespace testing_support
