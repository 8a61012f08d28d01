// The chat transport against the chat gate on loopback: connecting and closing, sending
// quests and answers, reassembling packets however the gate cuts them, the header checks,
// server quests and early answers, pending quests timing out on the scripted chat clock or
// failing at the close, a flood under back-pressure, wss:// checks and the connect limit.
#include "net/rpc/WebSocketClient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/GateFixture.h"
#include "core/CoreFixture.h"
#include "engine/Time.h"
#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/RpcErrorCode.h"
#include "tests/net/RpcTestSupport.h"

namespace com::tdnn {
namespace {

using namespace std::chrono_literals;
using chatgate::ChatGate;
using chatgate::Json;
using chatgate::Reply;
using common::Value;
using common::ValueMap;
using proto::Answer;
using proto::Quest;
using testing_support::RecordingAnswerCallback;
using testing_support::RecordingErrorRecorder;
using testing_support::ScriptedChatClock;

// Handlers by method; the calls they saw.
class ScriptedProcessor final : public IQuestProcessor {
 public:
  QuestProcessDelegate GetQuestProcessDelegate(const std::string&) override { return nullptr; }
  WebSocketQuestProcessDelegate GetWebSocketQuestProcessDelegate(const std::string& method) override {
    const auto it = handlers.find(method);
    return it == handlers.end() ? nullptr : it->second;
  }
  std::map<std::string, WebSocketQuestProcessDelegate> handlers;
};

class WebSocketClientTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clock.emplace();
    recorder = std::make_shared<RecordingErrorRecorder>();
    Config config;
    config.errorRecorder = recorder;
    ClientEngine::Init(config);
    gate = testing_support::StartGate();
  }

  void TearDown() override {
    client.reset();
    engine::WebSocket::Shutdown();
    engine::WebSocket::Dispatch();
    gate->Stop();
    clock.reset();
    CoreTest::TearDown();
  }

  // Frames without moving the clocks, until the condition holds (at most 10 s).
  bool Pump(const std::function<bool()>& condition, std::chrono::milliseconds within = 10s) {
    const auto until = std::chrono::steady_clock::now() + within;
    for (;;) {
      Step(1, 0.0f);
      if (condition()) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(1ms);
    }
  }
  // A while of frames, for what must not happen.
  void PumpFor(std::chrono::milliseconds span) {
    Pump([] { return false; }, span);
  }

  std::shared_ptr<WebSocketClient> Make(const std::string& url) {
    auto made = WebSocketClient::Create(url);
    made->SetConnectionConnectedDelegate([this] { notices.push_back("connected"); });
    made->SetConnectionCloseDelegate([this] { notices.push_back("closed"); });
    return made;
  }

  // A client connected to the gate.
  void Connect(bool secure = false) {
    client = Make(gate->Url(secure));
    client->AsyncConnect();
    ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Connected; }));
  }

  // Sends a two-way quest with its own recording callback.
  std::shared_ptr<RecordingAnswerCallback> Send(const std::string& method, int timeout = 0,
                                                ValueMap params = {}) {
    auto callback = std::make_shared<RecordingAnswerCallback>();
    Quest quest(method, false, 0, std::move(params));
    client->SendQuest(quest, callback, timeout);
    sent.push_back(quest.SeqNum());
    return callback;
  }

  std::vector<chatgate::Packet> GateAnswers() const {
    std::vector<chatgate::Packet> answers;
    for (const auto& p : gate->Packets()) {
      if (p.IsAnswer()) answers.push_back(p);
    }
    return answers;
  }

  std::optional<ScriptedChatClock> clock;
  std::shared_ptr<RecordingErrorRecorder> recorder;
  std::unique_ptr<ChatGate> gate;
  std::shared_ptr<WebSocketClient> client;
  std::vector<std::string> notices;
  std::vector<uint32_t> sent;
};

// ---- connecting and closing ----

