// RTMClient: one user's session with the chat service. It owns one gate connection at a time,
// logs in over it ("auth"), retries a failed login on a backup endpoint and then on the gate
// addresses the login token carries, logs in again with a back-off after a lost connection,
// and closes or logs out ("bye"). Pushes and session events go through its master processor.
//
// Index: AuthStatusInfo, AutoReloginInfo, LoginRetryInfo, RTMClient (obtaining, logging in,
// relogin, closing, token addresses, file messages).
//
// Threads and lifetime: the public operations, the gate's notifications and answers run on the
// main thread; status changes and the success reply of a Login on a connected client are posted
// to the RPC worker pool. interLocker (recursive) guards the login state; what the gate's
// handlers read without it is atomic. Clients are shared-owned: the control centre keeps them,
// an open gate keeps its client alive, and each handler holds its client for the length of its
// call. Every notification and "auth" answer is bound to the gate it came from; those of a gate
// that was replaced since are ignored. The token never reaches a log line or a report.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "net/chat/RTMConfig.h"
#include "net/chat/RTMMasterProcessor.h"
#include "net/chat/RTMMessage.h"
#include "net/chat/RTMQuestProcessor.h"
#include "net/rpc/Callbacks.h"
#include "net/rpc/ErrorRecorder.h"
#include "net/rpc/Message.h"
#include "net/rpc/Value.h"

namespace com::tdnn {
class WebSocketClient;
}

namespace com::tdnn::rtm {

using AuthDelegate = std::function<void(int64_t projectId, int64_t uid, bool successful, int32_t errorCode)>;

// The queries' callbacks: results first, the error code last; null lists, maps and infos are none.
using HistoryMessageDelegate = std::function<void(int32_t count, int64_t lastCursorId, int64_t beginMsec,
                                                  int64_t endMsec, std::shared_ptr<HistoryMessageList> messages,
                                                  int32_t errorCode)>;
using DoneDelegate = std::function<void(int32_t errorCode)>;
using CountDelegate = std::function<void(int32_t count, int32_t errorCode)>;
using IdList = std::vector<int64_t>;
using UnreadDelegate =
    std::function<void(std::shared_ptr<IdList> p2p, std::shared_ptr<IdList> group, int32_t errorCode)>;
using ConversationDelegate = std::function<void(std::shared_ptr<ConversationList> conversations, int32_t errorCode)>;
using RoomMessageDelegate = std::function<void(std::shared_ptr<HistoryMessageMap> messages, int32_t errorCode)>;
using TranslateDelegate = std::function<void(std::shared_ptr<TranslatedInfo> info, int32_t errorCode)>;
using DataGetDelegate = std::function<void(std::optional<std::string> value, int32_t errorCode)>;

// The target language of a translation, as the scripts number it.
enum class TranslateLanguage : int32_t {
  ar, nl, en, fr, de, el, id, it, ja, ko, no, pl, pt, ru, es, sv, tl, th, tr, vi, zh_cn, zh_tw, None
};

class RTMClient : public std::enable_shared_from_this<RTMClient> {
  struct Passkey {};

 public:
  using ClientStatus = RTMClientStatus;
  using Attrs = std::map<std::string, std::string>;

  static constexpr int32_t kTokenGatePort = 13322;
  static constexpr size_t kTokenMaskLength = 33;
  // The head of the login's version text: platform, transport, product.
  static constexpr const char* kClientTag = "linux-websocket-cobaltharbor-";
  static const std::set<int32_t> reloginStopCodes;

  struct AuthStatusInfo {
    // One entry per distinct delegate added; called in the order they joined.
    std::vector<std::shared_ptr<AuthDelegate>> authDelegates;
    std::string token;
    int64_t ts = 0;
    std::optional<Attrs> attr;
    std::string lang;
    int32_t remainedTimeout = 0;
    int64_t lastActionMsecTimeStamp = 0;
  };

  struct AutoReloginInfo {
    bool disabled = true;
    bool canRelogin = false;
    int32_t reloginCount = 0;
    int32_t lastErrorCode = 0;
    int64_t lastReloginMS = 0;
    std::string token;
    int64_t ts = 0;
    std::optional<Attrs> attr;
    std::string lang;

    void Login();
    void LoginSuccessful();
    void Disable();
  };

  struct LoginRetryInfo {
    std::optional<std::string> backupEndpoint;
    bool usingBackupEndpoint = false;
    std::optional<std::vector<std::string>> gameIpList;
    int32_t gameIpIndex = 0;
    int32_t gameIpRetriedCount = 0;
  };

