#include "engine/BeastWebSocket.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <type_traits>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fmt/format.h>

namespace engine {

namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using ErrorCode = boost::system::error_code;

class BeastWebSocket;

// One connection attempt on the I/O thread. Held by its pending operations and by the I/O
// service's list until it ends; the main-thread object refers to it weakly, so that a
// connection never outlives the I/O service.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
 public:
  virtual ~SessionBase() = default;
  virtual void Start() = 0;
  virtual void Send(WebSocketMessageKind kind, std::vector<uint8_t> data) = 0;
  virtual void RequestClose(uint16_t code, std::string reason) = 0;
  virtual void Resume() = 0;
  // The I/O service stops: end now.
  virtual void Abandon() = 0;

  // Set while reading waits for the main thread to take queued bytes.
  std::atomic<bool> paused{false};
};

// The one I/O thread and the sessions it runs.
class IoService {
 public:
  static IoService& Get() {
    static IoService service;
    return service;
  }

  // The process ends without Shutdown: stop what runs, so that no thread outlives main.
  ~IoService() {
    if (!m_io) return;
    m_io->stop();
    if (m_thread.joinable()) m_thread.join();
    m_sessions.clear();
  }

  // Starts the thread when it does not run.
  net::io_context& Start(const std::shared_ptr<SessionBase>& session) {
    std::lock_guard lock(m_mutex);
    if (!m_io) {
      m_io = std::make_unique<net::io_context>(1);
      m_work.emplace(net::make_work_guard(*m_io));
      m_thread = std::thread([io = m_io.get()] { io->run(); });
    }
    m_sessions.insert(session);
    return *m_io;
  }

  void Post(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    if (m_io) net::post(*m_io, std::move(job));
  }

  // I/O thread.
  void Ended(const std::shared_ptr<SessionBase>& session) {
    {
      std::lock_guard lock(m_mutex);
      m_sessions.erase(session);
    }
    m_changed.notify_all();
  }

  void Shutdown() {
    std::unique_lock lock(m_mutex);
    if (!m_io) return;
    // Closes asked for just before (WebSocket::CloseAll) get their handshake.
    m_changed.wait_for(lock, std::chrono::seconds(6), [this] { return m_sessions.empty(); });
    net::post(*m_io, [this] {
      std::set<std::shared_ptr<SessionBase>> left;
      {
        std::lock_guard inner(m_mutex);
        left = m_sessions;
      }
      for (const auto& session : left) session->Abandon();
    });
    m_work.reset();
    std::thread thread = std::move(m_thread);
    lock.unlock();
    thread.join();
    lock.lock();
    m_sessions.clear();
    // Operations never run are destroyed with the context, their sessions with them.
    std::unique_ptr<net::io_context> io = std::move(m_io);
    lock.unlock();
    io.reset();
  }

  bool Running() {
    std::lock_guard lock(m_mutex);
    return m_io != nullptr;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::unique_ptr<net::io_context> m_io;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> m_work;
  std::thread m_thread;
  std::set<std::shared_ptr<SessionBase>> m_sessions;
};

// The main-thread object.
class BeastWebSocket final : public WebSocket {
 public:
  BeastWebSocket(std::string url, WebSocketOptions options) : WebSocket(std::move(url), options) {}

  // For the session, on the I/O thread.
  using WebSocket::QueueClose;
  using WebSocket::QueueError;
  using WebSocket::QueueMessage;
  using WebSocket::QueueOpen;

 protected:
  void DoConnect() override;
  void DoSend(WebSocketMessageKind kind, std::vector<uint8_t> data) override {
    if (auto session = m_session.lock()) {
      IoService::Get().Post([session, kind, data = std::move(data)]() mutable {
        session->Send(kind, std::move(data));
      });
    }
  }
  void DoClose(uint16_t code, std::string reason) override {
    if (auto session = m_session.lock()) {
      IoService::Get().Post([session, code, reason = std::move(reason)]() mutable {
        session->RequestClose(code, std::move(reason));
      });
    }
  }
  void Consumed(size_t) override {
    auto session = m_session.lock();
    if (session && WaitingBytes() < Options().maxWaitingBytes && session->paused.exchange(false)) {
      IoService::Get().Post([session] { session->Resume(); });
    }
  }

