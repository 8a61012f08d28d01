// The chat client's session on gates whose peer the test plays (and one real gate): login and
// its budget, the "auth" body, joined and repeated logins, the retries on the backup endpoint
// and the token's gate addresses, relogin with its back-off and stop codes, closing, logout,
// kick-out, dead sessions, and gates replaced while their close was under way.
#include "net/chat/RTMClient.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <thread>

#include "common/GateFixture.h"
#include "core/CoreFixture.h"
#include "engine/ScriptedWebSocket.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/WebSocketClient.h"
#include "tests/net/RTMTestSupport.h"
#include "tests/net/RpcTestSupport.h"
#include "tools/ChatGate.h"

namespace com::tdnn::rtm {
namespace {

using namespace std::chrono_literals;
using chatgate::Json;
using common::ValueMap;
using testing_support::Int32ListMap;
using testing_support::Ip;
using testing_support::RecordingErrorRecorder;
using testing_support::RecordingGameProcessor;
using testing_support::TokenCarrying;

// The token gates listen on one fixed port: tests that use it take this lock, so that they run
// one at a time across the test processes.
class TokenPortLock {
 public:
  TokenPortLock() : m_fd(::open("/tmp/cobalt-chat-token-port.lock", O_CREAT | O_RDWR, 0666)) {
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
  }
  ~TokenPortLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  TokenPortLock(const TokenPortLock&) = delete;
  TokenPortLock& operator=(const TokenPortLock&) = delete;

 private:
  int m_fd;
};

// What the login callbacks heard, from any thread.
class LoginLog {
 public:
  AuthDelegate Callback(const std::string& name = "") {
    return [this, name](int64_t, int64_t, bool ok, int32_t code) {
      std::lock_guard lock(m_mutex);
      m_lines.push_back(name + (name.empty() ? "" : " ") + (ok ? "ok " : "failed ") + std::to_string(code));
    };
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

class RTMClientTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clock.emplace();
    sockets.emplace();
    recorder = std::make_shared<RecordingErrorRecorder>();
    RTMConfig::errorRecorder = recorder;
    ClientEngine::Init();
    game = std::make_shared<RecordingGameProcessor>();
  }
  void TearDown() override {
    // Every gate still open ends, so that no client is kept alive by one.
    for (int round = 0; round < 3; ++round) {
      const auto made = sockets->Created();
      for (const auto& s : made) {
        if (s->State() != engine::WebSocketState::Closed) s->PeerClose();
      }
      Pump();
      if (client) client->Close(true, false);
    }
    client.reset();
    RTMControlCenter::Clear();
    RTMCallbackQueue::Clear();
    ClientEngine::Close();
    sockets.reset();
    engine::WebSocket::Dispatch();
    clock.reset();
    CoreTest::TearDown();
  }

  std::shared_ptr<RTMClient> Make(const std::string& endpoint = "127.0.0.1:13321", bool relogin = true) {
    client = RTMClient::getInstance(endpoint, 1, 10, game, relogin);
    return client;
  }
  engine::ScriptedWebSocket& Sock(size_t i) const { return *sockets->Created().at(i); }
  size_t SocketCount() const { return sockets->Created().size(); }
  static void Pump() {
    engine::WebSocket::Dispatch();
    RTMCallbackQueue::Drain();
  }
  std::vector<chatgate::Packet> Quests(size_t i) const {
    std::vector<chatgate::Packet> out;
    for (const auto& sent : Sock(i).SentMessages()) {
      chatgate::Packet p;
      if (chatgate::ReadPacket(sent.data, p) != 0 && !p.IsAnswer()) out.push_back(p);
    }
    return out;
  }
  void Open(size_t i) {
    Sock(i).PeerOpen();
    Pump();
  }
  void Answer(size_t i, const Json& body, bool error = false) {
    const auto quests = Quests(i);
    ASSERT_FALSE(quests.empty());
    Sock(i).PeerMessage(chatgate::AnswerPacket(quests.back().seqNum, body, error));
    Pump();
  }
  void Refuse(size_t i) {
    Sock(i).PeerClose(1006);
    Pump();
  }
  void LoginOk(const std::string& token = "tok") {
    client->Login(log.Callback(), token, 0);
    Open(SocketCount() - 1);
    Answer(SocketCount() - 1, {{"ok", true}});
    ASSERT_EQ(client->Status(), RTMClient::ClientStatus::Connected);
  }
  std::vector<std::string> StatusChanges() const { return game->CallsOf("ClientStatusChanged"); }

