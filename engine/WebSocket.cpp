/*
 * Carries connection events from whichever thread reports them to handlers on the main thread. An
 * implementation calls the Queue functions, which append to one locked process-wide queue;
 * Dispatch takes the whole batch and Raise updates each connection's state before calling its
 * handler. The public calls check that state and pass the work on to the implementation's Do
 * functions. From Connect until the close event the live set owns the connection, so every
 * implementation has to end with QueueClose. The file also parses WebSocket addresses.
 */
#include "engine/WebSocket.h"

#include <charconv>
#include <deque>
#include <exception>
#include <mutex>
#include <set>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/BeastWebSocket.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Utf.h"

namespace engine {

namespace {

// Raises the queued events once per frame; asks the connections to close as the engine quits.
class WebSocketDispatcher final : public Behaviour {
 public:
  std::string TypeName() const override { return "WebSocketDispatcher"; }

 protected:
  void Update() override { WebSocket::Dispatch(); }
  void OnApplicationQuit() override { WebSocket::CloseAll(); }
};

}  // namespace

const char* WebSocketStateName(WebSocketState state) {
  switch (state) {
    case WebSocketState::Connecting: return "Connecting";
    case WebSocketState::Open: return "Open";
    case WebSocketState::Closing: return "Closing";
    case WebSocketState::Closed: return "Closed";
  }
  return "Unknown";
}

// ---- Addresses --------------------------------------------------------------------------------

std::string WebSocketAddress::HostHeader() const {
  // A colon in the host marks an IPv6 literal, which needs its brackets back to keep the port
  // apart: "::1" with port 8080 gives "[::1]:8080", while a secure address on 443 gives "[::1]".
  const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  const uint16_t standard = secure ? 443 : 80;
  return port == standard ? name : fmt::format("{}:{}", name, port);
}

std::optional<WebSocketAddress> ParseWebSocketAddress(std::string_view url) {
  WebSocketAddress address;
  const std::string scheme = ToLowerInvariant(url.substr(0, url.find("://")));
  if (scheme == "wss") {
    address.secure = true;
  } else if (scheme != "ws") {
    return std::nullopt;
  }
  std::string_view rest = url.substr(scheme.size() + 3);
  const size_t pathAt = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, pathAt);
  address.target = pathAt == std::string_view::npos ? "/" : std::string(rest.substr(pathAt));
  if (address.target.front() != '/') address.target = "/" + address.target;
  if (const size_t hash = address.target.find('#'); hash != std::string::npos) {
    address.target.erase(hash);
  }
  // User information before the host ("user@host") is refused rather than dropped.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view portText;
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = std::string(authority.substr(1, close - 1));
    address.hostIsIp = true;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      // Only a port may follow the closing bracket: "[::1]x" and "[::1]:" are both refused.
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
      if (portText.empty()) return std::nullopt;
    }
  } else {
    const size_t colon = authority.rfind(':');
    address.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return std::nullopt;
    }
    address.hostIsIp = !address.host.empty() &&
                       address.host.find_first_not_of("0123456789.") == std::string::npos;
  }
  if (address.host.empty()) return std::nullopt;
  address.port = address.secure ? 443 : 80;
  if (!portText.empty()) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
    // The whole text has to be the number: "80x" stops at the x and is refused, as are 0 and
    // 70000, while 65535 passes.
    if (ec != std::errc() || end != portText.data() + portText.size() || value == 0 || value > 65535) {
      return std::nullopt;
    }
    address.port = static_cast<uint16_t>(value);
  }
  return address;
}

// ---- The event queue --------------------------------------------------------------------------

struct WebSocket::Event {
  enum class Kind { Open, Message, Error, Close };
  // Keeps the connection alive while the event waits, and through Raise even after the live set
  // has let go.
  std::shared_ptr<WebSocket> socket;
  Kind kind = Kind::Open;
  WebSocketMessageKind messageKind = WebSocketMessageKind::Binary;
  std::vector<uint8_t> data;
  std::string text;  // the error message or the close reason
  uint16_t code = 0;
};

