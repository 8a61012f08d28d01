// The real WebSocket connections (Beast over Asio and OpenSSL) behind engine/WebSocket.h,
// for that facility only.
#pragma once

#include <memory>
#include <string>

#include "engine/WebSocket.h"

namespace engine {

std::shared_ptr<WebSocket> MakeBeastWebSocket(std::string url, WebSocketOptions options);
// Waits for the connections to end (bounded), then stops and joins the I/O thread; what has
// not ended by then ends with a close event (1006).
void ShutdownBeastWebSockets();
bool BeastWebSocketsRunning();

}  // namespace engine
