// RTMClient: obtaining a client, the gate, login and its retries, relogin, closing.
#include "net/chat/RTMClient.h"

#include <charconv>
#include <stdexcept>

#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/Utf.h"
#include "engine/WebSocket.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/MsgUnpacker.h"
#include "net/rpc/RpcErrorCode.h"
#include "net/rpc/WebSocketClient.h"

namespace com::tdnn::rtm {

const std::set<int32_t> RTMClient::reloginStopCodes = {20013,  200001, 200002, 200021, 200024,
                                                       200025, 200026, 200027, 200049};

namespace {

std::mutex& InstanceLocker() {
  static std::mutex instanceLocker;
  return instanceLocker;
}

bool HasScheme(const std::string& endpoint) {
  return endpoint.starts_with("ws://") || endpoint.starts_with("wss://");
}

bool AcceptedPort(int port) { return port == 13321 || port == 13322 || port == 13325; }

// A whole decimal number (optional sign), as the port of a host-and-port endpoint.
int ParsePort(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
    throw common::FormatException("Input string was not in a correct format.");
  }
  return value;
}

int64_t IdentityHash(const void* p) {
  return static_cast<int64_t>((reinterpret_cast<uintptr_t>(p) >> 4) & 0x7fffffff);
}

}  // namespace

// ---- relogin records ----------------------------------------------------------------------------

void RTMClient::AutoReloginInfo::Login() {
  if (disabled) {
    disabled = false;
    reloginCount = 0;
    lastErrorCode = 0;
  } else if (canRelogin) {
    ++reloginCount;
  }
  lastReloginMS = ClientEngine::GetCurrentMilliseconds();
}

void RTMClient::AutoReloginInfo::LoginSuccessful() {
  canRelogin = true;
  reloginCount = 0;
  lastErrorCode = 0;
}

void RTMClient::AutoReloginInfo::Disable() {
  disabled = true;
  canRelogin = false;
}

// ---- obtaining a client ---------------------------------------------------------------------------

std::shared_ptr<RTMClient> RTMClient::getInstance(const std::string& endpoint, int64_t projectId, int64_t uid,
                                                  std::shared_ptr<RTMQuestProcessor> serverPushProcessor,
                                                  bool autoRelogin) {
  std::lock_guard guard(InstanceLocker());
  if (std::shared_ptr<RTMClient> client = RTMControlCenter::FetchClient(projectId, uid)) {
    client->reset(std::move(serverPushProcessor), autoRelogin);
    return client;
  }
  auto client = std::make_shared<RTMClient>(Passkey{}, endpoint, projectId, uid, std::move(serverPushProcessor),
                                            autoRelogin);
  {
    std::lock_guard lock(client->interLocker);
    client->BuildRtmGateClient(endpoint);
  }
  RTMControlCenter::AddClient(projectId, uid, client);
  return client;
}

RTMClient::RTMClient(Passkey, const std::string&, int64_t projectId_, int64_t uid_,
                     std::shared_ptr<RTMQuestProcessor> serverPushProcessor, bool autoRelogin)
    : projectId(projectId_),
      uid(uid_),
      clientHashCode(IdentityHash(this)),
      processor(std::make_shared<RTMMasterProcessor>()),
      errorRecorder(RTMConfig::errorRecorder) {
  processor->SetProcessor(std::move(serverPushProcessor));
  if (errorRecorder) processor->SetErrorRecorder(errorRecorder);
  if (autoRelogin) {
    autoReloginInfo = AutoReloginInfo{};
    regressiveStrategy = RTMConfig::globalRegressiveStrategy;
  }
}

RTMClient::~RTMClient() = default;

void RTMClient::reset(std::shared_ptr<RTMQuestProcessor> serverPushProcessor, bool autoRelogin) {
  std::lock_guard lock(interLocker);
  processor->SetProcessor(std::move(serverPushProcessor));
  if (errorRecorder) processor->SetErrorRecorder(errorRecorder);
  if (autoRelogin) {
    autoReloginInfo = AutoReloginInfo{};
    regressiveStrategy = RTMConfig::globalRegressiveStrategy;
  } else {
    autoReloginInfo.reset();
    regressiveStrategy.reset();
  }
  loginRetryInfo = LoginRetryInfo();
}