  // The client of that project and user, made and registered when there is none; a client
  // found again forgets its backup and token addresses and takes the new relogin setting (the
  // endpoint is then ignored). Throws common::FormatException for a non-numeric port.
  static std::shared_ptr<RTMClient> getInstance(const std::string& endpoint, int64_t projectId, int64_t uid,
                                                std::shared_ptr<RTMQuestProcessor> serverPushProcessor,
                                                bool autoRelogin);
  RTMClient(Passkey, const std::string& endpoint, int64_t projectId, int64_t uid,
            std::shared_ptr<RTMQuestProcessor> serverPushProcessor, bool autoRelogin);
  ~RTMClient();
  RTMClient(const RTMClient&) = delete;
  RTMClient& operator=(const RTMClient&) = delete;

  void setQuestProcessor(std::shared_ptr<RTMQuestProcessor> serverPushProcessor);
  void SetBackupEndpoint(const std::string& endpoint);

  // Always true. Timeout in seconds; 0: the connect and quest parts of the default budget.
  bool Login(AuthDelegate callback, const std::string& token, int timeout = 0);
  bool Login(AuthDelegate callback, const std::string& token, std::optional<Attrs> attr, int64_t ts,
             const std::string& lang, int timeout);

  ClientStatus Status() const;
  int64_t Uid() const { return uid; }
  int64_t ProjectId() const { return projectId; }
  bool ConnectionIsAlive();
  bool CheckRelogin();
  void StartRelogin();

  // Seconds of a login's connect and quest parts; 0: the global value.
  std::atomic<int32_t> ConnectTimeout{0};
  std::atomic<int32_t> QuestTimeout{0};

  void Close(bool disableRelogin, bool waitConnectingCannelled);
  void Close(bool waitConnectingCannelled = true) { Close(true, waitConnectingCannelled); }
  void AsyncClose(bool disableRelogin) { Close(disableRelogin, false); }
  void AsyncClose() { Close(true, false); }
  void Bye(bool async = true);

  // Gate addresses carried in a login token; none when it carries none or cannot be read.
  static std::optional<std::vector<std::string>> GetIPFromToken(
      const std::string& token, const std::shared_ptr<common::ErrorRecorder>& errorRecorder);
  // Throws std::invalid_argument for odd length or a character that is not hexadecimal.
  static std::vector<uint8_t> HexToByteArray(const std::string& hex);

  // File messages and bodies.
  // Throws std::invalid_argument for a null value.
  static bool CheckBinaryType(const common::Value* value);
  static void BuildFileInfo(BaseMessage& message, const std::shared_ptr<common::ErrorRecorder>& errorRecorder);
  static void ParseFileMessage(BaseMessage& message, const std::shared_ptr<common::ErrorRecorder>& errorRecorder);
  static void ParseFileAttrs(BaseMessage& message, const std::shared_ptr<common::ErrorRecorder>& errorRecorder);

  // Reports the endpoint's problems; throws common::FormatException for a non-numeric port.
  static void adjustEndpoint(const std::string& endpoint, const std::shared_ptr<common::ErrorRecorder>& recorder);

  // ---- queries (RTMClientQueries.cpp) ----
  // Each sends one two-way quest when the client is Connected and returns whether it went out.
  // A quest the gate refuses is reported by the gate through the callback; without a gate the
  // callback gets InvalidConnection from a worker thread (when triggerCallbackIfAsyncMethodReturnFalse).
  // Timeouts in seconds, 0: the engine's default. Message-type lists are sent only when given.
  enum class TranslateType : int32_t { Chat = 0, Mail = 1 };
  enum class ProfanityType : int32_t { Off = 0, Stop = 1, Censor = 2 };
  using MTypes = std::optional<std::vector<uint8_t>>;
  static const std::vector<uint8_t> chatMTypes;     // 30, 32, 40, 41, 42, 50
  static const std::vector<uint8_t> newChatMTypes;  // 30

