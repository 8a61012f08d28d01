#include "net/chat/DuplicatedMessageFilter.h"

#include <iterator>

#include "net/rpc/ClientEngine.h"

namespace com::tdnn::rtm {

size_t DuplicatedMessageFilter::UnitHash::operator()(const MessageIdUnit& u) const noexcept {
  uint64_t h = static_cast<uint64_t>(u.messageType);
  for (const int64_t v : {u.bizId, u.uid, u.mid}) {
    h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  }
  return static_cast<size_t>(h);
}

bool DuplicatedMessageFilter::CheckP2PMessage(int64_t uid, int64_t mid) {
  return CheckMessageIdUnit({MessageCategories::P2PMessageType, 0, uid, mid});
}

bool DuplicatedMessageFilter::CheckGroupMessage(int64_t groupId, int64_t uid, int64_t mid) {
  return CheckMessageIdUnit({MessageCategories::GroupMessageType, groupId, uid, mid});
}

bool DuplicatedMessageFilter::CheckRoomMessage(int64_t roomId, int64_t uid, int64_t mid) {
  return CheckMessageIdUnit({MessageCategories::RoomMessageType, roomId, uid, mid});
}

bool DuplicatedMessageFilter::CheckBroadcastMessage(int64_t uid, int64_t mid) {
  return CheckMessageIdUnit({MessageCategories::BroadcastMessageType, 0, uid, mid});
}

bool DuplicatedMessageFilter::CheckMessageIdUnit(const MessageIdUnit& unit) {
  const int64_t now = ClientEngine::GetCurrentSeconds();
  std::lock_guard guard(interLocker);
  // On every push, a repeat's too: a message whose window has passed is new again.
  const int64_t threshold = now - expireSeconds;
  while (!sightings.empty() && sightings.front().second <= threshold) {
    if (const auto c = midCache.find(sightings.front().unit); c != midCache.end() && c->second == sightings.begin()) {
      midCache.erase(c);
    }
    sightings.pop_front();
  }
  if (const auto it = midCache.find(unit); it != midCache.end()) {
    it->second->second = now;
    sightings.splice(sightings.end(), sightings, it->second);
    return false;
  }
  sightings.push_back({now, unit});
  midCache.emplace(unit, std::prev(sightings.end()));
  return true;
}

size_t DuplicatedMessageFilter::Size() const {
  std::lock_guard guard(interLocker);
  return midCache.size();
}

}  // namespace com::tdnn::rtm
