// WebSocketClient: one WebSocket connection to a chat gate carrying RPC packets. It sends
// quests and keeps their answer callbacks by sequence number, sends answers, reassembles what
// arrives with its WebSocketReceiver, hands answers to the waiting callbacks and the server's
// quests to its quest processor, and tells its owner when the connection opens and closes.
//
// Main thread only, no lock: the engine's WebSocket raises its events there, so answer
// callbacks and server-quest handlers run inside that dispatch. An exception from an answer
// callback is reported ("Answer callback exception.") and the next packet still goes out.
//
// Pending quests: once a second on the chat clock (ClientEngine), every client fails the
// quests whose deadline has come with Timeout, a callback shared by several of them once per
// sweep; when the connection closes, the owner's close notification comes first, then every
// pending callback fails once with ConnectionClosed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/WebSocket.h"
#include "net/rpc/Callbacks.h"
#include "net/rpc/ErrorRecorder.h"
#include "net/rpc/Message.h"
#include "net/rpc/Singleton.h"
#include "net/rpc/WebSocketReceiver.h"

namespace com::tdnn {

class WebSocketClient : public std::enable_shared_from_this<WebSocketClient> {
  struct Passkey {};

 public:
  enum class ClientStatus { Closed = 0, Closing = 1, Connecting = 2, Connected = 3 };

  struct AnswerCallbackUnit {
    std::shared_ptr<IAnswerCallback> callback;
    uint32_t seqNum = 0;
    int64_t timeoutTime = 0;  // whole seconds on the engine's clock
  };

  using ConnectionConnectedDelegate = std::function<void()>;
  using ConnectionCloseDelegate = std::function<void()>;

  // Throws common::ArgumentException "Invalid endpoint: " + endpoint when it holds no ':'.
  // Never connects; autoConnect changes nothing.
  static std::shared_ptr<WebSocketClient> Create(const std::string& endpoint, bool autoConnect = false);
  // The same with a connect limit of its own instead of SocketOptions()'s.
  static std::shared_ptr<WebSocketClient> Create(const std::string& endpoint, bool autoConnect,
                                                 std::chrono::milliseconds connectTimeout);
  WebSocketClient(Passkey, const std::string& endpoint, const engine::WebSocketOptions& options);
  // Closes a connection still open.
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  void SetConnectionConnectedDelegate(ConnectionConnectedDelegate d) { m_connectConnectedDelegate = std::move(d); }
  void SetConnectionCloseDelegate(ConnectionCloseDelegate d) { m_connectionCloseDelegate = std::move(d); }
  void SetErrorRecorder(std::shared_ptr<common::ErrorRecorder> r) { m_errorRecorder = std::move(r); }
  void SetQuestProcessor(std::shared_ptr<IQuestProcessor> p) { m_questProcessor = std::move(p); }

  const std::string& Endpoint() const { return m_endpoint; }
  ClientStatus Status() const;

  // Only from Closed.
  void AsyncConnect();
  // While connecting the owner hears of the close at once (and a socket that opens later is
  // closed again without a second notification); otherwise through the close event.
  void Close();

  // False after calling the callback's OnException (QuestEncodeFailed when the quest cannot be
  // written, InvalidConnection when closed), true once sent. Timeout in seconds, 0: the
  // engine's globalQuestTimeoutSeconds.
  bool SendQuest(proto::Quest& quest, std::shared_ptr<IAnswerCallback> callback, int timeout = 0);
  bool SendQuest(proto::Quest& quest, AnswerDelegate callback, int timeout = 0);
  // Not supported: an error answer with InvalidConnection at once, nothing sent.
  std::shared_ptr<proto::Answer> SendQuest(proto::Quest& quest, int timeout);
  // Only while connected.
  void SendAnswer(std::shared_ptr<proto::Answer> answer);
  void LogRtm(const std::string&) {}

  // Fails every quest whose deadline is at or before nowSeconds with Timeout.
  void CleanTimeoutedCallbacks(int64_t nowSeconds);
  size_t PendingCount() const { return m_callbackSeqNumMap.size(); }
  // The engine's connection underneath (diagnostics: its waiting bytes).
  const engine::WebSocket& Socket() const { return *m_websocket; }
  // Every live client's CleanTimeoutedCallbacks; once a second by the sweeper.
  static void SweepAll(int64_t nowSeconds);

  // The receive settings of the connections made from now on (streaming binary always).
  static engine::WebSocketOptions& SocketOptions();
  static void ResetSocketOptions();

 private:
  void OnOpen();
  void OnMessage(std::span<const uint8_t> data);
  void OnError(const std::string& message);
  void OnClose();
  void DealAnswer(std::shared_ptr<proto::Answer> answer);
  void DealQuest(std::shared_ptr<proto::Quest> quest);
  void RunQuestProcessor(const std::shared_ptr<proto::Quest>& quest, const WebSocketQuestProcessDelegate& handler);
  void SendErrorAnswer(const proto::Quest& quest, int code, const std::string& ex);
  void FailAll(int code);
  void Fail(const std::shared_ptr<IAnswerCallback>& callback, int code);
  void Report(const std::string& message);
  void Report(const std::string& message, const std::exception& e);

  const std::string m_endpoint;
  std::shared_ptr<engine::WebSocket> m_websocket;
  WebSocketReceiver m_receiver;
  std::unordered_map<uint32_t, AnswerCallbackUnit> m_callbackSeqNumMap;
  std::map<int64_t, std::set<uint32_t>> m_callbackTimeoutMap;
  ConnectionConnectedDelegate m_connectConnectedDelegate;
  ConnectionCloseDelegate m_connectionCloseDelegate;
  std::shared_ptr<IQuestProcessor> m_questProcessor;
  std::shared_ptr<common::ErrorRecorder> m_errorRecorder;
  bool m_closeRequested = false;
  bool m_closeNotified = false;
  engine::Lifetime m_lifetime;
};

// Sweeps the live clients' pending quests once a second of the chat clock, every frame
// looking whether the second has changed. Made with the first client while an engine runs.
class PendingQuestSweeper final : public Singleton<PendingQuestSweeper> {
 protected:
  void Update() override;

 private:
  int64_t m_lastSecond = 0;
};

}  // namespace com::tdnn