TEST_F(WebSocketClientTest, AnEndpointWithoutAColonIsRefused) {
  try {
    WebSocketClient::Create("chat-gate");
    ADD_FAILURE() << "accepted";
  } catch (const common::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Invalid endpoint: chat-gate");
  }
  auto made = WebSocketClient::Create(gate->Url(), true);  // autoConnect does nothing
  EXPECT_EQ(made->Endpoint(), gate->Url());
  EXPECT_EQ(made->Status(), WebSocketClient::ClientStatus::Closed);
  PumpFor(50ms);
  EXPECT_EQ(gate->Accepted(), 0);
}

TEST_F(WebSocketClientTest, ConnectsOnceAndTellsTheOwnerOfTheOpenAndTheClose) {
  Connect();
  client->AsyncConnect();  // only from Closed
  EXPECT_EQ(notices, std::vector<std::string>{"connected"});
  client->Close();
  EXPECT_EQ(client->Status(), WebSocketClient::ClientStatus::Closing);
  ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Closed; }));
  EXPECT_EQ(notices, (std::vector<std::string>{"connected", "closed"}));
  EXPECT_EQ(gate->Accepted(), 1);
  EXPECT_TRUE(recorder->Entries().empty());
}

TEST_F(WebSocketClientTest, CloseWhileConnectingNotifiesAtOnceAndClosesTheLateOpenSilently) {
  client = Make(gate->Url());
  client->AsyncConnect();
  ASSERT_EQ(client->Status(), WebSocketClient::ClientStatus::Connecting);
  client->Close();
  EXPECT_EQ(notices, std::vector<std::string>{"closed"});  // before Close returned
  ASSERT_TRUE(ChatGate::WaitFor([&] { return gate->Upgraded() == 1; }, 5s));
  ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Closed; }));
  EXPECT_EQ(notices, std::vector<std::string>{"closed"});
  EXPECT_TRUE(ChatGate::WaitFor([&] { return gate->ClientCloses().size() == 1; }, 5s));
}

TEST_F(WebSocketClientTest, AQuestSentWhileConnectingReachesTheGateAfterTheUpgrade) {
  client = Make(gate->Url());
  client->AsyncConnect();
  auto callback = Send("auth", 0, ValueMap{{"token", "t"}});
  ASSERT_TRUE(Pump([&] { return !callback->calls.empty(); }));
  EXPECT_EQ(callback->calls, std::vector<std::string>{"answer " + std::to_string(sent[0])});
  const auto packets = gate->Packets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].method, "auth");
  EXPECT_EQ(packets[0].seqNum, sent[0]);
  EXPECT_EQ(packets[0].body, (Json{{"token", "t"}}));
}

TEST_F(WebSocketClientTest, AnAnswerWhileConnectingIsDropped) {
  client = Make(gate->Url());
  client->AsyncConnect();
  client->SendAnswer(std::make_shared<Answer>(5u));
  EXPECT_EQ(recorder->Entries(), std::vector<std::string>{"message: Send answer on closed connection."});
  ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Connected; }));
  PumpFor(50ms);
  EXPECT_TRUE(gate->Packets().empty());
}

TEST_F(WebSocketClientTest, SendingOnAClosedConnectionOrAnUnwritableQuestFailsAtOnce) {
  client = Make(gate->Url());
  auto closed = std::make_shared<RecordingAnswerCallback>();
  Quest auth("auth");
  EXPECT_FALSE(client->SendQuest(auth, closed));
  EXPECT_EQ(closed->calls, std::vector<std::string>{"exception 20012"});  // before SendQuest returned

  Connect();
  // Nested deeper than the coder writes.
  Value deep = common::ValueList{};
  for (int i = 0; i < 600; ++i) deep = common::ValueList{deep};
  Quest unwritable("getmsg", false, 0, ValueMap{{"deep", deep}});
  auto encode = std::make_shared<RecordingAnswerCallback>();
  EXPECT_FALSE(client->SendQuest(unwritable, encode));
  EXPECT_EQ(encode->calls, std::vector<std::string>{"exception 10001"});
  EXPECT_EQ(client->PendingCount(), 0u);
  const auto entries = recorder->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], "message: Send Quest auth on closed connection.");
  EXPECT_EQ(entries[1].rfind("message: Send quest cannelled. Quest.Raw() exception. | com::tdnn::msgpack::", 0), 0u)
      << entries[1];

  // The synchronous form sends nothing.
  Quest sync("ping");
  const std::shared_ptr<Answer> answer = client->SendQuest(sync, 3);
  ASSERT_NE(answer, nullptr);
  EXPECT_TRUE(answer->IsException());
  EXPECT_EQ(answer->ErrorCode(), RpcErrorCode::InvalidConnection);
  EXPECT_EQ(answer->Get<std::string>("ex", ""), "Synchronous websocket quest is not supported.");
  PumpFor(50ms);
  EXPECT_TRUE(gate->Packets().empty());
}

