#include "facade/WebSocketProxy.h"

#include "engine/WebSocket.h"

namespace Lumora::GameFramework {

struct WebSocketProxy::Handlers {
  OpenHandler onOpen;
  MessageHandler onMessage;
  BinaryHandler onBinary;
  ClosedHandler onClosed;
  ErrorHandler onError;
  // The connection the proxy holds; events of any other are not the proxy's.
  const engine::WebSocket* current = nullptr;
};

WebSocketProxy::WebSocketProxy() : m_handlers(std::make_shared<Handlers>()) {}

WebSocketProxy::~WebSocketProxy() { Dispose(); }

void WebSocketProxy::SetOpenHandler(OpenHandler onOpen) { m_handlers->onOpen = std::move(onOpen); }
void WebSocketProxy::SetMessageHandler(MessageHandler onMessage) { m_handlers->onMessage = std::move(onMessage); }
void WebSocketProxy::SetBinaryHandler(BinaryHandler onMessage) { m_handlers->onBinary = std::move(onMessage); }
void WebSocketProxy::SetClosedHandler(ClosedHandler onClosed) { m_handlers->onClosed = std::move(onClosed); }
void WebSocketProxy::SetErrorHandler(ErrorHandler onError) { m_handlers->onError = std::move(onError); }

void WebSocketProxy::Open(const ScriptUrl& host) {
  if (m_socket) {
    // The old connection would otherwise stay live, subscribed and out of reach.
    m_socket->ClearHandlers();
    m_socket->Close(1000);
    m_socket = nullptr;
  }
  m_socket = engine::WebSocket::Create(host.str(), engine::WebSocketOptions{});
  const engine::WebSocket* socket = m_socket.get();
  m_handlers->current = socket;
  // Copies of the handler, taken before the call: a handler may replace itself.
  m_socket->SetOnOpen([state = m_handlers, socket] {
    if (state->current != socket) return;
    if (OpenHandler handler = state->onOpen) handler();
  });
  m_socket->SetOnMessage([state = m_handlers](engine::WebSocketMessageKind kind, std::span<const uint8_t> data) {
    if (kind == engine::WebSocketMessageKind::Binary) {
      if (BinaryHandler handler = state->onBinary) handler(std::vector<uint8_t>(data.begin(), data.end()));
    } else if (MessageHandler handler = state->onMessage) {
      handler(std::string(data.begin(), data.end()));
    }
  });
  m_socket->SetOnClose([state = m_handlers](uint16_t code, const std::string& reason) {
    if (ClosedHandler handler = state->onClosed) handler(code, reason);
  });
  m_socket->SetOnError([state = m_handlers](const std::string& message) {
    if (ErrorHandler handler = state->onError) handler(message);
  });
  m_socket->Connect();
}

void WebSocketProxy::Close() {
  if (m_socket) m_socket->Close(1000);
}

bool WebSocketProxy::IsConnect() const { return m_socket && m_socket->State() == engine::WebSocketState::Open; }

void WebSocketProxy::SendMessage(const std::string& message) {
  if (m_socket) m_socket->SendText(message);
}

void WebSocketProxy::SendBinary(const std::vector<uint8_t>& data) {
  if (m_socket) m_socket->SendBinary(data);
}

void WebSocketProxy::Dispose() {
  if (!m_socket) return;
  m_socket->ClearHandlers();
  m_socket = nullptr;
  m_handlers->current = nullptr;
}

}  // namespace Lumora::GameFramework