  bool GetGroupMessage(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count, int64_t beginMsec,
                       int64_t endMsec, int64_t lastId, MTypes mtypes = std::nullopt, int timeout = 0);
  bool GetGroupMessageByMessageId(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count,
                                  int64_t messageId, int64_t beginMsec, int64_t endMsec, MTypes mtypes = std::nullopt,
                                  int timeout = 0);
  bool GetRoomMessage(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count, int64_t beginMsec,
                      int64_t endMsec, int64_t lastId, MTypes mtypes = std::nullopt, int timeout = 0);
  bool GetRoomMessageByMessageId(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count,
                                 int64_t messageId, int64_t beginMsec, int64_t endMsec, MTypes mtypes = std::nullopt,
                                 int timeout = 0);
  bool GetP2PMessage(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count, int64_t beginMsec,
                     int64_t endMsec, int64_t lastId, MTypes mtypes = std::nullopt, int timeout = 0);
  bool GetP2PMessageByMessageId(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count,
                                int64_t messageId, int64_t beginMsec, int64_t endMsec, MTypes mtypes = std::nullopt,
                                int timeout = 0);
  bool GetGroupMessageCount(CountDelegate callback, int64_t groupId, int64_t beginMsec, int64_t endMsec,
                            MTypes mtypes = std::nullopt, int timeout = 0);
  bool GetRoomMessageCount(CountDelegate callback, int64_t roomId, int64_t beginMsec, int64_t endMsec,
                           MTypes mtypes = std::nullopt, int timeout = 0);
  bool GetP2PMessageCount(CountDelegate callback, int64_t peerUid, int64_t beginMsec, int64_t endMsec,
                          MTypes mtypes = std::nullopt, int timeout = 0);
  bool GetUnread(UnreadDelegate callback, bool clear = false, int timeout = 0);
  bool ClearUnread(DoneDelegate callback, int timeout = 0);
  bool RemoveSession(DoneDelegate callback, int64_t toUid, bool oneway = false, int timeout = 0);
  bool GetP2PConversationList(ConversationDelegate callback, MTypes mTypes = std::nullopt, int64_t startTime = 0,
                              int timeout = 0);
  bool GetGroupConversationList(ConversationDelegate callback, MTypes mTypes = std::nullopt, int64_t startTime = 0,
                                int timeout = 0);
  bool EnterRoom(DoneDelegate callback, int64_t roomId, int timeout = 0);
  bool EnterRooms(DoneDelegate callback, const std::set<int64_t>& roomIds, int timeout = 0);
  bool EnterRooms(DoneDelegate callback, const std::vector<int64_t>& roomIds, int timeout = 0);
  bool LeaveRoom(DoneDelegate callback, int64_t roomId, int timeout = 0);
  bool GetUserRoomLastMessage(RoomMessageDelegate callback, std::optional<std::vector<int64_t>> mtypes = std::nullopt,
                              int timeout = 0);
  bool Translate(TranslateDelegate callback, const std::string& text, const std::string& destinationLanguage,
                 const std::string& sourceLanguage = "", TranslateType type = TranslateType::Chat,
                 ProfanityType profanity = ProfanityType::Off, int timeout = 0);
  bool DataGet(DataGetDelegate callback, const std::string& key, int timeout = 0);
  bool DataSet(DoneDelegate callback, const std::string& key, const std::string& value, int timeout = 0);

  // The shortcuts with the chat message types filled in.
  bool GetGroupChat(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count, int64_t beginMsec,
                    int64_t endMsec, int64_t lastId, int timeout = 0);
  bool GetRoomChat(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count, int64_t beginMsec,
                   int64_t endMsec, int64_t lastId, int timeout = 0);
  bool GetP2PChat(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count, int64_t beginMsec,
                  int64_t endMsec, int64_t lastId, int timeout = 0);
  bool GetGroupChatByMessageId(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count,
                               int64_t messageId, int64_t beginMsec, int64_t endMsec, int timeout = 0);
  bool GetRoomChatByMessageId(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count, int64_t messageId,
                              int64_t beginMsec, int64_t endMsec, int timeout = 0);
  bool GetP2PChatByMessageId(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count,
                             int64_t messageId, int64_t beginMsec, int64_t endMsec, int timeout = 0);
  bool GetGroupChatCount(CountDelegate callback, int64_t groupId, int64_t beginMsec, int64_t endMsec, int timeout = 0);
  bool GetRoomChatCount(CountDelegate callback, int64_t roomId, int64_t beginMsec, int64_t endMsec, int timeout = 0);
  bool GetP2PChatCount(CountDelegate callback, int64_t peerUid, int64_t beginMsec, int64_t endMsec, int timeout = 0);

  // "zh-CN", "zh-TW", "" for None, else the value's own name.
  static std::string GetTranslatedLanguage(TranslateLanguage language);