// ---- receiving: however the packets are cut ----

TEST_F(WebSocketClientTest, PacketsArriveHoweverTheGateCutsThem) {
  gate->Silent(true);
  Connect();
  struct Cut {
    const char* name;
    // Pieces of the two packets' bytes, each its own WebSocket message.
    std::function<std::vector<size_t>(size_t first, size_t total)> pieces;
  };
  const Cut cuts[] = {
      {"merged into one message", [](size_t, size_t) { return std::vector<size_t>{}; }},
      {"split inside the header", [](size_t, size_t) { return std::vector<size_t>{5}; }},
      // More than the body length alone, less than the packet.
      {"split after more than the body length",
       [](size_t first, size_t) { return std::vector<size_t>{first - 3}; }},
      {"split between the packets", [](size_t first, size_t) { return std::vector<size_t>{first}; }},
      {"byte by byte", [](size_t, size_t total) { return std::vector<size_t>(total, 1); }},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    auto a = Send("getmsg");
    auto b = Send("getmsg");
    std::vector<uint8_t> bytes = chatgate::AnswerPacket(sent[sent.size() - 2], Json{{"n", 1}}, false);
    const size_t first = bytes.size();
    ASSERT_GT(first - 3, first - 12 - 4);  // the first piece holds more than the body
    const auto second = chatgate::AnswerPacket(sent.back(), Json{{"n", 2}}, false);
    bytes.insert(bytes.end(), second.begin(), second.end());
    gate->SendRaw(bytes, cut.pieces(first, bytes.size()));
    ASSERT_TRUE(Pump([&] { return !a->calls.empty() && !b->calls.empty(); }));
    EXPECT_EQ(a->answers.at(0)->Get<int>("n", 0), 1);
    EXPECT_EQ(b->answers.at(0)->Get<int>("n", 0), 2);
    EXPECT_EQ(client->PendingCount(), 0u);
  }
  EXPECT_TRUE(recorder->Entries().empty());
}

