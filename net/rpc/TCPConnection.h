// TCPConnection: the RPC client's second transport, the packets of the WebSocket gate over a
// plain TCP socket. Nothing in the client builds one (the chat client talks WebSocket only);
// what is here is what the engine's sweeps and the shared error codes depend on, with the
// least of creating, connecting and sending that lets those paths run.
//
// Threads: each connection runs its socket on an I/O thread of its own (Asio; started by
// AsyncConnect, ending once the socket is closed), where every completion is handled. Answer
// callbacks and server-quest handlers run on the ClientEngine pool; the routine thread calls
// Close once the connect deadline has passed and CleanTimeoutedCallbacks once a second;
// owners call Close, SendQuest and SendAnswer from their own threads. interLocker guards the
// status, the send queue and the callback maps; delegates and callbacks are called outside
// it.
//
// Every path to Closed unregisters the connection from the engine and fails its pending
// callbacks once: ConnectionClosed after a connection, InvalidConnection when connecting
// failed or was cancelled. The owner hears of the connect once (connected, or (0, false)) and
// of the close of a connected connection once; both delegates are dropped after their call.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "net/rpc/Callbacks.h"
#include "net/rpc/ErrorRecorder.h"
#include "net/rpc/Message.h"
#include "net/rpc/TCPReceiver.h"

namespace com::tdnn {

class TCPClient {
 public:
  enum class ClientStatus { Closed = 0, Connecting = 1, Connected = 2 };
};

// The kinds of the socket's asynchronous operations, as a completion names the one it ends.
enum class SocketAsyncOperation { None, Accept, Connect, Disconnect, Receive, Send };
const char* SocketAsyncOperationName(SocketAsyncOperation operation);

// Which of the connection's operation records a completion came from.
enum class SocketAsyncRecord { Receive, Send, Other };

// The socket calls whose failure the connection reports: asking for a receive or a send, and
// starting the disconnect of a close.
enum class SocketCall { AskReceive, AskSend, StartDisconnect };

class TCPConnection {
 public:
  using ClientStatus = TCPClient::ClientStatus;

  struct AnswerCallbackUnit {
    std::shared_ptr<IAnswerCallback> callback;
    uint32_t seqNum = 0;
    int64_t timeoutTime = 0;  // whole seconds on the engine's clock
  };

  using ConnectionConnectedDelegate =
      std::function<void(int64_t connectionId, const std::string& endpoint, bool connected)>;
  using ConnectionCloseDelegate =
      std::function<void(int64_t connectionId, const std::string& endpoint, bool causedByError)>;

  // A connection to host:port ("127.0.0.1", a name the resolver knows); nothing connects yet.
  static std::shared_ptr<TCPConnection> Create(const std::string& host, uint16_t port);
  // Without Create a connection cannot connect: the engine's registry sees only its Close and
  // its sweep (what test doubles override).
  explicit TCPConnection(std::string host = {}, uint16_t port = 0);
  virtual ~TCPConnection();
  TCPConnection(const TCPConnection&) = delete;
  TCPConnection& operator=(const TCPConnection&) = delete;

  // Set before connecting.
  void SetConnectionConnectedDelegate(ConnectionConnectedDelegate d);
  void SetConnectionCloseDelegate(ConnectionCloseDelegate d);
  void SetQuestProcessor(std::shared_ptr<IQuestProcessor> p);
  void SetErrorRecorder(std::shared_ptr<common::ErrorRecorder> r);

  // "host:port", as every report names the peer.
  const std::string& Endpoint() const { return m_endpoint; }
  ClientStatus Status() const;
  // The socket's handle once connected, 0 before.
  int64_t ConnectionId() const { return m_connectionId; }

  // Starts the one connect of this connection, entered in the engine's connecting table with
  // the deadline now + globalConnectTimeoutSeconds; false when it was started before.
  bool AsyncConnect();

  // Close(false).
  virtual void Close();
  // The orderly close. While connecting it only asks for the close (cancelling the connect);
  // a connected connection becomes Closed at once, calls the close delegate (causedByError
  // false) and shuts its socket down.
  void Close(bool socketDisposed);
  // Fails every quest whose deadline is at or before currentSeconds with Timeout; a callback
  // pending for several of them once.
  virtual void CleanTimeoutedCallbacks(int64_t currentSeconds);

