#include "tools/ChatGate.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <variant>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fmt/format.h>
#include <msgpack.hpp>

namespace chatgate {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using ErrorCode = boost::system::error_code;

// ---- The server -----------------------------------------------------------------------------

namespace {

// What the scripting set; read by the gate's thread under the records' lock.
struct Script {
  bool refuse = false;
  bool neverUpgrade = false;
  bool silent = false;
  bool echo = false;
  bool closeAfterUpgrade = false;
  uint16_t upgradeCloseCode = 1000;
  std::string upgradeCloseReason;
  int closeAfterPackets = 0;
  uint16_t packetsCloseCode = 1000;
  std::string packetsCloseReason;
  std::optional<std::chrono::milliseconds> closeReplyDelay;
  std::map<std::string, QuestHandler> handlers;
  QuestHandler otherHandler;  // two-way quests of a method without a handler
  std::function<void(int)> endedHandler;
};

struct Outgoing {
  bool text = false;
  std::vector<uint8_t> data;
  // A close in the queue instead of a message.
  bool close = false;
  uint16_t code = 1000;
  std::string reason;
};

}  // namespace

struct ChatGate::Impl {
  class SessionBase : public std::enable_shared_from_this<SessionBase> {
   public:
    virtual ~SessionBase() = default;
    virtual void Queue(Outgoing outgoing) = 0;
    virtual void Drop() = 0;
    int id = 0;
  };

  template <bool Secure>
  class Session;

  GateOptions options;
  net::io_context io{1};
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
  std::optional<tcp::acceptor> acceptor;
  std::optional<ssl::context> tls;
  std::thread thread;
  int port = 0;
  bool running = false;

  mutable std::mutex mutex;  // guards everything below
  Script script;
  std::vector<Packet> packets;
  std::vector<ReceivedMessage> messages;
  std::vector<std::pair<uint16_t, std::string>> clientCloses;
  int accepted = 0;
  int upgraded = 0;
  int ended = 0;
  int nextId = 0;
  // Gate thread: the WebSocket connections by id, and every session not yet upgraded.
  std::map<int, std::shared_ptr<SessionBase>> sessions;
  std::set<std::shared_ptr<SessionBase>> pending;

  void Log(const std::string& line, std::ostream* to = nullptr) {
    if (!to) to = options.log;
    if (!to) return;
    std::lock_guard lock(mutex);
    *to << "cobalt-chatgate: " << line << "\n";
    to->flush();
  }
  void LogRefusal(const std::string& line) { Log(line, options.refusalLog); }

  Script CurrentScript() {
    std::lock_guard lock(mutex);
    return script;
  }

  void Accept() {
    acceptor->async_accept([this](ErrorCode ec, tcp::socket socket) {
      if (ec) return;  // closed by Stop
      bool refuse = false;
      {
        std::lock_guard lock(mutex);
        ++accepted;
        refuse = script.refuse;
      }
      if (refuse) {
        ErrorCode ignored;
        socket.close(ignored);
      } else {
        Detect(std::move(socket));
      }
      Accept();
    });
  }

  void Detect(tcp::socket socket);

  // Gate thread: the session of a connection (0: the latest).
  std::shared_ptr<SessionBase> Find(int connection) {
    if (sessions.empty()) return nullptr;
    if (connection == 0) return sessions.rbegin()->second;
    const auto it = sessions.find(connection);
    return it == sessions.end() ? nullptr : it->second;
  }

  void Post(int connection, Outgoing outgoing) {
    net::post(io, [this, connection, outgoing = std::move(outgoing)]() mutable {
      if (auto session = Find(connection)) session->Queue(std::move(outgoing));
    });
  }
};

template <bool Secure>
class ChatGate::Impl::Session final : public ChatGate::Impl::SessionBase {
  using Stream = std::conditional_t<Secure, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

 public:
  template <typename... Args>
  Session(Impl& gate, beast::flat_buffer buffer, Args&&... args)
      : m_gate(gate), m_buffer(std::move(buffer)), m_ws(std::forward<Args>(args)...), m_timer(gate.io) {}