TEST_F(WebSocketClientTest, TwoPacketsOfOneMessageGoOutInOrderInOneDispatch) {
  gate->Silent(true);
  Connect();
  std::vector<std::pair<int, int>> heard;  // (which, frame)
  for (int which = 0; which < 2; ++which) {
    Quest quest("getmsg");
    client->SendQuest(quest, [&heard, which](std::shared_ptr<Answer>, int) {
      heard.emplace_back(which, engine::Time::FrameCount());
    });
    sent.push_back(quest.SeqNum());
  }
  std::vector<uint8_t> bytes = chatgate::AnswerPacket(sent[0], Json::object(), false);
  const auto second = chatgate::AnswerPacket(sent[1], Json::object(), false);
  bytes.insert(bytes.end(), second.begin(), second.end());
  gate->SendRaw(bytes);
  ASSERT_TRUE(Pump([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard[0].first, 0);
  EXPECT_EQ(heard[1].first, 1);
  EXPECT_EQ(heard[0].second, heard[1].second);
}

TEST_F(WebSocketClientTest, APacketIsDispatchedOnlyWhenItsLastByteArrives) {
  gate->Silent(true);
  Connect();
  auto callback = Send("getmsg");
  const auto bytes = chatgate::AnswerPacket(sent[0], Json{{"text", std::string(100, 'x')}}, false);
  gate->SendRaw(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  PumpFor(100ms);
  EXPECT_TRUE(callback->calls.empty());
  gate->SendRaw(std::vector<uint8_t>(bytes.end() - 1, bytes.end()));
  ASSERT_TRUE(Pump([&] { return !callback->calls.empty(); }));
}

TEST_F(WebSocketClientTest, AnAnswerNobodyWaitsForIsDroppedQuietly) {
  Connect();
  gate->SendRaw(chatgate::AnswerPacket(123456789u, Json::object(), false));
  // Behind it a quest whose error answer shows that the client read past the answer.
  gate->SendQuest("kickout", Json::object(), false, 5);
  ASSERT_TRUE(Pump([&] { return GateAnswers().size() == 1; }));
  EXPECT_TRUE(recorder->Entries().empty());
  EXPECT_EQ(client->Status(), WebSocketClient::ClientStatus::Connected);
}

std::vector<uint8_t> RawHeader(uint8_t type, int32_t payload) {
  std::vector<uint8_t> bytes = {'T', 'D', 'N', 'N', 1, 0x80, type, 0};
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(payload) >> (8 * i)));
  return bytes;
}

TEST_F(WebSocketClientTest, ABadHeaderIsReportedAndClosesTheConnection) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string text;
  };
  std::vector<uint8_t> wrongMagic = chatgate::AnswerPacket(1, Json::object(), false);
  wrongMagic[0] = 'X';
  std::vector<uint8_t> wrongFlags = chatgate::AnswerPacket(1, Json::object(), false);
  wrongFlags[5] = 0x81;
  const Case cases[] = {
      {"magic", wrongMagic, "Package is not TDNN package, magic code mismatched."},
      {"flags", wrongFlags, "Package is not encoded by msgpack."},
      {"payload 0", RawHeader(2, 0), "Received invalid package, package payload length: 0"},
      {"payload above the maximum", RawHeader(2, 4194305),
       "Received invalid package, package payload length: 4194305"},
      {"message type", RawHeader(3, 1), "Received invalid package, mtype is 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    recorder->Clear();
    Connect();
    // A packet behind the bad one is not read.
    std::vector<uint8_t> bytes = c.bytes;
    const auto behind = chatgate::QuestPacket("ping", Json::object(), false, 9);
    bytes.insert(bytes.end(), behind.begin(), behind.end());
    gate->SendRaw(bytes);
    ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Closed; }));
    EXPECT_EQ(notices, (std::vector<std::string>{"connected", "closed"}));
    EXPECT_EQ(recorder->Entries(), std::vector<std::string>{"message: Processing received data from " +
                                                           gate->Url() + " error: " + c.text +
                                                           ". Connection will be closed."});
  }
  EXPECT_TRUE(GateAnswers().empty());
}

TEST_F(WebSocketClientTest, ThePayloadMaximumItselfPasses) {
  gate->Silent(true);
  Connect();
  auto callback = Send("getfile");
  // A map {"b": bin32 of n bytes} is 1 + 2 + 5 + n bytes.
  const size_t n = 4194304 - 8;
  const auto bytes = chatgate::AnswerPacket(sent[0], Json{{"b", Json::binary(std::vector<uint8_t>(n, 0x5a))}}, false);
  ASSERT_EQ(bytes.size(), 16u + 4194304u);
  gate->SendRaw(bytes);
  ASSERT_TRUE(Pump([&] { return !callback->calls.empty(); }, 30s));
  EXPECT_EQ(callback->answers.at(0)->Want<common::Bytes>("b").size(), n);
  EXPECT_EQ(client->Status(), WebSocketClient::ClientStatus::Connected);
  EXPECT_TRUE(recorder->Entries().empty());
}

TEST_F(WebSocketClientTest, AnUndecodableBodyIsReportedWithItsException) {
  Connect();
  std::vector<uint8_t> bytes = chatgate::QuestPacket("ping", Json::object(), true, 0);
  bytes.back() = 0xc1;  // never used in MessagePack
  gate->SendRaw(bytes);
  ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Closed; }));
  const auto entries = recorder->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].rfind("message: Processing received data from " + gate->Url() +
                                 " exception. Connection will be closed. | ",
                             0),
            0u)
      << entries[0];
}

