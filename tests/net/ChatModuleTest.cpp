// The chat module's drain into Lua handlers that record their arguments (the budget per
// frame, failing handlers, missing handlers, the argument kinds), the game's push processor
// and its stale-processor rules, the thread test, and the facade's requests on a gate whose
// peer the test plays (the records they queue, the echoes, the byte-packed room list, close,
// clean and login).
#include "net/chat/ChatModule.h"

#include <gtest/gtest.h>

#include <thread>

#include "boot/ModuleManager.h"
#include "core/CoreFixture.h"
#include "engine/ScriptedWebSocket.h"
#include "facade/LuaBinder.h"
#include "lua/LuaEventMgr.h"
#include "net/chat/ChatProxy.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMClient.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ClientEngine.h"
#include "tests/net/RpcTestSupport.h"
#include "tools/ChatGate.h"

namespace Lumora::GameFramework {
namespace {

using com::tdnn::common::Value;
using com::tdnn::common::ValueList;
using com::tdnn::common::ValueMap;
using com::tdnn::rtm::RTMClient;
using com::tdnn::rtm::RTMControlCenter;
using com::tdnn::rtm::RTMMessage;

// Handlers for every chat event: each records its id and the Lua type of every argument,
// and 806 also its room id (failing for room 3 when asked).
constexpr const char* kScript = R"(
  failOn = failOn or -1
  skip = skip or {}
  local function kinds(id)
    return function(...)
      local parts = {}
      for i = 1, select('#', ...) do parts[#parts + 1] = type((select(i, ...))) end
      Record(id .. ' ' .. table.concat(parts, ','))
    end
  end
  for id = 800, 813 do
    if id ~= 806 and not skip[id] then LuaHelper.RegisterFunc(id, kinds(id)) end
  end
  LuaHelper.RegisterFunc(806, function(code, roomId)
    if roomId == failOn then error('handler failed on ' .. roomId) end
    Record('806 ' .. code .. ' ' .. tostring(roomId))
  end)
)";

class ChatModuleTest : public testing_support::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ModuleManager::Instance().Add<ChatModule>(true);
    module = ChatModule::Instance();
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    ChatProxy::ResetProcessState();
    state.reset();
    CoreTest::TearDown();
  }
  // The extra text runs first, so that its handlers win (the first registration of an id holds).
  void OpenScript(const std::string& extra = "") {
    state = std::make_unique<cobalt::lua::State>();
    LuaBinder::Bind(*state);
    state->RegisterFunction("Record", [this](const std::string& text) { recorded.push_back(text); });
    state->DoString(extra + "\n" + kScript, "=chat");
  }
  // The lines recorded by the next drain.
  std::vector<std::string> Drain() {
    recorded.clear();
    module->UpdateCallback();
    return recorded;
  }

  ChatModule* module = nullptr;
  std::unique_ptr<cobalt::lua::State> state;
  std::vector<std::string> recorded;
};

TEST_F(ChatModuleTest, ABacklogDrainsAHundredAFrameInArrivalOrder) {
  OpenScript();
  for (int i = 0; i < 250; ++i) module->AddEnterRoomCallback(0, i);
  int next = 0;
  for (const int expected : {100, 100, 50, 0}) {
    const auto lines = Drain();
    ASSERT_EQ(lines.size(), static_cast<size_t>(expected));
    for (const auto& line : lines) EXPECT_EQ(line, "806 0 " + std::to_string(next++));
  }
  // Arrival order across the frames.
  for (int i = 0; i < 3; ++i) module->AddEnterRoomCallback(0, 10 + i);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"806 0 10", "806 0 11", "806 0 12"}));
}

TEST_F(ChatModuleTest, AFailingHandlerCostsItsRecordAndOneErrorLine) {
  OpenScript("failOn = 3");
  testing_support::LogCapture logs;
  for (int i = 1; i <= 5; ++i) module->AddEnterRoomCallback(0, i);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"806 0 1", "806 0 2", "806 0 4", "806 0 5"}));
  EXPECT_EQ(logs.Count(engine::LogType::Error) + logs.Count(engine::LogType::Exception), 1u);
}