  void Start() {
    auto self = Self();
    ErrorCode unknown;
    const auto remote = beast::get_lowest_layer(m_ws).socket().remote_endpoint(unknown);
    m_peer = unknown ? "?" : fmt::format("{}:{}", remote.address().to_string(), remote.port());
    if constexpr (Secure) {
      m_ws.next_layer().async_handshake(ssl::stream_base::server, m_buffer.data(),
                                        [self](ErrorCode ec, size_t used) {
                                          if (ec) return self->Finish();
                                          self->m_buffer.consume(used);
                                          self->ReadRequest();
                                        });
    } else {
      ReadRequest();
    }
  }

  void Queue(Outgoing outgoing) override {
    if (m_done) return;
    m_queue.push_back(std::move(outgoing));
    WriteNext();
  }

  void Drop() override {
    m_done = true;
    ErrorCode ignored;
    beast::get_lowest_layer(m_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(m_ws).socket().close(ignored);
    m_timer.cancel();
  }

 private:
  std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

  void ReadRequest() {
    auto self = Self();
    http::async_read(m_ws.next_layer(), m_buffer, m_request, [self](ErrorCode ec, size_t) {
      if (ec) return self->Finish();
      if (self->m_gate.CurrentScript().neverUpgrade) return;  // held until the peer gives up
      // Known by its number from now on, so that what is sent to it while the upgrade
      // completes waits for it instead of going nowhere.
      Impl& gate = self->m_gate;
      {
        std::lock_guard lock(gate.mutex);
        self->id = ++gate.nextId;
      }
      gate.pending.erase(self);
      gate.sessions[self->id] = self;
      self->m_ws.set_option(websocket::stream_base::timeout{websocket::stream_base::none(),
                                                            websocket::stream_base::none(), false});
      self->m_ws.read_message_max(0);
      self->m_ws.async_accept(self->m_request, [self](ErrorCode acceptError) {
        if (acceptError) return self->Finish();
        self->Upgraded();
      });
    });
  }

  void Upgraded() {
    Impl& gate = m_gate;
    Script script;
    {
      std::lock_guard lock(gate.mutex);
      ++gate.upgraded;
      script = gate.script;
    }
    m_accepted = true;
    gate.Log(fmt::format("connection {} open{}", id, Secure ? " (wss)" : ""));
    m_ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
      if (kind != websocket::frame_type::close || !m_gate.options.records) return;
      const websocket::close_reason& reason = m_ws.reason();
      std::lock_guard lock(m_gate.mutex);
      m_gate.clientCloses.emplace_back(static_cast<uint16_t>(reason.code),
                                       std::string(reason.reason.c_str()));
    });
    if (script.closeAfterUpgrade) {
      // Ahead of anything queued meanwhile.
      m_queue.push_front(Outgoing{false, {}, true, script.upgradeCloseCode, script.upgradeCloseReason});
    }
    Read();
    WriteNext();
  }

  void Read() {
    if (m_done) return;
    const std::optional<std::chrono::milliseconds> delay = m_gate.CurrentScript().closeReplyDelay;
    auto self = Self();
    if (delay) {
      // Wait until the client sends something, then hold it for the delay.
      beast::get_lowest_layer(m_ws).socket().async_wait(tcp::socket::wait_read, [self, delay](ErrorCode ec) {
        if (ec || self->m_done) return;
        if (delay->count() < 0) return;  // never read again
        self->m_timer.expires_after(*delay);
        self->m_timer.async_wait([self](ErrorCode timerError) {
          if (!timerError) self->ReadNow();
        });
      });
      return;
    }
    ReadNow();
  }

  void ReadNow() {
    auto self = Self();
    m_ws.async_read(m_message, [self](ErrorCode ec, size_t) {
      if (ec) return self->Finish();
      self->Received();
      self->Read();
    });
  }

