// The chat client's queries on a gate whose peer the test plays: every operation and shortcut
// with its quest, its body byte for byte, an answer and its results, an error answer, an
// undecodable answer and their failure results; sending without a connection; and the
// decoding rules of the history, conversation and room answers.
#include "net/chat/RTMClient.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "common/GateFixture.h"
#include "core/CoreFixture.h"
#include "engine/ScriptedWebSocket.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/WebSocketClient.h"
#include "tests/net/RTMTestSupport.h"
#include "tests/net/RpcTestSupport.h"
#include "tools/ChatGate.h"

namespace com::tdnn::rtm {
namespace {

using common::Value;
using common::ValueList;
using common::ValueMap;
using Bytes = std::vector<uint8_t>;

// ---- MessagePack bytes written out by hand ----

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes S(const std::string& text) {
  Bytes b{static_cast<uint8_t>(0xa0 | text.size())};
  return b + Bytes(text.begin(), text.end());
}
Bytes Head(uint8_t base, size_t n) { return {static_cast<uint8_t>(base | n)}; }
const Bytes T{0xc3}, F{0xc2};
Bytes N(uint8_t fixint) { return {fixint}; }
// 1,700,000,000,000 and 1,700,003,600,000 as uint 64.
const Bytes kBegin{0xcf, 0x00, 0x00, 0x01, 0x8b, 0xcf, 0xe5, 0x68, 0x00};
const Bytes kEnd{0xcf, 0x00, 0x00, 0x01, 0x8b, 0xd0, 0x1c, 0x56, 0x80};
// uint 16 300.
const Bytes k300{0xcd, 0x01, 0x2c};
const Bytes kChatTypes = Head(0x90, 6) + Bytes{30, 32, 40, 41, 42, 50};

// The body of a quest packet: after the header, the sequence number and the method name.
Bytes BodyOf(const chatgate::Packet& p) { return Bytes(p.raw.begin() + 16 + static_cast<long>(p.method.size()), p.raw.end()); }

std::string Hex(const Bytes& b) {
  std::string out;
  for (const uint8_t c : b) out += fmt::format("{:02x} ", c);
  return out;
}

// ---- answers ----

ValueList Row(int64_t cursor, int64_t from, int type, int64_t mid, bool deleted, Value body, std::string attrs,
              int64_t mtime) {
  return ValueList{Value(cursor), Value(from), Value(type), Value(mid), Value(deleted), std::move(body),
                   Value(attrs),  Value(mtime)};
}
ValueMap History(ValueList rows, bool withNum = true) {
  ValueMap m;
  if (withNum) m.Add("num", Value(99));
  m.Add("lastid", Value(int64_t{700}));
  m.Add("begin", Value(int64_t{1000}));
  m.Add("end", Value(int64_t{2000}));
  m.Add("msgs", Value(std::move(rows)));
  return m;
}

// ---- results as text ----

std::string MessageText(const HistoryMessage& m) {
  std::string body = m.binaryMessage ? fmt::format("{} bytes", m.binaryMessage->size())
                                     : (m.stringMessage ? *m.stringMessage : "none");
  return fmt::format("[{} {}->{} t{} m{} {} {} {}]", m.cursorId, m.fromUid, m.toId, m.messageType, m.messageId, body,
                     m.attrs.value_or("none"), m.modifiedTime);
}

class Results {
 public:
  void Add(std::string line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
    m_threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(m_mutex);
    return m_threads;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
    m_threads.clear();
  }