TEST_F(ChatModuleTest, RecordsWithoutHandlerMismatchedOrOutOfRangeRaiseNothing) {
  OpenScript("skip = {[801] = true}");
  module->AddDataGetCallback(std::string("v"), 0);
  auto& queue = module->GetDatas();
  queue.Enqueue(std::make_unique<ChatModule::BaseData>(ChatModule::DataType::Login));  // no login fields
  queue.Enqueue(std::make_unique<ChatModule::ClientStatusData>(2));
  queue.Enqueue(std::make_unique<ChatModule::BaseData>(static_cast<ChatModule::DataType>(16)));
  EXPECT_EQ(Drain(), std::vector<std::string>{"813 number"});
  EXPECT_EQ(queue.Count(), 0u);
}

TEST_F(ChatModuleTest, TheLuaKindsOfEveryEventsArguments) {
  OpenScript();
  auto msg = std::make_shared<RTMMessage>();
  auto list = std::make_shared<com::tdnn::rtm::HistoryMessageList>();
  auto ids = std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{1, 2});
  module->AddLoginCallback(1, 2, true, 0);
  module->AddDataGetCallback(std::string("v"), 0);
  module->AddUnreadCallback(ids, ids, 0);
  module->AddPushCallback(0, 1, msg);
  module->AddHistoryCallback(1, 2, true, 3, 4, list, 0, std::make_shared<ChatProxy::HistoryOtherParam>());
  module->AddTranslateCallback(std::make_shared<com::tdnn::rtm::TranslatedInfo>(), 0, "m", 1);
  module->AddConversationCallback(std::make_shared<com::tdnn::rtm::ConversationList>(), 0, true);
  module->AddEnterRoomsCallback(0, ids);
  module->AddRoomsLastMsgCallback(0, std::make_shared<com::tdnn::rtm::HistoryMessageMap>());
  module->AddRemoveSessionCallback(0, 9);
  module->AddChatCountCallback(0, 1, 2, 3, 4, 5, 6, 7);
  module->AddMsgIdHistoryCallback(1, 2, true, 3, 4, list, 0,
                                  std::make_shared<ChatProxy::HistoryByMessageIdOtherParam>());
  module->AddClientStatusDataCallback(2);
  EXPECT_EQ(Drain(), (std::vector<std::string>{
                         "800 number,number,boolean,number",
                         "801 string,number",
                         "802 userdata,userdata,number",
                         "803 number,number,userdata",
                         "804 number,number,boolean,number,number,userdata,number,userdata",
                         "805 userdata,number,string,number",
                         "807 userdata,number,boolean",
                         "808 number,userdata",
                         "809 number,userdata",
                         "810 number,number",
                         "811 number,number,number,number,number,number,number,number",
                         "812 number,number,boolean,number,number,userdata,number,userdata",
                         "813 number",
                     }));
}

TEST_F(ChatModuleTest, OneRoomAndAListOfRooms) {
  OpenScript(
      "LuaHelper.RegisterFunc(808, function(code, ids) Record('808 ' .. code .. ' ' .. ids.Count .. ' ' .. "
      "tostring(ids[0]) .. ' ' .. tostring(ids[2])) end)");
  module->AddEnterRoomCallback(0, 42);
  module->AddEnterRoomsCallback(0, std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{5, 5, 7}));
  EXPECT_EQ(Drain(), (std::vector<std::string>{"806 0 42", "808 0 3 5 7"}));
}