 private:
  std::weak_ptr<SessionBase> m_session;
};

std::string VerifyProblem(SSL* ssl) {
  const long result = SSL_get_verify_result(ssl);
  return result == X509_V_OK ? std::string() : X509_verify_cert_error_string(result);
}

template <bool Secure>
class Session final : public SessionBase {
  using Stream = std::conditional_t<Secure, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

 public:
  Session(std::shared_ptr<BeastWebSocket> owner, WebSocketAddress address, std::string caFile)
      : m_owner(std::move(owner)),
        m_options(m_owner->Options()),
        m_address(std::move(address)),
        m_caFile(std::move(caFile)),
        m_name(fmt::format("{}:{}",
                           m_address.host.find(':') != std::string::npos ? "[" + m_address.host + "]"
                                                                         : m_address.host,
                           m_address.port)) {}

  // Before Start: the I/O context is known only once the session is registered.
  void Bind(net::io_context& io) {
    m_io = &io;
    m_resolver.emplace(io);
    m_connectTimer.emplace(io);
    m_closeTimer.emplace(io);
    if constexpr (Secure) {
      // The context's settings are copied into the connection as it is made.
      m_tls.emplace(ssl::context::tls_client);
      ErrorCode ec;
      m_tls->set_default_verify_paths(ec);
      if (!m_caFile.empty()) {
        m_tls->load_verify_file(m_caFile, ec);
        if (ec) m_setupProblem = fmt::format("cannot read the CA file '{}': {}", m_caFile, ec.message());
      }
      m_tls->set_verify_mode(ssl::verify_peer);
      m_ws.emplace(io, *m_tls);
      m_ws->next_layer().set_verify_mode(ssl::verify_peer);
    } else {
      m_ws.emplace(io);
    }
  }

  void Start() override {
    auto self = Self();
    m_connectTimer->expires_after(m_options.connectTimeout);
    m_connectTimer->async_wait([self](ErrorCode ec) {
      if (!ec) self->ConnectTimedOut();
    });
    if (!m_setupProblem.empty()) return Fail(m_setupProblem);
    m_resolver->async_resolve(m_address.host, std::to_string(m_address.port),
                              [self](ErrorCode ec, tcp::resolver::results_type results) {
                                self->Resolved(ec, results);
                              });
  }

  void Send(WebSocketMessageKind kind, std::vector<uint8_t> data) override {
    if (m_ended || m_closeRequested) return;
    m_sendQueue.push_back({kind, std::move(data)});
    if (m_open) WriteNext();
  }

  void RequestClose(uint16_t code, std::string reason) override {
    if (m_ended || m_closeRequested) return;
    m_closeRequested = true;
    m_closeCode = code;
    m_closeReason = std::move(reason);
    if (m_open) WriteNext();  // closes once the queue is empty
  }

  void Resume() override {
    if (!m_ended && m_open && !m_closing) Read();
  }

  void Abandon() override {
    if (m_ended) return;
    End(1006, "shut down");
  }

 private:
  struct Outgoing {
    WebSocketMessageKind kind;
    std::vector<uint8_t> data;
  };

