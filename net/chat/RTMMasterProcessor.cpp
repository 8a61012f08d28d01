/*
 * Turns the service's quests and the client's session events into calls on the game's quest
 * processor. A quest is matched by method name to a handler; pushes are answered first, then
 * filtered for duplicates, decoded into a message and delivered twice: at once to the processor's
 * virtual-style method and later, through the callback queue, to its callback field. Session
 * events take the same double route and also keep the control centre's session registry in step.
 * SetUid must come before events that unregister a session, as they use the id it stores.
 */
#include "net/chat/RTMMasterProcessor.h"

#include <stdexcept>

#include "net/chat/RTMCallbackQueue.h"
#include "net/chat/RTMClient.h"
#include "net/chat/RTMConfig.h"
#include "net/chat/RTMControlCenter.h"
#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ClientEngine.h"

namespace com::tdnn::rtm {

namespace {

using GameProcessor = std::shared_ptr<RTMQuestProcessor>;
using PushOperation = void (RTMQuestProcessor::*)(std::shared_ptr<RTMMessage>);
using PushField = RTMQuestProcessor::PushMessageDelegate RTMQuestProcessor::*;

// Posts an action that reads the processor's field when it runs.
template <typename Field, typename... Args>
void PostCallback(const GameProcessor& processor, Field RTMQuestProcessor::*field, Args... args) {
  // The captures are copies, so the processor and the arguments stay alive until the action has
  // run, even if another processor is installed meanwhile.
  RTMCallbackQueue::PostAction([processor, field, args...] {
    if (const auto& callback = (*processor).*field) callback(args...);
  });
}

// The two ways one push is delivered: the method is called directly, the callback is posted.
struct PushTarget {
  PushOperation operation;
  PushField callback;
};

// By category (peer-to-peer, group, room, broadcast), then kind (plain, chat, command, file).
const PushTarget kPushTable[4][4] = {
    {{&RTMQuestProcessor::PushMessage, &RTMQuestProcessor::PushMessageCallback},
     {&RTMQuestProcessor::PushChat, &RTMQuestProcessor::PushChatCallback},
     {&RTMQuestProcessor::PushCmd, &RTMQuestProcessor::PushCmdCallback},
     {&RTMQuestProcessor::PushFile, &RTMQuestProcessor::PushFileCallback}},
    {{&RTMQuestProcessor::PushGroupMessage, &RTMQuestProcessor::PushGroupMessageCallback},
     {&RTMQuestProcessor::PushGroupChat, &RTMQuestProcessor::PushGroupChatCallback},
     {&RTMQuestProcessor::PushGroupCmd, &RTMQuestProcessor::PushGroupCmdCallback},
     {&RTMQuestProcessor::PushGroupFile, &RTMQuestProcessor::PushGroupFileCallback}},
    {{&RTMQuestProcessor::PushRoomMessage, &RTMQuestProcessor::PushRoomMessageCallback},
     {&RTMQuestProcessor::PushRoomChat, &RTMQuestProcessor::PushRoomChatCallback},
     {&RTMQuestProcessor::PushRoomCmd, &RTMQuestProcessor::PushRoomCmdCallback},
     {&RTMQuestProcessor::PushRoomFile, &RTMQuestProcessor::PushRoomFileCallback}},
    {{&RTMQuestProcessor::PushBroadcastMessage, &RTMQuestProcessor::PushBroadcastMessageCallback},
     {&RTMQuestProcessor::PushBroadcastChat, &RTMQuestProcessor::PushBroadcastChatCallback},
     {&RTMQuestProcessor::PushBroadcastCmd, &RTMQuestProcessor::PushBroadcastCmdCallback},
     {&RTMQuestProcessor::PushBroadcastFile, &RTMQuestProcessor::PushBroadcastFileCallback}},
};

// Gives the column of kPushTable. Types that are neither command, chat nor file, binary ones
// included, count as plain messages.
int KindIndex(int type) {
  if (type == MessageTypes::Cmd) return 2;
  if (type == MessageTypes::Chat) return 1;
  if (MessageTypes::IsFile(type)) return 3;
  return 0;
}

// A translation field: missing gives the empty text; another kind than text fails.
std::string TranslationText(const common::ValueMap& map, const char* key) {
  const common::Value* v = map.Find(key);
  if (!v) return {};
  if (!v->IsString()) throw std::invalid_argument(std::string("\"") + key + "\" is not text");
  return std::string(v->AsString());
}

}  // namespace

// The keys are the method names as the service sends them, and must match exactly.
RTMMasterProcessor::RTMMasterProcessor() {
  methodMap["ping"] = &RTMMasterProcessor::Ping;
  methodMap["kickout"] = &RTMMasterProcessor::Kickout;
  methodMap["kickoutroom"] = &RTMMasterProcessor::KickoutRoom;
  methodMap["pushmsg"] = &RTMMasterProcessor::PushMessage;
  methodMap["pushgroupmsg"] = &RTMMasterProcessor::PushGroupMessage;
  methodMap["pushroommsg"] = &RTMMasterProcessor::PushRoomMessage;
  methodMap["pushbroadcastmsg"] = &RTMMasterProcessor::PushBroadcastMessage;
}

// An unknown method gives an empty delegate, which the caller must test for. The delegate holds a
// plain pointer to this processor, so the processor has to outlive it.
WebSocketQuestProcessDelegate RTMMasterProcessor::GetWebSocketQuestProcessDelegate(const std::string& method) {
  const auto it = methodMap.find(method);
  if (it == methodMap.end()) return nullptr;
  const Handler handler = it->second;
  return [this, handler](std::shared_ptr<proto::Quest> quest) { return (this->*handler)(std::move(quest)); };
}

// ---- session events ---------------------------------------------------------------------------

void RTMMasterProcessor::SetErrorRecorder(std::shared_ptr<common::ErrorRecorder> recorder) {
  errorRecorder.store(std::move(recorder));
}

void RTMMasterProcessor::SetUid(int64_t value) {
  connectionId.store(value);
  uid.store(value);
  // Zero means that no ping is being timed yet, so a new session cannot be judged dead before
  // BeginCheckPingInterval.
  lastPingTime.store(0);
}

// Starts the clock from now, as if a ping had just come, so the first real one has the full
// interval to arrive.
void RTMMasterProcessor::BeginCheckPingInterval() { lastPingTime.store(ClientEngine::GetCurrentSeconds()); }

// Polled by the control centre's sweep. With a limit of 60 seconds and a last ping at 1000, the
// connection is alive at 1059 and dead at 1060.
bool RTMMasterProcessor::ConnectionIsAlive() {
  const int64_t last = lastPingTime.load();
  if (last == 0) return true;
  return ClientEngine::GetCurrentSeconds() - last < RTMConfig::lostConnectionAfterLastPingInSeconds;
}

// The session is unregistered even when no processor is set, so the registry does not depend on
// the game listening.
void RTMMasterProcessor::SessionClosed(int32_t code) {
  if (const GameProcessor p = questProcessor.load()) {
    p->SessionClosed(code);
    PostCallback(p, &RTMQuestProcessor::SessionClosedCallback, code);
  }
  RTMControlCenter::UnregisterSession(connectionId.load());
}

// Returning false vetoes the relogin and leaves the session registered. Only the processor's
// method can veto, and it is asked only when no callback is set: the callback runs later on the
// queue, too late for its answer to count.
bool RTMMasterProcessor::ReloginWillStart(int32_t lastErrorCode, int32_t retriedCount) {
  if (const GameProcessor p = questProcessor.load()) {
    if (p->ReloginWillStartCallback) {
      RTMCallbackQueue::PostAction([p, lastErrorCode, retriedCount] {
        // Tested again because the callback may have been cleared between posting and running.
        if (p->ReloginWillStartCallback) p->ReloginWillStartCallback(lastErrorCode, retriedCount);
      });
    } else if (!p->ReloginWillStart(lastErrorCode, retriedCount)) {
      return false;
    }
  }
  RTMControlCenter::UnregisterSession(connectionId.load());
  return true;
}

// Only reports the outcome; the session registry is not touched here.
void RTMMasterProcessor::ReloginCompleted(bool successful, bool retryAgain, int32_t errorCode,
                                          int32_t retriedCount) {
  if (const GameProcessor p = questProcessor.load()) {
    p->ReloginCompleted(successful, retryAgain, errorCode, retriedCount);
    PostCallback(p, &RTMQuestProcessor::ReloginCompletedCallback, successful, retryAgain, errorCode, retriedCount);
  }
}

void RTMMasterProcessor::ClientStatusChanged(RTMClientStatus status) {
  if (const GameProcessor p = questProcessor.load()) {
    p->ClientStatusChanged(status);
    PostCallback(p, &RTMQuestProcessor::ClientStatusChangedCallback, status);
  }
}

// ---- the service's quests -------------------------------------------------------------------------

void RTMMasterProcessor::SendAnswerForCurrentTransport(const proto::Quest& quest) {
  // The answer is built from the quest alone and carries no added fields.
  AdvanceAnswer::WebSocketSendAnswer(std::make_shared<proto::Answer>(quest));
}

// Each ping renews the time that ConnectionIsAlive measures from. The null result tells that no
// further answer is to be sent, as it has gone out already.
std::shared_ptr<proto::Answer> RTMMasterProcessor::Ping(std::shared_ptr<proto::Quest> quest) {
  SendAnswerForCurrentTransport(*quest);
  lastPingTime.store(ClientEngine::GetCurrentSeconds());
  return nullptr;
}

std::shared_ptr<proto::Answer> RTMMasterProcessor::Kickout(std::shared_ptr<proto::Quest>) {
  const int64_t key = uid.load();
  const GameProcessor p = questProcessor.load();
  // Asked before CloseSession below, since afterwards the status could already read Closed and the
  // game would not hear of the kickout. A session already closed is not reported again.
  if (p && RTMControlCenter::GetClientStatus(key) != RTMClientStatus::Closed) {
    p->Kickout();
    p->SessionClosed(0);
    // One action carries both callbacks, so the kickout is heard before the closing with nothing
    // queued between them.
    RTMCallbackQueue::PostAction([p] {
      if (p->KickoutCallback) p->KickoutCallback();
      if (p->SessionClosedCallback) p->SessionClosedCallback(0);
    });
  }
  RTMControlCenter::CloseSession(key);
  // CloseSession leaves the registry entry to others, so it is removed here; doing so twice is
  // harmless because an absent id is ignored.
  RTMControlCenter::UnregisterSession(key);
  return nullptr;
}

// The room id is read only when a processor is set to receive it.
std::shared_ptr<proto::Answer> RTMMasterProcessor::KickoutRoom(std::shared_ptr<proto::Quest> quest) {
  const GameProcessor p = questProcessor.load();
  if (!p) return nullptr;
  const int64_t roomId = quest->Want<int64_t>("rid");
  p->KickoutRoom(roomId);
  PostCallback(p, &RTMQuestProcessor::KickoutRoomCallback, roomId);
  return nullptr;
}

std::shared_ptr<proto::Answer> RTMMasterProcessor::PushMessage(std::shared_ptr<proto::Quest> quest) {
  Push(*quest, MessageCategories::P2PMessageType);
  return nullptr;
}

std::shared_ptr<proto::Answer> RTMMasterProcessor::PushGroupMessage(std::shared_ptr<proto::Quest> quest) {
  Push(*quest, MessageCategories::GroupMessageType);
  return nullptr;
}

std::shared_ptr<proto::Answer> RTMMasterProcessor::PushRoomMessage(std::shared_ptr<proto::Quest> quest) {
  Push(*quest, MessageCategories::RoomMessageType);
  return nullptr;
}

std::shared_ptr<proto::Answer> RTMMasterProcessor::PushBroadcastMessage(std::shared_ptr<proto::Quest> quest) {
  Push(*quest, MessageCategories::BroadcastMessageType);
  return nullptr;
}

void RTMMasterProcessor::Push(const proto::Quest& quest, MessageCategories category) {
  // Sent before any field is read, so a duplicate, an undecodable message or a missing processor
  // still leaves the quest answered.
  SendAnswerForCurrentTransport(quest);
  const GameProcessor p = questProcessor.load();
  if (!p) return;
  // A broadcast has no target, so its "to" stays 0.
  int64_t from = 0, to = 0, mid = 0;
  bool fresh = false;
  switch (category) {
    case MessageCategories::P2PMessageType:
      from = quest.Want<int64_t>("from");
      to = quest.Want<int64_t>("to");
      mid = quest.Want<int64_t>("mid");
      fresh = duplicatedFilter.CheckP2PMessage(from, mid);
      break;
    case MessageCategories::GroupMessageType:
      to = quest.Want<int64_t>("gid");
      from = quest.Want<int64_t>("from");
      mid = quest.Want<int64_t>("mid");
      // Group and room checks include the target as well as the sender, so equal message ids in
      // two different groups are told apart.
      fresh = duplicatedFilter.CheckGroupMessage(to, from, mid);
      break;
    case MessageCategories::RoomMessageType:
      from = quest.Want<int64_t>("from");
      to = quest.Want<int64_t>("rid");
      mid = quest.Want<int64_t>("mid");
      fresh = duplicatedFilter.CheckRoomMessage(to, from, mid);
      break;
    case MessageCategories::BroadcastMessageType:
      from = quest.Want<int64_t>("from");
      mid = quest.Want<int64_t>("mid");
      fresh = duplicatedFilter.CheckBroadcastMessage(from, mid);
      break;
  }
  // A repeated push ends here, answered but not delivered again.
  if (!fresh) return;
  std::shared_ptr<RTMMessage> message = BuildRTMMessage(quest, from, to, mid);
  // Null comes from a chat message whose translation could not be read; that failure has been
  // recorded already.
  if (!message) return;
  // The category's number picks the row and KindIndex the column, so the table must keep the
  // enum's order. A file sent to a group lands on PushGroupFile and its callback.
  const PushTarget& target = kPushTable[static_cast<int>(category)][KindIndex(message->messageType)];
  ((*p).*(target.operation))(message);
  PostCallback(p, target.callback, message);
}

// Which body field is filled depends on the type: text for commands and chat, a FileInfo for
// files, and either bytes or text for the rest.
std::shared_ptr<RTMMessage> RTMMasterProcessor::BuildRTMMessage(const proto::Quest& quest, int64_t from, int64_t to,
                                                                int64_t mid) {
  auto message = std::make_shared<RTMMessage>();
  message->fromUid = from;
  message->toId = to;
  message->messageId = mid;
  message->messageType = quest.Want<uint8_t>("mtype");
  message->attrs = quest.Want<std::string>("attrs");
  message->modifiedTime = quest.Want<int64_t>("mtime");
  const int type = message->messageType;
  if (type == MessageTypes::Cmd) {
    message->stringMessage = quest.Want<std::string>("msg");
  } else if (type == MessageTypes::Chat) {
    message->translatedInfo = ProcessChatMessage(quest);
    if (!message->translatedInfo) return nullptr;
    const TranslatedInfo& t = *message->translatedInfo;
    // Prefers the translation and falls back to the source: "hello" with an empty target shows
    // "hello". Both can be dereferenced because ProcessChatMessage sets all four texts, empty when
    // missing.
    message->stringMessage = !t.targetText->empty() ? *t.targetText : *t.sourceText;
  } else if (MessageTypes::IsFile(type)) {
    message->stringMessage = quest.Want<std::string>("msg");
    // Must follow the reading of both "msg" and "attrs", since it parses those texts and may
    // replace or clear them.
    RTMClient::BuildFileInfo(*message, errorRecorder.load());
  } else {
    const common::Value& msg = quest.Want("msg");
    if (RTMClient::CheckBinaryType(&msg)) {
      const auto bytes = msg.AsBytes();
      // Copied so that the message owns its bytes and does not depend on the quest's lifetime.
      message->binaryMessage = std::vector<uint8_t>(bytes.begin(), bytes.end());
    } else {
      message->stringMessage = common::ConvertTo<std::string>(msg);
    }
  }
  return message;
}

// Any standard exception becomes a recorded error and a null result, so a malformed chat body
// drops that one message instead of failing the handler.
std::shared_ptr<TranslatedInfo> RTMMasterProcessor::ProcessChatMessage(const proto::Quest& quest) {
  try {
    const common::Value& msg = quest.Want("msg");
    if (!msg.IsMap()) throw std::invalid_argument(std::string("\"msg\" of kind ") + msg.KindName() + " is not a map");
    const common::ValueMap& map = msg.AsMap();
    auto info = std::make_shared<TranslatedInfo>();
    info->sourceLanguage = TranslationText(map, "source");
    info->targetLanguage = TranslationText(map, "target");
    info->sourceText = TranslationText(map, "sourceText");
    info->targetText = TranslationText(map, "targetText");
    return info;
  } catch (const std::exception& e) {
    if (const auto recorder = errorRecorder.load()) recorder->RecordError("ProcessChatMessage failed.", e);
    return nullptr;
  }
}

}  // namespace com::tdnn::rtm