  std::optional<testing_support::ScriptedChatClock> clock;
  std::optional<engine::ScriptedWebSockets> sockets;
  std::shared_ptr<RecordingErrorRecorder> recorder;
  std::shared_ptr<RecordingGameProcessor> game;
  std::shared_ptr<RTMClient> client;
  LoginLog log;
};

// ---- login ----

TEST_F(RTMClientTest, ALoginThatSucceeds) {
  Make();
  EXPECT_TRUE(client->Login(log.Callback(), "tok", 0));
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connecting);
  ASSERT_EQ(SocketCount(), 1u);
  EXPECT_EQ(Sock(0).Url(), "wss://127.0.0.1:13321");
  EXPECT_EQ(Sock(0).Options().connectTimeout, 30s);
  EXPECT_EQ(Sock(0).ConnectCalls(), 1);
  Open(0);
  EXPECT_EQ(RTMControlCenter::GetClientStatus(10), RTMClient::ClientStatus::Connecting);
  ASSERT_EQ(Quests(0).size(), 1u);
  EXPECT_EQ(Quests(0)[0].method, "auth");
  EXPECT_TRUE(log.Lines().empty());
  Answer(0, {{"ok", true}});
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connected);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ok 0"});
  EXPECT_EQ(client->RtmGateConnectionId(), 10);
  EXPECT_TRUE(client->ReloginInfo()->canRelogin);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return StatusChanges().size() == 2; }));
  EXPECT_EQ(StatusChanges(), (std::vector<std::string>{"ClientStatusChanged 1", "ClientStatusChanged 2"}));
  for (const auto id : game->statusThreads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_NE(client->MasterProcessor()->LastPingTime(), 0);  // the ping check began
}

TEST_F(RTMClientTest, TheAuthBodyInOrderAndKinds) {
  struct Case {
    const char* name;
    int64_t ts;
    std::string lang;
    std::optional<RTMClient::Attrs> attrs;
  } cases[] = {
      {"plain", 0, "", std::nullopt},
      {"ts", 1234567890123, "", std::nullopt},
      {"everything", 5, "fr", RTMClient::Attrs{{"k", "v"}, {"a", "b"}}},
      {"empty attrs", 0, "", RTMClient::Attrs{}},
  };
  size_t i = 0;
  for (const Case& c : cases) {
    RTMControlCenter::Clear();
    client = RTMClient::getInstance("127.0.0.1:13321", 1, 10, game, true);
    client->Login(log.Callback(), "secret", c.attrs, c.ts, c.lang, 0);
    Open(i);
    const auto quests = Quests(i);
    ASSERT_EQ(quests.size(), 1u) << c.name;
    ValueMap expected{{"pid", int64_t{1}}, {"uid", int64_t{10}}, {"token", "secret"}};
    if (c.ts != 0) {
      expected.Add("ts", c.ts);
      expected.Add("authv", int32_t{2});
    }
    expected.Add("version", std::string("linux-websocket-cobaltharbor-2.7.27 hashcode:") +
                                std::to_string(client->ClientHashCode()));
    if (!c.lang.empty()) expected.Add("lang", c.lang);
    if (c.attrs && !c.attrs->empty()) {
      ValueMap attrs;
      for (const auto& [k, v] : *c.attrs) attrs.Add(k, v);
      expected.Add("attrs", std::move(attrs));
    }
    proto::Quest quest("auth", false, quests[0].seqNum, std::move(expected));
    EXPECT_EQ(quests[0].raw, quest.Raw()) << c.name;
    client->Close(false);
    ++i;
  }
}

