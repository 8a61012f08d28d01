// The master processor on a gate connection whose peer the test plays: pushes answered at once,
// repeats dropped, messages built by type and delivered to the game's processor and then, at
// the callback queue's drain, to its delegates; pings and liveness; the relayed session events.
#include "net/chat/RTMMasterProcessor.h"

#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/ScriptedWebSocket.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMConfig.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/WebSocketClient.h"
#include "tests/net/RTMTestSupport.h"
#include "tests/net/RpcTestSupport.h"
#include "tools/ChatGate.h"

namespace com::tdnn::rtm {
namespace {

using common::Bytes;
using common::Value;
using common::ValueMap;
using testing_support::PushPacket;
using testing_support::RecordingErrorRecorder;
using testing_support::RecordingGameProcessor;

class RTMPushTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clock.emplace();
    sockets.emplace();
    recorder = std::make_shared<RecordingErrorRecorder>();
    game = std::make_shared<RecordingGameProcessor>();
    master = std::make_shared<RTMMasterProcessor>();
    master->SetProcessor(game);
    master->SetErrorRecorder(recorder);
    master->SetUid(5);
    gate = WebSocketClient::Create("ws://gate.invalid:13321/");
    gate->SetErrorRecorder(recorder);
    gate->SetQuestProcessor(master);
    gate->AsyncConnect();
    sockets->Last().PeerOpen();
    engine::WebSocket::Dispatch();
  }
  void TearDown() override {
    gate.reset();
    sockets.reset();
    engine::WebSocket::Dispatch();
    clock.reset();
    CoreTest::TearDown();
  }

  void Send(const std::string& method, ValueMap fields) {
    sockets->Last().PeerMessage(PushPacket(method, std::move(fields), ++seq));
    engine::WebSocket::Dispatch();
  }
  static ValueMap P2P(int64_t from, int64_t mid, int mtype, Value msg) {
    return ValueMap{{"from", from}, {"to", int64_t{5}}, {"mid", mid}, {"mtype", mtype},
                    {"msg", std::move(msg)}, {"attrs", ""}, {"mtime", int64_t{77}}};
  }
  // The answers sent to the peer, in order.
  std::vector<chatgate::Packet> Answers() const {
    std::vector<chatgate::Packet> out;
    for (const auto& sent : sockets->Last().SentMessages()) {
      chatgate::Packet p;
      if (chatgate::ReadPacket(sent.data, p) != 0 && p.IsAnswer()) out.push_back(p);
    }
    return out;
  }

  std::optional<testing_support::ScriptedChatClock> clock;
  std::optional<engine::ScriptedWebSockets> sockets;
  std::shared_ptr<RecordingErrorRecorder> recorder;
  std::shared_ptr<RecordingGameProcessor> game;
  std::shared_ptr<RTMMasterProcessor> master;
  std::shared_ptr<WebSocketClient> gate;
  uint32_t seq = 100;
};

TEST_F(RTMPushTest, ARepeatIsAnsweredButDeliveredOnceEachRepeatRefreshingTheWindow) {
  std::vector<std::shared_ptr<RTMMessage>> viaCallback;
  game->PushMessageCallback = [&](std::shared_ptr<RTMMessage> m) { viaCallback.push_back(m); };
  Send("pushmsg", P2P(9, 1, 1, "hi"));
  clock->Advance(1000);
  Send("pushmsg", P2P(9, 1, 1, "hi"));
  clock->Advance(1000);
  Send("pushmsg", P2P(9, 1, 1, "hi"));
  Send("pushmsg", P2P(8, 1, 1, "other sender"));
  EXPECT_EQ(Answers().size(), 4u);
  for (const auto& a : Answers()) EXPECT_FALSE(a.errorAnswer);
  EXPECT_EQ(game->Calls(), (std::vector<std::string>{"PushMessage", "PushMessage"}));
  ASSERT_EQ(game->messages.size(), 2u);
  const RTMMessage& m = *game->messages[0];
  EXPECT_EQ(m.fromUid, 9);
  EXPECT_EQ(m.toId, 5);
  EXPECT_EQ(m.messageId, 1);
  EXPECT_EQ(m.messageType, 1);
  EXPECT_EQ(m.stringMessage, "hi");
  EXPECT_EQ(m.modifiedTime, 77);
  // The delegates hear of it at the drain, with the same object.
  EXPECT_TRUE(viaCallback.empty());
  RTMCallbackQueue::Drain();
  ASSERT_EQ(viaCallback.size(), 2u);
  EXPECT_EQ(viaCallback[0], game->messages[0]);
}