// ---- server quests ----

TEST_F(WebSocketClientTest, ServerQuestsWithoutAHandlerGetErrorAnswersOnlyWhenTwoWay) {
  Connect();
  gate->SendQuest("kickout", Json::object(), false, 11);
  gate->SendQuest("kickout", Json::object(), true);
  ASSERT_TRUE(Pump([&] { return GateAnswers().size() == 1; }));
  auto processor = std::make_shared<ScriptedProcessor>();
  client->SetQuestProcessor(processor);
  gate->SendQuest("unknown", Json::object(), false, 12);
  gate->SendQuest("unknown", Json::object(), true);
  gate->SendQuest("ping", Json::object(), false, 13);  // a marker: its answer comes last
  processor->handlers["ping"] = [](std::shared_ptr<Quest> quest) { return std::make_shared<Answer>(*quest); };
  ASSERT_TRUE(Pump([&] { return GateAnswers().size() == 3; }));
  PumpFor(50ms);
  const auto answers = GateAnswers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].seqNum, 11u);
  EXPECT_TRUE(answers[0].errorAnswer);
  EXPECT_EQ(answers[0].body, (Json{{"code", 20009}, {"ex", "Client without quest processor."}}));
  EXPECT_EQ(answers[1].seqNum, 12u);
  EXPECT_EQ(answers[1].body, (Json{{"code", 20004}, {"ex", "This method is not supported by client."}}));
  EXPECT_EQ(answers[2].seqNum, 13u);
  EXPECT_FALSE(answers[2].errorAnswer);
}

TEST_F(WebSocketClientTest, HandlersAnswerOnceWhetherEarlyOrReturnedAndFailuresAreReported) {
  Connect();
  auto processor = std::make_shared<ScriptedProcessor>();
  client->SetQuestProcessor(processor);
  std::vector<bool> early;
  // Answers at once, then returns one too.
  processor->handlers["early"] = [&](std::shared_ptr<Quest> quest) {
    auto first = std::make_shared<Answer>(*quest);
    first->Param("at", "once");
    early.push_back(AdvanceAnswer::WebSocketSendAnswer(first));
    early.push_back(AdvanceAnswer::WebSocketSendAnswer(std::make_shared<Answer>(*quest)));
    return std::make_shared<Answer>(*quest);
  };
  processor->handlers["throws"] = [](std::shared_ptr<Quest>) -> std::shared_ptr<Answer> {
    throw std::runtime_error("handler broke");
  };
  processor->handlers["nothing"] = [](std::shared_ptr<Quest>) { return nullptr; };
  processor->handlers["oneway"] = [](std::shared_ptr<Quest> quest) { return std::make_shared<Answer>(*quest); };
  EXPECT_FALSE(AdvanceAnswer::WebSocketSendAnswer(std::make_shared<Answer>(1u)));  // no quest runs
  gate->SendQuest("early", Json::object(), false, 21);
  gate->SendQuest("throws", Json::object(), false, 22);
  gate->SendQuest("nothing", Json::object(), false, 23);
  gate->SendQuest("oneway", Json::object(), true);
  gate->SendQuest("early", Json::object(), false, 24);
  ASSERT_TRUE(Pump([&] { return GateAnswers().size() == 4; }));
  PumpFor(50ms);
  EXPECT_EQ(early, (std::vector<bool>{true, false, true, false}));
  const auto answers = GateAnswers();
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].seqNum, 21u);
  EXPECT_EQ(answers[0].body, (Json{{"at", "once"}}));
  EXPECT_EQ(answers[1].seqNum, 22u);
  EXPECT_EQ(answers[1].body, (Json{{"code", 20001}, {"ex", "Two way quest throws lose an answer."}}));
  EXPECT_EQ(answers[2].seqNum, 23u);
  EXPECT_EQ(answers[2].body, (Json{{"code", 20001}, {"ex", "Two way quest nothing lose an answer."}}));
  EXPECT_EQ(answers[3].seqNum, 24u);
  EXPECT_EQ(recorder->Entries(),
            (std::vector<std::string>{"message: Answer created reduplicated for two way quest: early",
                                      "message: Run quest process for method: throws | std::runtime_error: handler broke",
                                      "message: Answer created for one way quest: oneway",
                                      "message: Answer created reduplicated for two way quest: early"}));
  EXPECT_FALSE(AdvanceAnswer::WebSocketSendAnswer(std::make_shared<Answer>(1u)));
}