TEST_F(RTMClientTest, AnswersThatFailTheLogin) {
  Make("127.0.0.1:13321", false);
  client->Login(log.Callback(), "tok", 0);
  Open(0);
  Answer(0, Json::object());
  client->Login(log.Callback(), "tok", 0);
  Open(1);  // the first gate still closes: a fresh one
  Answer(1, {{"code", 200010}, {"ex", "refused"}}, true);
  client->Login(log.Callback(), "tok", 0);
  Open(2);
  Answer(2, {{"ok", false}});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"failed 0", "failed 200010", "failed 0"}));
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
  EXPECT_TRUE(Sock(2).CloseRequested());
  // The token stays out of every report.
  for (const auto& e : recorder->Entries()) EXPECT_EQ(e.find("tok"), std::string::npos) << e;
}

TEST_F(RTMClientTest, LoginWhileConnectingJoinsAndWhileConnectedSucceedsAtOnce) {
  Make();
  client->Login(log.Callback("first"), "tok", 0);
  client->Login(log.Callback("second"), "other", 5);
  Open(0);
  ASSERT_EQ(Quests(0).size(), 1u);
  EXPECT_EQ(Quests(0)[0].body["token"], "tok");
  Answer(0, {{"ok", true}});
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first ok 0", "second ok 0"}));
  client->Login(log.Callback("third"), "tok", 0);
  ASSERT_TRUE(testing_support::WaitUntil([&] { return log.Lines().size() == 3; }));
  EXPECT_EQ(log.Lines()[2], "third ok 0");
  EXPECT_EQ(Quests(0).size(), 1u);
  EXPECT_EQ(SocketCount(), 1u);
}

TEST_F(RTMClientTest, TheBudgetIsSpentBeforeAuth) {
  Make();
  client->Login(log.Callback(), "tok", 0);
  clock->Advance(61);
  Open(0);
  EXPECT_TRUE(Quests(0).empty());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"failed 20003"});
  // 59 s leave a second for the answer.
  client->Login(log.Callback(), "tok", 0);
  clock->Advance(59);
  Open(1);
  ASSERT_EQ(Quests(1).size(), 1u);
  clock->Advance(1);
  WebSocketClient::SweepAll(clock->Seconds());
  Pump();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"failed 20003", "failed 20003"}));
}

// ---- retries ----

class RTMClientRetryTest : public RTMClientTest {
 protected:
  // A token with three gate addresses, a backup endpoint, a one-second connect part.
  void Prepare() {
    Make();
    client->SetBackupEndpoint("127.0.0.1:13325");
    client->ConnectTimeout = 1;
    token = TokenCarrying(Int32ListMap("gates", {Ip(127, 0, 0, 2), Ip(127, 0, 0, 3), Ip(127, 0, 0, 4)}));
  }
  std::string token;
};

