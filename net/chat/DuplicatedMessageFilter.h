// DuplicatedMessageFilter: drops a pushed message seen within the last 1200 s, counted from its
// latest sighting (each repeat refreshes the window). Entries expire when a new message
// arrives, taken from the front of a list of sightings in the order they came (a refreshed
// entry's older sightings are skipped there), so the cost of a new message does not grow with
// the number of live entries. Any thread; its own lock.
#pragma once

#include <cstdint>
#include <functional>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace com::tdnn::rtm {

enum class MessageCategories : int32_t {
  P2PMessageType = 0,
  GroupMessageType = 1,
  RoomMessageType = 2,
  BroadcastMessageType = 3,
};

class DuplicatedMessageFilter {
 public:
  static constexpr int64_t expireSeconds = 1200;

  struct MessageIdUnit {
    MessageCategories messageType = MessageCategories::P2PMessageType;
    int64_t bizId = 0;  // group or room id; 0 for peer-to-peer and broadcast
    int64_t uid = 0;    // the sender
    int64_t mid = 0;
    bool operator==(const MessageIdUnit&) const = default;
  };

  // True when the message is new and is to be delivered.
  bool CheckP2PMessage(int64_t uid, int64_t mid);
  bool CheckGroupMessage(int64_t groupId, int64_t uid, int64_t mid);
  bool CheckRoomMessage(int64_t roomId, int64_t uid, int64_t mid);
  bool CheckBroadcastMessage(int64_t uid, int64_t mid);
  bool CheckMessageIdUnit(const MessageIdUnit& unit);

  size_t Size() const;

 private:
  struct UnitHash {
    size_t operator()(const MessageIdUnit& u) const noexcept;
  };
  struct Sighting {
    int64_t second;
    MessageIdUnit unit;
  };

  mutable std::mutex interLocker;
  // Each unit's latest sighting.
  std::unordered_map<MessageIdUnit, int64_t, UnitHash> midCache;
  std::deque<Sighting> sightings;
};

}  // namespace com::tdnn::rtm
