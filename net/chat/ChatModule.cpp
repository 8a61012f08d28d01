/*
 * Carries chat results from the threads that produce them to Lua handlers on the main thread. Each
 * Add function packs its arguments into a record tagged with a DataType and appends it to one
 * shared queue; Update drains a limited batch per frame, and Raise uses the tag to choose the Lua
 * event and its arguments. ChatQuestProcessor is one such producer: it turns server pushes and
 * session changes into push or status records, provided it has not been retired by a newer login.
 * Init must run before results arrive, since the processor reaches the queue through the module
 * instance, and UnInit closes the chat layers in the reverse order of their start.
 */
#include "net/chat/ChatModule.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/Debuger.h"
#include "engine/Log.h"
#include "luabind/ExportedArg.h"
#include "lua/LuaEventMgr.h"
#include "net/chat/RTMConfig.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/ClientEngine.h"

namespace Lumora::GameFramework {

using com::tdnn::common::ExceptionFullText;

namespace {

// Objects cross to Lua as the exported classes' boxes (nil for none).
template <typename T>
cobalt::lua::ExportedArg Obj(const std::shared_ptr<T>& value) {
  return cobalt::lua::Exported(value);
}

}  // namespace

// ---- the error sink ---------------------------------------------------------------------------------

void ChatModule::ErrorRecorder::RecordError(const std::exception& e) {
  // The digit in the prefix tells which of the three overloads wrote the log entry.
  Debuger::LogError("---qv RecordError1: " + ExceptionFullText(e));
}

void ChatModule::ErrorRecorder::RecordError(const std::string& message) {
  Debuger::LogError("---qv RecordError2: " + message);
}

void ChatModule::ErrorRecorder::RecordError(const std::string& message, const std::exception& e) {
  Debuger::LogError("---qv RecordError3: " + message + ", exception: " + ExceptionFullText(e));
}

// ---- the module ---------------------------------------------------------------------------------------

void ChatModule::Init() {
  ModuleBase::Init();
  // Resolved here, on the main thread, before any worker thread asks for it.
  (void)Instance();
  const auto recorder = std::make_shared<ErrorRecorder>();
  com::tdnn::Config config;
  config.errorRecorder = recorder;
  com::tdnn::ClientEngine::Init(config);
  com::tdnn::rtm::RTMConfig rtmConfig;
  rtmConfig.defaultErrorRecorder = recorder;
  // rtmConfig is a local of this function, so the pointer handed over is valid until Init returns
  // and no longer.
  com::tdnn::rtm::RTMControlCenter::Init(&rtmConfig);
}

void ChatModule::UnInit() {
  ModuleBase::UnInit();
  // The proxy goes first, then the control centre, and the RPC engine that was started first goes
  // last.
  ChatProxy::Close(false);
  com::tdnn::rtm::RTMControlCenter::Close();
  com::tdnn::ClientEngine::Close();
}

void ChatModule::Update(float dt) {
  ModuleBase::Update(dt);
  UpdateCallback();
}

// ---- producers ----------------------------------------------------------------------------------------

void ChatModule::AddLoginCallback(int64_t pid, int64_t uid, bool authStatus, int32_t errorCode) {
  // The queue takes ownership of the record. Lists, maps and messages in the other records are
  // shared, not copied, so a producer must not change them after handing them over: the main
  // thread may be reading them.
  m_datas.Enqueue(std::make_unique<LoginData>(pid, uid, authStatus, errorCode));
}

void ChatModule::AddDataGetCallback(std::optional<std::string> value, int32_t code) {
  // An empty optional stays distinct from an empty string all the way to the event call.
  m_datas.Enqueue(std::make_unique<DataGetData>(std::move(value), code));
}

void ChatModule::AddUnreadCallback(std::shared_ptr<IdList> ids, std::shared_ptr<IdList> gids, int32_t code) {
  m_datas.Enqueue(std::make_unique<UnreadData>(std::move(ids), std::move(gids), code));
}

void ChatModule::AddPushCallback(int32_t code, int32_t type, std::shared_ptr<com::tdnn::rtm::RTMMessage> message) {
  // The message may be null: the processor's session events pass a code with type 0 and no
  // message.
  m_datas.Enqueue(std::make_unique<PushData>(code, type, std::move(message)));
}

void ChatModule::AddHistoryCallback(int32_t count, int64_t lastId, bool desc, int64_t beginMsec, int64_t endMsec,
                                    std::shared_ptr<HistoryMessageList> messages, int32_t errorCode,
                                    std::shared_ptr<ChatProxy::HistoryOtherParam> otherParam) {
  m_datas.Enqueue(std::make_unique<HistoryData>(count, lastId, desc, beginMsec, endMsec, std::move(messages),
                                                errorCode, std::move(otherParam)));
}

void ChatModule::AddMsgIdHistoryCallback(int32_t count, int64_t lastId, bool desc, int64_t beginMsec,
                                         int64_t endMsec, std::shared_ptr<HistoryMessageList> messages,
                                         int32_t errorCode,
                                         std::shared_ptr<ChatProxy::HistoryByMessageIdOtherParam> otherParam) {
  // Same fields as a plain history record, but the tag and the type of the extra parameter differ,
  // so it is raised as an event of its own.
  m_datas.Enqueue(std::make_unique<HistoryByMsgIdData>(count, lastId, desc, beginMsec, endMsec, std::move(messages),
                                                       errorCode, std::move(otherParam)));
}

void ChatModule::AddTranslateCallback(std::shared_ptr<com::tdnn::rtm::TranslatedInfo> msg, int32_t code,
                                      std::string mid, int32_t mark) {
  m_datas.Enqueue(std::make_unique<TranslateData>(std::move(msg), code, std::move(mid), mark));
}

void ChatModule::AddEnterRoomCallback(int32_t errorCode, int64_t roomId) {
  // Single and multiple room entries share one record class. Here the flag is false, the id is set
  // and the list is null; the next producer does the opposite, with id 0. Raise reads the flag to
  // choose the event.
  m_datas.Enqueue(std::make_unique<RoomData>(false, errorCode, roomId, nullptr));
}

void ChatModule::AddEnterRoomsCallback(int32_t errorCode, std::shared_ptr<IdList> roomIds) {
  m_datas.Enqueue(std::make_unique<RoomData>(true, errorCode, 0, std::move(roomIds)));
}

void ChatModule::AddRoomsLastMsgCallback(int32_t errorCode, std::shared_ptr<HistoryMessageMap> msgDic) {
  m_datas.Enqueue(std::make_unique<RoomsLastMsgData>(errorCode, std::move(msgDic)));
}

void ChatModule::AddConversationCallback(std::shared_ptr<ConversationList> cons, int32_t code, bool isP2P) {
  m_datas.Enqueue(std::make_unique<ConversationData>(std::move(cons), code, isP2P));
}

void ChatModule::AddRemoveSessionCallback(int32_t code, int64_t uid) {
  m_datas.Enqueue(std::make_unique<RemoveSessionData>(code, uid));
}

void ChatModule::AddChatCountCallback(int32_t errcode, int32_t count, int64_t peerUid, int64_t beginMsec,
                                      int64_t endMsec, int32_t sdkType, int32_t unReadCountType, int32_t timeout) {
  m_datas.Enqueue(std::make_unique<ChatCountData>(errcode, count, peerUid, beginMsec, endMsec, sdkType,
                                                  unReadCountType, timeout));
}

void ChatModule::AddClientStatusDataCallback(int32_t status) {
  m_datas.Enqueue(std::make_unique<ClientStatusData>(status));
}

void ChatModule::AddThreadTest1(int32_t num) {
  // Both thread tests use one record class, so the tag is passed in instead of being fixed by the
  // constructor.
  m_datas.Enqueue(std::make_unique<ThreadTestData>(DataType::ThreadTest1, num));
}

void ChatModule::AddThreadTest2(int32_t num) {
  m_datas.Enqueue(std::make_unique<ThreadTestData>(DataType::ThreadTest2, num));
}

// ---- the drain ----------------------------------------------------------------------------------------

void ChatModule::UpdateCallback() {
  size_t n = m_datas.Count();
  if (n == 0) return;
  // The batch size is settled before the first record is raised, so records that a Lua handler
  // adds meanwhile cannot prolong this loop. With 250 waiting and none added, three frames take
  // 100, 100 and 50.
  n = std::min(n, kRecordsPerFrame);
  for (size_t i = 0; i < n; ++i) {
    const std::unique_ptr<BaseData> record = m_datas.TryDequeue();
    // Enqueue raises the count before it links the node, so a counted record may not be reachable
    // yet. That uses up one turn of the loop, and the record is taken once its link is in place.
    if (!record) continue;
    // The try sits inside the loop so that one failing handler does not hold up the records behind
    // it. The record has already left the queue and is not raised again.
    try {
      Raise(*record);
    } catch (const std::exception& e) {
      Debuger::LogErrorFormat("---qv UpdateCallback \n{0}", ExceptionFullText(e));
    } catch (...) {
      // Catches what does not derive from std::exception, which would otherwise leave Update.
      Debuger::LogErrorFormat("---qv UpdateCallback \n{0}", std::string("unknown exception"));
    }
  }
}

void ChatModule::Raise(const BaseData& record) {
  LuaEventMgr& events = LuaEventMgr::Instance();
  // A record of another class than its type says raises nothing.
  switch (record.Type()) {
    case DataType::Login:
      if (auto* d = dynamic_cast<const LoginData*>(&record)) {
        // Arguments reach the scripts by position, here and in the events below, so changing their
        // order or number means changing the Lua handlers too.
        events.CallFunc(LuaEventDefine::CHAT_LOGIN_CALLBACK, d->m_pid, d->m_uid, d->m_authStatus, d->m_errorCode);
      }
      break;
    case DataType::DataGet:
      if (auto* d = dynamic_cast<const DataGetData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_DATAGET_CALLBACK, d->m_value, d->m_code);
      }
      break;
    case DataType::Unread:
      if (auto* d = dynamic_cast<const UnreadData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_UNREAD_CALLBACK, Obj(d->m_ids), Obj(d->m_gids), d->m_code);
      }
      break;
    case DataType::Push:
      if (auto* d = dynamic_cast<const PushData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_PUSH_CALLBACK, d->m_code, d->m_type, Obj(d->m_message));
      }
      break;
    case DataType::History:
      if (auto* d = dynamic_cast<const HistoryData*>(&record)) {
        // The order follows the producer's parameters, with desc third, and not the record's
        // fields, where desc is stored last.
        events.CallFunc(LuaEventDefine::CHAT_HISTORY_CALLBACK, d->m_count, d->m_lastId, d->m_desc, d->m_beginMsec,
                        d->m_endMsec, Obj(d->m_messages), d->m_errorCode, Obj(d->m_otherParam));
      }
      break;
    case DataType::Translate:
      if (auto* d = dynamic_cast<const TranslateData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_TRANSLATE_CALLBACK, Obj(d->m_msg), d->m_code, d->m_mid, d->m_mark);
      }
      break;
    case DataType::Room:
      if (auto* d = dynamic_cast<const RoomData*>(&record)) {
        // One tag, two events: the flag decides whether the scripts get the list of rooms or the
        // single id.
        if (d->m_isMul) {
          events.CallFunc(LuaEventDefine::CHAT_ENTERROOMS_CALLBACK, d->m_code, Obj(d->m_roomIds));
        } else {
          events.CallFunc(LuaEventDefine::CHAT_ENTERROOM_CALLBACK, d->m_code, d->m_roomId);
        }
      }
      break;
    case DataType::Conversation:
      if (auto* d = dynamic_cast<const ConversationData*>(&record)) {
        // The list comes before the code here, while the room events put the code first.
        events.CallFunc(LuaEventDefine::CHAT_CONVERSATION_CALLBACK, Obj(d->m_datas), d->m_code, d->m_isP2P);
      }
      break;
    case DataType::RoomsLastMsg:
      if (auto* d = dynamic_cast<const RoomsLastMsgData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_ROOMSLASTMSG_CALLBACK, d->m_code, Obj(d->m_msgDic));
      }
      break;
    case DataType::RemoveSession:
      if (auto* d = dynamic_cast<const RemoveSessionData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_REMOVESESSION_CALLBACK, d->m_code, d->m_uid);
      }
      break;
    case DataType::ChatCount:
      if (auto* d = dynamic_cast<const ChatCountData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_CHATCOUNT_CALLBACK, d->m_errcode, d->m_count, d->m_peerUid,
                        d->m_beginMsec, d->m_endMsec, d->m_sdkType, d->m_unReadCountType, d->m_timeout);
      }
      break;
    case DataType::HistoryMsgId:
      if (auto* d = dynamic_cast<const HistoryByMsgIdData*>(&record)) {
        // The arguments line up with those of the plain history event, so the event itself tells
        // the scripts which kind of query was answered.
        events.CallFunc(LuaEventDefine::CHAT_HISTORY_BY_MESSAGE_ID_CALLBACK, d->m_count, d->m_lastId, d->m_desc,
                        d->m_beginMsec, d->m_endMsec, Obj(d->m_messages), d->m_errorCode, Obj(d->m_otherParam));
      }
      break;
    case DataType::ClientStatus:
      if (auto* d = dynamic_cast<const ClientStatusData*>(&record)) {
        events.CallFunc(LuaEventDefine::CHAT_CLIENTSTATUS_CALLBACK, d->m_status);
      }
      break;
    case DataType::ThreadTest1:
      if (dynamic_cast<const ThreadTestData*>(&record)) {
        // Prints how many records of this kind have been raised, not the number the record
        // carries. A plain int is enough for the counter because it is raised on the main thread
        // alone.
        engine::Debug::Log(std::to_string(++m_threadTestNum1) + "===ThreadTest=1===");
      }
      break;
    case DataType::ThreadTest2:
      if (dynamic_cast<const ThreadTestData*>(&record)) {
        engine::Debug::Log(std::to_string(++m_threadTestNum2) + "===ThreadTest=2===");
      }
      break;
    // Listed so that the switch names each enumerator and needs no default; a compiler can then
    // warn when a new DataType has no case.
    case DataType::None: break;
  }
}

