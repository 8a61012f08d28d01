// Our chat client against the chat gate's service, as cobalt-chatgate serves it: every query
// of the client decodes the gate's answer without an error code, and the answers hold what was
// sent through the gate. Two raw connections play the other users.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "common/GateFixture.h"
#include "core/CoreFixture.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMClient.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ClientEngine.h"
#include "tests/net/RTMTestSupport.h"
#include "tests/net/RpcTestSupport.h"
#include "tests/tools/RawGateClient.h"
#include "tools/ChatGate.h"
#include "tools/ChatService.h"

namespace com::tdnn::rtm {
namespace {

using namespace std::chrono_literals;
using chatgate::Json;

std::string Row(const HistoryMessage& m) {
  return fmt::format("{}->{} m{} t{} {}", m.fromUid, m.toId, m.messageId, m.messageType,
                     m.stringMessage.value_or("none"));
}

std::string Rows(const std::shared_ptr<HistoryMessageList>& list) {
  std::string out;
  if (list) {
    for (const auto& m : *list) out += "[" + Row(*m) + "]";
  }
  return out;
}

class GateServiceTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    clock.emplace();
    ClientEngine::Init();
    engine::WebSocket::SetCaFile(testing_support::TestGateKeys().caCertificate.string());
    gate = testing_support::StartGate();
    service = std::make_unique<chatgate::ChatService>(*gate, chatgate::ServiceOptions{});
  }
  void TearDown() override {
    client.reset();
    RTMControlCenter::Clear();
    RTMCallbackQueue::Clear();
    ClientEngine::Close();
    engine::WebSocket::Shutdown();
    engine::WebSocket::Dispatch();
    gate->Stop();
    service.reset();
    engine::WebSocket::SetCaFile("");
    clock.reset();
    CoreTest::TearDown();
  }

  // Another user on a raw connection, logged in.
  std::unique_ptr<testing_support::RawGateClient> User(int64_t uid) {
    auto user = std::make_unique<testing_support::RawGateClient>(gate->Port());
    EXPECT_TRUE(user->Ok());
    EXPECT_TRUE(user->Ask("auth", {{"pid", 1}, {"uid", uid}, {"token", "t"}}));
    return user;
  }
  static void Send(testing_support::RawGateClient& user, const char* method, const char* idKey, int64_t id,
                   int64_t mid, const std::string& text) {
    const auto answer = user.Ask(method, {{idKey, id}, {"mid", mid}, {"mtype", 30}, {"msg", text}, {"attrs", ""}});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->errorAnswer) << answer->body.dump();
  }

  // Runs one query: its result line once the callback has come.
  std::string Result(const std::function<void(std::function<void(std::string)>)>& query) {
    auto line = std::make_shared<std::optional<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    query([line, mutex](std::string text) {
      std::lock_guard lock(*mutex);
      *line = std::move(text);
    });
    const bool came = testing_support::PumpUntil(
        [&] {
          std::lock_guard lock(*mutex);
          return line->has_value();
        },
        10s, [] { RTMCallbackQueue::Drain(); });
    std::lock_guard lock(*mutex);
    return came ? **line : "no result";
  }

  std::optional<testing_support::ScriptedChatClock> clock;
  std::unique_ptr<chatgate::ChatGate> gate;
  std::unique_ptr<chatgate::ChatService> service;
  std::shared_ptr<RTMClient> client;
};

