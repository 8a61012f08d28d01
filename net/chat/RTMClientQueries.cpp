// RTMClient: the twenty-one queries, their shortcuts and the decoding of their answers.
//
// Every query sends one two-way quest and hands the decoded answer to its callback; a failure
// of any kind (an error answer, an RPC error, an undecodable answer) calls it once with the
// failure results and the code. Results are decoded first and delivered outside the decoding
// step, so that a callback's own exception is not taken for an undecodable answer.
#include "net/chat/RTMClient.h"

#include <stdexcept>

#include "engine/Log.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/RpcErrorCode.h"
#include "net/rpc/WebSocketClient.h"

namespace com::tdnn::rtm {

// The type numbers that the six chat history shortcuts pass as their mtypes filter. The chat count
// shortcuts use newChatMTypes instead, so a count covers type 30 only, while the matching history
// call also asks for 32, 40, 41, 42 and 50.
const std::vector<uint8_t> RTMClient::chatMTypes = {30, 32, 40, 41, 42, 50};
const std::vector<uint8_t> RTMClient::newChatMTypes = {30};

namespace {

using common::ConvertTo;
using common::Value;
using common::ValueList;

// Checked access to a row of an answer. A short row must end as a caught exception, because plain
// indexing past the end of a vector is undefined. With a row of 7 elements, At(row, 7) throws "row
// element 7 of 7", and the query turns that into InvalidPackage. The returned reference points
// into the row, so it is good only as long as the answer is.
const Value& At(const ValueList& row, size_t i) {
  if (i >= row.size()) {
    throw std::out_of_range("row element " + std::to_string(i) + " of " + std::to_string(row.size()));
  }
  return row[i];
}

// Wraps each type in a Value of its own, so the parameter goes out as a list of numbers. An empty
// input gives an empty list, which is still sent; only an mtypes without a value leaves the
// parameter out.
common::ValueList U8List(const std::vector<uint8_t>& types) {
  common::ValueList list;
  list.reserve(types.size());
  for (const uint8_t t : types) list.push_back(Value(t));
  return list;
}

// The same for 64-bit ids. Order and duplicates are kept as the caller gave them.
template <typename Ids>
common::ValueList I64List(const Ids& ids) {
  common::ValueList list;
  list.reserve(ids.size());
  for (const int64_t id : ids) list.push_back(Value(id));
  return list;
}

// Converts a whole answer list or throws. The result is returned only after the last element has
// converted, so a caller never sees a half-filled list; GetUnread depends on this when it passes
// on what it managed to read.
template <typename T>
std::shared_ptr<std::vector<T>> ListOf(const Value& value) {
  auto out = std::make_shared<std::vector<T>>();
  const ValueList& list = value.AsList();
  out->reserve(list.size());
  for (const Value& v : list) out->push_back(ConvertTo<T>(v));
  return out;
}

// [1], [2], [3], [5], [6], [7] of a row into the message; the body is bytes or text, never null.
void ReadRowBody(const ValueList& row, HistoryMessage& m) {
  // Elements 0 and 4 are left to the callers: each reads the cursor id itself, and only
  // BuildHistoryMessageResult looks at element 4. A row needs at least 8 elements to get through
  // here, or At throws. toId is not set here either, since it depends on the kind of query.
  m.fromUid = ConvertTo<int64_t>(At(row, 1));
  m.messageType = ConvertTo<uint8_t>(At(row, 2));
  m.messageId = ConvertTo<int64_t>(At(row, 3));
  const Value& body = At(row, 5);
  // Exactly one of the two body fields is filled, chosen by the type of the value that arrived and
  // not by messageType.
  if (RTMClient::CheckBinaryType(&body)) {
    const auto bytes = body.AsBytes();
    m.binaryMessage = std::vector<uint8_t>(bytes.begin(), bytes.end());
  } else {
    m.stringMessage = ConvertTo<std::string>(body);
  }
  m.attrs = ConvertTo<std::string>(At(row, 6));
  m.modifiedTime = ConvertTo<int64_t>(At(row, 7));
  // Kept last, so that the body, attrs and type are already in the message when the file details
  // are built from it. toId may still be unset at this point, as BuildRoomLastMessages fills it in
  // afterwards.
  if (MessageTypes::IsFile(m.messageType)) RTMClient::BuildFileInfo(m, RTMConfig::errorRecorder);
}

// Quest parameters that the history forms share after their id.
void HistoryParams(proto::Quest& quest, bool byMessageId, bool desc, int count, int64_t messageIdOrLastId,
                   int64_t beginMsec, int64_t endMsec, const RTMClient::MTypes& mtypes) {
  // One id argument serves two kinds of paging: the ByMessageId forms send it as "mid", the others
  // as "lastid". The two are never sent together.
  quest.Param("desc", desc);
  quest.Param("num", static_cast<int32_t>(count));
  if (byMessageId) quest.Param("mid", messageIdOrLastId);
  quest.Param("begin", beginMsec);
  quest.Param("end", endMsec);
  if (!byMessageId) quest.Param("lastid", messageIdOrLastId);
  if (mtypes) quest.Param("mtypes", U8List(*mtypes));
}

// The answer step of a query: a failure or a missing answer goes to fail,
// a present answer to read.
template <typename Fail, typename Read>
AnswerDelegate AnswerStep(Fail fail, Read read) {
  // Both handlers are moved into the returned delegate, which outlives the query method that built
  // it. They must therefore own what they use and capture by value, as the callers in this file
  // do.
  return [fail = std::move(fail), read = std::move(read)](std::shared_ptr<proto::Answer> answer, int errorCode) {
    if (errorCode != 0 || !answer) {
      // An error code wins over a missing answer. A null answer that comes with code 0 would
      // otherwise look like success, so it is reported as InvalidPackage and read can rely on
      // having an answer to dereference.
      fail(errorCode != 0 ? errorCode : RpcErrorCode::InvalidPackage);
      return;
    }
    read(*answer);
  };
}

}  // namespace

// ---- sending ----------------------------------------------------------------------------------------

bool RTMClient::SendQuery(proto::Quest& quest, AnswerDelegate answerStep, const std::function<void(int32_t)>& onFailure,
                          int timeout) {
  // The gate is copied under the lock and used after it is released. The copy keeps the connection
  // object alive if the client drops its own pointer meanwhile, and sending without the lock means
  // that a callback run from SendQuest can call back into the client without blocking on
  // interLocker.
  std::shared_ptr<WebSocketClient> gate;
  {
    std::lock_guard lock(interLocker);
    if (status == ClientStatus::Connected) gate = rtmGate;
  }
  if (gate) {
    // A refused quest has been reported to the answer step by the gate already.
    return gate->SendQuest(quest, std::move(answerStep), timeout);
  }
  // Reached only when there was no connected gate. The answer step is dropped unused here, so
  // onFailure is the only path to the callback and it can't fire twice. With the setting off, the
  // false return is the caller's only sign of the failure.
  if (RTMConfig::triggerCallbackIfAsyncMethodReturnFalse && onFailure) {
    // The handler is captured by value because the reference parameter may be gone by the time the
    // task runs.
    ClientEngine::RunTask([onFailure] { onFailure(RpcErrorCode::InvalidConnection); });
  }
  return false;
}

// ---- history ----------------------------------------------------------------------------------------

HistoryMessageResult RTMClient::BuildHistoryMessageResult(int64_t toId, const proto::Answer& answer) {
  HistoryMessageResult result;
  (void)answer.Want<int32_t>("num");  // required, then replaced by the rows kept
  // The cursor and the time range come from the answer and not from the rows kept, so a caller
  // that pages with lastCursorId moves on even when rows at the end were skipped.
  result.lastCursorId = answer.Want<int64_t>("lastid");
  result.beginMsec = answer.Want<int64_t>("begin");
  result.endMsec = answer.Want<int64_t>("end");
  const ValueList& rows = answer.Want("msgs").AsList();
  auto messages = std::make_shared<HistoryMessageList>();
  messages->reserve(rows.size());
  for (const Value& element : rows) {
    const ValueList& row = element.AsList();
    const int64_t cursorId = ConvertTo<int64_t>(At(row, 0));
    // Rows with a true element 4 are left out. The cursor is converted before this test, so a bad
    // element 0 fails the whole answer even in a row that would be skipped, while elements 5 to 7
    // of a skipped row are never looked at.
    if (ConvertTo<bool>(At(row, 4))) continue;
    auto m = std::make_shared<HistoryMessage>();
    m->cursorId = cursorId;
    m->toId = toId;
    ReadRowBody(row, *m);
    messages->push_back(std::move(m));
  }
  // Counts what is delivered: three rows of which one is skipped give a count of 2, whatever "num"
  // said.
  result.count = static_cast<int32_t>(messages->size());
  result.messages = std::move(messages);
  return result;
}

// In a P2P history row the sender is a direction mark, 1 or 2, and not a user id. With ownUid 100
// and peerUid 200, a mark of 1 becomes from 100 to 200 and a mark of 2 becomes from 200 to 100. It
// must run exactly once per result, because a real uid of 1 or 2 written by the first pass would
// be taken for a mark by a second.
void RTMClient::AdjustP2PDirection(HistoryMessageResult& result, int64_t ownUid, int64_t peerUid) {
  if (!result.messages) return;
  for (const auto& m : *result.messages) {
    if (m->fromUid == 1) {
      m->fromUid = ownUid;
      m->toId = peerUid;
    } else if (m->fromUid == 2) {
      m->fromUid = peerUid;
      m->toId = ownUid;
    } else {
      // Any other sender is kept as it came, with no receiver.
      m->toId = 0;
    }
  }
}

// Common body of the six history queries. idKey names the parameter that carries the group, room
// or peer id, byMessageId picks the paging parameter, and p2p turns on the rewriting of senders
// and receivers.
bool RTMClient::HistoryQuery(const char* method, const char* idKey, bool byMessageId, bool p2p,
                             HistoryMessageDelegate callback, int64_t id, bool desc, int count,
                             int64_t messageIdOrLastId, int64_t beginMsec, int64_t endMsec, const MTypes& mtypes,
                             int timeout) {
  proto::Quest quest(method);
  quest.Param(idKey, id);
  HistoryParams(quest, byMessageId, desc, count, messageIdOrLastId, beginMsec, endMsec, mtypes);
  // Captures the callback by value because it is copied into the answer step, into the decoding
  // lambda and into SendQuery's failure handler. An empty callback is allowed: the quest is still
  // sent and the outcome is dropped.
  const auto fail = [callback](int32_t code) {
    if (callback) callback(0, 0, 0, 0, nullptr, code);
  };
  // The comparison goes through string_view to compare the text; comparing two const char pointers
  // would compare addresses. Only this one method logs its undecodable answers.
  const bool logFailure = std::string_view(method) == "getgroupmsg";
  // Read when the query is sent, so the answer is decoded for the user who asked even if uid
  // changes in between. It also means the lambda below captures no this, and a late answer does
  // not touch the client object; keep it that way when adding to the capture list.
  const int64_t ownUid = uid;
  return SendQuery(
      quest,
      AnswerStep(fail, [callback, fail, id, p2p, logFailure, ownUid](const proto::Answer& answer) {
        HistoryMessageResult result;
        try {
          // For P2P the receiver starts as 0 and is filled in by the next step, since it differs
          // from row to row.
          result = BuildHistoryMessageResult(p2p ? 0 : id, answer);
          if (p2p) AdjustP2PDirection(result, ownUid, id);
        } catch (const std::exception& e) {
          if (logFailure) {
            engine::Debug::LogError("[RTM] GetGroupMessage BuildHistoryMessageResult failed. groupId=" +
                                    std::to_string(id) + ", answer=" + Value(answer.Payload()).DebugString() +
                                    ", ex=" + common::ExceptionFullText(e));
          }
          fail(RpcErrorCode::InvalidPackage);
          return;
        }
        if (callback) {
          callback(result.count, result.lastCursorId, result.beginMsec, result.endMsec, std::move(result.messages), 0);
        }
      }),
      fail, timeout);
}

// Mind the argument order: here lastId follows the time range, while the ByMessageId form takes
// messageId before it. HistoryQuery has a single slot for both, ahead of beginMsec. All of them
// are int64_t, so a swap would compile without complaint.
bool RTMClient::GetGroupMessage(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count,
                                int64_t beginMsec, int64_t endMsec, int64_t lastId, MTypes mtypes, int timeout) {
  return HistoryQuery("getgroupmsg", "gid", false, false, std::move(callback), groupId, desc, count, lastId, beginMsec,
                      endMsec, mtypes, timeout);
}

bool RTMClient::GetGroupMessageByMessageId(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count,
                                           int64_t messageId, int64_t beginMsec, int64_t endMsec, MTypes mtypes,
                                           int timeout) {
  return HistoryQuery("getgroupmsgbymessageid", "gid", true, false, std::move(callback), groupId, desc, count,
                      messageId, beginMsec, endMsec, mtypes, timeout);
}

bool RTMClient::GetRoomMessage(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count,
                               int64_t beginMsec, int64_t endMsec, int64_t lastId, MTypes mtypes, int timeout) {
  return HistoryQuery("getroommsg", "rid", false, false, std::move(callback), roomId, desc, count, lastId, beginMsec,
                      endMsec, mtypes, timeout);
}

bool RTMClient::GetRoomMessageByMessageId(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count,
                                          int64_t messageId, int64_t beginMsec, int64_t endMsec, MTypes mtypes,
                                          int timeout) {
  return HistoryQuery("getroommsgbymessageid", "rid", true, false, std::move(callback), roomId, desc, count, messageId,
                      beginMsec, endMsec, mtypes, timeout);
}

bool RTMClient::GetP2PMessage(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count,
                              int64_t beginMsec, int64_t endMsec, int64_t lastId, MTypes mtypes, int timeout) {
  return HistoryQuery("getp2pmsg", "ouid", false, true, std::move(callback), peerUid, desc, count, lastId, beginMsec,
                      endMsec, mtypes, timeout);
}

bool RTMClient::GetP2PMessageByMessageId(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count,
                                         int64_t messageId, int64_t beginMsec, int64_t endMsec, MTypes mtypes,
                                         int timeout) {
  return HistoryQuery("getp2pmsgbymessageid", "ouid", true, true, std::move(callback), peerUid, desc, count, messageId,
                      beginMsec, endMsec, mtypes, timeout);
}

// ---- counts -----------------------------------------------------------------------------------------

bool RTMClient::CountQuery(const char* method, const char* idKey, CountDelegate callback, int64_t id,
                           int64_t beginMsec, int64_t endMsec, const MTypes& mtypes, int timeout) {
  proto::Quest quest(method);
  quest.Param(idKey, id);
  quest.Param("begin", beginMsec);
  quest.Param("end", endMsec);
  if (mtypes) quest.Param("mtypes", U8List(*mtypes));
  const auto fail = [callback](int32_t code) {
    if (callback) callback(0, code);
  };
  return SendQuery(
      quest,
      AnswerStep(fail, [callback, fail](const proto::Answer& answer) {
        // Declared outside the try block so that the callback can be called after it. A missing or
        // unconvertible "count" is a failure and is not reported as a count of 0 with code 0.
        int32_t count = 0;
        try {
          count = answer.Want<int32_t>("count");
        } catch (const std::exception&) {
          fail(RpcErrorCode::InvalidPackage);
          return;
        }
        if (callback) callback(count, 0);
      }),
      fail, timeout);
}

bool RTMClient::GetGroupMessageCount(CountDelegate callback, int64_t groupId, int64_t beginMsec, int64_t endMsec,
                                     MTypes mtypes, int timeout) {
  return CountQuery("getgroupmsgcount", "gid", std::move(callback), groupId, beginMsec, endMsec, mtypes, timeout);
}

bool RTMClient::GetRoomMessageCount(CountDelegate callback, int64_t roomId, int64_t beginMsec, int64_t endMsec,
                                    MTypes mtypes, int timeout) {
  return CountQuery("getroommsgcount", "rid", std::move(callback), roomId, beginMsec, endMsec, mtypes, timeout);
}

bool RTMClient::GetP2PMessageCount(CountDelegate callback, int64_t peerUid, int64_t beginMsec, int64_t endMsec,
                                   MTypes mtypes, int timeout) {
  return CountQuery("getp2pmsgcount", "ouid", std::move(callback), peerUid, beginMsec, endMsec, mtypes, timeout);
}

// ---- unread, sessions, rooms, stored data -------------------------------------------------------------

bool RTMClient::GetUnread(UnreadDelegate callback, bool clear, int timeout) {
  proto::Quest quest("getunread");
  quest.Param("clear", clear);
  const auto fail = [callback](int32_t code) {
    if (callback) callback(nullptr, nullptr, code);
  };
  return SendQuery(
      quest,
      AnswerStep(fail, [callback](const proto::Answer& answer) {
        // Each list is assigned only once it is fully converted. If "p2p" is bad, both lists
        // arrive as null; if only "group" is bad, the P2P list is delivered together with the
        // InvalidPackage code. A callback must therefore check the code before it treats the
        // result as complete.
        std::shared_ptr<IdList> p2p, group;
        try {
          p2p = ListOf<int64_t>(answer.Want("p2p"));
          group = ListOf<int64_t>(answer.Want("group"));
        } catch (const std::exception&) {
          // What was read before the failure goes along.
          if (callback) callback(std::move(p2p), nullptr, RpcErrorCode::InvalidPackage);
          return;
        }
        if (callback) callback(std::move(p2p), std::move(group), 0);
      }),
      fail, timeout);
}

// Common body of the queries that return nothing but a code. It does not use AnswerStep, because
// the answer is never read: a null answer with code 0 counts as success here, while the queries
// that decode something report it as InvalidPackage.
bool RTMClient::DoneQuery(proto::Quest& quest, DoneDelegate callback, int timeout) {
  const auto fail = [callback](int32_t code) {
    if (callback) callback(code);
  };
  return SendQuery(
      quest,
      [callback](std::shared_ptr<proto::Answer>, int errorCode) {
        if (callback) callback(errorCode);
      },
      fail, timeout);
}

bool RTMClient::ClearUnread(DoneDelegate callback, int timeout) {
  proto::Quest quest("cleanunread");
  return DoneQuery(quest, std::move(callback), timeout);
}

bool RTMClient::RemoveSession(DoneDelegate callback, int64_t toUid, bool oneway, int timeout) {
  proto::Quest quest("removesession");
  quest.Param("to", toUid);
  quest.Param("oneway", oneway);
  return DoneQuery(quest, std::move(callback), timeout);
}

bool RTMClient::EnterRoom(DoneDelegate callback, int64_t roomId, int timeout) {
  proto::Quest quest("enterroom");
  quest.Param("rid", roomId);
  return DoneQuery(quest, std::move(callback), timeout);
}

bool RTMClient::EnterRooms(DoneDelegate callback, const std::set<int64_t>& roomIds, int timeout) {
  // The temporary vector selects the overload below, so this does not call itself. Coming from a
  // set, the ids go out in ascending order and without duplicates.
  return EnterRooms(std::move(callback), std::vector<int64_t>(roomIds.begin(), roomIds.end()), timeout);
}

bool RTMClient::EnterRooms(DoneDelegate callback, const std::vector<int64_t>& roomIds, int timeout) {
  proto::Quest quest("enterrooms");
  // The ids are sent as given; duplicates are not removed in this overload.
  quest.Param("rids", I64List(roomIds));
  return DoneQuery(quest, std::move(callback), timeout);
}

bool RTMClient::LeaveRoom(DoneDelegate callback, int64_t roomId, int timeout) {
  proto::Quest quest("leaveroom");
  quest.Param("rid", roomId);
  return DoneQuery(quest, std::move(callback), timeout);
}

bool RTMClient::DataSet(DoneDelegate callback, const std::string& key, const std::string& value, int timeout) {
  proto::Quest quest("dataset");
  quest.Param("key", key);
  quest.Param("val", value);
  return DoneQuery(quest, std::move(callback), timeout);
}

bool RTMClient::DataGet(DataGetDelegate callback, const std::string& key, int timeout) {
  proto::Quest quest("dataget");
  quest.Param("key", key);
  const auto fail = [callback](int32_t code) {
    if (callback) callback(std::nullopt, code);
  };
  return SendQuery(
      quest,
      AnswerStep(fail, [callback, fail](const proto::Answer& answer) {
        std::optional<std::string> value;
        try {
          // The default makes an answer without "val" a success: the callback gets nullopt with
          // code 0. A failure also delivers nullopt, but with a nonzero code, so the code is what
          // tells the two apart.
          value = answer.Get<std::optional<std::string>>("val", std::nullopt);
        } catch (const std::exception&) {
          fail(RpcErrorCode::InvalidPackage);
          return;
        }
        if (callback) callback(std::move(value), 0);
      }),
      fail, timeout);
}

// ---- conversations ------------------------------------------------------------------------------------

void RTMClient::BuildConversationList(const proto::Answer& answer, bool p2p, int64_t ownUid, ConversationList& out) {
  // Three parallel lists: entry i of "conversations", "unreads" and "msgs" describes the same
  // conversation. The rows set the length, so extra ids or counts are ignored, while a list that
  // is too short makes At throw.
  const ValueList& ids = answer.Want("conversations").AsList();
  const Value* unreads = answer.Payload().Find("unreads");
  const ValueList& rows = answer.Want("msgs").AsList();
  for (size_t i = 0; i < rows.size(); ++i) {
    auto conversation = std::make_shared<Conversation>();
    conversation->id = ConvertTo<int64_t>(At(ids, i));
    conversation->conversationType = p2p ? ConversationType::P2P : ConversationType::GROUP;
    // Tested inside the loop, so an answer with no rows is valid without "unreads" and gives an
    // empty list.
    if (!unreads) throw std::invalid_argument("\"unreads\" is missing");
    conversation->unreadCount = ConvertTo<int32_t>(At(unreads->AsList(), i));
    const ValueList& row = rows[i].AsList();
    auto m = std::make_shared<HistoryMessage>();
    m->cursorId = ConvertTo<int64_t>(At(row, 0));
    // A cursor of 0 means that there is no message to read. The remaining elements are not
    // touched, so such a row may hold just the one element, and lastMessage is then a message with
    // default fields and not a null pointer.
    if (m->cursorId != 0) {
      ReadRowBody(row, *m);
      if (!p2p) {
        m->toId = conversation->id;
      } else if (m->fromUid == 1) {
        m->fromUid = ownUid;
        m->toId = conversation->id;
      } else {
        m->fromUid = conversation->id;
        m->toId = ownUid;
      }
    }
    conversation->lastMessage = std::move(m);
    out.push_back(std::move(conversation));
  }
}

bool RTMClient::ConversationQuery(const char* method, bool p2p, ConversationDelegate callback, const MTypes& mTypes,
                                  int64_t startTime, int timeout) {
  proto::Quest quest(method);
  if (mTypes) quest.Param("mtypes", U8List(*mTypes));
  // A start time of 0 means no limit given, and the parameter is left out instead of being sent as
  // 0.
  if (startTime != 0) quest.Param("mtime", startTime);
  const auto fail = [callback](int32_t code) {
    if (callback) callback(nullptr, code);
  };
  // Taken at sending time for the same reason as in HistoryQuery; BuildConversationList needs it
  // to fill in the user's side of each P2P message.
  const int64_t ownUid = uid;
  return SendQuery(
      quest,
      AnswerStep(fail, [callback, fail, p2p, ownUid](const proto::Answer& answer) {
        // Filled in place, but a failure midway discards it: fail delivers null and not the
        // conversations decoded so far.
        auto list = std::make_shared<ConversationList>();
        try {
          BuildConversationList(answer, p2p, ownUid, *list);
        } catch (const std::exception&) {
          fail(RpcErrorCode::InvalidPackage);
          return;
        }
        if (callback) callback(std::move(list), 0);
      }),
      fail, timeout);
}

bool RTMClient::GetP2PConversationList(ConversationDelegate callback, MTypes mTypes, int64_t startTime, int timeout) {
  return ConversationQuery("getp2pconversationlist", true, std::move(callback), mTypes, startTime, timeout);
}

bool RTMClient::GetGroupConversationList(ConversationDelegate callback, MTypes mTypes, int64_t startTime,
                                         int timeout) {
  return ConversationQuery("getgroupconversationlist", false, std::move(callback), mTypes, startTime, timeout);
}

// ---- last message of each room ----------------------------------------------------------------------------

void RTMClient::BuildRoomLastMessages(const proto::Answer& answer, HistoryMessageMap& out) {
  for (const auto& [key, value] : answer.Want("rooms").AsMap()) {
    // The room id exists only as the map key; the row itself does not carry it.
    const int64_t roomId = ConvertTo<int64_t>(key);
    const ValueList& row = value.AsList();
    auto m = std::make_shared<HistoryMessage>();
    m->cursorId = ConvertTo<int64_t>(At(row, 0));
    // Every row must be a full one. Unlike in the conversation lists, a cursor of 0 is not treated
    // as an absent message.
    ReadRowBody(row, *m);
    m->toId = roomId;
    // Stored last, so a row that throws leaves no half-read message in the map. The rooms decoded
    // before it stay there, and GetUserRoomLastMessage delivers them with the error code.
    out[roomId] = std::move(m);
  }
}

bool RTMClient::GetUserRoomLastMessage(RoomMessageDelegate callback, std::optional<std::vector<int64_t>> mtypes,
                                       int timeout) {
  proto::Quest quest("getuserroomsandlastmsg");
  // The types are 64-bit integers in this query, unlike the uint8_t lists of the others, hence
  // I64List.
  if (mtypes) quest.Param("mtypes", I64List(*mtypes));
  const auto fail = [callback](int32_t code) {
    if (callback) callback(nullptr, code);
  };
  return SendQuery(
      quest,
      AnswerStep(fail, [callback](const proto::Answer& answer) {
        auto rooms = std::make_shared<HistoryMessageMap>();
        int32_t code = 0;
        try {
          BuildRoomLastMessages(answer, *rooms);
        } catch (const std::exception&) {
          code = RpcErrorCode::InvalidPackage;  // the rooms read so far go along
        }
        if (callback) callback(std::move(rooms), code);
      }),
      fail, timeout);
}

// ---- translation ------------------------------------------------------------------------------------------

std::string RTMClient::GetTranslatedLanguage(TranslateLanguage language) {
  // Indexed by the numeric value of the enum, so the order here must follow the order of
  // TranslateLanguage. A new language needs its name at the matching position or a case of its own
  // in the switch.
  static const char* const kNames[] = {"ar", "nl", "en", "fr", "de", "el", "id", "it", "ja", "ko", "no",
                                       "pl", "pt", "ru", "es", "sv", "tl", "th", "tr", "vi"};
  switch (language) {
    case TranslateLanguage::zh_cn: return "zh-CN";
    case TranslateLanguage::zh_tw: return "zh-TW";
    case TranslateLanguage::None: return "";
    default: break;
  }
  // The cast to size_t turns a negative value into a huge one, so a single comparison covers both
  // ends. There are 20 names: in the default case 2 gives "en", 19 gives "vi", and 20 or -5 gives
  // an empty string.
  const auto i = static_cast<size_t>(static_cast<int32_t>(language));
  return i < std::size(kNames) ? kNames[i] : "";
}

void RTMClient::BuildTranslatedInfo(const proto::Answer& answer, TranslatedInfo& out) {
  // The fields are read in this order and the first bad one throws. If "sourceText" is missing,
  // both languages are already set and both texts keep their defaults; Translate delivers the
  // object in that state with InvalidPackage.
  out.sourceLanguage = answer.Want<std::string>("source");
  out.targetLanguage = answer.Want<std::string>("target");
  out.sourceText = answer.Want<std::string>("sourceText");
  out.targetText = answer.Want<std::string>("targetText");
}

bool RTMClient::Translate(TranslateDelegate callback, const std::string& text, const std::string& destinationLanguage,
                          const std::string& sourceLanguage, TranslateType type, ProfanityType profanity,
                          int timeout) {
  proto::Quest quest("translate");
  quest.Param("text", text);
  quest.Param("dst", destinationLanguage);
  // An empty source language is left out of the quest. The empty name that GetTranslatedLanguage
  // returns for None can therefore be passed straight in.
  if (!sourceLanguage.empty()) quest.Param("src", sourceLanguage);
  // Everything other than Mail is sent as "chat".
  quest.Param("type", type == TranslateType::Mail ? "mail" : "chat");
  // There is no default case: a value outside these three sends no "profanity" parameter at all.
  switch (profanity) {
    case ProfanityType::Off: quest.Param("profanity", "off"); break;
    case ProfanityType::Stop: quest.Param("profanity", "stop"); break;
    case ProfanityType::Censor: quest.Param("profanity", "censor"); break;
  }
  const auto fail = [callback](int32_t code) {
    if (callback) callback(nullptr, code);
  };
  return SendQuery(
      quest,
      AnswerStep(fail, [callback](const proto::Answer& answer) {
        auto info = std::make_shared<TranslatedInfo>();
        int32_t code = 0;
        try {
          BuildTranslatedInfo(answer, *info);
        } catch (const std::exception&) {
          code = RpcErrorCode::InvalidPackage;  // the fields read so far go along
        }
        if (callback) callback(std::move(info), code);
      }),
      fail, timeout);
}

// ---- shortcuts ----------------------------------------------------------------------------------------------

bool RTMClient::GetGroupChat(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count, int64_t beginMsec,
                             int64_t endMsec, int64_t lastId, int timeout) {
  // The chat shortcuts only fix the type filter. Sending, decoding and failure handling are those
  // of the query they call, including the meaning of the return value.
  return GetGroupMessage(std::move(callback), groupId, desc, count, beginMsec, endMsec, lastId, chatMTypes, timeout);
}

bool RTMClient::GetRoomChat(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count, int64_t beginMsec,
                            int64_t endMsec, int64_t lastId, int timeout) {
  return GetRoomMessage(std::move(callback), roomId, desc, count, beginMsec, endMsec, lastId, chatMTypes, timeout);
}

bool RTMClient::GetP2PChat(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count, int64_t beginMsec,
                           int64_t endMsec, int64_t lastId, int timeout) {
  return GetP2PMessage(std::move(callback), peerUid, desc, count, beginMsec, endMsec, lastId, chatMTypes, timeout);
}

bool RTMClient::GetGroupChatByMessageId(HistoryMessageDelegate callback, int64_t groupId, bool desc, int count,
                                        int64_t messageId, int64_t beginMsec, int64_t endMsec, int timeout) {
  // messageId stays ahead of the time range here, matching the ByMessageId query and not
  // GetGroupChat above.
  return GetGroupMessageByMessageId(std::move(callback), groupId, desc, count, messageId, beginMsec, endMsec,
                                    chatMTypes, timeout);
}

bool RTMClient::GetRoomChatByMessageId(HistoryMessageDelegate callback, int64_t roomId, bool desc, int count,
                                       int64_t messageId, int64_t beginMsec, int64_t endMsec, int timeout) {
  return GetRoomMessageByMessageId(std::move(callback), roomId, desc, count, messageId, beginMsec, endMsec, chatMTypes,
                                   timeout);
}

bool RTMClient::GetP2PChatByMessageId(HistoryMessageDelegate callback, int64_t peerUid, bool desc, int count,
                                      int64_t messageId, int64_t beginMsec, int64_t endMsec, int timeout) {
  return GetP2PMessageByMessageId(std::move(callback), peerUid, desc, count, messageId, beginMsec, endMsec, chatMTypes,
                                  timeout);
}

bool RTMClient::GetGroupChatCount(CountDelegate callback, int64_t groupId, int64_t beginMsec, int64_t endMsec,
                                  int timeout) {
  // Counts with newChatMTypes, so the result can be smaller than the number of messages
  // GetGroupChat finds in the same time range.
  return GetGroupMessageCount(std::move(callback), groupId, beginMsec, endMsec, newChatMTypes, timeout);
}

bool RTMClient::GetRoomChatCount(CountDelegate callback, int64_t roomId, int64_t beginMsec, int64_t endMsec,
                                 int timeout) {
  return GetRoomMessageCount(std::move(callback), roomId, beginMsec, endMsec, newChatMTypes, timeout);
}

bool RTMClient::GetP2PChatCount(CountDelegate callback, int64_t peerUid, int64_t beginMsec, int64_t endMsec,
                                int timeout) {
  return GetP2PMessageCount(std::move(callback), peerUid, beginMsec, endMsec, newChatMTypes, timeout);
}

}  // namespace com::tdnn::rtm