TEST_F(RTMClientRetryTest, EveryWayAGateFailsTriesTheBackupThenEachTokenAddressOnce) {
  enum class Failure { Refused, ClosedAfterAuth, NeverAnswered };
  for (const Failure failure : {Failure::Refused, Failure::ClosedAfterAuth, Failure::NeverAnswered}) {
    RTMControlCenter::Clear();
    Prepare();
    LoginLog attempt;
    client->Login(attempt.Callback(), token, 0);
    // The gate made with the client had the default connect limit: the login made a fresh one.
    const size_t first = SocketCount() - 1;
    for (size_t i = first; i < first + 5; ++i) {
      ASSERT_EQ(SocketCount(), i + 1);
      EXPECT_TRUE(attempt.Lines().empty());
      EXPECT_EQ(Sock(i).Options().connectTimeout, 1s);
      switch (failure) {
        case Failure::Refused: Refuse(i); break;
        case Failure::ClosedAfterAuth:
          Open(i);
          ASSERT_EQ(Quests(i).size(), 1u);
          Refuse(i);
          break;
        case Failure::NeverAnswered:
          Open(i);
          clock->Advance(31);
          WebSocketClient::SweepAll(clock->Seconds());
          Pump();
          break;
      }
    }
    EXPECT_EQ(SocketCount(), first + 5);
    EXPECT_EQ(attempt.Lines(), std::vector<std::string>{failure == Failure::NeverAnswered ? "failed 20003"
                                                                                          : "failed 20012"});
    EXPECT_EQ(Sock(first).Url(), "wss://127.0.0.1:13321");
    EXPECT_EQ(Sock(first + 1).Url(), "wss://127.0.0.1:13325");
    // The token's addresses in list order from a random start.
    std::vector<int> order;
    for (size_t i = first + 2; i < first + 5; ++i) {
      const std::string url = Sock(i).Url();
      ASSERT_EQ(url.rfind("wss://127.0.0.", 0), 0u) << url;
      ASSERT_EQ(url.substr(url.size() - 6), ":13322") << url;
      order.push_back(url[14] - '0');
    }
    EXPECT_EQ((order[1] - 2 + 3) % 3, (order[0] - 2 + 1) % 3);
    EXPECT_EQ((order[2] - 2 + 3) % 3, (order[0] - 2 + 2) % 3);
    client->Close(false);
  }
}

TEST_F(RTMClientRetryTest, ALoginWithTsTriesNoTokenAddress) {
  Prepare();
  client->Login(log.Callback(), token, std::nullopt, 77, "", 0);
  Refuse(1);  // the gate made with the client is not used: its connect limit was the default
  Refuse(2);
  EXPECT_EQ(SocketCount(), 3u);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"failed 20012"});
}

TEST_F(RTMClientRetryTest, AReplacedGatesLateCloseLeavesTheNewLoginIntact) {
  Prepare();
  client->Login(log.Callback(), token, 0);
  Open(1);
  // The service times the first login out; its gate closes, slowly.
  Answer(1, {{"code", 20003}, {"ex", "time out"}}, true);
  EXPECT_TRUE(Sock(1).CloseRequested());
  ASSERT_EQ(SocketCount(), 3u);
  Open(2);
  ASSERT_EQ(Quests(2).size(), 1u);
  Sock(1).AcceptClose();  // the first gate's close reply, after the backup opened
  Pump();
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connecting);
  Answer(2, {{"ok", true}});
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connected);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ok 0"});
  EXPECT_FALSE(Sock(2).CloseRequested());
  EXPECT_EQ(RTMControlCenter::SessionCount(), 1u);
}

TEST_F(RTMClientRetryTest, AReplacedGatesPendingAuthFailingLateIsIgnored) {
  Prepare();
  client->Login(log.Callback(), token, 0);
  Open(1);
  ASSERT_EQ(Quests(1).size(), 1u);
  // The gate drops during authentication: its close notice fails the login, and its pending
  // "auth" fails with ConnectionClosed right after, when the backup login is already running.
  Refuse(1);
  ASSERT_EQ(SocketCount(), 3u);
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connecting);
  Open(2);
  Answer(2, {{"ok", true}});
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ok 0"});
}

// ---- relogin ----