TEST_F(ChatModuleTest, ThreadTestRecordsCountAndLog) {
  OpenScript();
  testing_support::LogCapture logs;
  module->AddThreadTest1(7);
  module->AddThreadTest2(99);
  module->AddThreadTest1(8);
  Drain();
  EXPECT_EQ(module->ThreadTestNum1(), 2);
  EXPECT_EQ(module->ThreadTestNum2(), 1);
  EXPECT_TRUE(logs.Contains("1===ThreadTest=1==="));
  EXPECT_TRUE(logs.Contains("2===ThreadTest=1==="));
  EXPECT_TRUE(logs.Contains("1===ThreadTest=2==="));
}

TEST_F(ChatModuleTest, TheThreadTestDeliversAThousandOfEachAcrossThreads) {
  com::tdnn::ClientEngine::Init();
  OpenScript();
  ChatProxy::threadTestSleep = [] {};
  ChatProxy::OnThreadTestCallBack();
  ASSERT_TRUE(testing_support::WaitUntil([&] { return module->GetDatas().Count() == 2000; }));
  for (int frame = 0; frame < 20; ++frame) module->UpdateCallback();
  EXPECT_EQ(module->ThreadTestNum1(), 1000);
  EXPECT_EQ(module->ThreadTestNum2(), 1000);
  com::tdnn::ClientEngine::Close();
}

TEST_F(ChatModuleTest, TheExportedChatTypesFromLua) {
  OpenScript();
  state->DoString(R"(
    local P = ChatProxy.HistoryOtherParam.New(1, 42, 20, 0, 7)
    P.m_mark = 8
    Record(P.m_type .. ' ' .. P.m_xid .. ' ' .. P.m_sendCount .. ' ' .. P.m_sendLastId .. ' ' .. P.m_mark)
    local Q = ChatProxy.HistoryByMessageIdOtherParam.New(2, 43, 10, 99, 1)
    Record(Q.m_sendMessageId .. ' ' .. Q.m_type)
    local m = com.tdnn.rtm.HistoryMessage.New()
    m.fromUid = 77
    m.stringMessage = 'hi'
    m.cursorId = 3
    Record(tostring(m))
    local list = System.Collections.Generic.List_com_tdnn_rtm_HistoryMessage.New()
    list:Add(m)
    local rooms = System.Collections.Generic.Dictionary_long_com_tdnn_rtm_HistoryMessage.New()
    rooms:Add(9, m)
    Record(list.Count .. ' ' .. list[0].fromUid .. ' ' .. tostring(rooms:ContainsKey(9)) .. ' ' .. rooms[9].cursorId)
    local t = com.tdnn.rtm.TranslatedInfo.New()
    t.targetText = 'salut'
    Record(tostring(t))
    Record(tostring(ChatProxy.GetClient()))
    ChatProxy.Close(true, false)
    ChatProxy.Close(false)
    local keep = System.Predicate_com_tdnn_rtm_HistoryMessage(function(x) return x.cursorId > 1 end)
    Record(type(keep))
  )", "=types");
  EXPECT_EQ(recorded, (std::vector<std::string>{
                          "1 42 20 0 8",
                          "99 2",
                          "HistoryMessage{cursorId=3, fromUid=77, toId=0, messageId=0, messageType=0, "
                          "stringMessage=hi, binaryMessage=null, attrs=null, modifiedTime=0}",
                          "1 77 true 3",
                          "TranslatedInfo{sourceLanguage=null, targetLanguage=null, sourceText=null, targetText=salut}",
                          "nil",
                          "userdata",
                      }));
}

// ---- the push processor ----

