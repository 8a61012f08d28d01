// ChatModule: the chat stack's life in the game and the one road from chat results to the
// scripts. Init starts the RPC engine and the control centre with one error sink; results
// arrive as records from the main thread and from RPC worker threads into a lock-free queue,
// and each frame's Update raises at most 100 of them, oldest first, as Lua events 800 to 813.
//
// Index: ChatRecordQueue, ChatModule (records, producers, the drain, the error sink),
// ChatQuestProcessor (the game's push processor).
//
// Threads: the producers (Add*) and ChatQuestProcessor's overrides run on any thread and never
// wait; UpdateCallback, ClearCallback and every Lua call run on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ModuleBase.h"
#include "net/chat/ChatProxy.h"
#include "net/chat/RTMMessage.h"
#include "net/chat/RTMQuestProcessor.h"
#include "net/rpc/ErrorRecorder.h"

namespace Lumora::GameFramework {

// A first-in first-out queue for many producers and one consumer, without locks: producers
// swap themselves in at the head, the consumer walks from a stub node at the tail.
template <typename T>
class ChatRecordQueue {
 public:
  ChatRecordQueue() : m_head(new Node), m_tail(m_head.load()) {}
  ~ChatRecordQueue() {
    Clear();
    delete m_tail;
  }
  ChatRecordQueue(const ChatRecordQueue&) = delete;
  ChatRecordQueue& operator=(const ChatRecordQueue&) = delete;

  // Any thread.
  void Enqueue(std::unique_ptr<T> item) {
    Node* node = new Node;
    node->item = std::move(item);
    m_count.fetch_add(1, std::memory_order_relaxed);
    Node* prev = m_head.exchange(node, std::memory_order_acq_rel);
    prev->next.store(node, std::memory_order_release);
  }
  // The consumer's thread. Null when nothing is ready.
  std::unique_ptr<T> TryDequeue() {
    Node* next = m_tail->next.load(std::memory_order_acquire);
    if (!next) return nullptr;
    delete m_tail;
    m_tail = next;
    m_count.fetch_sub(1, std::memory_order_relaxed);
    return std::move(next->item);
  }
  // Records appended so far and not yet taken (those still linking in count too).
  size_t Count() const {
    const auto n = m_count.load(std::memory_order_relaxed);
    return n > 0 ? static_cast<size_t>(n) : 0;
  }
  // The consumer's thread.
  void Clear() {
    while (TryDequeue()) {
    }
  }

 private:
  struct Node {
    std::unique_ptr<T> item;
    std::atomic<Node*> next{nullptr};
  };
  std::atomic<Node*> m_head;
  Node* m_tail;
  std::atomic<int64_t> m_count{0};
};

class ChatModule : public Lumora::GameFramework::ModuleBase<ChatModule> {
  COBALT_MODULE_NAME("Lumora.GameFramework.ChatModule")

 public:
  using HistoryMessageList = com::tdnn::rtm::HistoryMessageList;
  using ConversationList = com::tdnn::rtm::ConversationList;
  using HistoryMessageMap = com::tdnn::rtm::HistoryMessageMap;
  using IdList = std::vector<int64_t>;

  enum class DataType : int32_t {
    None = 0,
    Login = 1,
    DataGet = 2,
    Unread = 3,
    Push = 4,
    History = 5,
    Translate = 6,
    Room = 7,
    Conversation = 8,
    RoomsLastMsg = 9,
    RemoveSession = 10,
    ChatCount = 11,
    HistoryMsgId = 12,
    ClientStatus = 13,
    ThreadTest1 = 14,
    ThreadTest2 = 15,
  };