  void Received() {
    Impl& gate = m_gate;
    const auto data = m_message.cdata();
    const auto* begin = static_cast<const uint8_t*>(data.data());
    std::vector<uint8_t> bytes(begin, begin + data.size());
    m_message.consume(m_message.size());
    const bool text = m_ws.got_text();
    const Script script = gate.CurrentScript();
    if (gate.options.records) {
      std::lock_guard lock(gate.mutex);
      gate.messages.push_back({id, text, bytes});
    }
    if (script.echo) {
      Queue(Outgoing{text, std::move(bytes), false, 0, {}});
      return;
    }
    if (text) return;
    m_packetBuffer.insert(m_packetBuffer.end(), bytes.begin(), bytes.end());
    size_t at = 0;
    for (;;) {
      Packet packet;
      size_t size = 0;
      try {
        size = ReadPacket(std::span(m_packetBuffer).subspan(at), packet);
      } catch (const std::exception& e) {
        // Closed as the client closes on a packet it cannot read; the other connections go on.
        gate.LogRefusal(fmt::format("connection {} ({}): refused packet: {}", id, m_peer, LogExcerpt(e.what())));
        m_packetBuffer.clear();
        m_packetBuffer.shrink_to_fit();
        Queue(Outgoing{false, {}, true, 1002, "unreadable packet"});
        return;
      }
      if (size == 0) break;
      at += size;
      packet.connection = id;
      Handle(packet, script);
    }
    m_packetBuffer.erase(m_packetBuffer.begin(), m_packetBuffer.begin() + static_cast<std::ptrdiff_t>(at));
  }

  void Handle(const Packet& packet, const Script& script) {
    Impl& gate = m_gate;
    int count = 0;
    {
      std::lock_guard lock(gate.mutex);
      if (gate.options.records) gate.packets.push_back(packet);
      count = ++m_packetCount;
    }
    gate.Log(fmt::format("connection {}: {} {} seq {}", id,
                         packet.IsAnswer() ? "answer" : packet.IsTwoWay() ? "quest" : "one-way quest",
                         packet.method, packet.seqNum));
    if (packet.IsTwoWay() && !script.silent) {
      std::optional<Reply> reply = Reply{};
      const auto it = script.handlers.find(packet.method);
      const QuestHandler& handler = it != script.handlers.end() ? it->second : script.otherHandler;
      if (handler) {
        try {
          reply = handler(packet);
        } catch (const std::exception& e) {
          // A handler that fails (a field of the wrong type, say) is answered as the client
          // answers a server quest whose handler failed, on this connection alone.
          gate.LogRefusal(fmt::format("connection {} ({}): {} failed: {}", id, m_peer, LogExcerpt(packet.method),
                                      LogExcerpt(e.what())));
          reply = Reply::Error(kUnknownError, "Two way quest " + packet.method + " lose an answer.");
        }
      }
      if (reply) Queue(Outgoing{false, AnswerPacket(packet.seqNum, reply->body, reply->error), false, 0, {}});
    }
    if (script.closeAfterPackets > 0 && count == script.closeAfterPackets) {
      Queue(Outgoing{false, {}, true, script.packetsCloseCode, script.packetsCloseReason});
    }
  }

  void WriteNext() {
    if (!m_accepted || m_writing || m_queue.empty() || m_done || m_closing) return;
    Outgoing& next = m_queue.front();
    auto self = Self();
    m_writing = true;
    if (next.close) {
      m_closing = true;
      // Beast can stall a close that races the pending read for the peer's reply (each op
      // holding the lock the other waits for); the timeout ends such a close with the socket
      // closed, which the peer, already past the handshake, reads as the end.
      m_ws.set_option(websocket::stream_base::timeout{std::chrono::seconds(2), websocket::stream_base::none(), false});
      m_ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(next.code), next.reason),
                       [self](ErrorCode) {
                         self->m_writing = false;
                         self->Finish();
                       });
      return;
    }
    m_ws.text(next.text);
    m_ws.async_write(net::buffer(next.data), [self](ErrorCode ec, size_t) {
      self->m_writing = false;
      if (ec) return self->Finish();
      self->m_queue.pop_front();
      self->WriteNext();
    });
  }

  void Finish() {
    if (m_finished) return;
    m_finished = true;
    Impl& gate = m_gate;
    Drop();
    gate.pending.erase(shared_from_this());
    if (id != 0) gate.sessions.erase(id);
    if (m_accepted) {
      std::function<void(int)> ended;
      {
        std::lock_guard lock(gate.mutex);
        ++gate.ended;
        ended = gate.script.endedHandler;
      }
      gate.Log(fmt::format("connection {} ended", id));
      if (ended) ended(id);
    }
  }

  Impl& m_gate;
  beast::flat_buffer m_buffer;
  Stream m_ws;
  net::steady_timer m_timer;
  http::request<http::string_body> m_request;
  beast::flat_buffer m_message;
  std::vector<uint8_t> m_packetBuffer;
  std::string m_peer;  // the client's address, for the log
  std::deque<Outgoing> m_queue;
  int m_packetCount = 0;
  bool m_accepted = false;
  bool m_writing = false;
  bool m_closing = false;
  bool m_done = false;
  bool m_finished = false;
};