void RTMClient::setQuestProcessor(std::shared_ptr<RTMQuestProcessor> serverPushProcessor) {
  std::lock_guard lock(interLocker);
  processor->SetProcessor(std::move(serverPushProcessor));
}

void RTMClient::SetBackupEndpoint(const std::string& endpoint) {
  std::lock_guard lock(interLocker);
  loginRetryInfo.backupEndpoint = endpoint;
}

RTMClient::ClientStatus RTMClient::Status() const {
  std::lock_guard lock(interLocker);
  return status;
}

bool RTMClient::ConnectionIsAlive() { return processor->ConnectionIsAlive(); }

std::shared_ptr<WebSocketClient> RTMClient::Gate() const {
  std::lock_guard lock(interLocker);
  return rtmGate;
}

std::string RTMClient::GateEndpoint() const {
  std::lock_guard lock(interLocker);
  return rtmGate ? rtmGate->Endpoint() : std::string();
}

std::optional<RTMClient::AutoReloginInfo> RTMClient::ReloginInfo() const {
  std::lock_guard lock(interLocker);
  return autoReloginInfo;
}

RTMClient::LoginRetryInfo RTMClient::RetryInfo() const {
  std::lock_guard lock(interLocker);
  return loginRetryInfo;
}

void RTMClient::Report(const std::string& message) const {
  if (errorRecorder) errorRecorder->RecordError(message);
}

// ---- endpoints and the gate -------------------------------------------------------------------------

void RTMClient::adjustEndpoint(const std::string& endpoint, const std::shared_ptr<common::ErrorRecorder>& recorder) {
  const auto report = [&](const std::string& message) {
    if (recorder) recorder->RecordError(message);
  };
  if (HasScheme(endpoint)) {
    const std::optional<engine::WebSocketAddress> address = engine::ParseWebSocketAddress(endpoint);
    if (!address) {
      report("Invalid RTM client websocket endpoint: " + endpoint);
      return;
    }
    const int defaultPort = address->secure ? 443 : 80;
    if (address->port != defaultPort && !AcceptedPort(address->port)) {
      report("Invalid RTM client endpoint: " + endpoint + " (invalid port)");
    }
    return;
  }
  const size_t colon = endpoint.rfind(':');
  if (colon == std::string::npos || colon < 1) {
    report("Invalid RTM client endpoint: " + endpoint);
    return;
  }
  std::string_view portText = std::string_view(endpoint).substr(colon + 1);
  portText = portText.substr(0, portText.find('/'));
  if (!AcceptedPort(ParsePort(portText))) report("Invalid RTM client endpoint: " + endpoint + " (invalid port)");
}

// Under interLocker.
void RTMClient::BuildRtmGateClient(const std::optional<std::string>& endpoint) {
  std::string address;
  if (endpoint) {
    adjustEndpoint(*endpoint, errorRecorder);
    address = HasScheme(*endpoint) ? *endpoint : "wss://" + *endpoint;
  } else {
    address = rtmGate->Endpoint();
  }
  std::shared_ptr<WebSocketClient> gate = WebSocketClient::Create(address, true, ConnectLimit());
  if (errorRecorder) gate->SetErrorRecorder(errorRecorder);
  gate->SetQuestProcessor(processor);
  const std::weak_ptr<RTMClient> weakSelf = weak_from_this();
  const std::weak_ptr<WebSocketClient> weakGate = gate;
  gate->SetConnectionConnectedDelegate([weakSelf, weakGate] {
    const auto self = weakSelf.lock();
    const auto g = weakGate.lock();
    if (self && g) self->ConnectedCallback(g);
  });
  gate->SetConnectionCloseDelegate([weakSelf, weakGate] {
    const auto self = weakSelf.lock();
    const auto g = weakGate.lock();
    if (self && g) self->ClosedCallback(g);
  });
  // A replaced gate still closing is kept until its close notice, which is then ignored.
  if (rtmGate && rtmGate->Status() != WebSocketClient::ClientStatus::Closed) retiredGates.push_back(rtmGate);
  rtmGate = std::move(gate);
}

std::chrono::milliseconds RTMClient::ConnectLimit() const {
  const int32_t seconds = ConnectTimeout.load() != 0 ? ConnectTimeout.load() : RTMConfig::globalConnectTimeoutSeconds;
  return std::chrono::seconds(seconds);
}

bool RTMClient::IsCurrentGate(const std::shared_ptr<WebSocketClient>& gate) const {
  std::lock_guard lock(interLocker);
  return gate == rtmGate;
}