TEST_F(RTMClientTest, ReloginAtOnceThenWithTheBackOffAndTheFailureAtCount11ClosesTheSession) {
  Make();
  LoginOk();
  game->ClearCalls();
  Refuse(0);  // the connection drops
  ASSERT_EQ(SocketCount(), 2u);  // the first relogin at once
  EXPECT_EQ(game->CallsOf("ReloginWillStart"), std::vector<std::string>{"ReloginWillStart 20002 0"});
  Refuse(1);
  const int waits[] = {2, 4, 6, 8, 8, 8, 8, 8, 8, 8};
  for (const int wait : waits) {
    ASSERT_EQ(RTMControlCenter::ReloginWaitingCount(), 1u);
    const size_t sockets_before = SocketCount();
    clock->Advance(wait - 0.001);
    RTMControlCenter::ReloginCheck();
    Pump();
    ASSERT_EQ(SocketCount(), sockets_before) << wait;
    clock->Advance(0.001);
    RTMControlCenter::ReloginCheck();
    Pump();
    ASSERT_EQ(SocketCount(), sockets_before + 1) << wait;
    EXPECT_TRUE(game->CallsOf("SessionClosed").empty());
    Refuse(SocketCount() - 1);
  }
  EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 0u);
  EXPECT_EQ(game->CallsOf("SessionClosed"), std::vector<std::string>{"SessionClosed 20012"});
  EXPECT_EQ(game->CallsOf("ReloginCompleted").back(), "ReloginCompleted 0 1 20012 11");
  EXPECT_EQ(SocketCount(), 12u);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ok 0"});
}

TEST_F(RTMClientTest, HowARefusedReloginEnds) {
  struct Case {
    Json answer;
    bool error;
    std::vector<std::string> expected;
    bool reloginStaysOn;
  } cases[] = {
      {{{"code", 200023}, {"ex", "x"}}, true, {"ReloginCompleted 1 0 0 1"}, true},
      {{{"code", 20013}, {"ex", "x"}}, true, {"ReloginCompleted 0 0 20013 1", "SessionClosed 20013"}, false},
      {Json::object(), false, {"ReloginCompleted 0 0 200027 1", "SessionClosed 200027"}, false},
  };
  size_t base = 0;
  for (const Case& c : cases) {
    RTMControlCenter::Clear();
    Make();
    LoginOk();
    game->ClearCalls();
    Refuse(base);
    Open(base + 1);
    Answer(base + 1, c.answer, c.error);
    std::vector<std::string> calls;
    for (const auto& call : game->Calls()) {
      if (call.rfind("ReloginCompleted", 0) == 0 || call.rfind("SessionClosed", 0) == 0) calls.push_back(call);
    }
    EXPECT_EQ(calls, c.expected) << c.answer.dump();
    EXPECT_EQ(!client->ReloginInfo()->disabled, c.reloginStaysOn) << c.answer.dump();
    EXPECT_EQ(RTMControlCenter::ReloginWaitingCount(), 0u);
    client->Close(false);
    base += 2;
  }
}

// ---- closing ----

TEST_F(RTMClientTest, CloseWhileConnectingEndsTheLoginAtTheCloseNoticeWithoutCallbacks) {
  Make();
  client->Login(log.Callback(), "tok", 0);
  Open(0);
  client->Close(true);  // on the main thread it returns at once
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connecting);
  EXPECT_TRUE(Sock(0).CloseRequested());
  Sock(0).AcceptClose();
  Pump();
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(SocketCount(), 1u);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
}