  HistoryMessageDelegate History() {
    return [this](int32_t n, int64_t last, int64_t b, int64_t e, std::shared_ptr<HistoryMessageList> list, int32_t code) {
      std::string rows = list ? "" : "none";
      if (list) {
        for (const auto& m : *list) rows += MessageText(*m);
      }
      Add(fmt::format("{} {} {} {} {} {}", n, last, b, e, rows, code));
    };
  }
  CountDelegate Count() {
    return [this](int32_t n, int32_t code) { Add(fmt::format("{} {}", n, code)); };
  }
  DoneDelegate Done() {
    return [this](int32_t code) { Add(std::to_string(code)); };
  }
  UnreadDelegate Unread() {
    return [this](std::shared_ptr<IdList> p, std::shared_ptr<IdList> g, int32_t code) {
      const auto ids = [](const std::shared_ptr<IdList>& l) {
        return l ? fmt::format("[{}]", fmt::join(*l, ",")) : std::string("none");
      };
      Add(fmt::format("{} {} {}", ids(p), ids(g), code));
    };
  }
  ConversationDelegate Conversations() {
    return [this](std::shared_ptr<ConversationList> l, int32_t code) {
      std::string text = l ? "" : "none";
      if (l) {
        for (const auto& c : *l) {
          text += fmt::format("{{{} {} {} {}}}", c->id, static_cast<int>(c->conversationType), c->unreadCount,
                              MessageText(*c->lastMessage));
        }
      }
      Add(fmt::format("{} {}", text, code));
    };
  }
  RoomMessageDelegate Rooms() {
    return [this](std::shared_ptr<HistoryMessageMap> m, int32_t code) {
      std::string text = m ? "" : "none";
      if (m) {
        for (const auto& [id, msg] : *m) text += fmt::format("{}:{}", id, MessageText(*msg));
      }
      Add(fmt::format("{} {}", text, code));
    };
  }
  TranslateDelegate Translation() {
    return [this](std::shared_ptr<TranslatedInfo> t, int32_t code) {
      if (!t) {
        Add("none " + std::to_string(code));
        return;
      }
      Add(fmt::format("{}/{}/{}/{} {}", t->sourceLanguage.value_or("none"), t->targetLanguage.value_or("none"),
                      t->sourceText.value_or("none"), t->targetText.value_or("none"), code));
    };
  }
  DataGetDelegate Data() {
    return [this](std::optional<std::string> v, int32_t code) { Add(fmt::format("{} {}", v.value_or("none"), code)); };
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
  std::vector<std::thread::id> m_threads;
};

class RTMQueriesTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clock.emplace();
    sockets.emplace();
    ClientEngine::Init();
    game = std::make_shared<testing_support::RecordingGameProcessor>();
    client = RTMClient::getInstance("127.0.0.1:13321", 1, 5, game, true);
  }
  void TearDown() override {
    for (const auto& s : sockets->Created()) {
      if (s->State() != engine::WebSocketState::Closed) s->PeerClose();
    }
    Pump();
    client->Close(true, false);
    Pump();
    client.reset();
    RTMControlCenter::Clear();
    RTMCallbackQueue::Clear();
    ClientEngine::Close();
    sockets.reset();
    engine::WebSocket::Dispatch();
    clock.reset();
    RTMConfig::Reset();
    CoreTest::TearDown();
  }
  static void Pump() {
    engine::WebSocket::Dispatch();
    RTMCallbackQueue::Drain();
  }
  engine::ScriptedWebSocket& Sock() const { return *sockets->Created().back(); }
  std::vector<chatgate::Packet> Quests() const {
    std::vector<chatgate::Packet> out;
    for (const auto& sent : Sock().SentMessages()) {
      chatgate::Packet p;
      if (chatgate::ReadPacket(sent.data, p) != 0 && !p.IsAnswer()) out.push_back(p);
    }
    return out;
  }
  void LoginOk() {
    client->Login([](int64_t, int64_t, bool, int32_t) {}, "tok", 0);
    Sock().PeerOpen();
    Pump();
    Reply(ValueMap{{"ok", true}});
    ASSERT_EQ(client->Status(), RTMClient::ClientStatus::Connected);
  }
  void Reply(const ValueMap& body, bool error = false) {
    const auto quests = Quests();
    ASSERT_FALSE(quests.empty());
    Sock().PeerMessage(proto::Answer(quests.back().seqNum, error, body).Raw());
    Pump();
  }

