/*
 * Keeps the connection and quest of a running handler, where an empty connection beside a present
 * quest means that an early answer was given. Reset fills the record, TakeConnection empties half
 * of it, and Answered reads the outcome and wipes it, so the three run in that order.
 */
#include "net/rpc/AdvanceAnswer.h"

#include "net/rpc/WebSocketClient.h"

namespace com::tdnn {

namespace {

struct WebSocketRecord {
  std::shared_ptr<WebSocketClient> websocket;
  std::shared_ptr<proto::Quest> quest;
};

// Main thread only.
WebSocketRecord g_webSocket;

struct TcpRecord {
  std::shared_ptr<TCPConnection> connection;
  std::shared_ptr<proto::Quest> quest;
};

// Reset, TakeConnection and Answered must run on one thread, as another thread sees its own
// record.
thread_local TcpRecord t_tcp;

}  // namespace

void WebSocketAdvancedAnswerInfo::Reset(std::shared_ptr<WebSocketClient> websocket,
                                        std::shared_ptr<proto::Quest> quest) {
  g_webSocket.websocket = std::move(websocket);
  g_webSocket.quest = std::move(quest);
}

std::shared_ptr<WebSocketClient> WebSocketAdvancedAnswerInfo::TakeConnection() {
  return std::move(g_webSocket.websocket);
}

bool WebSocketAdvancedAnswerInfo::Answered() {
  // Without a quest the result is false, so a second call, finding the wiped record, reports no
  // early answer.
  const bool taken = g_webSocket.quest && !g_webSocket.websocket;
  g_webSocket = {};
  return taken;
}

std::shared_ptr<proto::Quest> WebSocketAdvancedAnswerInfo::CurrentQuest() { return g_webSocket.quest; }

void AdvancedAnswerInfo::Reset(std::shared_ptr<TCPConnection> connection,
                               std::shared_ptr<proto::Quest> quest) {
  t_tcp.connection = std::move(connection);
  t_tcp.quest = std::move(quest);
}

std::shared_ptr<TCPConnection> AdvancedAnswerInfo::TakeConnection() {
  return std::move(t_tcp.connection);
}

bool AdvancedAnswerInfo::Answered() {
  const bool taken = t_tcp.quest && !t_tcp.connection;
  t_tcp = {};
  return taken;
}

bool AdvanceAnswer::WebSocketSendAnswer(std::shared_ptr<proto::Answer> answer) {
  // Taking before sending makes a repeated call find null and return false.
  std::shared_ptr<WebSocketClient> websocket = WebSocketAdvancedAnswerInfo::TakeConnection();
  if (!websocket) return false;
  websocket->SendAnswer(std::move(answer));
  return true;
}

}  // namespace com::tdnn