TEST_F(RTMClientTest, CloseBeforeTheGateOpened) {
  Make();
  client->Login(log.Callback(), "tok", 0);
  client->Close(true);
  Pump();
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  Open(0);  // opening late, it is closed again
  EXPECT_TRUE(Quests(0).empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RTMClientTest, CloseOnAnotherThreadWaitsForThePendingLogin) {
  Make();
  client->Login(log.Callback(), "tok", 0);
  Open(0);
  std::atomic<bool> returned{false};
  std::thread closer([&] {
    client->Close(true);
    returned = true;
  });
  // The gate's close waits for the main thread; the pending login ends with its notice.
  ASSERT_TRUE(testing_support::WaitUntil([&] {
    Pump();
    return Sock(0).CloseRequested();
  }));
  EXPECT_FALSE(returned.load());
  Sock(0).AcceptClose();
  Pump();
  closer.join();
  EXPECT_TRUE(returned.load());
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
}

TEST_F(RTMClientTest, ByeSendsTheLogoutOnlyWhenConnected) {
  Make();
  client->Bye();
  EXPECT_EQ(Sock(0).ConnectCalls(), 0);
  LoginOk();
  client->Bye();
  ASSERT_EQ(Quests(0).size(), 2u);
  EXPECT_EQ(Quests(0)[1].method, "bye");
  EXPECT_TRUE(client->ReloginInfo()->disabled);
  Answer(0, Json::object());
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_TRUE(Sock(0).CloseRequested());
}

TEST_F(RTMClientTest, ConnectedCloseThenItsNoticeEndsTheSession) {
  Make();
  LoginOk();
  client->Close(false);
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  game->ClearCalls();
  Sock(0).AcceptClose();
  Pump();
  EXPECT_EQ(SocketCount(), 1u);  // relogin switched off: no relogin
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
}

// A session closed for good goes with its last handle, even when its close notice never comes
// (the frames stopped first, as at exit): nothing of it keeps the client, its gate or their
// processors alive.
TEST_F(RTMClientTest, AClosedSessionGoesWithItsLastHandleBeforeItsCloseNotice) {
  const std::vector<std::pair<std::string, std::function<void(RTMClient&)>>> closes = {
      {"close", [](RTMClient& c) { c.Close(true, false); }},
      {"bye then close, as the facade does", [](RTMClient& c) {
         c.Bye(true);
         c.AsyncClose();
       }},
      {"bye without waiting", [](RTMClient& c) { c.Bye(false); }},
  };
  for (const auto& [name, close] : closes) {
    SCOPED_TRACE(name);
    Make();
    LoginOk();
    const size_t socket = SocketCount() - 1;
    std::weak_ptr<RTMClient> weakClient = client;
    std::weak_ptr<WebSocketClient> weakGate = client->Gate();
    std::weak_ptr<RTMMasterProcessor> weakProcessor = client->MasterProcessor();
    close(*client);
    EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
    EXPECT_TRUE(Sock(socket).CloseRequested());
    client.reset();
    RTMControlCenter::Clear();
    RTMCallbackQueue::Clear();
    EXPECT_TRUE(weakClient.expired());
    EXPECT_TRUE(weakGate.expired());
    // The status change posted to the pool holds the processor until it has run.
    EXPECT_TRUE(testing_support::WaitUntil([&] { return weakProcessor.expired(); }));
    // The notice that comes late finds nobody.
    Sock(socket).AcceptClose();
    Pump();
  }
}

TEST_F(RTMClientTest, AClientClosedWithReloginKeptLivesOnToItsNotice) {
  Make();
  LoginOk();
  std::weak_ptr<RTMClient> weakClient = client;
  client->Close(false, false);
  client.reset();
  RTMControlCenter::Clear();
  EXPECT_FALSE(weakClient.expired());  // its open gate holds it: the notice relogs
  Sock(0).AcceptClose();
  Pump();
  EXPECT_EQ(SocketCount(), 2u);
}

// ---- the service's quests and the routine ----

TEST_F(RTMClientTest, KickoutClosesWithReloginOffAndPostsOneAction) {
  Make();
  LoginOk();
  int kicked = 0, closed = 0;
  game->KickoutCallback = [&] { ++kicked; };
  game->SessionClosedCallback = [&](int32_t) { ++closed; };
  game->ClearCalls();
  Sock(0).PeerMessage(testing_support::PushPacket("kickout", {}, 900));
  Pump();
  EXPECT_EQ(kicked, 1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game->CallsOf("Kickout"), std::vector<std::string>{"Kickout"});
  EXPECT_EQ(game->CallsOf("SessionClosed"), std::vector<std::string>{"SessionClosed 0"});
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_TRUE(client->ReloginInfo()->disabled);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
  Sock(0).AcceptClose();
  Pump();
  EXPECT_EQ(SocketCount(), 1u);
  EXPECT_EQ(game->CallsOf("SessionClosed").size(), 1u);
}

TEST_F(RTMClientTest, ADeadSessionIsClosedWithReloginKept) {
  Make();
  LoginOk();
  clock->Advance(59);
  RTMControlCenter::CloseDeadSessions();
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connected);
  clock->Advance(1);
  RTMControlCenter::CloseDeadSessions();
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_FALSE(client->ReloginInfo()->disabled);
  Sock(0).AcceptClose();
  Pump();
  EXPECT_EQ(SocketCount(), 2u);  // relogs at once
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connecting);
}