void RTMClient::PostStatusChanged(ClientStatus changed) {
  const std::shared_ptr<RTMMasterProcessor> master = processor;
  ClientEngine::RunTask([master, changed] { master->ClientStatusChanged(changed); });
}

// ---- login ----------------------------------------------------------------------------------------

bool RTMClient::Login(AuthDelegate callback, const std::string& token, int timeout) {
  return Login(std::move(callback), token, std::nullopt, 0, "", timeout);
}

bool RTMClient::Login(AuthDelegate callback, const std::string& token, std::optional<Attrs> attr, int64_t ts,
                      const std::string& lang, int timeout) {
  std::shared_ptr<WebSocketClient> connect;
  {
    std::lock_guard lock(interLocker);
    switch (status) {
      case ClientStatus::Connecting:
        authStatsInfo->authDelegates.push_back(std::make_shared<AuthDelegate>(std::move(callback)));
        return true;
      case ClientStatus::Connected: {
        const int64_t pid = projectId, id = uid;
        ClientEngine::RunTask([callback = std::move(callback), pid, id] {
          if (callback) callback(pid, id, true, 0);
        });
        return true;
      }
      case ClientStatus::Closed: break;
    }
    PostStatusChanged(ClientStatus::Connecting);
    status = ClientStatus::Connecting;
    {
      std::lock_guard sync(syncMutex);
      syncSet = false;
    }
    requireClose.store(false);
    if (autoReloginInfo) autoReloginInfo->Login();
    auto login = std::make_shared<AuthStatusInfo>();
    login->authDelegates.push_back(std::make_shared<AuthDelegate>(std::move(callback)));
    login->token = token;
    login->ts = ts;
    login->attr = std::move(attr);
    login->lang = lang;
    login->remainedTimeout = timeout;
    if (timeout == 0) {
      login->remainedTimeout =
          (ConnectTimeout.load() != 0 ? ConnectTimeout.load() : RTMConfig::globalConnectTimeoutSeconds) +
          (QuestTimeout.load() != 0 ? QuestTimeout.load() : RTMConfig::globalQuestTimeoutSeconds);
    }
    login->lastActionMsecTimeStamp = ClientEngine::GetCurrentMilliseconds();
    authStatsInfo = std::move(login);
    // A fresh gate to the same address when the earlier attempt's is still closing, or when the
    // connect part of the budget changed since the gate was made.
    if (rtmGate->Status() != WebSocketClient::ClientStatus::Closed ||
        rtmGate->Socket().Options().connectTimeout != ConnectLimit()) {
      BuildRtmGateClient(std::nullopt);
    }
    connect = rtmGate;
  }
  connect->AsyncConnect();
  return true;
}

void RTMClient::ConnectedCallback(const std::shared_ptr<WebSocketClient>& gate) {
  {
    std::lock_guard lock(interLocker);
    if (gate != rtmGate) return;
    keepAlive = shared_from_this();
    keepAliveGate = gate.get();
  }
  if (requireClose.load()) {
    AuthFinish(false, RpcErrorCode::ConnectionClosed);
    return;
  }
  rtmGateConnectionId.store(uid);
  RTMControlCenter::RegisterSession(uid, shared_from_this());
  Auth(gate);
}

