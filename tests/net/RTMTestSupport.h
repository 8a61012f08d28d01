// Shared pieces of the chat client's tests: login tokens that carry gate addresses, a game
// processor that records what reaches it, and push quests as the service sends them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/chat/RTMQuestProcessor.h"
#include "net/rpc/Message.h"
#include "net/rpc/Value.h"

namespace testing_support {

// A MessagePack map {key: [int 32 ...]} written by hand, so that the elements keep the int 32
// format whatever their value (our writer picks the smallest one).
inline std::vector<uint8_t> Int32ListMap(const std::string& key, const std::vector<uint32_t>& values,
                                         uint8_t elementFormat = 0xd2) {
  std::vector<uint8_t> bytes;
  bytes.reserve(8 + key.size() + 5 * values.size());
  bytes.push_back(0x81);
  bytes.push_back(static_cast<uint8_t>(0xa0 | key.size()));
  for (const char c : key) bytes.push_back(static_cast<uint8_t>(c));
  bytes.push_back(static_cast<uint8_t>(0x90 | values.size()));
  for (const uint32_t v : values) {
    bytes.push_back(elementFormat);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  }
  return bytes;
}

inline uint32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 | d;
}

// The 33-character mask, then the payload XORed with it in hexadecimal.
inline std::string TokenCarrying(const std::vector<uint8_t>& payload,
                                 const std::string& mask = "abcdefghijklmnopqrstuvwxyz0123456") {
  static const char* digits = "0123456789abcdef";
  std::string token = mask;
  for (size_t i = 0; i < payload.size(); ++i) {
    const uint8_t b = payload[i] ^ static_cast<uint8_t>(mask[i % 33]);
    token += digits[b >> 4];
    token += digits[b & 15];
  }
  return token;
}

// Records every call as a line, with the thread it came on.
class RecordingGameProcessor : public com::tdnn::rtm::RTMQuestProcessor {
 public:
  using Message = std::shared_ptr<com::tdnn::rtm::RTMMessage>;

  void SessionClosed(int32_t code) override { Add("SessionClosed " + std::to_string(code)); }
  bool ReloginWillStart(int32_t last, int32_t count) override {
    Add("ReloginWillStart " + std::to_string(last) + " " + std::to_string(count));
    return allowRelogin;
  }
  void ReloginCompleted(bool ok, bool again, int32_t code, int32_t count) override {
    Add("ReloginCompleted " + std::to_string(ok) + " " + std::to_string(again) + " " + std::to_string(code) + " " +
        std::to_string(count));
  }
  void ClientStatusChanged(com::tdnn::rtm::RTMClientStatus status) override {
    std::lock_guard lock(m_mutex);
    statusThreads.push_back(std::this_thread::get_id());
    calls.push_back("ClientStatusChanged " + std::to_string(static_cast<int>(status)));
  }
  void Kickout() override { Add("Kickout"); }
  void KickoutRoom(int64_t roomId) override { Add("KickoutRoom " + std::to_string(roomId)); }
  void PushMessage(Message m) override { Keep("PushMessage", m); }
  void PushGroupMessage(Message m) override { Keep("PushGroupMessage", m); }
  void PushRoomMessage(Message m) override { Keep("PushRoomMessage", m); }
  void PushBroadcastMessage(Message m) override { Keep("PushBroadcastMessage", m); }
  void PushChat(Message m) override { Keep("PushChat", m); }
  void PushGroupChat(Message m) override { Keep("PushGroupChat", m); }
  void PushRoomChat(Message m) override { Keep("PushRoomChat", m); }
  void PushBroadcastChat(Message m) override { Keep("PushBroadcastChat", m); }
  void PushCmd(Message m) override { Keep("PushCmd", m); }
  void PushGroupCmd(Message m) override { Keep("PushGroupCmd", m); }
  void PushRoomCmd(Message m) override { Keep("PushRoomCmd", m); }
  void PushBroadcastCmd(Message m) override { Keep("PushBroadcastCmd", m); }
  void PushFile(Message m) override { Keep("PushFile", m); }
  void PushGroupFile(Message m) override { Keep("PushGroupFile", m); }
  void PushRoomFile(Message m) override { Keep("PushRoomFile", m); }
  void PushBroadcastFile(Message m) override { Keep("PushBroadcastFile", m); }

  std::vector<std::string> Calls() const {
    std::lock_guard lock(m_mutex);
    return calls;
  }
  // The calls that start with prefix.
  std::vector<std::string> CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : Calls()) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
  void ClearCalls() {
    std::lock_guard lock(m_mutex);
    calls.clear();
    messages.clear();
  }

  bool allowRelogin = true;
  std::vector<Message> messages;
  std::vector<std::thread::id> statusThreads;

 private:
  void Add(std::string line) {
    std::lock_guard lock(m_mutex);
    calls.push_back(std::move(line));
  }
  void Keep(const std::string& name, const Message& m) {
    std::lock_guard lock(m_mutex);
    calls.push_back(name);
    messages.push_back(m);
  }

  mutable std::mutex m_mutex;
  std::vector<std::string> calls;
};

// A push quest's bytes with the usual fields.
inline std::vector<uint8_t> PushPacket(const std::string& method, com::tdnn::common::ValueMap fields,
                                       uint32_t seq) {
  com::tdnn::proto::Quest quest(method, false, seq, std::move(fields));
  return quest.Raw();
}

}  // namespace testing_support
