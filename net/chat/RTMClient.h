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
#include "net/rpc/ErrorRecorder.h"
#include "net/rpc/Value.h"

namespace com::tdnn {
class WebSocketClient;
}

namespace com::tdnn::rtm {

using AuthDelegate = std::function<void(int64_t projectId, int64_t uid, bool successful, int32_t errorCode)>;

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