void RTMClient::Auth(const std::shared_ptr<WebSocketClient>& gate) {
  proto::Quest quest("auth");
  int32_t timeout = 0;
  {
    std::lock_guard lock(interLocker);
    if (!authStatsInfo) return;
    const int64_t now = ClientEngine::GetCurrentMilliseconds();
    const auto elapsed = static_cast<int32_t>(now - authStatsInfo->lastActionMsecTimeStamp);
    authStatsInfo->remainedTimeout -= elapsed / 1000;
    authStatsInfo->lastActionMsecTimeStamp = now;
    timeout = authStatsInfo->remainedTimeout;
    if (timeout > 0 && !requireClose.load()) {
      processor->SetUid(uid);
      quest.Param("pid", static_cast<int64_t>(projectId));
      quest.Param("uid", static_cast<int64_t>(uid));
      quest.Param("token", authStatsInfo->token);
      if (authStatsInfo->ts != 0) {
        quest.Param("ts", static_cast<int64_t>(authStatsInfo->ts));
        quest.Param("authv", static_cast<int32_t>(2));
      }
      quest.Param("version", std::string(kClientTag) + RTMConfig::SDKVersion + " hashcode:" +
                                 std::to_string(clientHashCode));
      if (!authStatsInfo->lang.empty()) quest.Param("lang", authStatsInfo->lang);
      if (authStatsInfo->attr && !authStatsInfo->attr->empty()) {
        common::ValueMap attrs;
        for (const auto& [k, v] : *authStatsInfo->attr) attrs.Add(k, v);
        quest.Param("attrs", std::move(attrs));
      }
    }
  }
  if (timeout <= 0) {
    AuthFinish(false, RpcErrorCode::Timeout);
    return;
  }
  if (requireClose.load()) {
    AuthFinish(false, RpcErrorCode::ConnectionClosed);
    return;
  }
  const std::weak_ptr<RTMClient> weakSelf = weak_from_this();
  const std::weak_ptr<WebSocketClient> weakGate = gate;
  // A refused send comes back through the callback, with its code.
  gate->SendQuest(
      quest,
      [weakSelf, weakGate](std::shared_ptr<proto::Answer> answer, int errorCode) {
        const auto self = weakSelf.lock();
        const auto g = weakGate.lock();
        if (!self || !g || !self->IsCurrentGate(g)) return;
        if (self->requireClose.load()) {
          self->AuthFinish(false, RpcErrorCode::ConnectionClosed);
        } else if (errorCode != 0) {
          self->AuthFinish(false, errorCode);
        } else {
          bool ok = false;
          if (answer) {
            const common::Value* v = answer->Payload().Find("ok");
            ok = v && v->IsBool() && v->AsBool();
          }
          self->AuthFinish(ok, 0);
        }
      },
      timeout);
}

void RTMClient::AuthFinish(bool authStatus, int32_t errorCode) {
  std::shared_ptr<AuthStatusInfo> login;
  int64_t connectionId = 0;
  {
    std::lock_guard lock(interLocker);
    if (status != ClientStatus::Connecting) return;
    if (authStatus) {
      PostStatusChanged(ClientStatus::Connected);
      status = ClientStatus::Connected;
    } else {
      PostStatusChanged(ClientStatus::Closed);
      connectionId = rtmGateConnectionId.load();
      status = ClientStatus::Closed;
      rtmGateConnectionId.store(0);
    }
    login = std::move(authStatsInfo);
    if (autoReloginInfo && login) {
      autoReloginInfo->token = login->token;
      autoReloginInfo->ts = login->ts;
      autoReloginInfo->attr = login->attr;
      autoReloginInfo->lang = login->lang;
      if (authStatus && !autoReloginInfo->canRelogin) autoReloginInfo->LoginSuccessful();
    }
    if (!authStatus) rtmGate->Close();
    {
      std::lock_guard sync(syncMutex);
      syncSet = true;
    }
    syncCv.notify_all();
  }
  if (connectionId != 0) RTMControlCenter::UnregisterSession(connectionId);
  if (!requireClose.load() && login) {
    const bool retriable = !authStatus && (errorCode == RpcErrorCode::ConnectionClosed ||
                                           errorCode == RpcErrorCode::Timeout ||
                                           errorCode == RpcErrorCode::InvalidConnection);
    if (!(retriable && (!ReloginWithBackupEndpoint(login) || !ReloginWithIP(login)))) {
      for (const auto& callback : login->authDelegates) {
        try {
          if (*callback) (*callback)(projectId, uid, authStatus, errorCode);
        } catch (const std::exception& e) {
          if (errorRecorder) errorRecorder->RecordError("Login callback exception.", e);
        }
      }
    }
  }
  if (authStatus) processor->BeginCheckPingInterval();
}

void RTMClient::RetryLogin(const std::shared_ptr<AuthStatusInfo>& login) {
  const auto delegates = login->authDelegates;
  Login(
      [delegates](int64_t pid, int64_t id, bool ok, int32_t code) {
        for (const auto& callback : delegates) {
          if (*callback) (*callback)(pid, id, ok, code);
        }
      },
      login->token, login->attr, login->ts, login->lang, login->remainedTimeout);
}