// ---- obtaining a client ----

TEST_F(RTMClientTest, GetInstanceReusesTheClientAndForgetsItsRetries) {
  Make();
  client->SetBackupEndpoint("backup:13321");
  auto again = RTMClient::getInstance("other:13321", 1, 10, game, false);
  EXPECT_EQ(again, client);
  EXPECT_FALSE(again->RetryInfo().backupEndpoint);
  EXPECT_FALSE(again->ReloginInfo());
  EXPECT_EQ(again->GateEndpoint(), "wss://127.0.0.1:13321");
  EXPECT_NE(RTMClient::getInstance("other:13321", 1, 11, game, false), client);
}

TEST_F(RTMClientTest, EndpointsReportedAndUsed) {
  Make("127.0.0.1:13323");
  EXPECT_EQ(recorder->Entries(),
            std::vector<std::string>{"message: Invalid RTM client endpoint: 127.0.0.1:13323 (invalid port)"});
  EXPECT_EQ(client->GateEndpoint(), "wss://127.0.0.1:13323");
  EXPECT_THROW(RTMClient::getInstance("host:port", 2, 10, game, false), common::FormatException);
  EXPECT_FALSE(RTMControlCenter::FetchClient(2, 10));
  EXPECT_EQ(RTMClient::getInstance("ws://127.0.0.1:80/", 3, 10, game, false)->GateEndpoint(), "ws://127.0.0.1:80/");
}

// ---- against the chat gate ----

class RTMClientGateTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clock.emplace();
    ClientEngine::Init();
    engine::WebSocket::SetCaFile(testing_support::TestGateKeys().caCertificate.string());
    game = std::make_shared<RecordingGameProcessor>();
  }
  void TearDown() override {
    client.reset();
    RTMControlCenter::Clear();
    RTMCallbackQueue::Clear();
    ClientEngine::Close();
    engine::WebSocket::Shutdown();
    engine::WebSocket::Dispatch();
    if (gate) gate->Stop();
    engine::WebSocket::SetCaFile("");
    clock.reset();
    CoreTest::TearDown();
  }
  bool Pump(const std::function<bool()>& condition) {
    return testing_support::PumpUntil(condition, 10s, [] { RTMCallbackQueue::Drain(); });
  }

  std::optional<testing_support::ScriptedChatClock> clock;
  std::unique_ptr<chatgate::ChatGate> gate;
  std::shared_ptr<RecordingGameProcessor> game;
  std::shared_ptr<RTMClient> client;
  LoginLog log;
};

TEST_F(RTMClientGateTest, LogsInOverWssAndRelogsAfterADrop) {
  gate = testing_support::StartGate();
  gate->OnQuest("auth", [](const chatgate::Packet&) { return chatgate::Reply::Map({{"ok", true}}); });
  client = RTMClient::getInstance(gate->Address(), 1, 10, game, true);
  client->Login(log.Callback(), "tok", 0);
  ASSERT_TRUE(Pump([&] { return !log.Lines().empty(); }));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"ok 0"});
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Connected);
  const auto packets = gate->Packets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].body["pid"], 1);
  EXPECT_EQ(packets[0].body["token"], "tok");
  gate->Close(1001, "restart");
  ASSERT_TRUE(Pump([&] { return gate->Packets().size() == 2 && client->Status() == RTMClient::ClientStatus::Connected; }));
  EXPECT_EQ(game->CallsOf("ReloginCompleted"), std::vector<std::string>{"ReloginCompleted 1 0 0 1"});
}