void ChatGate::Impl::Detect(tcp::socket socket) {
  auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
  auto buffer = std::make_shared<beast::flat_buffer>();
  beast::async_detect_ssl(*stream, *buffer, [this, stream, buffer](ErrorCode ec, bool secure) {
    if (ec) return;
    if (secure) {
      if (!tls) return;  // no certificate: wss is not served
      auto session = std::make_shared<Session<true>>(*this, std::move(*buffer), std::move(*stream), *tls);
      pending.insert(session);
      session->Start();
    } else {
      auto session = std::make_shared<Session<false>>(*this, std::move(*buffer), std::move(*stream));
      pending.insert(session);
      session->Start();
    }
  });
}

ChatGate::ChatGate(GateOptions options) : m_impl(std::make_unique<Impl>()) {
  m_impl->options = std::move(options);
}

ChatGate::~ChatGate() { Stop(); }

void ChatGate::Start() {
  Impl& impl = *m_impl;
  if (impl.running) return;
  if (!impl.options.tls.certificate.empty()) {
    impl.tls.emplace(ssl::context::tls_server);
    ErrorCode ec;
    impl.tls->use_certificate_chain_file(impl.options.tls.certificate.string(), ec);
    if (!ec) impl.tls->use_private_key_file(impl.options.tls.privateKey.string(), ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot read the gate's certificate: " + ec.message());
  }
  impl.io.restart();
  impl.acceptor.emplace(impl.io);
  const tcp::endpoint endpoint(net::ip::make_address(impl.options.host), static_cast<uint16_t>(impl.options.port));
  ErrorCode ec;
  impl.acceptor->open(endpoint.protocol(), ec);
  if (!ec) impl.acceptor->set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) impl.acceptor->bind(endpoint, ec);
  if (!ec) impl.acceptor->listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    impl.acceptor.reset();
    throw std::runtime_error(fmt::format("cannot listen on {}:{}: {}", impl.options.host, impl.options.port, ec.message()));
  }
  impl.port = impl.acceptor->local_endpoint().port();
  impl.work.emplace(net::make_work_guard(impl.io));
  impl.Accept();
  impl.running = true;
  impl.thread = std::thread([&impl] { impl.io.run(); });
}

void ChatGate::Stop() {
  Impl& impl = *m_impl;
  if (!impl.running) return;
  // Every socket closed at once: a gate that stops does not wait for handshakes.
  net::post(impl.io, [&impl] {
    ErrorCode ignored;
    impl.acceptor->close(ignored);
    for (auto& [id, session] : impl.sessions) session->Drop();
    for (const auto& session : impl.pending) session->Drop();
    impl.io.stop();
  });
  impl.thread.join();
  impl.work.reset();
  impl.sessions.clear();
  impl.pending.clear();
  impl.acceptor.reset();
  impl.running = false;
}

int ChatGate::Port() const { return m_impl->port; }
std::string ChatGate::Url(bool secure) const {
  return fmt::format("{}://{}:{}/", secure ? "wss" : "ws", m_impl->options.host, m_impl->port);
}
std::string ChatGate::Address() const { return fmt::format("{}:{}", m_impl->options.host, m_impl->port); }

