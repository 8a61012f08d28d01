// DuplicatedMessageFilter: drops a pushed message seen within the last 1200 s, counted from its
// latest sighting (each repeat refreshes the window). Each held message is one record, kept in a
// list ordered by latest sighting (a repeat moves its record to the back); every push first lets
// go of the records at the front whose window has passed. So memory follows the messages held,
// never the pushes (a repeat costs nothing), and the cost of a push does not grow with the number
// of live entries. Any thread; its own lock.
#pragma once

#include <cstdint>
#include <list>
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
    int64_t second;  // the latest
    MessageIdUnit unit;
  };
  using Sightings = std::list<Sighting>;

  mutable std::mutex interLocker;
  // One record per held unit, the oldest latest sighting first.
  Sightings sightings;
  std::unordered_map<MessageIdUnit, Sightings::iterator, UnitHash> midCache;
};

}  // namespace com::tdnn::rtm