TEST_F(RTMPushTest, DispatchByCategoryAndType) {
  struct Case {
    const char* method;
    int mtype;
    const char* expected;
  } cases[] = {
      {"pushmsg", 32, "PushCmd"},           {"pushmsg", 30, "PushChat"},
      {"pushmsg", 39, "PushMessage"},       {"pushmsg", 40, "PushFile"},
      {"pushmsg", 50, "PushFile"},          {"pushmsg", 51, "PushMessage"},
      {"pushgroupmsg", 32, "PushGroupCmd"}, {"pushgroupmsg", 30, "PushGroupChat"},
      {"pushgroupmsg", 45, "PushGroupFile"}, {"pushgroupmsg", 2, "PushGroupMessage"},
      {"pushroommsg", 32, "PushRoomCmd"},   {"pushroommsg", 30, "PushRoomChat"},
      {"pushroommsg", 41, "PushRoomFile"},  {"pushroommsg", 0, "PushRoomMessage"},
      {"pushbroadcastmsg", 32, "PushBroadcastCmd"}, {"pushbroadcastmsg", 30, "PushBroadcastChat"},
      {"pushbroadcastmsg", 42, "PushBroadcastFile"}, {"pushbroadcastmsg", 31, "PushBroadcastMessage"},
  };
  int64_t mid = 0;
  for (const Case& c : cases) {
    game->ClearCalls();
    ValueMap fields{{"from", int64_t{9}}, {"to", int64_t{5}}, {"gid", int64_t{70}}, {"rid", int64_t{80}},
                    {"mid", ++mid}, {"mtype", c.mtype}, {"attrs", "{}"}, {"mtime", int64_t{1}}};
    if (c.mtype == 30) {
      fields.Add("msg", ValueMap{{"source", "en"}, {"sourceText", "hello"}});
    } else if (c.mtype >= 40 && c.mtype <= 50) {
      fields.Add("msg", R"({"url":"u","size":3})");
    } else {
      fields.Add("msg", "text");
    }
    Send(c.method, std::move(fields));
    ASSERT_EQ(game->Calls(), std::vector<std::string>{c.expected}) << c.method << " " << c.mtype;
    const RTMMessage& m = *game->messages[0];
    const int64_t to = std::string(c.method) == "pushgroupmsg"  ? 70
                       : std::string(c.method) == "pushroommsg" ? 80
                       : std::string(c.method) == "pushmsg"     ? 5
                                                                : 0;
    EXPECT_EQ(m.toId, to) << c.method;
    if (c.mtype == 30) {
      // Without "targetText" the source text is the message.
      EXPECT_EQ(m.stringMessage, "hello");
      ASSERT_TRUE(m.translatedInfo);
      EXPECT_EQ(m.translatedInfo->targetText, "");
      EXPECT_EQ(m.translatedInfo->sourceLanguage, "en");
    } else if (c.mtype >= 40 && c.mtype <= 50) {
      ASSERT_TRUE(m.fileInfo);
      EXPECT_EQ(m.fileInfo->url, "u");
      EXPECT_FALSE(m.stringMessage);
    }
  }
  EXPECT_EQ(recorder->Count(), 0u) << recorder->Entries()[0];
}

TEST_F(RTMPushTest, ChatTargetTextBinaryBodiesAndUnreadableTranslations) {
  Send("pushmsg", P2P(9, 1, 30, ValueMap{{"sourceText", "a"}, {"targetText", "b"}}));
  Send("pushmsg", P2P(9, 2, 1, Value(Bytes{1, 2, 3})));
  Send("pushmsg", P2P(9, 3, 30, "not a map"));
  Send("pushmsg", P2P(9, 4, 30, ValueMap{{"sourceText", 5}}));
  EXPECT_EQ(Answers().size(), 4u);
  ASSERT_EQ(game->Calls(), (std::vector<std::string>{"PushChat", "PushMessage"}));
  EXPECT_EQ(game->messages[0]->stringMessage, "b");
  EXPECT_EQ(game->messages[1]->binaryMessage, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(game->messages[1]->stringMessage);
  const auto entries = recorder->Entries();
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& e : entries) EXPECT_EQ(e.rfind("message: ProcessChatMessage failed. | ", 0), 0u) << e;
}