TEST_F(ChatModuleTest, TheNewestProcessorRaisesEverything) {
  OpenScript(R"(
    LuaHelper.RegisterFunc(803, function(code, kind, msg)
      Record('803 ' .. code .. ' ' .. kind .. ' ' .. (msg and tostring(msg.fromUid) or 'nil'))
    end)
  )");
  auto p = std::make_shared<ChatQuestProcessor>(5);
  EXPECT_TRUE(p->IsValid());
  auto m = std::make_shared<RTMMessage>();
  m->fromUid = 77;
  p->PushChat(m);
  p->PushGroupCmd(m);
  p->PushRoomMessage(m);
  p->PushBroadcastChat(m);
  p->PushFile(m);  // file pushes are not forwarded
  p->SessionClosed(0);
  p->SessionClosed(20001);
  p->Kickout();
  p->KickoutRoom(9);
  EXPECT_TRUE(p->ReloginWillStart(20002, 1));
  p->ReloginCompleted(false, true, 20003, 1);
  p->ReloginCompleted(true, false, 0, 1);
  p->ClientStatusChanged(com::tdnn::rtm::RTMClientStatus::Connected);
  EXPECT_EQ(Drain(), (std::vector<std::string>{"803 0 1 77", "803 0 2 77", "803 0 3 77", "803 0 4 77",
                                                "803 1 0 nil", "803 2 0 nil", "803 3 0 nil", "803 4 0 nil",
                                                "803 5 0 nil", "813 number"}));
}

TEST_F(ChatModuleTest, StaleProcessorsKeepOnlyWhatTheirUserStillOwns) {
  OpenScript();
  auto old = std::make_shared<ChatQuestProcessor>(5);
  auto current = std::make_shared<ChatQuestProcessor>(5);
  EXPECT_EQ(current->InstanceId(), old->InstanceId() + 1);
  EXPECT_FALSE(old->IsValid());
  EXPECT_TRUE(old->IsSameUid());
  const auto everything = [](ChatQuestProcessor& p) {
    auto m = std::make_shared<RTMMessage>();
    p.PushMessage(m);
    p.KickoutRoom(1);
    p.Kickout();
    p.SessionClosed(20001);
    p.ReloginCompleted(true, false, 0, 0);
    p.ClientStatusChanged(com::tdnn::rtm::RTMClientStatus::Closed);
    return p.ReloginWillStart(0, 0);
  };
  EXPECT_FALSE(everything(*old));
  EXPECT_EQ(Drain(), (std::vector<std::string>{"803 number,number,userdata", "803 number,number,nil"}));
  auto other = std::make_shared<ChatQuestProcessor>(6);
  EXPECT_FALSE(everything(*old));
  EXPECT_FALSE(everything(*current));
  EXPECT_EQ(Drain(), std::vector<std::string>{});
  EXPECT_TRUE(everything(*other));
  EXPECT_EQ(Drain().size(), 7u);
}

TEST_F(ChatModuleTest, TheErrorSinkWritesItsThreeTexts) {
  testing_support::LogCapture logs;
  ChatModule::ErrorRecorder recorder;
  recorder.RecordError(std::runtime_error("boom"));
  recorder.RecordError("plain");
  recorder.RecordError("with", std::runtime_error("cause"));
  const auto errors = logs.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].starts_with("---qv RecordError1: ")) << errors[0];
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(errors[1], "---qv RecordError2: plain");
  EXPECT_TRUE(errors[2].starts_with("---qv RecordError3: with, exception: ")) << errors[2];
  EXPECT_NE(errors[2].find("cause"), std::string::npos);
}

// ---- the facade on a scripted gate ----

