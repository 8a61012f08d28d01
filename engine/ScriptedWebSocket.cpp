/*
 * Plays both ends of a socket without a network: the Do overrides record what the client asks, and
 * the Peer calls queue the events it will receive. Nothing is answered automatically, so a connect
 * or close stays open until the test responds. m_peerOpen joins the two sides by marking whether a
 * send came before the peer opened.
 */
#include "engine/ScriptedWebSocket.h"

#include <stdexcept>

namespace engine {

void ScriptedWebSocket::PeerOpen() {
  m_peerOpen = true;
  QueueOpen();
}

void ScriptedWebSocket::PeerMessage(std::span<const uint8_t> data, WebSocketMessageKind kind) {
  QueueMessage(kind, std::vector<uint8_t>(data.begin(), data.end()));
}

void ScriptedWebSocket::PeerError(std::string message) { QueueError(std::move(message)); }

void ScriptedWebSocket::PeerClose(uint16_t code, std::string reason) {
  m_peerOpen = false;
  QueueClose(code, std::move(reason));
}

void ScriptedWebSocket::AcceptClose() { PeerClose(m_closeCode, m_closeReason); }

void ScriptedWebSocket::DoConnect() {
  // Only the close flag is reset, so sent messages and the call count add up over reconnects.
  ++m_connectCalls;
  m_closeRequested = false;
}

void ScriptedWebSocket::DoSend(WebSocketMessageKind kind, std::vector<uint8_t> data) {
  m_sent.push_back({kind, std::move(data), !m_peerOpen});
}

void ScriptedWebSocket::DoClose(uint16_t code, std::string reason) {
  m_closeRequested = true;
  m_closeCode = code;
  m_closeReason = std::move(reason);
}

ScriptedWebSockets::ScriptedWebSockets()
    : m_created(std::make_shared<std::vector<std::shared_ptr<ScriptedWebSocket>>>()) {
  // The factory shares ownership of the list instead of capturing this, so it doesn't depend on
  // this object's address.
  WebSocket::SetFactory([created = m_created](const std::string& url, const WebSocketOptions& options) {
    auto socket = std::make_shared<ScriptedWebSocket>(url, options);
    created->push_back(socket);
    return socket;
  });
}

ScriptedWebSockets::~ScriptedWebSockets() { WebSocket::SetFactory(nullptr); }

ScriptedWebSocket& ScriptedWebSockets::Last() const {
  if (m_created->empty()) throw std::logic_error("no scripted WebSocket was made");
  return *m_created->back();
}

}  // namespace engine
