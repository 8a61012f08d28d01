// Early answers: a handler of a server quest may answer before doing its own work (the chat
// client answers every push at once). The connection records itself and the quest before it
// runs the handler and asks afterwards whether an answer already went out.
//
// The WebSocket record is one instance for the process, as WebSocket server quests are handled
// on the main thread only; the TCP record is one per thread, as TCP server quests run on pool
// threads.
#pragma once

#include <memory>

#include "net/rpc/Message.h"
#include "net/rpc/TCPConnection.h"

namespace com::tdnn {

class WebSocketClient;

class WebSocketAdvancedAnswerInfo {
 public:
  static void Reset(std::shared_ptr<WebSocketClient> websocket, std::shared_ptr<proto::Quest> quest);
  // The recorded connection, cleared: whoever takes it answers.
  static std::shared_ptr<WebSocketClient> TakeConnection();
  // Clears the record; true when the connection had been taken (an early answer went out).
  static bool Answered();
  // The quest whose handler runs, if any.
  static std::shared_ptr<proto::Quest> CurrentQuest();
};

class AdvancedAnswerInfo {
 public:
  static void Reset(std::shared_ptr<TCPConnection> connection, std::shared_ptr<proto::Quest> quest);
  static std::shared_ptr<TCPConnection> TakeConnection();
  static bool Answered();
};

class AdvanceAnswer {
 public:
  // Sends the answer on the connection whose server quest is being handled, once: true when it
  // went out this way, false when no quest is being handled or it was answered already.
  static bool WebSocketSendAnswer(std::shared_ptr<proto::Answer> answer);
};

}  // namespace com::tdnn
