// A WebSocket whose peer is the test: it records what the client sends and asks, and the
// test plays the peer's side (open, messages, errors, close). Its events go through the same
// queue and WebSocket::Dispatch as the real ones, so they reach the handlers on the main
// thread in the next dispatch. ScriptedWebSockets installs the factory while it lives and
// keeps every socket made meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/WebSocket.h"

namespace engine {

class ScriptedWebSocket final : public WebSocket {
 public:
  struct Sent {
    WebSocketMessageKind kind;
    std::vector<uint8_t> data;
    bool beforeOpen;  // made while connecting, so it left on open
  };

  ScriptedWebSocket(std::string url, WebSocketOptions options) : WebSocket(std::move(url), options) {}

  // What the client did.
  int ConnectCalls() const { return m_connectCalls; }
  const std::vector<Sent>& SentMessages() const { return m_sent; }
  bool CloseRequested() const { return m_closeRequested; }
  uint16_t RequestedCode() const { return m_closeCode; }
  const std::string& RequestedReason() const { return m_closeReason; }

  // The peer's side; each becomes an event of the next dispatch.
  void PeerOpen();
  void PeerMessage(std::span<const uint8_t> data, WebSocketMessageKind kind = WebSocketMessageKind::Binary);
  void PeerError(std::string message);
  // The close event; a later Connect starts a new attempt.
  void PeerClose(uint16_t code = 1000, std::string reason = {});
  // Answers a close the client asked for with the client's own code and reason.
  void AcceptClose();

 protected:
  void DoConnect() override;
  void DoSend(WebSocketMessageKind kind, std::vector<uint8_t> data) override;
  void DoClose(uint16_t code, std::string reason) override;

 private:
  int m_connectCalls = 0;
  bool m_peerOpen = false;
  std::vector<Sent> m_sent;
  bool m_closeRequested = false;
  uint16_t m_closeCode = 0;
  std::string m_closeReason;
};

class ScriptedWebSockets {
 public:
  ScriptedWebSockets();
  ~ScriptedWebSockets();  // the real implementation again
  ScriptedWebSockets(const ScriptedWebSockets&) = delete;
  ScriptedWebSockets& operator=(const ScriptedWebSockets&) = delete;

  const std::vector<std::shared_ptr<ScriptedWebSocket>>& Created() const { return *m_created; }
  // The last one made; throws std::logic_error when none was.
  ScriptedWebSocket& Last() const;

 private:
  std::shared_ptr<std::vector<std::shared_ptr<ScriptedWebSocket>>> m_created;
};

}  // namespace engine
