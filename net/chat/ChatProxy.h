// ChatProxy: the static chat facade the scripts call. It holds the game's current chat client
// and turns each script call into one chat-client request, whose result becomes a record of
// ChatModule, raised as a Lua event in a later frame. Without a current client every request
// does nothing. Called on the main thread (from Lua, or from ChatModule::UnInit); the result
// functions run on whichever thread the client answers on and only append records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace com::tdnn::rtm {
class RTMClient;
}

namespace Lumora::GameFramework {

class ChatProxy {
 public:
  // The echo of a history request, handed back with its result.
  class HistoryOtherParam {
   public:
    HistoryOtherParam() = default;
    HistoryOtherParam(int32_t type, int64_t xid, int32_t sendCount, int64_t sendLastId, int32_t mark)
        : m_type(type), m_xid(xid), m_sendCount(sendCount), m_sendLastId(sendLastId), m_mark(mark) {}
    int32_t m_type = 0;
    int64_t m_xid = 0;
    int32_t m_sendCount = 0;
    int64_t m_sendLastId = 0;
    int32_t m_mark = 0;
  };
  class HistoryByMessageIdOtherParam {
   public:
    HistoryByMessageIdOtherParam() = default;
    HistoryByMessageIdOtherParam(int32_t type, int64_t xid, int32_t sendCount, int64_t sendMessageId, int32_t mark)
        : m_type(type), m_xid(xid), m_sendCount(sendCount), m_sendMessageId(sendMessageId), m_mark(mark) {}
    int32_t m_type = 0;
    int64_t m_xid = 0;
    int32_t m_sendCount = 0;
    int64_t m_sendMessageId = 0;
    int32_t m_mark = 0;
  };

  // The request kinds of the history and count operations.
  static constexpr int32_t kP2P = 1, kGroup = 2, kRoom = 3;

  static void Login(const std::string& endpoint, const std::string& endpoint_bak, int64_t pid, int64_t uid,
                    const std::string& token, bool waitConnectingCannelled = false, int32_t timeOut = 0);
  static void Close(bool waitConnectingCannelled);
  static void Close(bool isClearCenter, bool waitConnectingCannelled);
  static void Clean();
  static void GetUnread(int32_t timeOut = 0);
  static void ClearUnread();
  // Times in seconds since 1970.
  static void GetHistory(int32_t type, int64_t xid, int32_t count, int64_t lastId, int64_t beginTime, int64_t endTime,
                         bool desc, int32_t mark = 0, int32_t timeOut = 0);
  static void GetHistoryByMessageId(int32_t type, int64_t xid, int32_t count, int64_t messageId, int64_t beginTime,
                                    int64_t endTime, bool desc, int32_t mark = 0, int32_t timeOut = 0);
  // The message id as decimal text; 0 when it is not a signed 64-bit number.
  static void GetHistoryByStringMessageId(int32_t type, int64_t xid, int32_t count, const std::string& messageId,
                                          int64_t beginTime, int64_t endTime, bool desc, int32_t mark = 0,
                                          int32_t timeOut = 0);
  // Times in milliseconds; unReadCountType only comes back with the result.
  static void GetChatCount(int32_t type, int64_t peerUid, int64_t beginMsec, int64_t endMsec, int32_t unReadCountType,
                           int32_t timeout = 0);
  static void Translate(const std::string& text, int32_t language, const std::string& mid, int32_t mark);
  static void DataGet(const std::string& key, int32_t timeOut = 0);
  static void DataSet(const std::string& key, const std::string& value);
  static void EnterRoom(int64_t roomId, int32_t timeOut = 0);
  static void EnterRooms(const std::vector<int64_t>& roomIds, int32_t timeOut = 0);
  // A count and then that many room ids, 5 big-endian bytes each.
  static void EnterRoomsForByte(std::span<const uint8_t> data, int32_t timeOut = 0);
  static void LeaveRoom(int64_t roomId);
  static void GetUserRoomLastMessage(int32_t timeOut = 0);
  static void GetP2PConversationList(int64_t startTime = 0, int32_t timeOut = 0);
  static void GetGroupConversationList(int64_t startTime = 0, int32_t timeOut = 0);
  static void RemoveSession(int64_t toUid, bool oneway);
  // The current client, or null.
  static std::shared_ptr<com::tdnn::rtm::RTMClient> GetClient() { return s_client; }
  // 1000 passes of a 10 ms sleep, a pooled ThreadTest1 record and a ThreadTest2 record.
  static void OnThreadTestCallBack();

  // The room ids of a byte-packed list; a list shorter than its count gives the ids read whole
  // and one error line.
  static std::vector<int64_t> DecodeRoomList(std::span<const uint8_t> data);
  // The facade's diagnostic hook; writes nothing.
  static void LogRtm(const std::string&) {}

  // Tests: the sleep of each thread-test pass (10 ms), and the process reset.
  static inline std::function<void()> threadTestSleep;
  static void ResetProcessState() {
    s_client.reset();
    threadTestSleep = nullptr;
  }

 private:
  static inline std::shared_ptr<com::tdnn::rtm::RTMClient> s_client;
};

}  // namespace Lumora::GameFramework