  std::optional<testing_support::ScriptedChatClock> clock;
  std::optional<engine::ScriptedWebSockets> sockets;
  std::shared_ptr<testing_support::RecordingGameProcessor> game;
  std::shared_ptr<RTMClient> client;
  Results results;
};

// One operation: how to call it, its quest, an answer and what each outcome reports.
struct Op {
  const char* name;
  std::function<bool(RTMClient&, Results&)> call;
  const char* method;
  Bytes body;
  ValueMap answer;
  std::string success;
  std::string failure;  // the failure results, the code follows
  std::optional<ValueMap> undecodable;  // none: nothing in the answer is read
};

std::vector<Op> Operations() {
  const ValueList rowText = Row(11, 77, 30, 901, false, Value("hi"), "a", 5);
  const ValueList rowBytes = Row(12, 78, 1, 902, false, Value(Bytes{1, 2, 3}), "", 6);
  const ValueMap history = History(ValueList{Value(rowText), Value(Row(13, 1, 30, 903, true, Value("gone"), "", 7)),
                                             Value(rowBytes)});
  const std::string groupRows = "[11 77->42 t30 m901 hi a 5][12 78->42 t1 m902 3 bytes  6]";
  const std::string p2pRows = "[11 77->0 t30 m901 hi a 5][12 78->0 t1 m902 3 bytes  6]";
  const std::string histOk = "2 700 1000 2000 ";
  const std::string histFail = "0 0 0 0 none ";
  const ValueMap noNum = History(ValueList{}, false);
  const Bytes groupBody = Head(0x80, 6) + S("gid") + N(42) + S("desc") + T + S("num") + N(20) + S("begin") + kBegin +
                          S("end") + kEnd + S("lastid") + k300;
  const Bytes groupByIdBody = Head(0x80, 6) + S("gid") + N(42) + S("desc") + T + S("num") + N(20) + S("mid") + k300 +
                              S("begin") + kBegin + S("end") + kEnd;
  const int64_t b = 1'700'000'000'000, e = 1'700'003'600'000;
  const auto swapKey = [](Bytes body, const std::string& from, const std::string& to) {
    const Bytes f = S(from), t = S(to);
    auto it = std::search(body.begin(), body.end(), f.begin(), f.end());
    it = body.erase(it, it + static_cast<long>(f.size()));
    body.insert(it, t.begin(), t.end());
    return body;
  };
  const auto withTypes = [](Bytes body, const Bytes& types) {
    body[0] = static_cast<uint8_t>(body[0] + 1);
    return body + S("mtypes") + types;
  };
  const Bytes countBody = Head(0x80, 3) + S("gid") + N(42) + S("begin") + kBegin + S("end") + kEnd;
  const ValueMap count{{"count", 3}};
  const ValueMap badCount{{"count", "many"}};
  const ValueList convRow = Row(21, 1, 30, 905, false, Value("last"), "", 8);
  const ValueMap conversations{{"conversations", ValueList{Value(int64_t{42})}},
                               {"unreads", ValueList{Value(4)}},
                               {"msgs", ValueList{Value(convRow)}}};
  const ValueMap rooms{{"rooms", ValueMap{{Value(int64_t{9}), Value(rowText)}}}};
  const ValueMap translation{{"source", "en"}, {"target", "fr"}, {"sourceText", "hi"}, {"targetText", "salut"}};

  return {
      {"GetGroupMessage", [=](RTMClient& c, Results& r) { return c.GetGroupMessage(r.History(), 42, true, 20, b, e, 300); },
       "getgroupmsg", groupBody, history, histOk + groupRows + " 0", histFail, noNum},
      {"GetGroupChat", [=](RTMClient& c, Results& r) { return c.GetGroupChat(r.History(), 42, true, 20, b, e, 300); },
       "getgroupmsg", withTypes(groupBody, kChatTypes), history, histOk + groupRows + " 0", histFail, noNum},
      {"GetGroupMessageByMessageId",
       [=](RTMClient& c, Results& r) {
         return c.GetGroupMessageByMessageId(r.History(), 42, true, 20, 300, b, e, std::vector<uint8_t>{7});
       },
       "getgroupmsgbymessageid", withTypes(groupByIdBody, Head(0x90, 1) + N(7)), history, histOk + groupRows + " 0",
       histFail, noNum},
      {"GetGroupChatByMessageId",
       [=](RTMClient& c, Results& r) { return c.GetGroupChatByMessageId(r.History(), 42, true, 20, 300, b, e); },
       "getgroupmsgbymessageid", withTypes(groupByIdBody, kChatTypes), history, histOk + groupRows + " 0", histFail,
       noNum},
      {"GetRoomMessage", [=](RTMClient& c, Results& r) { return c.GetRoomMessage(r.History(), 42, true, 20, b, e, 300); },
       "getroommsg", swapKey(groupBody, "gid", "rid"), history, histOk + groupRows + " 0", histFail, noNum},
      {"GetRoomChat", [=](RTMClient& c, Results& r) { return c.GetRoomChat(r.History(), 42, true, 20, b, e, 300); },
       "getroommsg", withTypes(swapKey(groupBody, "gid", "rid"), kChatTypes), history, histOk + groupRows + " 0",
       histFail, noNum},
      {"GetRoomMessageByMessageId",
       [=](RTMClient& c, Results& r) { return c.GetRoomMessageByMessageId(r.History(), 42, true, 20, 300, b, e); },
       "getroommsgbymessageid", swapKey(groupByIdBody, "gid", "rid"), history, histOk + groupRows + " 0", histFail,
       noNum},
      {"GetRoomChatByMessageId",
       [=](RTMClient& c, Results& r) { return c.GetRoomChatByMessageId(r.History(), 42, true, 20, 300, b, e); },
       "getroommsgbymessageid", withTypes(swapKey(groupByIdBody, "gid", "rid"), kChatTypes), history,
       histOk + groupRows + " 0", histFail, noNum},
      {"GetP2PMessage", [=](RTMClient& c, Results& r) { return c.GetP2PMessage(r.History(), 42, true, 20, b, e, 300); },
       "getp2pmsg", swapKey(groupBody, "gid", "ouid"), history, histOk + p2pRows + " 0", histFail, noNum},
      {"GetP2PChat", [=](RTMClient& c, Results& r) { return c.GetP2PChat(r.History(), 42, true, 20, b, e, 300); },
       "getp2pmsg", withTypes(swapKey(groupBody, "gid", "ouid"), kChatTypes), history, histOk + p2pRows + " 0",
       histFail, noNum},
      {"GetP2PMessageByMessageId",
       [=](RTMClient& c, Results& r) { return c.GetP2PMessageByMessageId(r.History(), 42, true, 20, 300, b, e); },
       "getp2pmsgbymessageid", swapKey(groupByIdBody, "gid", "ouid"), history, histOk + p2pRows + " 0", histFail,
       noNum},
      {"GetP2PChatByMessageId",
       [=](RTMClient& c, Results& r) { return c.GetP2PChatByMessageId(r.History(), 42, true, 20, 300, b, e); },
       "getp2pmsgbymessageid", withTypes(swapKey(groupByIdBody, "gid", "ouid"), kChatTypes), history,
       histOk + p2pRows + " 0", histFail, noNum},
      {"GetGroupMessageCount", [=](RTMClient& c, Results& r) { return c.GetGroupMessageCount(r.Count(), 42, b, e); },
       "getgroupmsgcount", countBody, count, "3 0", "0 ", badCount},
      {"GetGroupChatCount", [=](RTMClient& c, Results& r) { return c.GetGroupChatCount(r.Count(), 42, b, e); },
       "getgroupmsgcount", withTypes(countBody, Head(0x90, 1) + N(30)), count, "3 0", "0 ", badCount},
      {"GetRoomMessageCount", [=](RTMClient& c, Results& r) { return c.GetRoomMessageCount(r.Count(), 42, b, e); },
       "getroommsgcount", swapKey(countBody, "gid", "rid"), count, "3 0", "0 ", badCount},
      {"GetRoomChatCount", [=](RTMClient& c, Results& r) { return c.GetRoomChatCount(r.Count(), 42, b, e); },
       "getroommsgcount", withTypes(swapKey(countBody, "gid", "rid"), Head(0x90, 1) + N(30)), count, "3 0", "0 ",
       badCount},
      {"GetP2PMessageCount", [=](RTMClient& c, Results& r) { return c.GetP2PMessageCount(r.Count(), 42, b, e); },
       "getp2pmsgcount", swapKey(countBody, "gid", "ouid"), count, "3 0", "0 ", badCount},
      {"GetP2PChatCount", [=](RTMClient& c, Results& r) { return c.GetP2PChatCount(r.Count(), 42, b, e); },
       "getp2pmsgcount", withTypes(swapKey(countBody, "gid", "ouid"), Head(0x90, 1) + N(30)), count, "3 0", "0 ",
       badCount},
      {"GetUnread", [](RTMClient& c, Results& r) { return c.GetUnread(r.Unread(), true); }, "getunread",
       Head(0x80, 1) + S("clear") + T, ValueMap{{"p2p", ValueList{Value(3), Value(1)}}, {"group", ValueList{Value(9)}}},
       "[3,1] [9] 0", "none none ", ValueMap{{"p2p", ValueList{Value(3)}}, {"group", "x"}}},
      {"ClearUnread", [](RTMClient& c, Results& r) { return c.ClearUnread(r.Done()); }, "cleanunread", Head(0x80, 0),
       ValueMap{}, "0", "", std::nullopt},
      {"RemoveSession", [](RTMClient& c, Results& r) { return c.RemoveSession(r.Done(), 42, true); }, "removesession",
       Head(0x80, 2) + S("to") + N(42) + S("oneway") + T, ValueMap{}, "0", "", std::nullopt},
      {"GetP2PConversationList",
       [](RTMClient& c, Results& r) { return c.GetP2PConversationList(r.Conversations(), std::vector<uint8_t>{30}, 300); },
       "getp2pconversationlist", Head(0x80, 2) + S("mtypes") + Head(0x90, 1) + N(30) + S("mtime") + k300,
       conversations, "{42 1 4 [21 5->42 t30 m905 last  8]} 0", "none ",
       ValueMap{{"conversations", ValueList{}}, {"unreads", ValueList{}}, {"msgs", ValueList{Value(convRow)}}}},
      {"GetGroupConversationList", [](RTMClient& c, Results& r) { return c.GetGroupConversationList(r.Conversations()); },
       "getgroupconversationlist", Head(0x80, 0), conversations, "{42 2 4 [21 1->42 t30 m905 last  8]} 0", "none ",
       ValueMap{{"conversations", ValueList{Value(int64_t{42})}}, {"msgs", ValueList{Value(convRow)}}}},
      {"EnterRoom", [](RTMClient& c, Results& r) { return c.EnterRoom(r.Done(), 42); }, "enterroom",
       Head(0x80, 1) + S("rid") + N(42), ValueMap{}, "0", "", std::nullopt},
      {"EnterRooms", [](RTMClient& c, Results& r) { return c.EnterRooms(r.Done(), std::vector<int64_t>{7, 300}); },
       "enterrooms", Head(0x80, 1) + S("rids") + Head(0x90, 2) + N(7) + k300, ValueMap{}, "0", "", std::nullopt},
      {"LeaveRoom", [](RTMClient& c, Results& r) { return c.LeaveRoom(r.Done(), 42); }, "leaveroom",
       Head(0x80, 1) + S("rid") + N(42), ValueMap{}, "0", "", std::nullopt},
      {"GetUserRoomLastMessage",
       [](RTMClient& c, Results& r) { return c.GetUserRoomLastMessage(r.Rooms(), std::vector<int64_t>{300}); },
       "getuserroomsandlastmsg", Head(0x80, 1) + S("mtypes") + Head(0x90, 1) + k300, rooms,
       "9:[11 77->9 t30 m901 hi a 5] 0", "none ",
       ValueMap{{"rooms", ValueMap{{Value(int64_t{9}), Value(rowText)}, {Value(int64_t{10}), Value(ValueList{})}}}}},
      {"Translate",
       [](RTMClient& c, Results& r) {
         return c.Translate(r.Translation(), "hi", "fr", "en", RTMClient::TranslateType::Mail,
                            RTMClient::ProfanityType::Censor);
       },
       "translate",
       Head(0x80, 5) + S("text") + S("hi") + S("dst") + S("fr") + S("src") + S("en") + S("type") + S("mail") +
           S("profanity") + S("censor"),
       translation, "en/fr/hi/salut 0", "none ", ValueMap{{"source", "en"}, {"target", "fr"}}},
      {"DataGet", [](RTMClient& c, Results& r) { return c.DataGet(r.Data(), "k"); }, "dataget",
       Head(0x80, 1) + S("key") + S("k"), ValueMap{{"val", "v"}}, "v 0", "none ", ValueMap{{"val", ValueList{}}}},
      {"DataSet", [](RTMClient& c, Results& r) { return c.DataSet(r.Done(), "k", "v"); }, "dataset",
       Head(0x80, 2) + S("key") + S("k") + S("val") + S("v"), ValueMap{}, "0", "", std::nullopt},
  };
}

// Undecodable answers whose failure keeps what was read before it.
std::string PartialFailure(const std::string& name) {
  if (name == "GetUnread") return "[3] none 20009";
  if (name == "GetUserRoomLastMessage") return "9:[11 77->9 t30 m901 hi a 5] 20009";
  if (name == "Translate") return "en/fr/none/none 20009";
  return "";
}

TEST_F(RTMQueriesTest, EveryOperationItsQuestAnswerAndFailures) {
  LoginOk();
  for (const Op& op : Operations()) {
    SCOPED_TRACE(op.name);
    results.Clear();
    ASSERT_TRUE(op.call(*client, results));
    const auto quests = Quests();
    ASSERT_EQ(quests.back().method, op.method);
    EXPECT_TRUE(quests.back().IsTwoWay());
    EXPECT_EQ(Hex(BodyOf(quests.back())), Hex(op.body));
    Reply(op.answer);
    ASSERT_TRUE(op.call(*client, results));
    Reply(ValueMap{{"code", 200010}, {"ex", "refused by the service"}}, true);
    std::vector<std::string> expected{op.success, op.failure + "200010"};
    if (op.undecodable) {
      ASSERT_TRUE(op.call(*client, results));
      Reply(*op.undecodable);
      const std::string partial = PartialFailure(op.name);
      expected.push_back(partial.empty() ? op.failure + "20009" : partial);
    }
    EXPECT_EQ(results.Lines(), expected);
  }
}

TEST_F(RTMQueriesTest, NotConnectedReportsOnceFromAWorkerUnlessSwitchedOff) {
  for (const bool on : {true, false}) {
    RTMConfig::triggerCallbackIfAsyncMethodReturnFalse = on;
    for (const Op& op : Operations()) {
      SCOPED_TRACE(std::string(op.name) + (on ? " on" : " off"));
      results.Clear();
      EXPECT_FALSE(op.call(*client, results));
      if (on) {
        ASSERT_TRUE(testing_support::WaitUntil([&] { return !results.Lines().empty(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(results.Lines(), std::vector<std::string>{op.failure + "20012"});
        EXPECT_NE(results.Threads().at(0), std::this_thread::get_id());
      }
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(results.Lines().empty());
  EXPECT_TRUE(sockets->Created().empty() || Quests().empty());
}

TEST_F(RTMQueriesTest, HistoryRowsDeletedMissingNumAndTheP2PDirection) {
  struct Case {
    const char* name;
    ValueMap answer;
    bool p2p;
    std::string expected;
  } cases[] = {
      {"all rows deleted", History(ValueList{Value(Row(1, 2, 30, 3, true, Value("x"), "", 0))}), false,
       "0 700 1000 2000  0"},
      {"no num", History(ValueList{Value(Row(1, 2, 30, 3, false, Value("x"), "", 0))}, false), false,
       "0 0 0 0 none 20009"},
      {"a null body", History(ValueList{Value(Row(1, 2, 30, 3, false, Value(), "", 0))}), false, "0 0 0 0 none 20009"},
      {"a short row", History(ValueList{Value(ValueList{Value(1), Value(2)})}), false, "0 0 0 0 none 20009"},
      {"sent by the peer", History(ValueList{Value(Row(1, 2, 30, 3, false, Value("x"), "", 0))}), true,
       "1 700 1000 2000 [1 77->5 t30 m3 x  0] 0"},
      {"sent by this user", History(ValueList{Value(Row(1, 1, 30, 3, false, Value("x"), "", 0))}), true,
       "1 700 1000 2000 [1 5->77 t30 m3 x  0] 0"},
      {"another direction", History(ValueList{Value(Row(1, 3, 30, 3, false, Value("x"), "", 0))}), true,
       "1 700 1000 2000 [1 3->0 t30 m3 x  0] 0"},
      {"a number body", History(ValueList{Value(Row(1, 3, 1, 3, false, Value(12), "", 0))}), false,
       "1 700 1000 2000 [1 3->77 t1 m3 12  0] 0"},
  };
  LoginOk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    results.Clear();
    if (c.p2p) {
      client->GetP2PMessage(results.History(), 77, false, 10, 0, 0, 0);
    } else {
      client->GetRoomMessage(results.History(), 77, false, 10, 0, 0, 0);
    }
    Reply(c.answer);
    EXPECT_EQ(results.Lines(), std::vector<std::string>{c.expected});
  }
}

TEST_F(RTMQueriesTest, TheGroupHistoryLogsItsDecodingFailure) {
  LoginOk();
  testing_support::LogCapture logs;
  client->GetGroupMessage(results.History(), 42, false, 10, 0, 0, 0);
  Reply(History(ValueList{}, false));
  client->GetRoomMessage(results.History(), 42, false, 10, 0, 0, 0);
  Reply(History(ValueList{}, false));
  const auto errors = logs.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("[RTM] GetGroupMessage BuildHistoryMessageResult failed. groupId=42, answer="))
      << errors[0];
  EXPECT_NE(errors[0].find("lastid"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(", ex="), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("num"), std::string::npos) << errors[0];
}

TEST_F(RTMQueriesTest, ConversationAndRoomRows) {
  LoginOk();
  // Cursor 0 keeps only the cursor; the P2P direction by [1].
  client->GetP2PConversationList(results.Conversations());
  Reply(ValueMap{{"conversations", ValueList{Value(int64_t{42}), Value(int64_t{43})}},
                 {"unreads", ValueList{Value(1), Value(2)}},
                 {"msgs", ValueList{Value(ValueList{Value(0), Value("anything")}),
                                    Value(Row(8, 2, 30, 9, true, Value("x"), "", 1))}}});
  // Unreads may be missing only when there is no row.
  client->GetGroupConversationList(results.Conversations());
  Reply(ValueMap{{"conversations", ValueList{}}, {"msgs", ValueList{}}});
  EXPECT_EQ(results.Lines(), (std::vector<std::string>{"{42 1 1 [0 0->0 t0 m0 none none 0]}{43 1 2 [8 43->5 t30 m9 x  1]} 0",
                                                      " 0"}));
}

TEST_F(RTMQueriesTest, TranslationLanguagesAndStoredData) {
  EXPECT_EQ(RTMClient::GetTranslatedLanguage(TranslateLanguage::zh_tw), "zh-TW");
  EXPECT_EQ(RTMClient::GetTranslatedLanguage(TranslateLanguage::zh_cn), "zh-CN");
  EXPECT_EQ(RTMClient::GetTranslatedLanguage(TranslateLanguage::None), "");
  EXPECT_EQ(RTMClient::GetTranslatedLanguage(TranslateLanguage::en), "en");
  EXPECT_EQ(RTMClient::GetTranslatedLanguage(TranslateLanguage::vi), "vi");
  LoginOk();
  client->Translate(results.Translation(), "hi", "", "");
  EXPECT_EQ(Hex(BodyOf(Quests().back())), Hex(Head(0x80, 4) + S("text") + S("hi") + S("dst") + S("") + S("type") +
                                               S("chat") + S("profanity") + S("off")));
  client->Translate(results.Translation(), "hi", "en", "", RTMClient::TranslateType::Chat,
                    static_cast<RTMClient::ProfanityType>(9));
  EXPECT_EQ(Hex(BodyOf(Quests().back())),
            Hex(Head(0x80, 3) + S("text") + S("hi") + S("dst") + S("en") + S("type") + S("chat")));
  client->DataGet(results.Data(), "k");
  Reply(ValueMap{});
  client->DataGet(results.Data(), "k");
  Reply(ValueMap{{"val", 42}});
  EXPECT_EQ(results.Lines(), (std::vector<std::string>{"none 0", "42 0"}));
}

}  // namespace
}  // namespace com::tdnn::rtm
