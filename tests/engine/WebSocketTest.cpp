// The WebSocket facility: addresses, the main-thread state and event rules on the scripted
// implementation, and the real one against the chat gate on loopback (both receive modes,
// close codes, ordering of sends and closes, the connect and close limits, wss:// checks,
// back-pressure, shutdown).
#include "engine/WebSocket.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "common/GateFixture.h"
#include "engine/ScriptedWebSocket.h"

namespace {

using namespace std::chrono_literals;
using engine::ScriptedWebSocket;
using engine::ScriptedWebSockets;
using engine::WebSocket;
using engine::WebSocketMessageKind;
using engine::WebSocketOptions;
using engine::WebSocketReceiveMode;
using engine::WebSocketState;
using testing_support::PumpUntil;

// Every event of one connection, in order.
struct Events {
  std::vector<std::string> log;
  std::vector<std::pair<WebSocketMessageKind, std::vector<uint8_t>>> messages;
  std::vector<uint8_t> bytes;  // all message bytes, concatenated
  bool opened = false;
  bool closed = false;
  uint16_t closeCode = 0;
  std::string closeReason;
  std::string error;
  std::thread::id thread;

  void Attach(WebSocket& socket) {
    socket.SetOnOpen([this] {
      opened = true;
      thread = std::this_thread::get_id();
      log.push_back("open");
    });
    socket.SetOnMessage([this](WebSocketMessageKind kind, std::span<const uint8_t> data) {
      messages.emplace_back(kind, std::vector<uint8_t>(data.begin(), data.end()));
      bytes.insert(bytes.end(), data.begin(), data.end());
      log.push_back(kind == WebSocketMessageKind::Text ? "text" : "binary");
    });
    socket.SetOnError([this](const std::string& message) {
      error = message;
      log.push_back("error");
    });
    socket.SetOnClose([this](uint16_t code, const std::string& reason) {
      closed = true;
      closeCode = code;
      closeReason = reason;
      log.push_back("close " + std::to_string(code));
    });
  }
};

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// ---- addresses ----

TEST(WebSocketAddressTest, AddressesTakenApart) {
  struct Case {
    const char* url;
    bool ok;
    bool secure;
    const char* host;
    uint16_t port;
    const char* target;
    bool ip;
    const char* hostHeader;
  };
  const Case cases[] = {
      {"ws://127.0.0.1:13321", true, false, "127.0.0.1", 13321, "/", true, "127.0.0.1:13321"},
      {"wss://chat.example/gate?x=1", true, true, "chat.example", 443, "/gate?x=1", false,
       "chat.example"},
      {"WS://Host:80/a#frag", true, false, "Host", 80, "/a", false, "Host"},
      {"ws://[::1]:9000/", true, false, "::1", 9000, "/", true, "[::1]:9000"},
      {"wss://h?q", true, true, "h", 443, "/?q", false, "h"},
      {"http://h:1/", false, false, "", 0, "", false, ""},
      {"ws://:80/", false, false, "", 0, "", false, ""},
      {"ws://h:0/", false, false, "", 0, "", false, ""},
      {"ws://h:65536/", false, false, "", 0, "", false, ""},
      {"ws://h:/", false, false, "", 0, "", false, ""},
      {"ws://user@h/", false, false, "", 0, "", false, ""},
      {"ws://[::1/", false, false, "", 0, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto address = engine::ParseWebSocketAddress(c.url);
    ASSERT_EQ(address.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(address->secure, c.secure);
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->target, c.target);
    EXPECT_EQ(address->hostIsIp, c.ip);
    EXPECT_EQ(address->HostHeader(), c.hostHeader);
  }
}

// ---- the main thread's rules, on the scripted implementation ----

class ScriptedWebSocketTest : public ::testing::Test {
 protected:
  void TearDown() override { WebSocket::Dispatch(); }
  ScriptedWebSockets sockets;
};

TEST_F(ScriptedWebSocketTest, StatesFollowTheCallsAndTheDispatchedEvents) {
  auto socket = WebSocket::Create("ws://gate:1/");
  ScriptedWebSocket& peer = sockets.Last();
  Events events;
  events.Attach(*socket);
  EXPECT_EQ(socket->State(), WebSocketState::Closed);
  socket->SendText("dropped: not connected");
  socket->Connect();
  EXPECT_EQ(socket->State(), WebSocketState::Connecting);
  socket->Connect();  // only from Closed
  EXPECT_EQ(peer.ConnectCalls(), 1);
  socket->SendBinary(Bytes("early"));
  peer.PeerOpen();
  EXPECT_EQ(socket->State(), WebSocketState::Connecting);  // until the dispatch
  WebSocket::Dispatch();
  EXPECT_EQ(socket->State(), WebSocketState::Open);
  socket->SendText("late");
  ASSERT_EQ(peer.SentMessages().size(), 2u);
  EXPECT_TRUE(peer.SentMessages()[0].beforeOpen);
  EXPECT_EQ(peer.SentMessages()[0].kind, WebSocketMessageKind::Binary);
  EXPECT_FALSE(peer.SentMessages()[1].beforeOpen);
  EXPECT_EQ(peer.SentMessages()[1].kind, WebSocketMessageKind::Text);

  peer.PeerMessage(Bytes("one"));
  peer.PeerMessage(Bytes("two"), WebSocketMessageKind::Text);
  EXPECT_EQ(socket->WaitingBytes(), 6u);
  WebSocket::Dispatch();
  EXPECT_EQ(socket->WaitingBytes(), 0u);
  EXPECT_EQ(events.log, (std::vector<std::string>{"open", "binary", "text"}));

  // Nothing received after the close request is raised.
  peer.PeerMessage(Bytes("in flight"));
  socket->Close(4001, "bye");
  EXPECT_EQ(socket->State(), WebSocketState::Closing);
  socket->SendText("dropped: closing");
  EXPECT_TRUE(peer.CloseRequested());
  EXPECT_EQ(peer.RequestedCode(), 4001);
  peer.AcceptClose();
  WebSocket::Dispatch();
  EXPECT_EQ(socket->State(), WebSocketState::Closed);
  EXPECT_EQ(events.log, (std::vector<std::string>{"open", "binary", "text", "close 4001"}));
  EXPECT_EQ(events.closeReason, "bye");
  EXPECT_EQ(peer.SentMessages().size(), 2u);
}

TEST_F(ScriptedWebSocketTest, ACloseWhileConnectingSuppressesTheOpen) {
  auto socket = WebSocket::Create("ws://gate:1/");
  ScriptedWebSocket& peer = sockets.Last();
  Events events;
  events.Attach(*socket);
  socket->Connect();
  socket->SendText("still leaves");
  socket->Close();
  peer.PeerOpen();
  peer.PeerMessage(Bytes("x"));
  peer.AcceptClose();
  WebSocket::Dispatch();
  EXPECT_EQ(events.log, (std::vector<std::string>{"close 1000"}));
  EXPECT_EQ(peer.SentMessages().size(), 1u);
}

TEST_F(ScriptedWebSocketTest, AConnectionLivesUntilItsCloseEventWithNobodyHoldingIt) {
  Events events;
  {
    auto socket = WebSocket::Create("ws://gate:1/");
    events.Attach(*socket);
    socket->Connect();
  }
  ScriptedWebSocket& peer = sockets.Last();
  EXPECT_EQ(WebSocket::LiveCount(), 1u);
  peer.PeerOpen();
  peer.PeerMessage(Bytes("still heard"));
  WebSocket::Dispatch();
  EXPECT_EQ(events.messages.size(), 1u);
  peer.PeerClose(1000, "done");
  WebSocket::Dispatch();
  EXPECT_TRUE(events.closed);
  EXPECT_EQ(WebSocket::LiveCount(), 0u);
}

TEST_F(ScriptedWebSocketTest, AThrowingHandlerIsLoggedAndTheNextEventStillRaised) {
  testing_support::LogCapture log;
  auto socket = WebSocket::Create("ws://gate:1/");
  ScriptedWebSocket& peer = sockets.Last();
  int messages = 0;
  socket->SetOnMessage([&](WebSocketMessageKind, std::span<const uint8_t>) {
    if (++messages == 1) throw std::runtime_error("handler broke");
  });
  socket->Connect();
  peer.PeerOpen();
  peer.PeerMessage(Bytes("a"));
  peer.PeerMessage(Bytes("b"));
  WebSocket::Dispatch();
  EXPECT_EQ(messages, 2);
  EXPECT_TRUE(log.Contains("WebSocket ws://gate:1/: the message handler failed: handler broke"));
  peer.PeerClose();
  WebSocket::Dispatch();
}

class WebSocketEngineTest : public testing_support::EngineTest {};

TEST_F(WebSocketEngineTest, TheFrameDispatchesAndQuittingClosesEveryConnection) {
  ScriptedWebSockets sockets;
  auto socket = WebSocket::Create("ws://gate:1/");
  Events events;
  events.Attach(*socket);
  socket->Connect();
  sockets.Last().PeerOpen();
  Step();
  EXPECT_TRUE(events.opened);
  Engine().Quit();
  EXPECT_TRUE(sockets.Last().CloseRequested());
  EXPECT_EQ(sockets.Last().RequestedCode(), 1001);
  sockets.Last().AcceptClose();
  WebSocket::Dispatch();
  EXPECT_EQ(events.closeCode, 1001);
}

// ---- the real implementation against the gate ----

class RealWebSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { gate = testing_support::StartGate(); }
  void TearDown() override {
    WebSocket::Shutdown();
    WebSocket::Dispatch();
    WebSocket::SetCaFile("");
    gate->Stop();
  }

  std::shared_ptr<WebSocket> Open(WebSocketOptions options = {}, bool secure = false) {
    auto socket = WebSocket::Create(gate->Url(secure), options);
    events.Attach(*socket);
    socket->Connect();
    return socket;
  }

  std::unique_ptr<chatgate::ChatGate> gate;
  Events events;
};

TEST_F(RealWebSocketTest, WholeMessagesKeepTheirKindsAndSendsMadeWhileConnectingLeaveOnOpen) {
  gate->Echo(true);
  auto socket = Open();
  socket->SendText("hello");
  socket->SendBinary(Bytes("\x01\x02\x03"));
  ASSERT_TRUE(PumpUntil([&] { return events.messages.size() == 2; }));
  EXPECT_EQ(events.thread, std::this_thread::get_id());
  EXPECT_EQ(events.log, (std::vector<std::string>{"open", "text", "binary"}));
  EXPECT_EQ(events.messages[0].second, Bytes("hello"));
  EXPECT_EQ(events.messages[1].second, Bytes("\x01\x02\x03"));
  EXPECT_EQ(socket->State(), WebSocketState::Open);
}

TEST_F(RealWebSocketTest, AConnectionNobodyHoldsGoesOnUntilItEnds) {
  gate->Echo(true);
  std::weak_ptr<WebSocket> watch;
  {
    auto socket = Open();
    socket->SendText("anyone?");
    watch = socket;
  }
  ASSERT_TRUE(PumpUntil([&] { return events.messages.size() == 1; }));
  ASSERT_FALSE(watch.expired());
  gate->Close(1000, "");
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  // The network thread lets go of it just after queueing the close.
  EXPECT_TRUE(PumpUntil([&] { return watch.expired(); }));
}

TEST_F(RealWebSocketTest, AWholeMessageAboveTheMaximumClosesWith1009) {
  WebSocketOptions options;
  options.maxMessageSize = 1000;
  auto socket = Open(options);
  ASSERT_TRUE(PumpUntil([&] { return events.opened; }));
  gate->SendRaw(std::vector<uint8_t>(1000, 7));
  gate->SendRaw(std::vector<uint8_t>(1001, 8));
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  ASSERT_EQ(events.messages.size(), 1u);
  EXPECT_EQ(events.messages[0].second.size(), 1000u);
  EXPECT_EQ(events.closeCode, 1009);
  EXPECT_TRUE(chatgate::ChatGate::WaitFor([&] { return !gate->ClientCloses().empty(); }, 5s));
  EXPECT_EQ(gate->ClientCloses().at(0).first, 1009);
}

TEST_F(RealWebSocketTest, StreamingRaisesBoundedChunksWithNoCapOnTheMessage) {
  WebSocketOptions options;
  options.mode = WebSocketReceiveMode::StreamingBinary;
  options.maxMessageSize = 1000;  // whole-message only
  options.chunkSize = 4096;
  auto socket = Open(options);
  ASSERT_TRUE(PumpUntil([&] { return events.opened; }));
  std::vector<uint8_t> big(3 << 20);
  std::iota(big.begin(), big.end(), uint8_t{0});
  gate->SendRaw(big);
  ASSERT_TRUE(PumpUntil([&] { return events.bytes.size() >= big.size(); }));
  EXPECT_EQ(events.bytes, big);
  for (const auto& [kind, chunk] : events.messages) {
    EXPECT_LE(chunk.size(), options.chunkSize);
    EXPECT_EQ(kind, WebSocketMessageKind::Binary);
  }
  EXPECT_GT(events.messages.size(), big.size() / options.chunkSize - 1);
  EXPECT_FALSE(events.closed);
}

TEST_F(RealWebSocketTest, ThePeersCloseCodeAndReasonArrive) {
  auto socket = Open();
  ASSERT_TRUE(PumpUntil([&] { return events.opened; }));
  gate->Close(4000, "gate says bye");
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  EXPECT_EQ(events.closeCode, 4000);
  EXPECT_EQ(events.closeReason, "gate says bye");
  EXPECT_EQ(events.error, "");
  EXPECT_EQ(socket->State(), WebSocketState::Closed);
}

TEST_F(RealWebSocketTest, AGateThatClosesRightAfterTheUpgradeOpensThenCloses) {
  gate->CloseAfterUpgrade(true, 4001, "full");
  auto socket = Open();
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  EXPECT_EQ(events.log, (std::vector<std::string>{"open", "close 4001"}));
  EXPECT_EQ(events.closeReason, "full");
}

TEST_F(RealWebSocketTest, EverySendBeforeACloseLeavesFirstEvenFromConnecting) {
  auto socket = Open();
  for (int i = 0; i < 50; ++i) socket->SendText("m" + std::to_string(i));
  socket->Close(1000, "done");
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  EXPECT_EQ(events.closeCode, 1000);
  EXPECT_FALSE(events.opened);  // closed before its open was raised
  const auto received = gate->Messages();
  ASSERT_EQ(received.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(received[i].data, Bytes("m" + std::to_string(i)));
  EXPECT_TRUE(chatgate::ChatGate::WaitFor([&] { return !gate->ClientCloses().empty(); }, 5s));
  EXPECT_EQ(gate->ClientCloses().at(0), (std::pair<uint16_t, std::string>{1000, "done"}));
}

TEST_F(RealWebSocketTest, ACloseReplyLaterThanTheLimitEndsWithTheErrorAndClose) {
  for (const bool late : {false, true}) {
    SCOPED_TRACE(late ? "late" : "in time");
    Events local;
    gate->DelayCloseReply(late ? 2000ms : 50ms);
    WebSocketOptions options;
    options.closeTimeout = 500ms;
    auto socket = WebSocket::Create(gate->Url(), options);
    local.Attach(*socket);
    socket->Connect();
    ASSERT_TRUE(PumpUntil([&] { return local.opened; }));
    const auto asked = std::chrono::steady_clock::now();
    socket->Close(1000, "");
    ASSERT_TRUE(PumpUntil([&] { return local.closed; }));
    const auto took = std::chrono::steady_clock::now() - asked;
    if (late) {
      EXPECT_EQ(local.log, (std::vector<std::string>{"open", "error", "close 1006"}));
      EXPECT_NE(local.error.find("close handshake"), std::string::npos) << local.error;
      EXPECT_GE(took, 450ms);
      EXPECT_LT(took, 1900ms);
    } else {
      EXPECT_EQ(local.log, (std::vector<std::string>{"open", "close 1000"}));
    }
  }
}

TEST_F(RealWebSocketTest, APeerThatNeverUpgradesEndsAtTheConnectLimit) {
  gate->NeverUpgrade(true);
  WebSocketOptions options;
  options.connectTimeout = 400ms;
  const auto start = std::chrono::steady_clock::now();
  auto socket = Open(options);
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 350ms);
  EXPECT_LT(took, 3s);
  EXPECT_EQ(events.log, (std::vector<std::string>{"error", "close 1006"}));
  EXPECT_NE(events.error.find("timed out"), std::string::npos) << events.error;
}

TEST_F(RealWebSocketTest, ARefusedConnectionAndABadAddressReportAnError) {
  const std::string url = gate->Url();
  gate->Stop();  // nothing listens there now
  for (const std::string& address : {url, std::string("wss://")}) {
    SCOPED_TRACE(address);
    Events local;
    auto socket = WebSocket::Create(address);
    local.Attach(*socket);
    socket->Connect();
    ASSERT_TRUE(PumpUntil([&] { return local.closed; }));
    EXPECT_EQ(local.log, (std::vector<std::string>{"error", "close 1006"}));
  }
  gate->Start();
}

TEST_F(RealWebSocketTest, WssOpensOnlyWithATrustedChainForThisAddress) {
  const auto& keys = testing_support::TestGateKeys();
  struct Case {
    const char* name;
    const chatgate::TlsFiles* certificate;
    bool withCa;
    bool opens;
  };
  const Case cases[] = {
      {"the test CA's certificate", &keys.loopback, true, true},
      {"without the CA file", &keys.loopback, false, false},
      {"a self-signed certificate", &keys.untrusted, true, false},
      {"a certificate for another host", &keys.otherHost, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tlsGate = testing_support::StartGate(c.certificate);
    WebSocket::SetCaFile(c.withCa ? keys.caCertificate.string() : "");
    Events local;
    auto socket = WebSocket::Create(tlsGate->Url(true));
    local.Attach(*socket);
    socket->Connect();
    socket->SendText("hello over tls");
    ASSERT_TRUE(PumpUntil([&] { return local.opened || local.closed; }));
    EXPECT_EQ(local.opened, c.opens) << local.error;
    if (c.opens) {
      EXPECT_TRUE(chatgate::ChatGate::WaitFor([&] { return tlsGate->Messages().size() == 1; }, 5s));
      socket->Close();
      ASSERT_TRUE(PumpUntil([&] { return local.closed; }));
    } else {
      EXPECT_EQ(local.log, (std::vector<std::string>{"error", "close 1006"}));
      EXPECT_NE(local.error.find("TLS handshake"), std::string::npos) << local.error;
      EXPECT_EQ(tlsGate->Upgraded(), 0);
    }
  }
}

TEST_F(RealWebSocketTest, AFloodingPeerIsHeldBackWhileTheMainThreadLags) {
  WebSocketOptions options;
  options.mode = WebSocketReceiveMode::StreamingBinary;
  options.maxWaitingBytes = 256 << 10;
  options.chunkSize = 16 << 10;
  auto socket = Open(options);
  ASSERT_TRUE(PumpUntil([&] { return events.opened; }));
  std::vector<uint8_t> expected;
  for (int i = 0; i < 64; ++i) {
    std::vector<uint8_t> block(128 << 10, static_cast<uint8_t>(i));
    expected.insert(expected.end(), block.begin(), block.end());
    gate->SendRaw(std::move(block));
  }
  // A slow main thread: a dispatch every 5 ms.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (events.bytes.size() < expected.size() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(5ms);
    EXPECT_LE(socket->WaitingBytes(), options.maxWaitingBytes);
    WebSocket::Dispatch();
  }
  EXPECT_EQ(events.bytes, expected);
  EXPECT_LE(socket->PeakWaitingBytes(), options.maxWaitingBytes);
  EXPECT_GT(socket->PeakWaitingBytes(), options.maxWaitingBytes / 2);  // it did fill up
}

TEST_F(RealWebSocketTest, NoMessageIsRaisedAfterACloseRequest) {
  WebSocketOptions options;
  options.mode = WebSocketReceiveMode::StreamingBinary;
  auto socket = Open(options);
  ASSERT_TRUE(PumpUntil([&] { return events.opened; }));
  gate->Flood(2000, "push", 100, 1);
  ASSERT_TRUE(PumpUntil([&] { return !events.messages.empty(); }));
  socket->Close();
  const size_t heard = events.messages.size();
  ASSERT_TRUE(PumpUntil([&] { return events.closed; }));
  EXPECT_EQ(events.messages.size(), heard);
}

TEST_F(RealWebSocketTest, ShutdownClosesEveryConnectionAndStopsTheThread) {
  auto socket = Open();
  ASSERT_TRUE(PumpUntil([&] { return events.opened; }));
  EXPECT_TRUE(WebSocket::IsRunning());
  WebSocket::Shutdown();
  EXPECT_FALSE(WebSocket::IsRunning());
  WebSocket::Dispatch();
  EXPECT_TRUE(events.closed);
  EXPECT_EQ(events.closeCode, 1001);
  EXPECT_EQ(WebSocket::LiveCount(), 0u);
  EXPECT_TRUE(chatgate::ChatGate::WaitFor([&] { return !gate->ClientCloses().empty(); }, 5s));
  EXPECT_EQ(gate->ClientCloses().at(0).first, 1001);
  // And it starts again on the next connect.
  Events again;
  auto next = WebSocket::Create(gate->Url());
  again.Attach(*next);
  next->Connect();
  EXPECT_TRUE(PumpUntil([&] { return again.opened; }));
  next->Close();
  EXPECT_TRUE(PumpUntil([&] { return again.closed; }));
}

}  // namespace
