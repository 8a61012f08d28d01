// The chat service's side of a session, as far as a development gate can play it: "auth" and
// "bye", the gate's own send quests ("sendmsg", "sendgroupmsg", "sendroommsg", relayed to the
// peer's connections and the room's), and the twenty-one queries of the chat client, answered
// in the shapes the client decodes from what was relayed in this run. Any other two-way quest
// gets the client's own error for a method without a handler.
//
// What it holds is bounded: the newest `historyLimit` messages (older ones are forgotten, and
// with them their unread marks), as many stored values, and per connection only its user and
// rooms, dropped when it ends. It has no translator ("translate" answers the text unchanged, in
// its own language), knows no group but by who has sent to it, and keeps nothing across runs.
//
// Index: ServiceOptions, ChatService.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tools/ChatGate.h"

namespace chatgate {

struct ServiceOptions {
  size_t historyLimit = 10000;  // the newest messages kept for the queries
  bool welcomePush = false;     // each login followed by one chat push from user 77
};

// Installs its handlers on the gate, where they run on the gate's thread; stop the gate before
// the service ends.
class ChatService {
 public:
  ChatService(ChatGate& gate, ServiceOptions options);
  ~ChatService();
  ChatService(const ChatService&) = delete;
  ChatService& operator=(const ChatService&) = delete;

  size_t HistorySize() const;
  // Connections the service holds anything for (logged in, or in a room).
  size_t Connections() const;

  // The two-way quests it answers, sorted.
  static std::vector<std::string> Methods();

  // The client's error for a method without a handler.
  static constexpr int kUnknownMethod = 20004;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace chatgate