  // The records: made by one producer each and never changed afterwards. They hold the lists,
  // maps and messages they were given.
  class BaseData {
   public:
    explicit BaseData(DataType type) : m_dataType(type) {}
    virtual ~BaseData() = default;
    DataType Type() const { return m_dataType; }
    const DataType m_dataType;
  };
  struct LoginData : BaseData {
    LoginData(int64_t pid, int64_t uid, bool authStatus, int32_t errorCode)
        : BaseData(DataType::Login), m_pid(pid), m_uid(uid), m_authStatus(authStatus), m_errorCode(errorCode) {}
    int64_t m_pid, m_uid;
    bool m_authStatus;
    int32_t m_errorCode;
  };
  struct DataGetData : BaseData {
    DataGetData(std::optional<std::string> value, int32_t code)
        : BaseData(DataType::DataGet), m_value(std::move(value)), m_code(code) {}
    std::optional<std::string> m_value;
    int32_t m_code;
  };
  struct UnreadData : BaseData {
    UnreadData(std::shared_ptr<IdList> ids, std::shared_ptr<IdList> gids, int32_t code)
        : BaseData(DataType::Unread), m_ids(std::move(ids)), m_gids(std::move(gids)), m_code(code) {}
    std::shared_ptr<IdList> m_ids, m_gids;
    int32_t m_code;
  };
  struct PushData : BaseData {
    PushData(int32_t code, int32_t type, std::shared_ptr<com::tdnn::rtm::RTMMessage> message)
        : BaseData(DataType::Push), m_code(code), m_type(type), m_message(std::move(message)) {}
    int32_t m_code, m_type;
    std::shared_ptr<com::tdnn::rtm::RTMMessage> m_message;
  };
  template <typename OtherParam, DataType Kind>
  struct HistoryRecord : BaseData {
    HistoryRecord(int32_t count, int64_t lastId, bool desc, int64_t beginMsec, int64_t endMsec,
                  std::shared_ptr<HistoryMessageList> messages, int32_t errorCode, std::shared_ptr<OtherParam> other)
        : BaseData(Kind),
          m_count(count),
          m_lastId(lastId),
          m_beginMsec(beginMsec),
          m_endMsec(endMsec),
          m_messages(std::move(messages)),
          m_errorCode(errorCode),
          m_otherParam(std::move(other)),
          m_desc(desc) {}
    int32_t m_count;
    int64_t m_lastId, m_beginMsec, m_endMsec;
    std::shared_ptr<HistoryMessageList> m_messages;
    int32_t m_errorCode;
    std::shared_ptr<OtherParam> m_otherParam;
    bool m_desc;
  };
  using HistoryData = HistoryRecord<ChatProxy::HistoryOtherParam, DataType::History>;
  using HistoryByMsgIdData = HistoryRecord<ChatProxy::HistoryByMessageIdOtherParam, DataType::HistoryMsgId>;
  struct TranslateData : BaseData {
    TranslateData(std::shared_ptr<com::tdnn::rtm::TranslatedInfo> msg, int32_t code, std::string mid, int32_t mark)
        : BaseData(DataType::Translate), m_msg(std::move(msg)), m_code(code), m_mid(std::move(mid)), m_mark(mark) {}
    std::shared_ptr<com::tdnn::rtm::TranslatedInfo> m_msg;
    int32_t m_code;
    std::string m_mid;
    int32_t m_mark;
  };
  struct RoomData : BaseData {
    RoomData(bool isMul, int32_t code, int64_t roomId, std::shared_ptr<IdList> roomIds)
        : BaseData(DataType::Room), m_isMul(isMul), m_code(code), m_roomId(roomId), m_roomIds(std::move(roomIds)) {}
    bool m_isMul;
    int32_t m_code;
    int64_t m_roomId;
    std::shared_ptr<IdList> m_roomIds;
  };
  struct RoomsLastMsgData : BaseData {
    RoomsLastMsgData(int32_t code, std::shared_ptr<HistoryMessageMap> msgDic)
        : BaseData(DataType::RoomsLastMsg), m_code(code), m_msgDic(std::move(msgDic)) {}
    int32_t m_code;
    std::shared_ptr<HistoryMessageMap> m_msgDic;
  };
  struct ConversationData : BaseData {
    ConversationData(std::shared_ptr<ConversationList> datas, int32_t code, bool isP2P)
        : BaseData(DataType::Conversation), m_datas(std::move(datas)), m_code(code), m_isP2P(isP2P) {}
    std::shared_ptr<ConversationList> m_datas;
    int32_t m_code;
    bool m_isP2P;
  };
  struct RemoveSessionData : BaseData {
    RemoveSessionData(int32_t code, int64_t uid) : BaseData(DataType::RemoveSession), m_code(code), m_uid(uid) {}
    int32_t m_code;
    int64_t m_uid;
  };
  struct ChatCountData : BaseData {
    ChatCountData(int32_t errcode, int32_t count, int64_t peerUid, int64_t beginMsec, int64_t endMsec, int32_t sdkType,
                  int32_t unReadCountType, int32_t timeout)
        : BaseData(DataType::ChatCount),
          m_errcode(errcode),
          m_count(count),
          m_peerUid(peerUid),
          m_beginMsec(beginMsec),
          m_endMsec(endMsec),
          m_sdkType(sdkType),
          m_unReadCountType(unReadCountType),
          m_timeout(timeout) {}
    int32_t m_errcode, m_count;
    int64_t m_peerUid, m_beginMsec, m_endMsec;
    int32_t m_sdkType, m_unReadCountType, m_timeout;
  };
  struct ClientStatusData : BaseData {
    explicit ClientStatusData(int32_t status) : BaseData(DataType::ClientStatus), m_status(status) {}
    int32_t m_status;
  };
  struct ThreadTestData : BaseData {
    ThreadTestData(DataType type, int32_t num) : BaseData(type), showNum(num) {}
    int32_t showNum;
  };

