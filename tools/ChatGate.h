// cobalt-chatgate: a chat gate for tests and the demo. A Beast WebSocket server on 127.0.0.1
// that takes ws:// and, with a certificate, wss:// on the same port (told apart by the first
// byte), and speaks the 12-byte RPC packet protocol through msgpack-cxx, independently of the
// client's own coder. Two-way quests get an empty answer unless a handler says otherwise.
//
// Everything is scriptable per test, also while clients are connected: refuse connections,
// never upgrade, stay silent, close (after the upgrade, after the n-th packet, or let a
// client's close wait for its reply), answer with scripted maps or errors, send quests or raw
// bytes cut into chosen WebSocket messages (merged, split, byte by byte), flood, echo; every
// message and packet a client sends is recorded unless asked not to. A packet the client's
// readers would refuse closes its connection (1002) and is logged; the others go on. The
// server runs on a thread of its own.
//
// Index: Json, Packet, ReceivedMessage, Reply, QuestHandler, GateOptions, ChatGate, the
// packet helpers.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/GateKeys.h"

namespace chatgate {

using Json = nlohmann::json;

inline constexpr int kProgramPort = 13321;
// What the gate reads, as the client's readers: payloads of 1 byte to 4 MiB, bodies nested at
// most 512 containers deep.
inline constexpr int32_t kMaxPayload = 4 * 1024 * 1024;
inline constexpr size_t kMaxBodyDepth = 512;
// The client's code for a server quest whose handler failed.
inline constexpr int kUnknownError = 20001;

// One RPC packet a client sent.
struct Packet {
  int connection = 0;  // 1 for the first WebSocket connection, 2 for the next...
  uint8_t type = 0;    // 0 one-way quest, 1 two-way quest, 2 answer
  uint32_t seqNum = 0;
  std::string method;        // quests
  bool errorAnswer = false;  // answers
  Json body;                 // the MessagePack map
  std::vector<uint8_t> raw;  // the whole packet

  bool IsAnswer() const { return type == 2; }
  bool IsTwoWay() const { return type == 1; }
};

// One WebSocket message a client sent.
struct ReceivedMessage {
  int connection = 0;
  bool text = false;
  std::vector<uint8_t> data;
};

// What the gate answers a two-way quest with.
struct Reply {
  Json body = Json::object();
  bool error = false;

  static Reply Map(Json body) { return Reply{std::move(body), false}; }
  // An error answer with "code" and "ex".
  static Reply Error(int code, const std::string& ex) {
    return Reply{Json{{"code", code}, {"ex", ex}}, true};
  }
};

// Runs on the gate's thread. No reply: the quest stays unanswered.
using QuestHandler = std::function<std::optional<Reply>(const Packet& quest)>;

struct GateOptions {
  int port = 0;   // 0: a free port
  TlsFiles tls;   // the certificate for wss://; empty: ws:// only
  std::ostream* log = nullptr;  // a line per connection and packet when set
  // A line per refused packet and failed handler (peer and reason) when set; otherwise they go
  // to log.
  std::ostream* refusalLog = nullptr;
  std::string host = "127.0.0.1";  // a loopback address to listen on (127.0.0.2 for a second gate)
  // Keep every message, packet and close frame clients send, for Packets(), Messages() and
  // ClientCloses(). A gate that serves for long (the program) keeps none.
  bool records = true;
};

class ChatGate {
 public:
  explicit ChatGate(GateOptions options);
  ~ChatGate();  // stops
  ChatGate(const ChatGate&) = delete;
  ChatGate& operator=(const ChatGate&) = delete;

  // Binds its host and serves; throws std::runtime_error when the port cannot be bound or
  // the certificate not read.
  void Start();
  // Closes the listener and every connection and joins the thread.
  void Stop();

  int Port() const;
  // "ws://HOST:PORT/" or "wss://...".
  std::string Url(bool secure = false) const;
  // "HOST:PORT".
  std::string Address() const;

