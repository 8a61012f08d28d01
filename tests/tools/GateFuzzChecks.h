// What the fuzz target of the chat gate's packet reader checks for each input, shared with the
// plain test that replays its seed corpus. Empty when the input behaved, what went wrong
// otherwise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/ChatGate.h"

namespace testing_support {

// The first two bytes steer how the rest is cut into chunks (1 to 256 bytes each), which are
// fed to the reader as a connection of the gate feeds it, until a packet is refused (the
// connection would close there). A refusal is a std::runtime_error and nothing else; once the
// 12 header bytes are in, a packet is read or refused by the time its length has arrived, so
// the buffer never holds more than one packet short of complete; and each packet read writes
// back to a packet that reads the same, whose body writes the same bytes again.
inline std::string CheckGatePacketReader(const uint8_t* data, size_t size) {
  if (size < 2) return {};
  uint32_t state = (uint32_t{data[0]} << 8 | data[1]) * 2654435761u + 1;
  const std::span<const uint8_t> stream(data + 2, size - 2);
  std::vector<uint8_t> buffer;
  size_t at = 0;
  while (at < stream.size()) {
    state = state * 1103515245u + 12345u;
    const size_t chunk = std::min<size_t>(1 + ((state >> 16) & 0xFF), stream.size() - at);
    buffer.insert(buffer.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                  stream.begin() + static_cast<std::ptrdiff_t>(at + chunk));
    at += chunk;
    size_t used = 0;
    for (;;) {
      chatgate::Packet packet;
      size_t n = 0;
      try {
        n = chatgate::ReadPacket(std::span(buffer).subspan(used), packet);
      } catch (const std::runtime_error&) {
        return {};
      } catch (const std::exception& e) {
        return std::string("not a refusal: ") + e.what();
      }
      if (n == 0) break;
      if (packet.raw.size() != n) return "the packet's bytes are not its length";
      used += n;
      try {
        const std::vector<uint8_t> again =
            packet.IsAnswer() ? chatgate::AnswerPacket(packet.seqNum, packet.body, packet.errorAnswer)
                              : chatgate::QuestPacket(packet.method, packet.body, !packet.IsTwoWay(), packet.seqNum);
        chatgate::Packet back;
        if (chatgate::ReadPacket(again, back) != again.size()) return "a packet written back does not read whole";
        if (back.type != packet.type || back.method != packet.method || back.errorAnswer != packet.errorAnswer ||
            (packet.type != 0 && back.seqNum != packet.seqNum)) {
          return "a packet written back reads other header fields";
        }
        // Extensions and keys that are not text do not travel as they came; what is written
        // once is stable.
        if (chatgate::PackMap(back.body) != chatgate::PackMap(chatgate::UnpackMap(chatgate::PackMap(back.body)))) {
          return "writing a body is not stable";
        }
      } catch (const std::exception& e) {
        return std::string("a packet read does not travel back: ") + e.what();
      }
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
    // What is left is less than one packet.
    if (buffer.size() >= 12) {
      const uint32_t payload = uint32_t{buffer[8]} | uint32_t{buffer[9]} << 8 | uint32_t{buffer[10]} << 16 |
                               uint32_t{buffer[11]} << 24;
      const size_t whole = 12 + (buffer[6] == 0 ? 0 : 4) + (buffer[6] == 2 ? 0 : buffer[7]) + payload;
      if (payload > static_cast<uint32_t>(chatgate::kMaxPayload)) return "a length out of range was waited for";
      if (buffer.size() >= whole) return "a whole packet was held back";
    }
  }
  return {};
}

}  // namespace testing_support