class ChatProxyTest : public ChatModuleTest {
 protected:
  void SetUp() override {
    ChatModuleTest::SetUp();
    clock.emplace();
    sockets.emplace();
    module->Init();
  }
  void TearDown() override {
    for (const auto& s : sockets->Created()) {
      if (s->State() != engine::WebSocketState::Closed) s->PeerClose();
    }
    Pump();
    ChatProxy::Close(true, false);
    module->UnInit();
    Pump();
    sockets.reset();
    engine::WebSocket::Dispatch();
    clock.reset();
    ChatModuleTest::TearDown();
  }
  static void Pump() {
    engine::WebSocket::Dispatch();
    com::tdnn::rtm::RTMCallbackQueue::Drain();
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
  void Reply(const ValueMap& body) {
    Sock().PeerMessage(com::tdnn::proto::Answer(Quests().back().seqNum, false, body).Raw());
    Pump();
  }
  void LoginConnected(int64_t uid = 5) {
    ChatProxy::Login("127.0.0.1:13321", "127.0.0.1:13322", 1, uid, "secret");
    Sock().PeerOpen();
    Pump();
    Reply(ValueMap{{"ok", true}});
    ASSERT_EQ(ChatProxy::GetClient()->Status(), RTMClient::ClientStatus::Connected);
    // Status, status and login come from the pool in any order, and the
    // queue's count can run ahead of what a reader sees: take them off.
    int taken = 0;
    ASSERT_TRUE(testing_support::WaitUntil([&] {
      while (module->GetDatas().TryDequeue()) ++taken;
      return taken >= 3;
    }));
    module->ClearCallback();
  }
  // The oldest queued record, once one has come.
  std::unique_ptr<ChatModule::BaseData> Next() {
    std::unique_ptr<ChatModule::BaseData> record;
    EXPECT_TRUE(testing_support::WaitUntil([&] { return (record = module->GetDatas().TryDequeue()) != nullptr; }));
    return record;
  }

  std::optional<testing_support::ScriptedChatClock> clock;
  std::optional<engine::ScriptedWebSockets> sockets;
};

TEST_F(ChatProxyTest, NothingWithoutAClient) {
  ChatProxy::GetHistory(1, 42, 20, 0, 1, 2, true);
  ChatProxy::GetUnread();
  ChatProxy::EnterRooms({1, 2});
  ChatProxy::Translate("hi", 2, "m", 1);
  ChatProxy::DataGet("k");
  module->AddEnterRoomCallback(0, 1);
  ChatProxy::Close(false);  // no client: the queued record stays
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(module->GetDatas().Count(), 1u);
  EXPECT_EQ(ChatProxy::GetClient(), nullptr);
}

TEST_F(ChatProxyTest, AP2PHistoryAsksMillisecondsAndEchoesItsRequest) {
  LoginConnected();
  ChatProxy::GetHistory(1, 42, 20, 0, 1'700'000'000, 1'700'003'600, true, 7, 10);
  const auto q = Quests().back();
  EXPECT_EQ(q.method, "getp2pmsg");
  EXPECT_EQ(q.body["ouid"], 42);
  EXPECT_EQ(q.body["begin"], 1'700'000'000'000);
  EXPECT_EQ(q.body["end"], 1'700'003'600'000);
  EXPECT_EQ(q.body["num"], 20);
  EXPECT_EQ(q.body["desc"], true);
  Reply(ValueMap{{"num", 0}, {"lastid", 3}, {"begin", 4}, {"end", 5}, {"msgs", ValueList{}}});
  auto record = Next();
  auto* h = dynamic_cast<ChatModule::HistoryData*>(record.get());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->m_lastId, 3);
  EXPECT_TRUE(h->m_desc);
  ASSERT_NE(h->m_otherParam, nullptr);
  const auto& o = *h->m_otherParam;
  EXPECT_EQ(std::vector<int64_t>({o.m_type, o.m_xid, o.m_sendCount, o.m_sendLastId, o.m_mark}),
            std::vector<int64_t>({1, 42, 20, 0, 7}));
  // An unknown kind sends nothing.
  const size_t sent = Quests().size();
  ChatProxy::GetHistory(4, 42, 20, 0, 1, 2, true);
  ChatProxy::GetChatCount(4, 42, 1, 2, 0);
  EXPECT_EQ(Quests().size(), sent);
}