// Shared by all connections. Only the events and the CA file may be touched off the main thread;
// the other members have no lock.
struct WebSocket::Queue {
  std::mutex mutex;  // guards events and caFile
  std::deque<Event> events;
  std::string caFile;
  Factory factory;  // main thread
  // Main thread: the connections between Connect and their close event.
  std::set<std::shared_ptr<WebSocket>> live;
  Ref<Behaviour> dispatcher;

  void Push(Event event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
  }
};

WebSocket::Queue& WebSocket::GetQueue() {
  static Queue queue;
  return queue;
}

std::shared_ptr<WebSocket> WebSocket::Create(std::string url, WebSocketOptions options) {
  Queue& queue = GetQueue();
  // An installed factory replaces the real implementation only for connections created after it
  // was set.
  if (queue.factory) return queue.factory(url, options);
  return MakeBeastWebSocket(std::move(url), std::move(options));
}

void WebSocket::SetFactory(Factory factory) { GetQueue().factory = std::move(factory); }

WebSocket::WebSocket(std::string url, WebSocketOptions options)
    : m_url(std::move(url)), m_options(options) {}

WebSocket::~WebSocket() = default;

void WebSocket::ClearHandlers() {
  m_onOpen = nullptr;
  m_onClose = nullptr;
  m_onError = nullptr;
  m_onMessage = nullptr;
}

void WebSocket::Connect() {
  if (m_state != WebSocketState::Closed) return;
  m_state = WebSocketState::Connecting;
  Queue& queue = GetQueue();
  // From here the connection survives its owner dropping it, until Raise handles the close event.
  queue.live.insert(shared_from_this());
  // Without a playing engine no dispatcher is made, and events wait until someone calls Dispatch
  // directly.
  if (!queue.dispatcher && Engine::Current() && Application::IsPlaying()) {
    GameObject* go = GameObject::Create("WebSocketDispatcher");
    SceneManager::DontDestroyOnLoad(go);
    queue.dispatcher = go->AddComponent<WebSocketDispatcher>();
  }
  DoConnect();
}

void WebSocket::Close(uint16_t code, std::string reason) {
  if (m_state == WebSocketState::Closed || m_state == WebSocketState::Closing) return;
  // Set before DoClose, so that open and message events already in the queue are dropped by Raise
  // instead of reaching a handler.
  m_state = WebSocketState::Closing;
  DoClose(code, std::move(reason));
}

void WebSocket::SendText(std::string_view text) {
  if (m_state != WebSocketState::Connecting && m_state != WebSocketState::Open) return;
  DoSend(WebSocketMessageKind::Text, std::vector<uint8_t>(text.begin(), text.end()));
}

void WebSocket::SendBinary(std::span<const uint8_t> data) {
  if (m_state != WebSocketState::Connecting && m_state != WebSocketState::Open) return;
  DoSend(WebSocketMessageKind::Binary, std::vector<uint8_t>(data.begin(), data.end()));
}

void WebSocket::QueueOpen() {
  Event event;
  event.socket = shared_from_this();
  event.kind = Event::Kind::Open;
  GetQueue().Push(std::move(event));
}

void WebSocket::QueueMessage(WebSocketMessageKind kind, std::vector<uint8_t> data) {
  // fetch_add returns the old total, so the size is added again to get the new one. Counting comes
  // before the push: otherwise Raise could subtract the bytes first and wrap the unsigned counter.
  const size_t waiting = m_waiting.fetch_add(data.size()) + data.size();
  size_t peak = m_peakWaiting.load();
  // A failed exchange reloads peak, so a higher value from another thread wins. With waiting at
  // 150 and peak read as 100, finding 180 stored instead ends the loop and leaves 180.
  while (waiting > peak && !m_peakWaiting.compare_exchange_weak(peak, waiting)) {
  }
  Event event;
  event.socket = shared_from_this();
  event.kind = Event::Kind::Message;
  event.messageKind = kind;
  event.data = std::move(data);
  GetQueue().Push(std::move(event));
}