  // As on the WebSocket connection: false after failing the callback (QuestEncodeFailed,
  // InvalidConnection when closed), true once queued; timeout 0 is the engine's
  // globalQuestTimeoutSeconds. Quests queued while connecting go out once connected.
  bool SendQuest(proto::Quest& quest, std::shared_ptr<IAnswerCallback> callback, int timeout = 0);
  bool SendQuest(proto::Quest& quest, AnswerDelegate callback, int timeout = 0);
  // Only while connected.
  void SendAnswer(std::shared_ptr<proto::Answer> answer);

  size_t PendingCount() const;

  // Every completion of the socket's operations comes here: connect, disconnect, receive and
  // send go to their steps; any other kind closes the connection as an error naming the
  // operation and the record. Runs on the I/O thread.
  void IoCompleted(SocketAsyncOperation lastOperation, SocketAsyncRecord record, const std::error_code& error,
                   size_t bytes);
  // What a failed socket call comes to. Asking: a socket already closed (bad descriptor)
  // closes as an error with the socket counted as disposed, another failure closes as an
  // error, an operation already under way is ignored. Starting the disconnect: the socket is
  // closed, reported unless it was closed already.
  void SocketCallFailed(SocketCall call, const std::error_code& error);

 private:
  struct Io;

  // I/O thread.
  void StartConnect();
  void ConnectCompleted(const std::error_code& error);
  void CloseAsConnectingError();
  void StartReceive();
  void ReceiveCompleted(const std::error_code& error, size_t bytes);
  void CheckSending();
  void WriteCurrent();
  void SendCompleted(const std::error_code& error, size_t bytes);
  void DealAnswer(std::shared_ptr<proto::Answer> answer);
  void DealQuest(std::shared_ptr<proto::Quest> quest);
  void StartDisconnect();
  void FinalShutdown();

  void RunQuestProcessor(const std::shared_ptr<proto::Quest>& quest, const QuestProcessDelegate& handler);
  void SendErrorAnswer(const proto::Quest& quest, int code, const std::string& ex);
  void CloseByException(const std::string& message, const std::exception* ex, bool socketDisposed);
  void InternalClose(bool callCloseEvent, bool causedByError, bool socketDisposed);
  void ClearAllCallback(int errorCode);
  void Queue(std::vector<uint8_t> packet);
  // Posts work to the I/O thread, when there is one.
  void Post(std::function<void()> work);
  void CallConnected(int64_t connectionId, bool connected, const char* failureText);
  void Unregister();
  void Report(const std::string& message);
  void Report(const std::string& message, const std::exception& e);
  static void PostFailure(std::shared_ptr<IAnswerCallback> callback, int errorCode);

  mutable std::mutex m_interLocker;
  const std::string m_host;
  const uint16_t m_port;
  const std::string m_endpoint;
  std::weak_ptr<TCPConnection> m_self;
  ClientStatus m_status = ClientStatus::Closed;
  std::atomic<bool> m_beginClosing{false};
  bool m_requireClose = false;  // under interLocker
  std::atomic<bool> m_connectingCanBeCannelled{false};
  std::atomic<int> m_connectCompletedSign{0};
  std::atomic<int64_t> m_connectionId{0};
  std::unique_ptr<Io> m_io;  // made once, by AsyncConnect

  ConnectionConnectedDelegate m_connectConnectedDelegate;  // under interLocker
  ConnectionCloseDelegate m_connectionCloseDelegate;       // under interLocker
  std::shared_ptr<IQuestProcessor> m_questProcessor;       // under interLocker
  std::shared_ptr<common::ErrorRecorder> m_errorRecorder;  // under interLocker

  std::deque<std::vector<uint8_t>> m_sendQueue;
  std::optional<std::vector<uint8_t>> m_currSendBuffer;
  size_t m_currSendOffset = 0;
  TCPReceiver m_receiver;  // I/O thread

  std::unordered_map<uint32_t, AnswerCallbackUnit> m_callbackSeqNumMap;
  std::map<int64_t, std::set<uint32_t>> m_callbackTimeoutMap;
};

// The name of a socket error as the reports give it ("ConnectionRefused", "TimedOut"), from a
// fixed table; else the system's text for it.
std::string SocketErrorName(const std::error_code& error);

}  // namespace com::tdnn