  // The answer decoders; each throws on an answer it cannot read.
  static HistoryMessageResult BuildHistoryMessageResult(int64_t toId, const proto::Answer& answer);
  // [1] of each message is a direction: 1 sent by this user, 2 by the peer.
  static void AdjustP2PDirection(HistoryMessageResult& result, int64_t uid, int64_t peerUid);
  // Fills out as it goes, so that a failure leaves what was read.
  static void BuildConversationList(const proto::Answer& answer, bool p2p, int64_t uid, ConversationList& out);
  static void BuildRoomLastMessages(const proto::Answer& answer, HistoryMessageMap& out);
  static void BuildTranslatedInfo(const proto::Answer& answer, TranslatedInfo& out);

  // Tests and diagnostics.
  std::shared_ptr<RTMMasterProcessor> MasterProcessor() const { return processor; }
  std::shared_ptr<WebSocketClient> Gate() const;
  std::string GateEndpoint() const;
  int64_t RtmGateConnectionId() const { return rtmGateConnectionId.load(); }
  std::optional<AutoReloginInfo> ReloginInfo() const;
  LoginRetryInfo RetryInfo() const;
  int64_t ClientHashCode() const { return clientHashCode; }

 private:
  void reset(std::shared_ptr<RTMQuestProcessor> serverPushProcessor, bool autoRelogin);
  void BuildRtmGateClient(const std::optional<std::string>& endpoint);
  void ConnectedCallback(const std::shared_ptr<WebSocketClient>& gate);
  void ClosedCallback(const std::shared_ptr<WebSocketClient>& gate);
  void Auth(const std::shared_ptr<WebSocketClient>& gate);
  void AuthFinish(bool authStatus, int32_t errorCode);
  bool ReloginWithBackupEndpoint(const std::shared_ptr<AuthStatusInfo>& login);
  bool ReloginWithIP(const std::shared_ptr<AuthStatusInfo>& login);
  void RetryLogin(const std::shared_ptr<AuthStatusInfo>& login);
  void ReloginCallback(bool successful, int32_t errorCode);
  void StartNextRelogin();
  void PostStatusChanged(ClientStatus status);
  bool IsCurrentGate(const std::shared_ptr<WebSocketClient>& gate) const;
  // The connect part of a login's budget, each gate's connect limit (real time).
  std::chrono::milliseconds ConnectLimit() const;
  void Report(const std::string& message) const;
  // Sends a query quest with its answer step; onFailure(code) gives the failure results.
  bool SendQuery(proto::Quest& quest, AnswerDelegate answerStep, const std::function<void(int32_t)>& onFailure,
                 int timeout);
  bool HistoryQuery(const char* method, const char* idKey, bool byMessageId, bool p2p, HistoryMessageDelegate callback,
                    int64_t id, bool desc, int count, int64_t messageIdOrLastId, int64_t beginMsec, int64_t endMsec,
                    const MTypes& mtypes, int timeout);
  bool CountQuery(const char* method, const char* idKey, CountDelegate callback, int64_t id, int64_t beginMsec,
                  int64_t endMsec, const MTypes& mtypes, int timeout);
  bool DoneQuery(proto::Quest& quest, DoneDelegate callback, int timeout);
  bool ConversationQuery(const char* method, bool p2p, ConversationDelegate callback, const MTypes& mTypes,
                         int64_t startTime, int timeout);

  mutable std::recursive_mutex interLocker;
  const int64_t projectId;
  const int64_t uid;
  const int64_t clientHashCode;
  ClientStatus status = ClientStatus::Closed;
  std::atomic<bool> requireClose{false};
  // The manual-reset event of the login in progress.
  std::mutex syncMutex;
  std::condition_variable syncCv;
  bool syncSet = true;
  std::shared_ptr<RTMMasterProcessor> processor;
  std::shared_ptr<WebSocketClient> rtmGate;
  // Gates replaced while their close was still under way: kept until their close notice.
  std::vector<std::shared_ptr<WebSocketClient>> retiredGates;
  std::atomic<int64_t> rtmGateConnectionId{0};
  std::shared_ptr<AuthStatusInfo> authStatsInfo;
  std::optional<AutoReloginInfo> autoReloginInfo;
  std::shared_ptr<RegressiveStrategy> regressiveStrategy;
  std::shared_ptr<common::ErrorRecorder> errorRecorder;
  LoginRetryInfo loginRetryInfo;
  // Held while the current gate is open: an open gate keeps its client alive.
  std::shared_ptr<RTMClient> keepAlive;
  const WebSocketClient* keepAliveGate = nullptr;  // the gate whose close lets it go
};

}  // namespace com::tdnn::rtm
