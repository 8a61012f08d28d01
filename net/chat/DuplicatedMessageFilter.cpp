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
  if (const auto it = midCache.find(unit); it != midCache.end()) {
    byTime.erase(it->second);
    it->second = byTime.emplace_hint(byTime.end(), now, unit);
    return false;
  }
  midCache.emplace(unit, byTime.emplace_hint(byTime.end(), now, unit));
  const int64_t threshold = now - expireSeconds;
  while (!byTime.empty() && byTime.begin()->first <= threshold) {
    midCache.erase(byTime.begin()->second);
    byTime.erase(byTime.begin());
  }
  return true;
}

size_t DuplicatedMessageFilter::Size() const {
  std::lock_guard guard(interLocker);
  return midCache.size();
}

}  // namespace com::tdnn::rtm
