#include "net/chat/DuplicatedMessageFilter.h"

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
  const auto [it, added] = midCache.try_emplace(unit, now);
  sightings.push_back({now, unit});
  if (!added) {
    it->second = now;
    return false;
  }
  const int64_t threshold = now - expireSeconds;
  while (!sightings.empty() && sightings.front().second <= threshold) {
    const Sighting& oldest = sightings.front();
    // Only the unit's latest sighting lets it go.
    if (const auto c = midCache.find(oldest.unit); c != midCache.end() && c->second == oldest.second) {
      midCache.erase(c);
    }
    sightings.pop_front();
  }
  return true;
}

size_t DuplicatedMessageFilter::Size() const {
  std::lock_guard guard(interLocker);
  return midCache.size();
}

}  // namespace com::tdnn::rtm