TEST_F(GateServiceTest, EveryQueryOfOurClientDecodesTheGatesAnswer) {
  const auto peer = User(77);
  const auto otherSession = User(5);  // the same user as the client, elsewhere
  Send(*peer, "sendmsg", "to", 5, 11, "hi five");
  Send(*peer, "sendgroupmsg", "gid", 300, 12, "to the group");
  Send(*peer, "sendroommsg", "rid", 400, 13, "to the room");
  Send(*otherSession, "sendgroupmsg", "gid", 300, 14, "me too");
  Send(*otherSession, "sendmsg", "to", 77, 15, "back");

  client = RTMClient::getInstance(gate->Address(), 1, 5, std::make_shared<testing_support::RecordingGameProcessor>(),
                                  false);
  ASSERT_EQ(Result([&](auto done) {
              client->Login([done](int64_t, int64_t, bool ok, int32_t code) { done(fmt::format("{} {}", ok, code)); },
                            "tok", 0);
            }),
            "true 0");

  const auto history = [](auto done) {
    return [done](int32_t n, int64_t, int64_t, int64_t, std::shared_ptr<HistoryMessageList> list, int32_t code) {
      done(fmt::format("{} {} {}", code, n, Rows(list)));
    };
  };
  const auto count = [](auto done) { return [done](int32_t n, int32_t code) { done(fmt::format("{} {}", code, n)); }; };
  const auto finished = [](auto done) { return [done](int32_t code) { done(std::to_string(code)); }; };

  struct Case {
    const char* name;
    std::function<void(std::function<void(std::string)>)> query;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"p2p history", [&](auto d) { client->GetP2PMessage(history(d), 77, true, 10, 0, 0, 0); },
       "0 2 [5->77 m15 t30 back][77->5 m11 t30 hi five]"},
      {"p2p history oldest first, one a page", [&](auto d) { client->GetP2PMessage(history(d), 77, false, 1, 0, 0, 0); },
       "0 1 [77->5 m11 t30 hi five]"},
      {"p2p history after a message",
       [&](auto d) { client->GetP2PMessageByMessageId(history(d), 77, true, 10, 15, 0, 0); },
       "0 1 [77->5 m11 t30 hi five]"},
      {"p2p chat shortcut", [&](auto d) { client->GetP2PChat(history(d), 77, true, 10, 0, 0, 0); },
       "0 2 [5->77 m15 t30 back][77->5 m11 t30 hi five]"},
      {"group history", [&](auto d) { client->GetGroupMessage(history(d), 300, true, 10, 0, 0, 0); },
       "0 2 [5->300 m14 t30 me too][77->300 m12 t30 to the group]"},
      {"group history after a message",
       [&](auto d) { client->GetGroupMessageByMessageId(history(d), 300, false, 10, 12, 0, 0); },
       "0 1 [5->300 m14 t30 me too]"},
      {"room history", [&](auto d) { client->GetRoomMessage(history(d), 400, true, 10, 0, 0, 0); },
       "0 1 [77->400 m13 t30 to the room]"},
      {"room history after a message",
       [&](auto d) { client->GetRoomMessageByMessageId(history(d), 400, true, 10, 13, 0, 0); }, "0 0 "},
      {"p2p count", [&](auto d) { client->GetP2PMessageCount(count(d), 77, 0, 0); }, "0 2"},
      {"group count of chats", [&](auto d) { client->GetGroupChatCount(count(d), 300, 0, 0); }, "0 2"},
      {"room count of commands",
       [&](auto d) { client->GetRoomMessageCount(count(d), 400, 0, 0, std::vector<uint8_t>{32}); }, "0 0"},
      {"unread",
       [&](auto d) {
         client->GetUnread(
             [d](std::shared_ptr<IdList> p, std::shared_ptr<IdList> g, int32_t code) {
               d(fmt::format("{} [{}] [{}]", code, p ? fmt::format("{}", fmt::join(*p, ",")) : "none",
                             g ? fmt::format("{}", fmt::join(*g, ",")) : "none"));
             },
             false);
       },
       "0 [77] [300]"},
      {"p2p conversations",
       [&](auto d) {
         client->GetP2PConversationList([d](std::shared_ptr<ConversationList> list, int32_t code) {
           std::string text;
           if (list) {
             for (const auto& c : *list) text += fmt::format("{{{} {} {}}}", c->id, c->unreadCount, Row(*c->lastMessage));
           }
           d(fmt::format("{} {}", code, text));
         });
       },
       "0 {77 1 5->77 m15 t30 back}"},
      {"group conversations",
       [&](auto d) {
         client->GetGroupConversationList([d](std::shared_ptr<ConversationList> list, int32_t code) {
           std::string text;
           if (list) {
             for (const auto& c : *list) text += fmt::format("{{{} {} {}}}", c->id, c->unreadCount, Row(*c->lastMessage));
           }
           d(fmt::format("{} {}", code, text));
         });
       },
       "0 {300 1 5->300 m14 t30 me too}"},
      {"clear unread", [&](auto d) { client->ClearUnread(finished(d)); }, "0"},
      {"unread once cleared",
       [&](auto d) {
         client->GetUnread([d](std::shared_ptr<IdList> p, std::shared_ptr<IdList> g, int32_t code) {
           d(fmt::format("{} {} {}", code, p ? p->size() : 99, g ? g->size() : 99));
         });
       },
       "0 0 0"},
      {"enter a room", [&](auto d) { client->EnterRoom(finished(d), 400); }, "0"},
      {"enter rooms", [&](auto d) { client->EnterRooms(finished(d), std::vector<int64_t>{401, 402}); }, "0"},
      {"leave a room", [&](auto d) { client->LeaveRoom(finished(d), 402); }, "0"},
      {"rooms' last messages",
       [&](auto d) {
         client->GetUserRoomLastMessage([d](std::shared_ptr<HistoryMessageMap> rooms, int32_t code) {
           std::string text;
           if (rooms) {
             for (const auto& [id, m] : *rooms) text += fmt::format("{}:{}", id, Row(*m));
           }
           d(fmt::format("{} {}", code, text));
         });
       },
       "0 400:77->400 m13 t30 to the room"},
      {"translate",
       [&](auto d) {
         client->Translate(
             [d](std::shared_ptr<TranslatedInfo> info, int32_t code) {
               d(info ? fmt::format("{} {}/{}/{}/{}", code, info->sourceLanguage.value_or("none"),
                                    info->targetLanguage.value_or("none"), info->sourceText.value_or("none"),
                                    info->targetText.value_or("none"))
                      : fmt::format("{} none", code));
             },
             "bonjour", "en", "fr");
       },
       "0 fr/fr/bonjour/bonjour"},
      {"store a value", [&](auto d) { client->DataSet(finished(d), "colour", "teal"); }, "0"},
      {"read it back",
       [&](auto d) {
         client->DataGet([d](std::optional<std::string> v, int32_t code) { d(fmt::format("{} {}", code, v.value_or("none"))); },
                         "colour");
       },
       "0 teal"},
      {"read a value never stored",
       [&](auto d) {
         client->DataGet([d](std::optional<std::string> v, int32_t code) { d(fmt::format("{} {}", code, v.value_or("none"))); },
                         "size");
       },
       "0 none"},
      {"remove the session", [&](auto d) { client->RemoveSession(finished(d), 77); }, "0"},
      {"p2p count once removed", [&](auto d) { client->GetP2PMessageCount(count(d), 77, 0, 0); }, "0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Result(c.query), c.expected);
  }
}