TEST_F(RTMClientGateTest, EveryWayAGateFailsTriesTheBackupThenEachTokenAddressOnce) {
  TokenPortLock portLock;
  enum class Failure { Refused, NeverUpgrades, ClosesAfterAuth, NeverAnswers };
  const std::string token =
      TokenCarrying(Int32ListMap("gates", {Ip(127, 0, 0, 2), Ip(127, 0, 0, 3), Ip(127, 0, 0, 4)}));
  for (const Failure failure :
       {Failure::Refused, Failure::NeverUpgrades, Failure::ClosesAfterAuth, Failure::NeverAnswers}) {
    // The gate, the backup, and the token's three on their port.
    std::vector<std::unique_ptr<chatgate::ChatGate>> gates;
    for (const char* host : {"127.0.0.1", "127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
      chatgate::GateOptions options;
      options.host = host;
      options.port = gates.size() >= 2 ? RTMClient::kTokenGatePort : 0;
      options.tls = testing_support::TestGateKeys().loopback;
      auto made = std::make_unique<chatgate::ChatGate>(options);
      switch (failure) {
        case Failure::Refused: made->Refuse(true); break;
        case Failure::NeverUpgrades: made->NeverUpgrade(true); break;
        case Failure::ClosesAfterAuth:
          made->Silent(true);
          made->CloseAfterPackets(1);
          break;
        case Failure::NeverAnswers: made->Silent(true); break;
      }
      made->Start();
      gates.push_back(std::move(made));
    }
    SCOPED_TRACE(static_cast<int>(failure));
    RTMControlCenter::Clear();
    client = RTMClient::getInstance(gates[0]->Address(), 1, 10, game, false);
    client->SetBackupEndpoint(gates[1]->Address());
    client->ConnectTimeout = 1;
    LoginLog attempt;
    client->Login(attempt.Callback(), token, 0);
    const bool silent = failure == Failure::NeverAnswers;
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !attempt.Lines().empty(); }, 60s, [&] {
      RTMCallbackQueue::Drain();
      if (silent) {
        clock->Advance(0.05);
        WebSocketClient::SweepAll(clock->Seconds());
      }
    }));
    EXPECT_EQ(attempt.Lines(), std::vector<std::string>{silent ? "failed 20003" : "failed 20012"});
    for (const auto& g : gates) {
      EXPECT_EQ(g->Accepted(), 1) << g->Address();
      if (failure == Failure::ClosesAfterAuth || silent) {
        ASSERT_EQ(g->Packets().size(), 1u) << g->Address();
        EXPECT_EQ(g->Packets()[0].method, "auth");
      }
    }
    client->Close(false);
    for (const auto& g : gates) g->Stop();
  }
}

TEST_F(RTMClientGateTest, ATokenGateWhoseCertificateNamesAnotherAddressNeverOpens) {
  TokenPortLock portLock;
  chatgate::GateOptions options;
  options.port = RTMClient::kTokenGatePort;
  options.tls = testing_support::TestGateKeys().otherHost;
  gate = std::make_unique<chatgate::ChatGate>(options);
  gate->Start();
  client = RTMClient::getInstance("127.0.0.1:1", 1, 10, game, false);
  client->ConnectTimeout = 2;
  const std::string token = TokenCarrying(Int32ListMap("g", {Ip(127, 0, 0, 1)}));
  client->Login(log.Callback(), token, 0);
  ASSERT_TRUE(Pump([&] { return !log.Lines().empty(); }));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"failed 20012"});
  // The client can give up before the gate's thread has counted the connection.
  EXPECT_TRUE(chatgate::ChatGate::WaitFor([&] { return gate->Accepted() == 1; }, 5s)) << gate->Accepted();
  EXPECT_EQ(gate->Upgraded(), 0);
}

}  // namespace
}  // namespace com::tdnn::rtm