void ChatGate::Refuse(bool on) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.refuse = on;
}
void ChatGate::NeverUpgrade(bool on) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.neverUpgrade = on;
}
void ChatGate::Silent(bool on) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.silent = on;
}
void ChatGate::CloseAfterUpgrade(bool on, uint16_t code, std::string reason) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.closeAfterUpgrade = on;
  m_impl->script.upgradeCloseCode = code;
  m_impl->script.upgradeCloseReason = std::move(reason);
}
void ChatGate::CloseAfterPackets(int packets, uint16_t code, std::string reason) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.closeAfterPackets = packets;
  m_impl->script.packetsCloseCode = code;
  m_impl->script.packetsCloseReason = std::move(reason);
}
void ChatGate::DelayCloseReply(std::optional<std::chrono::milliseconds> delay) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.closeReplyDelay = delay;
}
void ChatGate::Echo(bool on) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.echo = on;
}
void ChatGate::OnQuest(const std::string& method, QuestHandler handler) {
  std::lock_guard lock(m_impl->mutex);
  if (handler) {
    m_impl->script.handlers[method] = std::move(handler);
  } else {
    m_impl->script.handlers.erase(method);
  }
}

void ChatGate::OnOtherQuest(QuestHandler handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.otherHandler = std::move(handler);
}
void ChatGate::OnEnded(std::function<void(int connection)> handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->script.endedHandler = std::move(handler);
}

void ChatGate::After(std::chrono::milliseconds delay, std::function<void()> task) {
  auto timer = std::make_shared<net::steady_timer>(m_impl->io, delay);
  timer->async_wait([timer, task = std::move(task)](ErrorCode ec) {
    if (!ec) task();
  });
}

void ChatGate::SendQuest(const std::string& method, const Json& body, bool oneWay, uint32_t seqNum,
                         int connection) {
  m_impl->Post(connection, Outgoing{false, QuestPacket(method, body, oneWay, seqNum), false, 0, {}});
}

void ChatGate::SendRaw(std::vector<uint8_t> bytes, const std::vector<size_t>& pieces, int connection) {
  size_t at = 0;
  for (const size_t piece : pieces) {
    const size_t count = std::min(piece, bytes.size() - at);
    if (count == 0) break;
    m_impl->Post(connection, Outgoing{false, std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + count)),
                                      false, 0, {}});
    at += count;
  }
  if (at < bytes.size() || bytes.empty()) {
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    m_impl->Post(connection, Outgoing{false, std::move(bytes), false, 0, {}});
  }
}

void ChatGate::SendText(const std::string& text, int connection) {
  m_impl->Post(connection, Outgoing{true, std::vector<uint8_t>(text.begin(), text.end()), false, 0, {}});
}

void ChatGate::Flood(int count, const std::string& method, size_t textBytes, size_t perMessage,
                     int connection) {
  const std::string text(textBytes, 'x');
  std::vector<uint8_t> message;
  size_t inMessage = 0;
  for (int i = 0; i < count; ++i) {
    const std::vector<uint8_t> packet = QuestPacket(method, Json{{"i", i}, {"text", text}}, true, 0);
    message.insert(message.end(), packet.begin(), packet.end());
    if (++inMessage == std::max<size_t>(perMessage, 1)) {
      m_impl->Post(connection, Outgoing{false, std::move(message), false, 0, {}});
      message.clear();
      inMessage = 0;
    }
  }
  if (!message.empty()) m_impl->Post(connection, Outgoing{false, std::move(message), false, 0, {}});
}

void ChatGate::Close(uint16_t code, const std::string& reason, int connection) {
  m_impl->Post(connection, Outgoing{false, {}, true, code, reason});
}

std::vector<Packet> ChatGate::Packets() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->packets;
}
std::vector<ReceivedMessage> ChatGate::Messages() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->messages;
}
std::vector<std::pair<uint16_t, std::string>> ChatGate::ClientCloses() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->clientCloses;
}
int ChatGate::Accepted() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->accepted;
}
int ChatGate::Upgraded() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->upgraded;
}
int ChatGate::Ended() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->ended;
}

bool ChatGate::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool ChatGate::WaitForPackets(size_t count, std::chrono::milliseconds within) const {
  return WaitFor([&] { return Packets().size() >= count; }, within);
}

void ChatGate::ClearRecords() {
  std::lock_guard lock(m_impl->mutex);
  m_impl->packets.clear();
  m_impl->messages.clear();
  m_impl->clientCloses.clear();
}

}  // namespace chatgate