bool RTMClient::ReloginWithBackupEndpoint(const std::shared_ptr<AuthStatusInfo>& login) {
  {
    std::lock_guard lock(interLocker);
    if (!loginRetryInfo.backupEndpoint || loginRetryInfo.usingBackupEndpoint) return true;
    loginRetryInfo.usingBackupEndpoint = true;
    try {
      BuildRtmGateClient(*loginRetryInfo.backupEndpoint);
    } catch (const std::exception& e) {
      if (errorRecorder) errorRecorder->RecordError("Build backup gate failed.", e);
      return true;
    }
  }
  RetryLogin(login);
  return false;
}

bool RTMClient::ReloginWithIP(const std::shared_ptr<AuthStatusInfo>& login) {
  if (login->ts != 0 || !RTMConfig::reloginWithIP) return true;
  {
    std::lock_guard lock(interLocker);
    LoginRetryInfo& r = loginRetryInfo;
    if (r.gameIpList) {
      const auto count = static_cast<int32_t>(r.gameIpList->size());
      r.gameIpIndex = count == 0 ? r.gameIpIndex + 1 : (r.gameIpIndex + 1) % count;
    } else {
      r.gameIpList = GetIPFromToken(login->token, errorRecorder);
      if (!r.gameIpList) return true;
      const auto count = static_cast<int32_t>(r.gameIpList->size());
      r.gameIpIndex = count == 0 ? 0 : engine::Random::Range(0, count);
    }
    const auto count = static_cast<int32_t>(r.gameIpList->size());
    if (r.gameIpRetriedCount >= count) return true;
    ++r.gameIpRetriedCount;
    try {
      BuildRtmGateClient((*r.gameIpList)[static_cast<size_t>(r.gameIpIndex)] + ":" + std::to_string(kTokenGatePort));
    } catch (const std::exception& e) {
      if (errorRecorder) errorRecorder->RecordError("Build token gate failed.", e);
      return true;
    }
  }
  RetryLogin(login);
  return false;
}

// ---- the gate closed --------------------------------------------------------------------------------

void RTMClient::ClosedCallback(const std::shared_ptr<WebSocketClient>& gate) {
  std::shared_ptr<RTMClient> releasedAtEnd;
  bool opened = false;
  bool loginUnderWay = false;
  bool reloginAllowed = false;
  int32_t neverOpenedCode = 0;
  {
    std::lock_guard lock(interLocker);
    if (gate.get() == keepAliveGate) {
      releasedAtEnd = std::move(keepAlive);
      keepAliveGate = nullptr;
    }
    if (gate != rtmGate) {
      // A replaced gate: its notice is not about the current login.
      std::erase(retiredGates, gate);
      return;
    }
    opened = rtmGateConnectionId.load() == uid;
    if (opened) {
      switch (status) {
        case ClientStatus::Closed: rtmGateConnectionId.store(0); break;
        case ClientStatus::Connecting: loginUnderWay = true; break;
        case ClientStatus::Connected:
          PostStatusChanged(ClientStatus::Closed);
          status = ClientStatus::Closed;
          rtmGateConnectionId.store(0);
          break;
      }
    } else if (status == ClientStatus::Connecting && authStatsInfo) {
      // Closed before it ever opened: the pending login ends here and takes the usual retries.
      const int64_t now = ClientEngine::GetCurrentMilliseconds();
      const auto elapsed = static_cast<int32_t>(now - authStatsInfo->lastActionMsecTimeStamp);
      authStatsInfo->remainedTimeout -= elapsed / 1000;
      authStatsInfo->lastActionMsecTimeStamp = now;
      neverOpenedCode =
          authStatsInfo->remainedTimeout <= 0 ? RpcErrorCode::Timeout : RpcErrorCode::InvalidConnection;
    }
    if (autoReloginInfo) {
      reloginAllowed = CheckRelogin();
      autoReloginInfo->lastErrorCode = RpcErrorCode::ConnectionClosed;
    }
  }
  if (opened) {
    if (loginUnderWay) {
      AuthFinish(false, RpcErrorCode::InvalidConnection);
    } else if (reloginAllowed) {
      StartRelogin();
    } else {
      processor->SessionClosed(requireClose.load() ? 0 : RpcErrorCode::UnknownError);
    }
  } else if (neverOpenedCode != 0) {
    AuthFinish(false, neverOpenedCode);
  }
}

// ---- relogin --------------------------------------------------------------------------------------

bool RTMClient::CheckRelogin() {
  std::lock_guard lock(interLocker);
  return autoReloginInfo && !autoReloginInfo->disabled && autoReloginInfo->canRelogin &&
         RTMControlCenter::NetworkStatus() != NetworkType::NetworkType_Unreachable;
}

