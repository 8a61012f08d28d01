// The WebSocket client facility, one for the project. Connections run on one I/O thread of
// their own; their open, close, error and message events are queued there and raised on the
// main thread by WebSocket::Dispatch (every frame, by a dispatcher behaviour made on the first
// connect while an engine runs), as the HTTP client's completions are.
//
// Two receive modes: StreamingBinary raises each data frame's bytes in bounded chunks as they
// arrive, with no cap on a message's size (the chat transport reassembles its own packets);
// WholeMessage raises each complete message with its kind and closes with 1009 above a
// settable maximum (the scripts' WebSocket proxy). Either way reading pauses while more than a
// settable number of bytes waits for the main thread, so a flooding peer is held back by TCP.
//
// The real implementation speaks Beast over Asio and OpenSSL. "wss://" always checks the
// peer's chain against the system store plus one CA file (SetCaFile; the executable's
// --ca-file) and the host name or IP address; there is no switch to turn that off. Tests
// install a scripted implementation through SetFactory (engine/ScriptedWebSocket.h).
//
// Index: WebSocketState, WebSocketMessageKind, WebSocketReceiveMode, WebSocketOptions,
// WebSocketAddress, WebSocket.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };
const char* WebSocketStateName(WebSocketState state);

enum class WebSocketMessageKind { Text, Binary };

enum class WebSocketReceiveMode { StreamingBinary, WholeMessage };

struct WebSocketOptions {
  WebSocketReceiveMode mode = WebSocketReceiveMode::WholeMessage;
  // TCP connect, TLS handshake and the upgrade together.
  std::chrono::milliseconds connectTimeout{30'000};
  // From the close request (after the queued sends) to the peer's close reply.
  std::chrono::milliseconds closeTimeout{5'000};
  // Reading pauses while more than this many received bytes wait for the main thread.
  size_t maxWaitingBytes = 8u << 20;
  // Whole message: a larger message closes the connection with 1009.
  size_t maxMessageSize = 16u << 20;
  // Streaming binary: the most bytes one message event carries.
  size_t chunkSize = 64u << 10;
};

// A "ws://" or "wss://" address taken apart.
struct WebSocketAddress {
  bool secure = false;
  std::string host;  // without brackets for an IPv6 literal
  uint16_t port = 0;
  std::string target;  // path and query, "/" when absent
  bool hostIsIp = false;
  // host[:port] as the Host header carries it (the port only when it is not the default).
  std::string HostHeader() const;
};
// Empty for anything but ws:// or wss:// with a host and a valid port (default 80 and 443).
std::optional<WebSocketAddress> ParseWebSocketAddress(std::string_view url);

class WebSocket : public std::enable_shared_from_this<WebSocket> {
 public:
  // All run on the main thread, inside Dispatch.
  using OpenHandler = std::function<void()>;
  using CloseHandler = std::function<void(uint16_t code, const std::string& reason)>;
  using ErrorHandler = std::function<void(const std::string& message)>;
  using MessageHandler = std::function<void(WebSocketMessageKind kind, std::span<const uint8_t> data)>;
  using Factory =
      std::function<std::shared_ptr<WebSocket>(const std::string& url, const WebSocketOptions& options)>;

  // A closed connection to url, not yet connecting.
  static std::shared_ptr<WebSocket> Create(std::string url, WebSocketOptions options = {});
  // What Create makes from now on; null: the real implementation.
  static void SetFactory(Factory factory);

  virtual ~WebSocket();
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  const std::string& Url() const { return m_url; }
  const WebSocketOptions& Options() const { return m_options; }
  // The main thread's view: Connecting from Connect, Open from the open event, Closing from
  // Close, Closed before Connect and from the close event.
  WebSocketState State() const { return m_state; }

  void SetOnOpen(OpenHandler handler) { m_onOpen = std::move(handler); }
  void SetOnClose(CloseHandler handler) { m_onClose = std::move(handler); }
  void SetOnError(ErrorHandler handler) { m_onError = std::move(handler); }
  void SetOnMessage(MessageHandler handler) { m_onMessage = std::move(handler); }
  // Drops every handler (an owner that goes away); the connection itself goes on.
  void ClearHandlers();

  // Main thread. Only from Closed; the outcome arrives as the open event, or as the error
  // and close events. From then on the connection lives until its close event, even when
  // nothing else holds it.
  void Connect();
  // Main thread. Sends already made still leave first; while connecting, they leave on open
  // and the close follows them. After this no open or message event is raised, and the close
  // event comes once the peer answered or the close time-out passed. Nothing while closed or
  // closing.
  void Close(uint16_t code = 1000, std::string reason = {});
  // Main thread, in order. Made while connecting they leave on open; made while closing or
  // closed they are dropped.
  void SendText(std::string_view text);
  void SendBinary(std::span<const uint8_t> data);

  // Received bytes queued for the main thread and not yet raised; the most there ever were.
  size_t WaitingBytes() const { return m_waiting.load(); }
  size_t PeakWaitingBytes() const { return m_peakWaiting.load(); }

  // Main thread: raises every queued event in order.
  static void Dispatch();
  // The CA file checked besides the system store by connections made from now on ("" none).
  static void SetCaFile(std::string path);
  static std::string CaFile();
  // Main thread: asks every live connection to close (1001, "going away"), as the engine
  // quits.
  static void CloseAll();
  // Closes every live connection, waits for their close handshakes (bounded by the close
  // time-out), stops and joins the I/O thread (process end; tests). The close events still
  // reach Dispatch. Safe to call more than once; a later Connect starts it again.
  static void Shutdown();
  // The I/O thread runs.
  static bool IsRunning();
  // Connections between Connect and their close event.
  static size_t LiveCount();

 protected:
  WebSocket(std::string url, WebSocketOptions options);

  // The implementation's side, called on the main thread by the public calls above.
  virtual void DoConnect() = 0;
  virtual void DoSend(WebSocketMessageKind kind, std::vector<uint8_t> data) = 0;
  virtual void DoClose(uint16_t code, std::string reason) = 0;
  // Main thread: a message event of that many bytes was raised or dropped.
  virtual void Consumed(size_t /*bytes*/) {}

  // Any thread: queue an event for the next Dispatch.
  void QueueOpen();
  void QueueMessage(WebSocketMessageKind kind, std::vector<uint8_t> data);
  void QueueError(std::string message);
  // The last event of a connection.
  void QueueClose(uint16_t code, std::string reason);

 private:
  struct Event;
  struct Queue;
  static Queue& GetQueue();
  void Raise(Event& event);

  const std::string m_url;
  const WebSocketOptions m_options;
  WebSocketState m_state = WebSocketState::Closed;
  OpenHandler m_onOpen;
  CloseHandler m_onClose;
  ErrorHandler m_onError;
  MessageHandler m_onMessage;
  std::atomic<size_t> m_waiting{0};
  std::atomic<size_t> m_peakWaiting{0};
};

}  // namespace engine