  // The error sink of the whole chat stack: the framework's error log.
  class ErrorRecorder final : public com::tdnn::common::ErrorRecorder {
   public:
    void RecordError(const std::exception& e) override;
    void RecordError(const std::string& message) override;
    void RecordError(const std::string& message, const std::exception& e) override;
  };

  static constexpr size_t kRecordsPerFrame = 100;

  void Init() override;
  void UnInit() override;
  void Update(float dt) override;

  // Producers: any thread.
  void AddLoginCallback(int64_t pid, int64_t uid, bool authStatus, int32_t errorCode);
  void AddDataGetCallback(std::optional<std::string> value, int32_t code);
  void AddUnreadCallback(std::shared_ptr<IdList> ids, std::shared_ptr<IdList> gids, int32_t code);
  void AddPushCallback(int32_t code, int32_t type, std::shared_ptr<com::tdnn::rtm::RTMMessage> message);
  void AddHistoryCallback(int32_t count, int64_t lastId, bool desc, int64_t beginMsec, int64_t endMsec,
                          std::shared_ptr<HistoryMessageList> messages, int32_t errorCode,
                          std::shared_ptr<ChatProxy::HistoryOtherParam> otherParam);
  void AddMsgIdHistoryCallback(int32_t count, int64_t lastId, bool desc, int64_t beginMsec, int64_t endMsec,
                               std::shared_ptr<HistoryMessageList> messages, int32_t errorCode,
                               std::shared_ptr<ChatProxy::HistoryByMessageIdOtherParam> otherParam);
  void AddTranslateCallback(std::shared_ptr<com::tdnn::rtm::TranslatedInfo> msg, int32_t code, std::string mid,
                            int32_t mark);
  void AddEnterRoomCallback(int32_t errorCode, int64_t roomId);
  void AddEnterRoomsCallback(int32_t errorCode, std::shared_ptr<IdList> roomIds);
  void AddRoomsLastMsgCallback(int32_t errorCode, std::shared_ptr<HistoryMessageMap> msgDic);
  void AddConversationCallback(std::shared_ptr<ConversationList> cons, int32_t code, bool isP2P);
  void AddRemoveSessionCallback(int32_t code, int64_t uid);
  void AddChatCountCallback(int32_t errcode, int32_t count, int64_t peerUid, int64_t beginMsec, int64_t endMsec,
                            int32_t sdkType, int32_t unReadCountType, int32_t timeout);
  void AddClientStatusDataCallback(int32_t status);
  void AddThreadTest1(int32_t num);
  void AddThreadTest2(int32_t num);