TEST_F(GateServiceTest, MessagesSentThroughTheGateArePushedToThePeerAndTheRoom) {
  auto game = std::make_shared<testing_support::RecordingGameProcessor>();
  client = RTMClient::getInstance(gate->Address(), 1, 5, game, false);
  ASSERT_EQ(Result([&](auto done) {
              client->Login([done](int64_t, int64_t, bool ok, int32_t code) { done(fmt::format("{} {}", ok, code)); },
                            "tok", 0);
            }),
            "true 0");
  ASSERT_EQ(Result([&](auto done) { client->EnterRoom([done](int32_t code) { done(std::to_string(code)); }, 400); }),
            "0");
  const auto peer = User(77);
  Send(*peer, "sendmsg", "to", 5, 21, "hello");
  Send(*peer, "sendroommsg", "rid", 400, 22, "all here");
  Send(*peer, "sendmsg", "to", 6, 23, "not for you");
  ASSERT_TRUE(testing_support::PumpUntil([&] { return game->messages.size() >= 2; }, 10s,
                                         [] { RTMCallbackQueue::Drain(); }));
  std::this_thread::sleep_for(50ms);
  testing_support::PumpUntil([] { return false; }, 50ms, [] { RTMCallbackQueue::Drain(); });
  EXPECT_EQ(game->CallsOf("Push"), (std::vector<std::string>{"PushChat", "PushRoomChat"}));
  ASSERT_EQ(game->messages.size(), 2u);
  EXPECT_EQ(game->messages[0]->stringMessage.value_or("none"), "hello");
  EXPECT_EQ(game->messages[1]->toId, 400);
}

}  // namespace
}  // namespace com::tdnn::rtm