// ---- the mend: a throwing callback does not hold the packets behind it ----

TEST_F(WebSocketClientTest, AfterAThrowingAnswerCallbackTheNextPacketStillArrives) {
  gate->Silent(true);
  Connect();
  Quest first("getmsg");
  client->SendQuest(first, [](std::shared_ptr<Answer>, int) { throw std::logic_error("callback broke"); });
  auto next = Send("getmsg");
  std::vector<uint8_t> bytes = chatgate::AnswerPacket(first.SeqNum(), Json::object(), false);
  const auto second = chatgate::AnswerPacket(sent[0], Json::object(), false);
  bytes.insert(bytes.end(), second.begin(), second.end());
  gate->SendRaw(bytes);  // one message: the second packet has no later message to wait for
  ASSERT_TRUE(Pump([&] { return !next->calls.empty(); }));
  EXPECT_EQ(recorder->Entries(),
            std::vector<std::string>{"message: Answer callback exception. | std::logic_error: callback broke"});
  EXPECT_EQ(client->Status(), WebSocketClient::ClientStatus::Connected);
}

// ---- pending quests ----

TEST_F(WebSocketClientTest, ASilentGateFailsQuestsAtTheirDeadlineOnTheChatClock) {
  gate->Silent(true);
  Connect();
  auto shared = std::make_shared<RecordingAnswerCallback>();
  Quest a("getmsg"), b("getmsg");
  client->SendQuest(a, shared, 3);
  client->SendQuest(b, shared, 3);
  auto later = Send("getmsg", 10);
  auto byDefault = Send("getmsg");  // the engine's 5 s
  ASSERT_TRUE(gate->WaitForPackets(4, 5s));
  clock->Advance(2.9);
  Step(3, 0.0f);
  EXPECT_TRUE(shared->calls.empty());
  clock->Advance(0.2);  // three seconds on: both deadlines
  Step(3, 0.0f);
  // One callback pending for two quests is called once.
  EXPECT_EQ(shared->calls, std::vector<std::string>{"exception 20003"});
  EXPECT_TRUE(later->calls.empty());
  clock->Advance(2.0);
  Step(1, 0.0f);
  EXPECT_EQ(byDefault->calls, std::vector<std::string>{"exception 20003"});
  clock->Advance(5.0);
  Step(1, 0.0f);
  EXPECT_EQ(later->calls, std::vector<std::string>{"exception 20003"});
  EXPECT_EQ(client->PendingCount(), 0u);
  // An answer after its quest timed out is dropped.
  gate->SendRaw(chatgate::AnswerPacket(a.SeqNum(), Json::object(), false));
  PumpFor(50ms);
  EXPECT_EQ(shared->calls.size(), 1u);
}