// ---- the push processor -------------------------------------------------------------------------------

ChatQuestProcessor::ChatQuestProcessor(int64_t uid) {
  // fetch_add returns the old value, so adding 1 gives the number the shared counter now holds:
  // the first processor gets 1. From this moment IsValid is false for the earlier ones.
  m_InstanceId = s_InstanceId.fetch_add(1) + 1;
  m_Uid = uid;
  // Earlier processors compare their own user with this one. If user 7 logs in twice, the first
  // processor still passes IsSameUid; if user 9 logs in next, both fail it.
  s_Uid.store(uid);
}

void ChatQuestProcessor::Push(int32_t code, int32_t type, Message message) {
  // The lock belongs to this processor and is not recursive, so Push must not be called by code
  // that already holds it. It keeps this processor's records from being queued at the same time.
  std::lock_guard lock(m_lock);
  // Without a module instance the event is dropped.
  if (ChatModule* module = ChatModule::Instance()) module->AddPushCallback(code, type, std::move(message));
}

void ChatQuestProcessor::Forward(int32_t scope, Message message) {
  // Code 0 marks a real message, with the scope from 1 to 4 as its type. The session events below
  // use codes 1 to 5 with type 0 and no message.
  if (IsValid() || IsSameUid()) Push(0, scope, std::move(message));
}