void WebSocket::QueueError(std::string message) {
  Event event;
  event.socket = shared_from_this();
  event.kind = Event::Kind::Error;
  event.text = std::move(message);
  GetQueue().Push(std::move(event));
}

void WebSocket::QueueClose(uint16_t code, std::string reason) {
  Event event;
  event.socket = shared_from_this();
  event.kind = Event::Kind::Close;
  event.code = code;
  event.text = std::move(reason);
  GetQueue().Push(std::move(event));
}

void WebSocket::Raise(Event& event) {
  // Stops an exception from one handler at the log, so the remaining events of the batch are still
  // raised.
  const auto guarded = [this](const char* what, const auto& call) {
    try {
      call();
    } catch (const std::exception& e) {
      Debug::LogError(fmt::format("WebSocket {}: the {} handler failed: {}", m_url, what, e.what()));
    } catch (...) {
      Debug::LogError(fmt::format("WebSocket {}: the {} handler failed", m_url, what));
    }
  };
  switch (event.kind) {
    case Event::Kind::Open:
      if (m_state != WebSocketState::Connecting) return;  // closed meanwhile
      m_state = WebSocketState::Open;
      if (m_onOpen) guarded("open", [&] { m_onOpen(); });
      return;
    case Event::Kind::Message:
      // Released before the state check, so that dropped messages count as consumed too. Otherwise
      // their bytes would stay in the total that reading is paused by.
      m_waiting -= event.data.size();
      Consumed(event.data.size());
      if (m_state != WebSocketState::Open || !m_onMessage) return;
      guarded("message", [&] { m_onMessage(event.messageKind, event.data); });
      return;
    case Event::Kind::Error:
      if (m_onError) guarded("error", [&] { m_onError(event.text); });
      return;
    case Event::Kind::Close: {
      // State and live set are both settled before the handler runs, so the handler may call
      // Connect again. Erasing afterwards would remove the entry that the new Connect had just
      // inserted.
      m_state = WebSocketState::Closed;
      // The queue's hold ends here; the event still holds this connection.
      GetQueue().live.erase(event.socket);
      if (m_onClose) guarded("close", [&] { m_onClose(event.code, event.text); });
      return;
    }
  }
}

void WebSocket::Dispatch() {
  Queue& queue = GetQueue();
  std::deque<Event> events;
  {
    std::lock_guard lock(queue.mutex);
    // Takes the batch in one step and frees the lock before any handler runs. A handler can
    // therefore queue events without deadlocking on the mutex; those wait for the next Dispatch.
    events.swap(queue.events);
  }
  for (Event& event : events) event.socket->Raise(event);
}

void WebSocket::SetCaFile(std::string path) {
  Queue& queue = GetQueue();
  std::lock_guard lock(queue.mutex);
  queue.caFile = std::move(path);
}

// Returns a copy, because the lock protects the string only until the function ends.
std::string WebSocket::CaFile() {
  Queue& queue = GetQueue();
  std::lock_guard lock(queue.mutex);
  return queue.caFile;
}

void WebSocket::CloseAll() {
  // Close may end a connection at once (a scripted one), so walk a copy.
  const std::set<std::shared_ptr<WebSocket>> live = GetQueue().live;
  // Connections already closing ignore this, so their first code and reason stand.
  for (const auto& socket : live) socket->Close(1001, "going away");
}

void WebSocket::Shutdown() {
  // The close requests have to go out before the I/O thread that carries them is stopped.
  CloseAll();
  ShutdownBeastWebSockets();
}

bool WebSocket::IsRunning() { return BeastWebSocketsRunning(); }

size_t WebSocket::LiveCount() { return GetQueue().live.size(); }

}  // namespace engine