  // Main thread.
  void ClearCallback() { m_datas.Clear(); }
  ChatRecordQueue<BaseData>& GetDatas() { return m_datas; }
  // Raises at most kRecordsPerFrame queued records as Lua events.
  void UpdateCallback();

  int32_t ThreadTestNum1() const { return m_threadTestNum1; }
  int32_t ThreadTestNum2() const { return m_threadTestNum2; }

 private:
  void Raise(const BaseData& record);

  ChatRecordQueue<BaseData> m_datas;
  int32_t m_threadTestNum1 = 0;
  int32_t m_threadTestNum2 = 0;
};

// The game's push processor: turns pushes and session events into records of ChatModule.
// Every login makes a new one, which retires the earlier ones: a retired processor of the
// same user still forwards pushes and room kick-outs, one of another user nothing.
class ChatQuestProcessor final : public com::tdnn::rtm::RTMQuestProcessor {
 public:
  using Message = std::shared_ptr<com::tdnn::rtm::RTMMessage>;

  explicit ChatQuestProcessor(int64_t uid);

  // Processors made so far, and the user of the newest.
  static inline std::atomic<int32_t> s_InstanceId{0};
  static inline std::atomic<int64_t> s_Uid{0};

  bool IsValid() const { return m_InstanceId == s_InstanceId.load(); }
  bool IsSameUid() const { return m_Uid == s_Uid.load(); }
  // The processor's diagnostic hook; writes nothing.
  static void LogRtm(const std::string&) {}

  void SessionClosed(int32_t ClosedByErrorCode) override;
  bool ReloginWillStart(int32_t lastErrorCode, int32_t retriedCount) override;
  void ReloginCompleted(bool successful, bool retryAgain, int32_t errorCode, int32_t retriedCount) override;
  void ClientStatusChanged(com::tdnn::rtm::RTMClientStatus status) override;
  void Kickout() override;
  void KickoutRoom(int64_t roomId) override;
  void PushMessage(Message message) override { Forward(1, std::move(message)); }
  void PushChat(Message message) override { Forward(1, std::move(message)); }
  void PushCmd(Message message) override { Forward(1, std::move(message)); }
  void PushGroupMessage(Message message) override { Forward(2, std::move(message)); }
  void PushGroupChat(Message message) override { Forward(2, std::move(message)); }
  void PushGroupCmd(Message message) override { Forward(2, std::move(message)); }
  void PushRoomMessage(Message message) override { Forward(3, std::move(message)); }
  void PushRoomChat(Message message) override { Forward(3, std::move(message)); }
  void PushRoomCmd(Message message) override { Forward(3, std::move(message)); }
  void PushBroadcastMessage(Message message) override { Forward(4, std::move(message)); }
  void PushBroadcastChat(Message message) override { Forward(4, std::move(message)); }
  void PushBroadcastCmd(Message message) override { Forward(4, std::move(message)); }

  int32_t InstanceId() const { return m_InstanceId; }
  int64_t Uid() const { return m_Uid; }

  // Back to a fresh process's counters (the process reset).
  static void ResetCounters() {
    s_InstanceId.store(0);
    s_Uid.store(0);
  }

 private:
  void Forward(int32_t scope, Message message);
  // The push record with the code, under the processor's lock.
  void Push(int32_t code, int32_t type, Message message);

  int32_t m_InstanceId = 0;
  int64_t m_Uid = 0;
  std::mutex m_lock;
};

}  // namespace Lumora::GameFramework