void ChatQuestProcessor::SessionClosed(int32_t ClosedByErrorCode) {
  // A close with error code 0 queues nothing, so the scripts see code 1 just for closes caused by
  // an error.
  if (ClosedByErrorCode != 0 && IsValid()) Push(1, 0, nullptr);
}

void ChatQuestProcessor::Kickout() {
  // Stricter than for messages: a retired processor stays silent even if the newer login is the
  // same user's.
  if (IsValid()) Push(2, 0, nullptr);
}

void ChatQuestProcessor::KickoutRoom(int64_t) {
  // The scripts receive code 3 without the room's id.
  if (IsValid() || IsSameUid()) Push(3, 0, nullptr);
}

bool ChatQuestProcessor::ReloginWillStart(int32_t lastErrorCode, int32_t retriedCount) {
  LogRtm(fmt::format("ReloginWillStart lastError={}, retried={}", lastErrorCode, retriedCount));
  // A retired processor answers false and queues nothing, so a login that has been replaced does
  // not announce a reconnect to the scripts.
  if (!IsValid()) return false;
  Push(4, 0, nullptr);
  return true;
}

void ChatQuestProcessor::ReloginCompleted(bool successful, bool retryAgain, int32_t errorCode, int32_t retriedCount) {
  LogRtm(fmt::format("ReloginCompleted success={}, retryAgain={}, error={}, retried={}", successful, retryAgain,
                     errorCode, retriedCount));
  // A failed attempt queues nothing, whatever retryAgain says, so code 4 may reach the scripts
  // with no code 5 after it.
  if (IsValid() && successful) Push(5, 0, nullptr);
}

void ChatQuestProcessor::ClientStatusChanged(com::tdnn::rtm::RTMClientStatus status) {
  static const char* const kNames[] = {"Closed", "Connecting", "Connected"};
  // The cast to an unsigned type turns a negative status into a huge index, so the single test
  // against 3 covers both ends: -1 and 3 both give "?".
  const auto index = static_cast<size_t>(static_cast<int32_t>(status));
  LogRtm(std::string("StatusChanged ") + (index < 3 ? kNames[index] : "?"));
  if (!IsValid()) return;
  // Takes the lock itself because Push would make a push record, while a status change has its own
  // record and event. The numeric status is passed on as it came, even when it has no name above.
  std::lock_guard lock(m_lock);
  if (ChatModule* module = ChatModule::Instance()) module->AddClientStatusDataCallback(static_cast<int32_t>(status));
}

}  // namespace Lumora::GameFramework