  std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }
  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(*m_ws); }

  // ---- connecting ----

  void Resolved(ErrorCode ec, const tcp::resolver::results_type& results) {
    if (m_ended) return;
    if (ec) return Fail(fmt::format("cannot resolve {}: {}", m_address.host, ec.message()));
    auto self = Self();
    Tcp().async_connect(results, [self](ErrorCode connectError, const tcp::endpoint&) {
      self->Connected(connectError);
    });
  }

  void Connected(ErrorCode ec) {
    if (m_ended) return;
    if (ec) return Fail(fmt::format("cannot connect to {}: {}", m_name, ec.message()));
    ErrorCode ignored;
    Tcp().socket().set_option(tcp::no_delay(true), ignored);
    auto self = Self();
    if constexpr (Secure) {
      SSL* native = m_ws->next_layer().native_handle();
      X509_VERIFY_PARAM* param = SSL_get0_param(native);
      if (m_address.hostIsIp) {
        X509_VERIFY_PARAM_set1_ip_asc(param, m_address.host.c_str());
      } else {
        SSL_set_tlsext_host_name(native, m_address.host.c_str());
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, m_address.host.c_str(), 0);
      }
      m_ws->next_layer().async_handshake(ssl::stream_base::client,
                                         [self](ErrorCode tlsError) { self->Secured(tlsError); });
    } else {
      Upgrade();
    }
  }

  void Secured(ErrorCode ec) {
    if (m_ended) return;
    if (ec) {
      std::string detail = ec.message();
      if constexpr (Secure) {
        const std::string problem = VerifyProblem(m_ws->next_layer().native_handle());
        if (!problem.empty()) detail += " (" + problem + ")";
      }
      return Fail(fmt::format("TLS handshake with {} failed: {}", m_name, detail));
    }
    Upgrade();
  }

  void Upgrade() {
    m_ws->set_option(websocket::stream_base::timeout{websocket::stream_base::none(),
                                                     websocket::stream_base::none(), false});
    m_ws->set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
      request.set(beast::http::field::user_agent, "cobalt-harbor");
    }));
    m_ws->read_message_max(m_options.mode == WebSocketReceiveMode::WholeMessage
                               ? m_options.maxMessageSize
                               : 0);  // 0: no limit
    auto self = Self();
    m_ws->async_handshake(m_address.HostHeader(), m_address.target,
                          [self](ErrorCode ec) { self->Upgraded(ec); });
  }

  void Upgraded(ErrorCode ec) {
    if (m_ended) return;
    if (ec) return Fail(fmt::format("WebSocket upgrade with {} failed: {}", m_name, ec.message()));
    m_connectTimer->cancel();
    m_open = true;
    m_owner->QueueOpen();
    Read();
    WriteNext();
  }

  void ConnectTimedOut() {
    if (m_ended || m_open) return;
    Fail(fmt::format("connecting to {} timed out after {} ms", m_name, m_options.connectTimeout.count()));
  }

  // ---- reading ----

  void Read() {
    if (m_reading || m_ended) return;
    const size_t waiting = m_owner->WaitingBytes();
    if (waiting >= m_options.maxWaitingBytes) {
      paused = true;
      // The main thread may have taken the bytes meanwhile; whoever clears the flag reads.
      if (m_owner->WaitingBytes() >= m_options.maxWaitingBytes || !paused.exchange(false)) return;
    }
    m_reading = true;
    auto self = Self();
    if (m_options.mode == WebSocketReceiveMode::StreamingBinary) {
      const size_t room = m_options.maxWaitingBytes - std::min(waiting, m_options.maxWaitingBytes);
      const size_t count = std::max<size_t>(1, std::min(m_options.chunkSize, room));
      m_chunk.resize(count);
      m_ws->async_read_some(net::buffer(m_chunk.data(), count),
                            [self](ErrorCode ec, size_t bytes) { self->ReadChunk(ec, bytes); });
    } else {
      m_ws->async_read(m_message, [self](ErrorCode ec, size_t) { self->ReadMessage(ec); });
    }
  }

  WebSocketMessageKind Kind() const {
    return m_ws->got_text() ? WebSocketMessageKind::Text : WebSocketMessageKind::Binary;
  }

  void ReadChunk(ErrorCode ec, size_t bytes) {
    m_reading = false;
    if (m_ended) return;
    if (ec) return ReadFailed(ec);
    if (bytes > 0) {
      m_owner->QueueMessage(Kind(), std::vector<uint8_t>(m_chunk.begin(), m_chunk.begin() + bytes));
    }
    if (!m_closing) Read();
  }

  void ReadMessage(ErrorCode ec) {
    m_reading = false;
    if (m_ended) return;
    if (ec) return ReadFailed(ec);
    const auto data = m_message.cdata();
    const auto* begin = static_cast<const uint8_t*>(data.data());
    m_owner->QueueMessage(Kind(), std::vector<uint8_t>(begin, begin + data.size()));
    m_message.consume(m_message.size());
    if (!m_closing) Read();
  }

  void ReadFailed(ErrorCode ec) {
    if (ec == websocket::error::closed) {
      // The peer's close frame: its own close, or the reply to ours.
      return EndWithPeerReason();
    }
    if (ec == websocket::error::message_too_big) return End(1009, "message too big");
    if (m_closing && ec == net::error::operation_aborted) return;  // the close finishes it
    Fail(fmt::format("receiving from {} failed: {}", m_name, ec.message()));
  }

  // ---- writing and closing ----

  void WriteNext() {
    if (m_writing || m_ended || m_closing) return;
    if (m_sendQueue.empty()) {
      if (m_closeRequested) StartClose();
      return;
    }
    m_writing = true;
    Outgoing& next = m_sendQueue.front();
    m_ws->binary(next.kind == WebSocketMessageKind::Binary);
    auto self = Self();
    m_ws->async_write(net::buffer(next.data), [self](ErrorCode ec, size_t) { self->Written(ec); });
  }

  void Written(ErrorCode ec) {
    m_writing = false;
    if (m_ended) return;
    if (ec) return Fail(fmt::format("sending to {} failed: {}", m_name, ec.message()));
    m_sendQueue.pop_front();
    WriteNext();
  }

  void StartClose() {
    m_closing = true;
    auto self = Self();
    m_closeTimer->expires_after(m_options.closeTimeout);
    m_closeTimer->async_wait([self](ErrorCode ec) {
      if (!ec && !self->m_ended) {
        self->Fail(fmt::format("the close handshake with {} timed out after {} ms", self->m_name,
                               self->m_options.closeTimeout.count()));
      }
    });
    m_ws->async_close(websocket::close_reason(static_cast<websocket::close_code>(m_closeCode), m_closeReason), [self](ErrorCode ec) {
      if (self->m_ended) return;
      if (ec && ec != websocket::error::closed) {
        return self->Fail(fmt::format("closing {} failed: {}", self->m_name, ec.message()));
      }
      self->EndWithPeerReason();
    });
  }

  void EndWithPeerReason() {
    const websocket::close_reason& reason = m_ws->reason();
    if (reason.code != websocket::close_code::none) {
      return End(static_cast<uint16_t>(reason.code), std::string(reason.reason.c_str()));
    }
    // A close frame without a code.
    End(m_closeRequested ? m_closeCode : 1005, m_closeRequested ? m_closeReason : std::string());
  }

  // ---- ending ----

  void Fail(const std::string& message) {
    if (m_ended) return;
    m_owner->QueueError(message);
    End(1006, "");
  }

  void End(uint16_t code, std::string reason) {
    if (m_ended) return;
    m_ended = true;
    m_owner->QueueClose(code, std::move(reason));
    ErrorCode ignored;
    m_connectTimer->cancel();
    m_closeTimer->cancel();
    m_resolver->cancel();
    Tcp().socket().shutdown(tcp::socket::shutdown_both, ignored);
    Tcp().socket().close(ignored);
    m_owner.reset();
    IoService::Get().Ended(shared_from_this());
  }

  std::shared_ptr<BeastWebSocket> m_owner;  // until the close event is queued
  const WebSocketOptions m_options;
  const WebSocketAddress m_address;
  const std::string m_caFile;
  const std::string m_name;
  std::string m_setupProblem;
  net::io_context* m_io = nullptr;
  std::optional<tcp::resolver> m_resolver;
  std::optional<net::steady_timer> m_connectTimer;
  std::optional<net::steady_timer> m_closeTimer;
  std::optional<ssl::context> m_tls;  // before the stream that uses it
  std::optional<Stream> m_ws;
  std::vector<uint8_t> m_chunk;
  beast::flat_buffer m_message;
  std::deque<Outgoing> m_sendQueue;
  bool m_open = false;
  bool m_reading = false;
  bool m_writing = false;
  bool m_closeRequested = false;
  bool m_closing = false;
  bool m_ended = false;
  uint16_t m_closeCode = 1000;
  std::string m_closeReason;
};

void BeastWebSocket::DoConnect() {
  const std::optional<WebSocketAddress> address = ParseWebSocketAddress(Url());
  if (!address) {
    QueueError(fmt::format("'{}' is not a ws:// or wss:// address", Url()));
    QueueClose(1006, "");
    return;
  }
  auto self = std::static_pointer_cast<BeastWebSocket>(shared_from_this());
  std::shared_ptr<SessionBase> session;
  const auto bind = [&](auto typed) {
    session = typed;
    typed->Bind(IoService::Get().Start(session));
  };
  if (address->secure) {
    bind(std::make_shared<Session<true>>(self, *address, CaFile()));
  } else {
    bind(std::make_shared<Session<false>>(self, *address, CaFile()));
  }
  m_session = session;
  IoService::Get().Post([session] { session->Start(); });
}

}  // namespace

std::shared_ptr<WebSocket> MakeBeastWebSocket(std::string url, WebSocketOptions options) {
  return std::make_shared<BeastWebSocket>(std::move(url), options);
}

void ShutdownBeastWebSockets() { IoService::Get().Shutdown(); }

bool BeastWebSocketsRunning() { return IoService::Get().Running(); }

}  // namespace engine