TEST_F(WebSocketClientTest, AClosingGateFailsEveryPendingQuestOnceAfterTheCloseNotification) {
  gate->Silent(true);
  gate->CloseAfterPackets(3, 4000, "gate closing");
  Connect();
  std::vector<std::string> order;
  client->SetConnectionCloseDelegate([&] { order.push_back("closed"); });
  for (int i = 0; i < 3; ++i) {
    Quest quest("getmsg");
    client->SendQuest(quest, [&order, i](std::shared_ptr<Answer> answer, int code) {
      order.push_back(std::to_string(i) + ": " + std::to_string(code) + (answer ? " with answer" : ""));
    });
  }
  ASSERT_TRUE(Pump([&] { return client->Status() == WebSocketClient::ClientStatus::Closed; }));
  PumpFor(30ms);
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "0: 20002", "1: 20002", "2: 20002"}));
  EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(WebSocketClientTest, AFloodOfPushesArrivesCompleteAndInOrderUnderTheWaitingLimit) {
  auto& options = WebSocketClient::SocketOptions();
  options.maxWaitingBytes = 256u << 10;
  Connect();
  auto processor = std::make_shared<ScriptedProcessor>();
  std::vector<int64_t> received;
  received.reserve(100000);
  processor->handlers["pushmsg"] = [&](std::shared_ptr<Quest> quest) {
    received.push_back(quest->Want<int64_t>("i"));
    return nullptr;
  };
  client->SetQuestProcessor(processor);
  gate->Flood(100000, "pushmsg", 40, 64);
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (received.size() < 100000 && std::chrono::steady_clock::now() < until) {
    Step(1, 0.0f);
    std::this_thread::sleep_for(2ms);  // a main thread that lags behind the gate
  }
  ASSERT_EQ(received.size(), 100000u);
  for (int64_t i = 0; i < 100000; ++i) {
    if (received[i] != i) {
      ADD_FAILURE() << "push " << i << " arrived as " << received[i];
      break;
    }
  }
  EXPECT_LE(client->Socket().PeakWaitingBytes(), options.maxWaitingBytes);
  // It did fill up: the gate was faster than the frames.
  EXPECT_GT(client->Socket().PeakWaitingBytes(), options.maxWaitingBytes / 2);
  EXPECT_TRUE(recorder->Entries().empty());
}

// ---- wss:// and the connect limit ----

TEST_F(WebSocketClientTest, WssOpensWithTheTestCaAndNeverWithAnUntrustedOrForeignCertificate) {
  const auto& keys = testing_support::TestGateKeys();
  engine::WebSocket::SetCaFile(keys.caCertificate.string());
  struct Case {
    const char* name;
    const chatgate::TlsFiles* certificate;
    bool opens;
  };
  const Case cases[] = {{"the test CA's certificate", &keys.loopback, true},
                        {"a self-signed certificate", &keys.untrusted, false},
                        {"a certificate for another host name", &keys.otherHost, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gate = testing_support::StartGate(c.certificate);
    notices.clear();
    recorder->Clear();
    client = Make(gate->Url(true));
    client->AsyncConnect();
    ASSERT_TRUE(Pump([&] { return !notices.empty(); }));
    if (c.opens) {
      EXPECT_EQ(notices, std::vector<std::string>{"connected"});
      auto callback = Send("auth");
      ASSERT_TRUE(Pump([&] { return !callback->calls.empty(); }));
      EXPECT_EQ(callback->calls.at(0).rfind("answer", 0), 0u);
    } else {
      EXPECT_EQ(notices, std::vector<std::string>{"closed"});
      ASSERT_EQ(recorder->Count(), 1u);
      EXPECT_EQ(recorder->Entries()[0].rfind("message: websocket OnError message = TLS handshake", 0), 0u)
          << recorder->Entries()[0];
      EXPECT_EQ(gate->Upgraded(), 0);
    }
    client.reset();
    gate->Stop();
  }
}

TEST_F(WebSocketClientTest, AGateThatNeverUpgradesEndsAtTheConnectLimit) {
  WebSocketClient::SocketOptions().connectTimeout = 300ms;
  gate->NeverUpgrade(true);
  client = Make(gate->Url());
  auto callback = Send("auth");
  client->AsyncConnect();
  auto pending = Send("auth");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Pump([&] { return !notices.empty(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
  EXPECT_EQ(notices, std::vector<std::string>{"closed"});
  EXPECT_EQ(callback->calls, std::vector<std::string>{"exception 20012"});  // sent before connecting
  EXPECT_EQ(pending->calls, std::vector<std::string>{"exception 20002"});
  const auto entries = recorder->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].rfind("message: websocket OnError message = connecting to 127.0.0.1:", 0), 0u) << entries[1];
}

}  // namespace
}  // namespace com::tdnn