void RTMClient::StartRelogin() {
  int32_t lastErrorCode = 0, count = 0;
  std::string token, lang;
  std::optional<Attrs> attr;
  int64_t ts = 0;
  {
    std::lock_guard lock(interLocker);
    if (!autoReloginInfo) return;
    lastErrorCode = autoReloginInfo->lastErrorCode;
    count = autoReloginInfo->reloginCount;
  }
  if (!processor->ReloginWillStart(lastErrorCode, count)) {
    processor->SessionClosed(lastErrorCode);
    return;
  }
  {
    std::lock_guard lock(interLocker);
    if (!autoReloginInfo) return;
    BuildRtmGateClient(std::nullopt);
    token = autoReloginInfo->token;
    attr = autoReloginInfo->attr;
    ts = autoReloginInfo->ts;
    lang = autoReloginInfo->lang;
  }
  const std::weak_ptr<RTMClient> weakSelf = weak_from_this();
  Login(
      [weakSelf](int64_t, int64_t, bool successful, int32_t errorCode) {
        if (const auto self = weakSelf.lock()) self->ReloginCallback(successful, errorCode);
      },
      token, attr, ts, lang, 0);
}

void RTMClient::ReloginCallback(bool successful, int32_t errorCode) {
  int32_t count = 0;
  bool connected = false;
  {
    std::lock_guard lock(interLocker);
    if (!autoReloginInfo) return;
    count = autoReloginInfo->reloginCount;
    connected = status == ClientStatus::Connected;
  }
  const auto succeeded = [&](int32_t code) {
    processor->ReloginCompleted(true, false, code, count);
    std::lock_guard lock(interLocker);
    if (autoReloginInfo) autoReloginInfo->LoginSuccessful();
  };
  const auto stopped = [&](int32_t code) {
    processor->ReloginCompleted(false, false, code, count);
    {
      std::lock_guard lock(interLocker);
      if (autoReloginInfo) autoReloginInfo->Disable();
    }
    processor->SessionClosed(code);
  };
  if (successful) {
    succeeded(errorCode);
  } else if (connected || errorCode == 200023) {
    succeeded(0);
  } else if (errorCode == 0) {
    stopped(200027);
  } else if (reloginStopCodes.count(errorCode)) {
    stopped(errorCode);
  } else {
    processor->ReloginCompleted(false, true, errorCode, count);
    {
      std::lock_guard lock(interLocker);
      if (autoReloginInfo) autoReloginInfo->lastErrorCode = errorCode;
    }
    StartNextRelogin();
  }
}

void RTMClient::StartNextRelogin() {
  int32_t count = 0, lastErrorCode = 0;
  std::shared_ptr<RegressiveStrategy> strategy;
  {
    std::lock_guard lock(interLocker);
    if (!autoReloginInfo || !regressiveStrategy) return;
    count = autoReloginInfo->reloginCount;
    lastErrorCode = autoReloginInfo->lastErrorCode;
    strategy = regressiveStrategy;
  }
  if (count < strategy->startConnectFailedCount) {
    StartRelogin();
    return;
  }
  const int32_t n = count - strategy->startConnectFailedCount;
  if (n > strategy->maxRegressvieCount) {
    processor->SessionClosed(lastErrorCode);
    return;
  }
  int64_t delay = static_cast<int64_t>(strategy->maxIntervalSeconds) * 1000;
  if (n < strategy->linearRegressiveCount) {
    delay = strategy->linearRegressiveCount == 0 ? 0 : delay * n / strategy->linearRegressiveCount;
  }
  RTMControlCenter::DelayRelogin(shared_from_this(), ClientEngine::GetCurrentMilliseconds() + delay);
}

// ---- closing --------------------------------------------------------------------------------------