TEST_F(RTMPushTest, WithoutAGameProcessorAPushIsOnlyAnswered) {
  master->SetProcessor(nullptr);
  Send("pushmsg", P2P(9, 1, 1, "hi"));
  EXPECT_EQ(Answers().size(), 1u);
  EXPECT_EQ(master->Filter().Size(), 0u);
  Send("kickoutroom", ValueMap{{"rid", int64_t{3}}});
  EXPECT_TRUE(game->Calls().empty());
}

TEST_F(RTMPushTest, AMissingFieldFailsTheHandlerAfterTheAnswer) {
  Send("pushgroupmsg", ValueMap{{"from", int64_t{1}}, {"mid", int64_t{1}}});
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0].errorAnswer);
  EXPECT_TRUE(game->Calls().empty());
  const auto entries = recorder->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].rfind("message: Run quest process for method: pushgroupmsg", 0), 0u) << entries[0];
}

TEST_F(RTMPushTest, KickoutRoomIsDeliveredAndLeftToTheConnectionToAnswer) {
  std::vector<int64_t> rooms;
  game->KickoutRoomCallback = [&](int64_t room) { rooms.push_back(room); };
  Send("kickoutroom", ValueMap{{"rid", int64_t{1} << 40}});
  EXPECT_EQ(game->Calls(), std::vector<std::string>{"KickoutRoom " + std::to_string(int64_t{1} << 40)});
  RTMCallbackQueue::Drain();
  EXPECT_EQ(rooms, std::vector<int64_t>{int64_t{1} << 40});
  const auto answers = Answers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].errorAnswer);  // the connection's own "lose an answer"
}

TEST_F(RTMPushTest, PingsKeepTheConnectionAlive) {
  EXPECT_TRUE(master->ConnectionIsAlive());  // the clock is not running
  clock->Advance(1000);
  EXPECT_TRUE(master->ConnectionIsAlive());
  master->BeginCheckPingInterval();
  clock->Advance(59);
  EXPECT_TRUE(master->ConnectionIsAlive());
  Send("ping", {});
  EXPECT_EQ(Answers().size(), 1u);
  clock->Advance(59);
  EXPECT_TRUE(master->ConnectionIsAlive());
  clock->Advance(1);
  EXPECT_FALSE(master->ConnectionIsAlive());
  master->SetUid(5);  // the clock stops again
  EXPECT_TRUE(master->ConnectionIsAlive());
  EXPECT_EQ(master->LastPingTime(), 0);
}

TEST_F(RTMPushTest, ACallbackIsReadWhenItsActionRuns) {
  std::vector<std::string> heard;
  master->ClientStatusChanged(RTMClientStatus::Connecting);
  master->SessionClosed(7);
  // Set after posting, before the drain: used. Cleared: skipped.
  game->ClientStatusChangedCallback = [&](RTMClientStatus s) { heard.push_back("status " + std::to_string(int(s))); };
  game->SessionClosedCallback = [&](int32_t c) { heard.push_back("closed " + std::to_string(c)); };
  master->ReloginCompleted(true, false, 0, 3);
  game->SessionClosedCallback = nullptr;
  RTMCallbackQueue::Drain();
  EXPECT_EQ(heard, std::vector<std::string>{"status 1"});
  EXPECT_EQ(game->Calls(), (std::vector<std::string>{"ClientStatusChanged 1", "SessionClosed 7",
                                                     "ReloginCompleted 1 0 0 3"}));
}

TEST_F(RTMPushTest, ReloginWillStartWithAndWithoutItsCallback) {
  game->allowRelogin = false;
  EXPECT_FALSE(master->ReloginWillStart(20002, 1));
  EXPECT_EQ(game->Calls(), std::vector<std::string>{"ReloginWillStart 20002 1"});
  // With the callback set the relogin goes on whatever the callback answers; the game's own
  // operation is not asked.
  int asked = 0;
  game->ReloginWillStartCallback = [&](int32_t, int32_t) {
    ++asked;
    return false;
  };
  EXPECT_TRUE(master->ReloginWillStart(20002, 2));
  RTMCallbackQueue::Drain();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(game->Calls().size(), 1u);
}

}  // namespace
}  // namespace com::tdnn::rtm