TEST_F(ChatProxyTest, ACountEchoesItsRequestAndSendsMilliseconds) {
  LoginConnected();
  ChatProxy::GetChatCount(2, 5, 1000, 2000, 1, 10);
  const auto q = Quests().back();
  EXPECT_EQ(q.method, "getgroupmsgcount");
  EXPECT_EQ(q.body, (chatgate::Json{{"gid", 5}, {"begin", 1000}, {"end", 2000}, {"mtypes", {30}}}));
  Reply(ValueMap{{"count", 12}});
  auto record = Next();
  auto* c = dynamic_cast<ChatModule::ChatCountData*>(record.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(std::vector<int64_t>({c->m_errcode, c->m_count, c->m_peerUid, c->m_beginMsec, c->m_endMsec, c->m_sdkType,
                                  c->m_unReadCountType, c->m_timeout}),
            std::vector<int64_t>({0, 12, 5, 1000, 2000, 2, 1, 10}));
}

TEST_F(ChatProxyTest, RoomListsAndMessageIdTexts) {
  LoginConnected();
  ChatProxy::EnterRooms({5, 5, 7});
  EXPECT_EQ(Quests().back().body, (chatgate::Json{{"rids", {5, 7}}}));
  Reply(ValueMap{});
  auto record = Next();
  auto* r = dynamic_cast<ChatModule::RoomData*>(record.get());
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->m_isMul);
  EXPECT_EQ(*r->m_roomIds, (std::vector<int64_t>{5, 5, 7}));

  const std::vector<uint8_t> packed{0, 0, 0, 0, 2, 0, 0, 0, 0, 0x0a, 0, 0, 0, 1, 0};
  ChatProxy::EnterRoomsForByte(packed);
  EXPECT_EQ(Quests().back().body, (chatgate::Json{{"rids", {10, 256}}}));
  testing_support::LogCapture logs;
  EXPECT_EQ(ChatProxy::DecodeRoomList(std::span(packed).first(12)), std::vector<int64_t>{10});
  EXPECT_EQ(logs.Count(engine::LogType::Error), 1u);
  const auto errors = logs.Messages(engine::LogType::Error);
  EXPECT_NE(errors.at(0).find("2 rooms announced, 1 read"), std::string::npos) << errors.at(0);
  // A count far beyond the data reserves nothing and reads what is there.
  EXPECT_EQ(ChatProxy::DecodeRoomList(std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 3}),
            std::vector<int64_t>{3});

  ChatProxy::GetHistoryByStringMessageId(2, 42, 10, "12ab", 0, 0, false);
  EXPECT_EQ(Quests().back().body["mid"], 0);
  ChatProxy::GetHistoryByStringMessageId(2, 42, 10, "123", 0, 0, false);
  EXPECT_EQ(Quests().back().body["mid"], 123);
  EXPECT_EQ(Quests().back().method, "getgroupmsgbymessageid");
}

TEST_F(ChatProxyTest, TranslationLanguages) {
  LoginConnected();
  for (const auto& [language, expected] : std::vector<std::pair<int, std::string>>{{20, "zh-CN"}, {22, ""}, {2, "en"}}) {
    ChatProxy::Translate("hi", language, "m", 1);
    const auto q = Quests().back();
    EXPECT_EQ(q.body, (chatgate::Json{{"text", "hi"}, {"dst", expected}, {"type", "chat"}, {"profanity", "off"}}));
  }
}

TEST_F(ChatProxyTest, CloseSendsByeAndDropsTheQueue) {
  LoginConnected();
  auto client = ChatProxy::GetClient();
  module->AddEnterRoomCallback(0, 1);
  ChatProxy::Close(false);
  EXPECT_EQ(Quests().back().method, "bye");
  EXPECT_EQ(ChatProxy::GetClient(), nullptr);
  EXPECT_EQ(module->GetDatas().Count(), 0u);
  EXPECT_TRUE(Sock().CloseRequested());
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
}