void RTMClient::Close(bool disableRelogin, bool waitConnectingCannelled) {
  // Dropped last, when nothing here touches the client any more.
  std::shared_ptr<RTMClient> releasedAtEnd;
  bool wasConnecting = false;
  std::shared_ptr<WebSocketClient> gate;
  {
    std::lock_guard lock(interLocker);
    if (disableRelogin && autoReloginInfo) {
      setQuestProcessor(std::make_shared<RTMQuestProcessor>());
      autoReloginInfo->Disable();
    }
    // A session closed for good is no longer kept by its gate: the close notice may never come
    // (the frames stop first at exit), and nothing waits for it but a relogin.
    if (!autoReloginInfo || autoReloginInfo->disabled) {
      releasedAtEnd = std::move(keepAlive);
      keepAliveGate = nullptr;
    }
    if (status == ClientStatus::Closed) return;
    requireClose.store(true);
    if (status == ClientStatus::Connected) {
      PostStatusChanged(ClientStatus::Closed);
      status = ClientStatus::Closed;
    } else {
      wasConnecting = true;
    }
    gate = rtmGate;
  }
  if (engine::MainThread::IsCurrent()) {
    gate->Close();
    // Waiting here would hold the very thread whose gate events end the login.
    return;
  }
  // The gate belongs to the main thread.
  RTMCallbackQueue::PostAction([gate] { gate->Close(); });
  if (waitConnectingCannelled && wasConnecting) {
    std::unique_lock sync(syncMutex);
    syncCv.wait(sync, [this] { return syncSet; });
  }
}

void RTMClient::Bye(bool async) {
  if (Status() != ClientStatus::Connected) {
    Close(true, false);
    return;
  }
  std::shared_ptr<WebSocketClient> gate;
  {
    std::lock_guard lock(interLocker);
    if (autoReloginInfo) autoReloginInfo->Disable();
    gate = rtmGate;
  }
  proto::Quest quest("bye");
  if (async) {
    const std::weak_ptr<RTMClient> weakSelf = weak_from_this();
    // A refused send calls back at once, which closes as well.
    gate->SendQuest(
        quest,
        [weakSelf](std::shared_ptr<proto::Answer>, int) {
          if (const auto self = weakSelf.lock()) self->Close(true, true);
        },
        0);
  } else {
    gate->SendQuest(quest, 0);
    Close(true, true);
  }
}

// ---- token addresses --------------------------------------------------------------------------------

std::vector<uint8_t> RTMClient::HexToByteArray(const std::string& hex) {
  if (hex.size() % 2 != 0) throw std::invalid_argument("hexadecimal text of odd length");
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not a hexadecimal character");
  };
  std::vector<uint8_t> bytes(hex.size() / 2);
  for (size_t k = 0; k < bytes.size(); ++k) {
    bytes[k] = static_cast<uint8_t>(digit(hex[2 * k]) << 4 | digit(hex[2 * k + 1]));
  }
  return bytes;
}

std::optional<std::vector<std::string>> RTMClient::GetIPFromToken(
    const std::string& token, const std::shared_ptr<common::ErrorRecorder>& errorRecorder) {
  const std::u16string units = engine::Utf8ToUtf16(token);
  if (units.size() < kTokenMaskLength) return std::nullopt;
  try {
    const std::u16string_view mask = std::u16string_view(units).substr(0, kTokenMaskLength);
    std::vector<uint8_t> bytes = HexToByteArray(engine::Utf16ToUtf8(std::u16string_view(units).substr(kTokenMaskLength)));
    for (size_t i = 0; i < bytes.size(); ++i) {
      const char16_t m = mask[i % kTokenMaskLength];
      if (m > 255) throw std::invalid_argument("token mask character above 255");
      bytes[i] ^= static_cast<uint8_t>(m);
    }
    const common::ValueMap map = msgpack::MsgUnpacker::Unpack(bytes);
    std::vector<std::string> ips;
    for (const auto& [key, value] : map) {
      if (!key.IsString()) throw std::invalid_argument(std::string("gate list key of kind ") + key.KindName());
      if (!value.IsList()) throw std::invalid_argument(std::string("gate list of kind ") + value.KindName());
      for (const common::Value& element : value.AsList()) {
        if (element.Kind() != common::ValueKind::Int32) {
          throw std::invalid_argument(std::string("gate address of kind ") + element.KindName());
        }
        const auto ip = static_cast<uint32_t>(static_cast<int32_t>(element.SignedValue()));
        ips.push_back(std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xff) + "." +
                      std::to_string((ip >> 8) & 0xff) + "." + std::to_string(ip & 0xff));
      }
    }
    return ips;
  } catch (const std::exception& e) {
    if (errorRecorder) errorRecorder->RecordError("Get IP from token error.", e);
    return std::nullopt;
  }
}

}  // namespace com::tdnn::rtm