  // ---- behaviour (for connections from now on; the reading ones also for those open) ----
  // Closes each TCP connection as soon as it is accepted.
  void Refuse(bool on);
  // Reads the upgrade request and never answers it.
  void NeverUpgrade(bool on);
  // Reads quests and answers none.
  void Silent(bool on);
  // Closes each connection right after its upgrade.
  void CloseAfterUpgrade(bool on, uint16_t code = 1000, std::string reason = {});
  // Closes a connection once it has sent `packets` packets (0: never).
  void CloseAfterPackets(int packets, uint16_t code = 1000, std::string reason = {});
  // Stops reading a connection once it has sent something, and reads on after the delay, so
  // that a client's close frame is answered late (negative: never).
  void DelayCloseReply(std::optional<std::chrono::milliseconds> delay);
  // Sends every message back as it came, kind kept, instead of reading packets.
  void Echo(bool on);
  // The handler of a method's two-way quests; null: the empty answer again. A handler that
  // throws is answered with the error kUnknownError, "Two way quest <method> lose an answer.".
  void OnQuest(const std::string& method, QuestHandler handler);
  // The handler of the two-way quests whose method has none of its own; null: the empty answer.
  void OnOtherQuest(QuestHandler handler);
  // Called on the gate's thread when a WebSocket connection has ended.
  void OnEnded(std::function<void(int connection)> handler);
  // Runs the task on the gate's thread after the delay (not when the gate stops first).
  void After(std::chrono::milliseconds delay, std::function<void()> task);

  // ---- sending (connection 0: the latest) ----
  void SendQuest(const std::string& method, const Json& body, bool oneWay, uint32_t seqNum = 0,
                 int connection = 0);
  // The bytes as successive binary messages of the given sizes, the rest as one more.
  void SendRaw(std::vector<uint8_t> bytes, const std::vector<size_t>& pieces = {},
               int connection = 0);
  void SendText(const std::string& text, int connection = 0);
  // `count` one-way quests {"i": n, "text": textBytes of 'x'}, n from 0, packed
  // `perMessage` to a WebSocket message.
  void Flood(int count, const std::string& method, size_t textBytes, size_t perMessage,
             int connection = 0);
  void Close(uint16_t code = 1000, const std::string& reason = {}, int connection = 0);

  // ---- records ----
  std::vector<Packet> Packets() const;
  std::vector<ReceivedMessage> Messages() const;
  // The close frames clients sent: code and reason.
  std::vector<std::pair<uint16_t, std::string>> ClientCloses() const;
  int Accepted() const;  // TCP connections
  int Upgraded() const;  // WebSocket connections
  int Ended() const;     // WebSocket connections that have ended
  // Polls the condition every millisecond; false when it did not hold in time.
  static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds within);
  bool WaitForPackets(size_t count, std::chrono::milliseconds within) const;
  void ClearRecords();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// ---- the protocol, through msgpack-cxx ----
std::vector<uint8_t> PackMap(const Json& map);
// Throws std::runtime_error for bytes that are not exactly one map, or nest deeper than
// kMaxBodyDepth.
Json UnpackMap(std::span<const uint8_t> bytes);
std::vector<uint8_t> QuestPacket(const std::string& method, const Json& body, bool oneWay,
                                 uint32_t seqNum);
std::vector<uint8_t> AnswerPacket(uint32_t seqNum, const Json& body, bool error);
// The packet at the start of bytes: its size once complete (0 while incomplete). Throws
// std::runtime_error, with the reason, for a packet the client's readers would refuse: a
// header that is not the protocol's or a payload length outside 1 to kMaxPayload (both told as
// soon as the 12 header bytes are there), a method name that is not strict UTF-8, a body that
// UnpackMap refuses.
size_t ReadPacket(std::span<const uint8_t> bytes, Packet& out);
// At most 200 bytes of a text for a log line, cut on a character boundary and marked with the
// whole length when cut.
std::string LogExcerpt(std::string_view text);

}  // namespace chatgate