TEST_F(ChatProxyTest, CloseClearingTheCentreAndClean) {
  LoginConnected();
  auto client = ChatProxy::GetClient();
  ASSERT_EQ(RTMControlCenter::ClientCount(), 1u);
  ChatProxy::Close(true, false);
  EXPECT_EQ(RTMControlCenter::ClientCount(), 0u);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
  EXPECT_EQ(ChatProxy::GetClient(), nullptr);
  // Clean forgets the clients and keeps the facade's own.
  LoginConnected(8);
  ChatProxy::Clean();
  EXPECT_EQ(RTMControlCenter::ClientCount(), 0u);
  EXPECT_NE(ChatProxy::GetClient(), nullptr);
}

// Clearing the centre while the login waits for its answer: the login is abandoned, the
// answer that still comes raises nothing, and a drop of the gate brings no relogin.
TEST_F(ChatProxyTest, CloseClearingTheCentreDuringTheLoginIsAClose) {
  ChatProxy::Login("127.0.0.1:13321", "127.0.0.1:13322", 1, 5, "secret");
  Sock().PeerOpen();
  Pump();
  ASSERT_EQ(Quests().back().method, "auth");
  auto client = ChatProxy::GetClient();
  ASSERT_EQ(client->Status(), RTMClient::ClientStatus::Connecting);
  ChatProxy::Close(true, false);
  EXPECT_EQ(RTMControlCenter::ClientCount(), 0u);
  const size_t gates = sockets->Created().size();
  Reply(ValueMap{{"ok", true}});  // the answer that was on its way
  EXPECT_TRUE(Sock().CloseRequested());
  // The gate goes: the close the client asked for, else a drop.
  if (Sock().CloseRequested()) {
    Sock().AcceptClose();
  } else {
    Sock().PeerClose();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Pump();
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_EQ(RTMControlCenter::SessionCount(), 0u);
  clock->Advance(10);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Pump();
  EXPECT_EQ(sockets->Created().size(), gates);  // no relogin
  EXPECT_EQ(client->Status(), RTMClient::ClientStatus::Closed);
  EXPECT_EQ(module->GetDatas().Count(), 0u);
}

TEST_F(ChatProxyTest, LoginsReuseTheirUsersClientAndLeaveOthersRegistered) {
  LoginConnected(5);
  const auto first = ChatProxy::GetClient();
  const int32_t before = ChatQuestProcessor::s_InstanceId.load();
  ChatProxy::Login("127.0.0.1:13321", "", 1, 5, "secret");
  EXPECT_EQ(ChatProxy::GetClient(), first);
  EXPECT_EQ(ChatQuestProcessor::s_InstanceId.load(), before + 1);
  ChatProxy::Login("127.0.0.1:13321", "", 1, 6, "secret");
  EXPECT_NE(ChatProxy::GetClient(), first);
  EXPECT_EQ(RTMControlCenter::FetchClient(1, 5), first);
  EXPECT_EQ(first->Status(), RTMClient::ClientStatus::Connected);  // replaced, not closed
}

TEST_F(ChatProxyTest, AGateThatCannotBeReachedGivesOneLoginFailure) {
  ChatProxy::Login("127.0.0.1:13321", "127.0.0.1:13321", 1, 5, "secret");
  Sock().PeerClose(1006);  // refused
  Pump();
  ASSERT_EQ(sockets->Created().size(), 2u);  // the backup endpoint, once
  Sock().PeerClose(1006);
  Pump();
  std::vector<std::string> logins;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) {
    while (auto record = module->GetDatas().TryDequeue()) {
      if (auto* login = dynamic_cast<ChatModule::LoginData*>(record.get())) {
        logins.push_back(fmt::format("{} {} {} {}", login->m_pid, login->m_uid, login->m_authStatus, login->m_errorCode));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(logins, std::vector<std::string>{"1 5 false 20012"});
  EXPECT_EQ(sockets->Created().size(), 2u);
}

TEST_F(ChatProxyTest, UnInitWithAClientEmptiesTheQueue) {
  OpenScript();
  LoginConnected();
  module->AddEnterRoomCallback(0, 1);
  module->UnInit();
  EXPECT_EQ(ChatProxy::GetClient(), nullptr);
  EXPECT_EQ(Drain(), std::vector<std::string>{});
  module->Init();
}


// ---- end to end: a script on a real gate ----

class ChatEndToEndTest : public ChatModuleTest {};

TEST_F(ChatEndToEndTest, AScriptLogsInHearsAPushReadsAHistoryAndSaysBye) {
  module->Init();
  chatgate::GateOptions options;
  chatgate::ChatGate gate(options);
  gate.Start();
  gate.OnQuest("auth", [](const chatgate::Packet&) { return chatgate::Reply::Map({{"ok", true}}); });
  gate.OnQuest("getgroupmsg", [](const chatgate::Packet&) {
    return chatgate::Reply::Map({{"num", 1},
                                 {"lastid", 9},
                                 {"begin", 1000},
                                 {"end", 2000},
                                 {"msgs", {{1, 77, 30, 5, false, "old news", "", 0}}}});
  });
  const std::string url = gate.Url();
  OpenScript((R"(
    skip = {[800] = true, [803] = true, [804] = true, [813] = true}
    LuaHelper.RegisterFunc(800, function(pid, uid, ok, code)
      Record('login ' .. pid .. ' ' .. uid .. ' ' .. tostring(ok) .. ' ' .. code)
    end)
    LuaHelper.RegisterFunc(803, function(code, kind, msg)
      Record('push ' .. code .. ' ' .. kind .. ' ' .. msg.fromUid .. '->' .. msg.toId .. ' ' .. msg.messageType ..
             ' ' .. msg.stringMessage)
      ChatProxy.GetHistory(2, 42, 10, 0, 1, 2, true, 3)
    end)
    LuaHelper.RegisterFunc(804, function(count, lastId, desc, b, e, msgs, code, other)
      Record('history ' .. count .. ' ' .. lastId .. ' ' .. msgs.Count .. ' ' .. msgs[0].stringMessage .. ' ' ..
             msgs[0].fromUid .. ' ' .. code .. ' ' .. other.m_xid .. ' ' .. other.m_mark)
      ChatProxy.Close(false)
    end)
    ChatProxy.Login(')" + url + R"(', '', 1, 5, 'tok')
  )"));
  const auto pump = [&](const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < until) {
      engine::WebSocket::Dispatch();
      com::tdnn::rtm::RTMCallbackQueue::Drain();
      module->UpdateCallback();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  };
  ASSERT_TRUE(pump([&] { return !recorded.empty(); }));
  EXPECT_EQ(recorded.at(0), "login 1 5 true 0");
  gate.SendQuest("pushmsg",
                 {{"from", 77},
                  {"to", 5},
                  {"mid", 1},
                  {"mtype", 30},
                  {"msg", {{"source", "en"}, {"target", ""}, {"sourceText", "hello"}, {"targetText", ""}}},
                  {"attrs", ""},
                  {"mtime", 0}},
                 true);
  ASSERT_TRUE(pump([&] { return recorded.size() >= 3; }));
  EXPECT_EQ(recorded.at(1), "push 0 1 77->5 30 hello");
  EXPECT_EQ(recorded.at(2), "history 1 9 1 old news 77 0 42 3");
  ASSERT_TRUE(gate.WaitForPackets(3, std::chrono::seconds(5)));
  ASSERT_TRUE(chatgate::ChatGate::WaitFor(
      [&] {
        for (const auto& p : gate.Packets()) {
          if (p.method == "bye") return true;
        }
        return false;
      },
      std::chrono::seconds(5)));
  EXPECT_EQ(ChatProxy::GetClient(), nullptr);
  pump([&] { return gate.Ended() >= 1; });
  module->UnInit();
  gate.Stop();
}

}  // namespace
}  // namespace Lumora::GameFramework
