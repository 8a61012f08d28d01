// WebSocketProxy: a WebSocket connection for the scripts, over the engine's
// facility in whole-message mode. Up to five handlers, each replaceable at
// any time (the next event uses the one stored then); events arrive on the
// main thread from the facility's per-frame dispatch. The subscriptions
// share the proxy's handler state, so a proxy that goes (collected by Lua)
// leaves no subscriber pointing at it; a handler of a closed Lua state
// counts as absent. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "facade/ScriptUrl.h"

namespace engine {
class WebSocket;
}

namespace Lumora::GameFramework {

class WebSocketProxy {
 public:
  using OpenHandler = std::function<void()>;
  using MessageHandler = std::function<void(const std::string& message)>;
  using BinaryHandler = std::function<void(const std::vector<uint8_t>& data)>;
  using ClosedHandler = std::function<void(int code, const std::string& message)>;
  using ErrorHandler = std::function<void(const std::string& reason)>;

  WebSocketProxy();
  // Unsubscribes, as Dispose; the connection itself runs until it ends.
  ~WebSocketProxy();
  WebSocketProxy(const WebSocketProxy&) = delete;
  WebSocketProxy& operator=(const WebSocketProxy&) = delete;

  void SetOpenHandler(OpenHandler onOpen);
  void SetMessageHandler(MessageHandler onMessage);
  void SetBinaryHandler(BinaryHandler onMessage);
  void SetClosedHandler(ClosedHandler onClosed);
  void SetErrorHandler(ErrorHandler onError);

  // A new connection to host (the full ws:// or wss:// address), connecting.
  // A connection held before is unsubscribed and closed (1000) first, so
  // none of its events reach the handlers. A bad address reaches the error
  // and closed handlers, never a Lua error.
  void Open(const ScriptUrl& host);
  // Asks the connection to close (1000); nothing without one.
  void Close();
  bool IsConnect() const;
  // Nothing without a connection.
  void SendMessage(const std::string& message);
  void SendBinary(const std::vector<uint8_t>& data);
  // Unsubscribes from the connection and forgets it, without closing it.
  void Dispose();

  // The connection held (tests).
  const std::shared_ptr<engine::WebSocket>& Socket() const { return m_socket; }

 private:
  struct Handlers;
  std::shared_ptr<Handlers> m_handlers;
  std::shared_ptr<engine::WebSocket> m_socket;
};

}  // namespace Lumora::GameFramework
