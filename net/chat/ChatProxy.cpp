#include "net/chat/ChatProxy.h"

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <set>
#include <thread>

#include "core/BytePackHelper.h"
#include "core/Debuger.h"
#include "net/chat/ChatModule.h"
#include "net/chat/RTMClient.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ClientEngine.h"

namespace Lumora::GameFramework {

using com::tdnn::rtm::HistoryMessageList;
using com::tdnn::rtm::RTMClient;

namespace {

ChatModule* Module() { return ChatModule::Instance(); }

// Result functions: each appends one record, handing over what it received.
com::tdnn::rtm::HistoryMessageDelegate OnGetHistory(int32_t type, int64_t xid, int32_t count, int64_t lastId,
                                                     bool desc, int32_t mark) {
  return [=](int32_t n, int64_t last, int64_t beginMsec, int64_t endMsec, std::shared_ptr<HistoryMessageList> messages,
             int32_t errorCode) {
    if (ChatModule* m = Module()) {
      m->AddHistoryCallback(n, last, desc, beginMsec, endMsec, std::move(messages), errorCode,
                            std::make_shared<ChatProxy::HistoryOtherParam>(type, xid, count, lastId, mark));
    }
  };
}

com::tdnn::rtm::HistoryMessageDelegate OnGetHistoryByMessageId(int32_t type, int64_t xid, int32_t count,
                                                                int64_t messageId, bool desc, int32_t mark) {
  return [=](int32_t n, int64_t last, int64_t beginMsec, int64_t endMsec, std::shared_ptr<HistoryMessageList> messages,
             int32_t errorCode) {
    if (ChatModule* m = Module()) {
      m->AddMsgIdHistoryCallback(
          n, last, desc, beginMsec, endMsec, std::move(messages), errorCode,
          std::make_shared<ChatProxy::HistoryByMessageIdOtherParam>(type, xid, count, messageId, mark));
    }
  };
}

// A whole decimal signed 64-bit number, else 0.
int64_t ParseMessageId(const std::string& text) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

void EnterRoomList(const std::shared_ptr<RTMClient>& client, std::vector<int64_t> ids, int32_t timeOut) {
  // The set in first-seen order; the event carries the list as given.
  std::vector<int64_t> unique;
  std::set<int64_t> seen;
  for (const int64_t id : ids) {
    if (seen.insert(id).second) unique.push_back(id);
  }
  auto list = std::make_shared<std::vector<int64_t>>(std::move(ids));
  client->EnterRooms(
      [list](int32_t code) {
        if (ChatModule* m = Module()) m->AddEnterRoomsCallback(code, list);
      },
      unique, timeOut);
}

}  // namespace

// ---- login and close --------------------------------------------------------------------------------

void ChatProxy::Login(const std::string& endpoint, const std::string& endpoint_bak, int64_t pid, int64_t uid,
                      const std::string& token, bool, int32_t timeOut) {
  LogRtm(fmt::format("Login begin endpoint={}, backup={}, pid={}, uid={}, timeout={}", endpoint, endpoint_bak, pid, uid,
                     timeOut));
  auto processor = std::make_shared<ChatQuestProcessor>(uid);
  s_client = RTMClient::getInstance(endpoint, pid, uid, std::move(processor), true);
  s_client->SetBackupEndpoint(endpoint_bak);
  const bool started = s_client->Login(
      [](int64_t p, int64_t u, bool authStatus, int32_t errorCode) {
        LogRtm(fmt::format("LoginResult pid={}, uid={}, auth={}, error={}", p, u, authStatus, errorCode));
        if (ChatModule* m = Module()) m->AddLoginCallback(p, u, authStatus, errorCode);
      },
      token, timeOut);
  LogRtm(fmt::format("Login started={}, status={}", started, static_cast<int32_t>(s_client->Status())));
}

void ChatProxy::Close(bool waitConnectingCannelled) { Close(false, waitConnectingCannelled); }

void ChatProxy::Close(bool isClearCenter, bool waitConnectingCannelled) {
  if (!s_client) return;
  LogRtm(fmt::format("Close begin clearCenter={}, waitConnecting={}, status={}", isClearCenter,
                     waitConnectingCannelled, static_cast<int32_t>(s_client->Status())));
  if (s_client->Status() == RTMClient::ClientStatus::Connected) s_client->Bye(true);
  // Clearing the centre only forgets the clients: the current one is closed all the same, or
  // a login under way would finish, report to the scripts and log in again after a drop.
  s_client->AsyncClose();
  if (isClearCenter) com::tdnn::rtm::RTMControlCenter::Clear();
  s_client.reset();
  if (ChatModule* m = Module()) m->ClearCallback();
  LogRtm("Close end");
}

void ChatProxy::Clean() { com::tdnn::rtm::RTMControlCenter::Clear(); }

// ---- queries ----------------------------------------------------------------------------------------

void ChatProxy::GetUnread(int32_t timeOut) {
  if (!s_client) return;
  s_client->GetUnread(
      [](std::shared_ptr<std::vector<int64_t>> ids, std::shared_ptr<std::vector<int64_t>> gids, int32_t code) {
        if (ChatModule* m = Module()) m->AddUnreadCallback(std::move(ids), std::move(gids), code);
      },
      false, timeOut);
}

void ChatProxy::ClearUnread() {
  if (!s_client) return;
  s_client->ClearUnread([](int32_t) {}, 0);
}

void ChatProxy::GetHistory(int32_t type, int64_t xid, int32_t count, int64_t lastId, int64_t beginTime,
                           int64_t endTime, bool desc, int32_t mark, int32_t timeOut) {
  if (!s_client) return;
  auto result = OnGetHistory(type, xid, count, lastId, desc, mark);
  const int64_t beginMsec = beginTime * 1000, endMsec = endTime * 1000;
  switch (type) {
    case kP2P: s_client->GetP2PChat(std::move(result), xid, desc, count, beginMsec, endMsec, lastId, timeOut); break;
    case kGroup: s_client->GetGroupChat(std::move(result), xid, desc, count, beginMsec, endMsec, lastId, timeOut); break;
    case kRoom: s_client->GetRoomChat(std::move(result), xid, desc, count, beginMsec, endMsec, lastId, timeOut); break;
    default: break;
  }
}

void ChatProxy::GetHistoryByMessageId(int32_t type, int64_t xid, int32_t count, int64_t messageId, int64_t beginTime,
                                      int64_t endTime, bool desc, int32_t mark, int32_t timeOut) {
  if (!s_client) return;
  auto result = OnGetHistoryByMessageId(type, xid, count, messageId, desc, mark);
  const int64_t beginMsec = beginTime * 1000, endMsec = endTime * 1000;
  switch (type) {
    case kP2P:
      s_client->GetP2PChatByMessageId(std::move(result), xid, desc, count, messageId, beginMsec, endMsec, timeOut);
      break;
    case kGroup:
      s_client->GetGroupChatByMessageId(std::move(result), xid, desc, count, messageId, beginMsec, endMsec, timeOut);
      break;
    case kRoom:
      s_client->GetRoomChatByMessageId(std::move(result), xid, desc, count, messageId, beginMsec, endMsec, timeOut);
      break;
    default: break;
  }
}

void ChatProxy::GetHistoryByStringMessageId(int32_t type, int64_t xid, int32_t count, const std::string& messageId,
                                            int64_t beginTime, int64_t endTime, bool desc, int32_t mark,
                                            int32_t timeOut) {
  GetHistoryByMessageId(type, xid, count, ParseMessageId(messageId), beginTime, endTime, desc, mark, timeOut);
}

void ChatProxy::GetChatCount(int32_t type, int64_t peerUid, int64_t beginMsec, int64_t endMsec,
                             int32_t unReadCountType, int32_t timeout) {
  if (!s_client) return;
  auto result = [=](int32_t count, int32_t errorCode) {
    if (ChatModule* m = Module()) {
      m->AddChatCountCallback(errorCode, count, peerUid, beginMsec, endMsec, type, unReadCountType, timeout);
    }
  };
  switch (type) {
    case kP2P: s_client->GetP2PChatCount(result, peerUid, beginMsec, endMsec, timeout); break;
    case kGroup: s_client->GetGroupChatCount(result, peerUid, beginMsec, endMsec, timeout); break;
    case kRoom: s_client->GetRoomChatCount(result, peerUid, beginMsec, endMsec, timeout); break;
    default: break;
  }
}

void ChatProxy::Translate(const std::string& text, int32_t language, const std::string& mid, int32_t mark) {
  if (!s_client) return;
  s_client->Translate(
      [mid, mark](std::shared_ptr<com::tdnn::rtm::TranslatedInfo> info, int32_t code) {
        if (ChatModule* m = Module()) m->AddTranslateCallback(std::move(info), code, mid, mark);
      },
      text, RTMClient::GetTranslatedLanguage(static_cast<com::tdnn::rtm::TranslateLanguage>(language)), "",
      RTMClient::TranslateType::Chat, RTMClient::ProfanityType::Off, 0);
}

void ChatProxy::DataGet(const std::string& key, int32_t timeOut) {
  if (!s_client) return;
  s_client->DataGet(
      [](std::optional<std::string> value, int32_t code) {
        if (ChatModule* m = Module()) m->AddDataGetCallback(std::move(value), code);
      },
      key, timeOut);
}

void ChatProxy::DataSet(const std::string& key, const std::string& value) {
  if (!s_client) return;
  s_client->DataSet([](int32_t) {}, key, value, 0);
}

void ChatProxy::EnterRoom(int64_t roomId, int32_t timeOut) {
  if (!s_client) return;
  s_client->EnterRoom(
      [roomId](int32_t code) {
        if (ChatModule* m = Module()) m->AddEnterRoomCallback(code, roomId);
      },
      roomId, timeOut);
}

void ChatProxy::EnterRooms(const std::vector<int64_t>& roomIds, int32_t timeOut) {
  if (!s_client) return;
  EnterRoomList(s_client, roomIds, timeOut);
}

std::vector<int64_t> ChatProxy::DecodeRoomList(std::span<const uint8_t> data) {
  constexpr int kWidth = 5;
  const int size = static_cast<int>(data.size());
  int position = 0;
  if (size < kWidth) return {};
  const uint64_t announced = BytePackHelper::UnpackNumber(data, position, kWidth);
  // Nothing is reserved by the announced count: the data bounds what can be read.
  std::vector<int64_t> ids;
  for (uint64_t i = 0; i < announced && position + kWidth <= size; ++i) {
    ids.push_back(BytePackHelper::UnpackLong(data, position, kWidth));
  }
  if (ids.size() < announced) {
    Debuger::LogError(fmt::format("ChatProxy.EnterRoomsForByte: {} rooms announced, {} read ({} bytes)", announced,
                                  ids.size(), data.size()));
  }
  return ids;
}

void ChatProxy::EnterRoomsForByte(std::span<const uint8_t> data, int32_t timeOut) {
  if (!s_client) return;
  EnterRoomList(s_client, DecodeRoomList(data), timeOut);
}

void ChatProxy::LeaveRoom(int64_t roomId) {
  if (!s_client) return;
  s_client->LeaveRoom([](int32_t) {}, roomId, 0);
}

void ChatProxy::GetUserRoomLastMessage(int32_t timeOut) {
  if (!s_client) return;
  s_client->GetUserRoomLastMessage(
      [](std::shared_ptr<com::tdnn::rtm::HistoryMessageMap> msgDic, int32_t code) {
        if (ChatModule* m = Module()) m->AddRoomsLastMsgCallback(code, std::move(msgDic));
      },
      std::nullopt, timeOut);
}

void ChatProxy::GetP2PConversationList(int64_t startTime, int32_t timeOut) {
  if (!s_client) return;
  s_client->GetP2PConversationList(
      [](std::shared_ptr<com::tdnn::rtm::ConversationList> datas, int32_t code) {
        if (ChatModule* m = Module()) m->AddConversationCallback(std::move(datas), code, true);
      },
      std::nullopt, startTime * 1000, timeOut);
}

void ChatProxy::GetGroupConversationList(int64_t startTime, int32_t timeOut) {
  if (!s_client) return;
  s_client->GetGroupConversationList(
      [](std::shared_ptr<com::tdnn::rtm::ConversationList> datas, int32_t code) {
        if (ChatModule* m = Module()) m->AddConversationCallback(std::move(datas), code, false);
      },
      std::nullopt, startTime * 1000, timeOut);
}

void ChatProxy::RemoveSession(int64_t toUid, bool oneway) {
  if (!s_client) return;
  s_client->RemoveSession(
      [toUid](int32_t code) {
        if (ChatModule* m = Module()) m->AddRemoveSessionCallback(code, toUid);
      },
      toUid, oneway, 0);
}

// ---- the thread test ----------------------------------------------------------------------------------

void ChatProxy::OnThreadTestCallBack() {
  auto counter = std::make_shared<std::atomic<int32_t>>(0);
  for (int r = 0; r < 1000; ++r) {
    if (threadTestSleep) {
      threadTestSleep();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    com::tdnn::ClientEngine::RunTask([counter] {
      const int32_t value = counter->fetch_add(1) + 1;
      if (ChatModule* m = Module()) m->AddThreadTest1(value);
    });
    if (ChatModule* m = Module()) m->AddThreadTest2(99 - r);
  }
}

}  // namespace Lumora::GameFramework
