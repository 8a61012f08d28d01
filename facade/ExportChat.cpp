// The chat facade ChatProxy with its two echo classes, the chat data types of
// com.tdnn.rtm with their text forms, their collections and delegates. The
// chat client itself and file information stay opaque.
#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "facade/Exports.h"
#include "facade/ListBinder.h"
#include "luabind/ClassBuilder.h"
#include "net/chat/ChatProxy.h"
#include "net/chat/RTMClient.h"
#include "net/chat/RTMMessage.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;
using cobalt::lua::Defaults;
using namespace com::tdnn::rtm;

namespace {

std::string Text(const std::optional<std::string>& value) { return value ? *value : "null"; }

std::string BaseText(const BaseMessage& m) {
  return fmt::format("messageType={}, stringMessage={}, binaryMessage={}, attrs={}, modifiedTime={}", m.messageType,
                     Text(m.stringMessage),
                     m.binaryMessage ? fmt::format("{} bytes", m.binaryMessage->size()) : std::string("null"),
                     Text(m.attrs), m.modifiedTime);
}

std::string MessageText(const RTMMessage& m) {
  return fmt::format("fromUid={}, toId={}, messageId={}, {}", m.fromUid, m.toId, m.messageId, BaseText(m));
}

// The fields every message class shows.
template <typename X, typename C>
void BaseFields(C& c) {
  c.template Field<&X::messageType>("messageType")
      .template Field<&X::stringMessage>("stringMessage")
      .template Field<&X::binaryMessage>("binaryMessage")
      .template Field<&X::attrs>("attrs")
      .template Field<&X::modifiedTime>("modifiedTime")
      .template Field<&X::fileInfo>("fileInfo");
}

template <typename X, typename C>
void MessageFields(C& c) {
  BaseFields<X>(c);
  c.template Field<&X::fromUid>("fromUid")
      .template Field<&X::toId>("toId")
      .template Field<&X::messageId>("messageId")
      .template Field<&X::translatedInfo>("translatedInfo");
}

// Dictionary<long, HistoryMessage> with the language library's members.
struct MessageMapMembers {
  using Map = HistoryMessageMap;
  using Value = std::shared_ptr<HistoryMessage>;
  static int Count(const Map& m) { return static_cast<int>(m.size()); }
  static bool ContainsKey(const Map& m, int64_t key) { return m.count(key) != 0; }
  static void Add(Map& m, int64_t key, Value v) {
    if (!m.emplace(key, std::move(v)).second) throw std::invalid_argument(fmt::format("key {} already present", key));
  }
  static bool Remove(Map& m, int64_t key) { return m.erase(key) != 0; }
  static void Clear(Map& m) { m.clear(); }
  static Value Get(const Map& m, int64_t key) {
    const auto it = m.find(key);
    if (it == m.end()) throw std::out_of_range(fmt::format("key {} not present", key));
    return it->second;
  }
  static void Set(Map& m, int64_t key, Value v) { m[key] = std::move(v); }
  static std::vector<int64_t> Keys(const Map& m) {
    std::vector<int64_t> keys;
    keys.reserve(m.size());
    for (const auto& entry : m) keys.push_back(entry.first);
    return keys;
  }
  static Map ToTable(const Map& m) { return m; }
};

}  // namespace

void ExportChat(BinderTable& b) {
  b.StaticClass<ChatProxy>("ChatProxy", [](auto& c) {
    using P = ChatProxy;
    c.template Constructor<>()
        .template Method<&P::Login>("Login", Defaults(false, 0))
        .template Method<static_cast<void (*)(bool)>(&P::Close)>("Close")
        .template Method<static_cast<void (*)(bool, bool)>(&P::Close)>("Close")
        .template Method<&P::Clean>("Clean")
        .template Method<&P::GetUnread>("GetUnread", Defaults(0))
        .template Method<&P::ClearUnread>("ClearUnread")
        .template Method<&P::GetHistory>("GetHistory", Defaults(0, 0))
        .template Method<&P::GetHistoryByMessageId>("GetHistoryByMessageId", Defaults(0, 0))
        .template Method<&P::GetHistoryByStringMessageId>("GetHistoryByStringMessageId", Defaults(0, 0))
        .template Method<&P::GetChatCount>("GetChatCount", Defaults(0))
        .template Method<&P::Translate>("Translate")
        .template Method<&P::DataGet>("DataGet", Defaults(0))
        .template Method<&P::DataSet>("DataSet")
        .template Method<&P::EnterRoom>("EnterRoom", Defaults(0))
        .template Method<&P::EnterRooms>("EnterRooms", Defaults(0))
        .template Method<[](const std::vector<uint8_t>& data, int32_t timeOut) {
          ChatProxy::EnterRoomsForByte(data, timeOut);
        }>("EnterRoomsForByte", Defaults(0))
        .template Method<&P::LeaveRoom>("LeaveRoom")
        .template Method<&P::GetUserRoomLastMessage>("GetUserRoomLastMessage", Defaults(0))
        .template Method<&P::GetP2PConversationList>("GetP2PConversationList", Defaults(int64_t{0}, 0))
        .template Method<&P::GetGroupConversationList>("GetGroupConversationList", Defaults(int64_t{0}, 0))
        .template Method<&P::RemoveSession>("RemoveSession")
        .template Method<&P::GetClient>("GetClient")
        .template Method<&P::OnThreadTestCallBack>("OnThreadTestCallBack");
  });
  b.Class<ChatProxy::HistoryOtherParam>("ChatProxy.HistoryOtherParam", [](auto& c) {
    using P = ChatProxy::HistoryOtherParam;
    c.template Constructor<int32_t, int64_t, int32_t, int64_t, int32_t>()
        .template Field<&P::m_type>("m_type")
        .template Field<&P::m_xid>("m_xid")
        .template Field<&P::m_sendCount>("m_sendCount")
        .template Field<&P::m_sendLastId>("m_sendLastId")
        .template Field<&P::m_mark>("m_mark");
  });
  b.Class<ChatProxy::HistoryByMessageIdOtherParam>("ChatProxy.HistoryByMessageIdOtherParam", [](auto& c) {
    using P = ChatProxy::HistoryByMessageIdOtherParam;
    c.template Constructor<int32_t, int64_t, int32_t, int64_t, int32_t>()
        .template Field<&P::m_type>("m_type")
        .template Field<&P::m_xid>("m_xid")
        .template Field<&P::m_sendCount>("m_sendCount")
        .template Field<&P::m_sendMessageId>("m_sendMessageId")
        .template Field<&P::m_mark>("m_mark");
  });

  b.Class<BaseMessage>("com.tdnn.rtm.BaseMessage", [](auto& c) {
    c.template Constructor<>();
    BaseFields<BaseMessage>(c);
    c.template SelfMethod<[](const BaseMessage& m) { return "BaseMessage{" + BaseText(m) + "}"; }>("ToString");
  });
  b.Class<RTMMessage>("com.tdnn.rtm.RTMMessage", [](auto& c) {
    c.template Constructor<>();
    MessageFields<RTMMessage>(c);
    c.template SelfMethod<[](const RTMMessage& m) { return "RTMMessage{" + MessageText(m) + "}"; }>("ToString");
  });
  b.Class<HistoryMessage>("com.tdnn.rtm.HistoryMessage", [](auto& c) {
    c.template Constructor<>();
    MessageFields<HistoryMessage>(c);
    c.template Field<&HistoryMessage::cursorId>("cursorId")
        .template SelfMethod<[](const HistoryMessage& m) {
          return fmt::format("HistoryMessage{{cursorId={}, {}}}", m.cursorId, MessageText(m));
        }>("ToString");
  });
  b.Class<Conversation>("com.tdnn.rtm.Conversation", [](auto& c) {
    c.template Constructor<>()
        .template Field<&Conversation::id>("id")
        .template Field<&Conversation::conversationType>("conversationType")
        .template Field<&Conversation::unreadCount>("unreadCount")
        .template Field<&Conversation::lastMessage>("lastMessage")
        .template SelfMethod<[](const Conversation& m) {
          return fmt::format("Conversation{{id={}, conversationType={}, unreadCount={}, lastMessage={}}}", m.id,
                             static_cast<int32_t>(m.conversationType), m.unreadCount,
                             m.lastMessage ? "HistoryMessage{" + MessageText(*m.lastMessage) + "}" : "null");
        }>("ToString");
  });
  b.Class<TranslatedInfo>("com.tdnn.rtm.TranslatedInfo", [](auto& c) {
    c.template Constructor<>()
        .template Field<&TranslatedInfo::sourceLanguage>("sourceLanguage")
        .template Field<&TranslatedInfo::targetLanguage>("targetLanguage")
        .template Field<&TranslatedInfo::sourceText>("sourceText")
        .template Field<&TranslatedInfo::targetText>("targetText")
        .template SelfMethod<[](const TranslatedInfo& t) {
          return fmt::format("TranslatedInfo{{sourceLanguage={}, targetLanguage={}, sourceText={}, targetText={}}}",
                             Text(t.sourceLanguage), Text(t.targetLanguage), Text(t.sourceText), Text(t.targetText));
        }>("ToString");
  });

  AddList<std::shared_ptr<HistoryMessage>>(b, "System.Collections.Generic.List_com_tdnn_rtm_HistoryMessage");
  AddList<std::shared_ptr<Conversation>>(b, "System.Collections.Generic.List_com_tdnn_rtm_Conversation");
  b.Class<HistoryMessageMap>("System.Collections.Generic.Dictionary_long_com_tdnn_rtm_HistoryMessage", [](auto& c) {
    using M = MessageMapMembers;
    c.template Constructor<>()
        .template Getter<&M::Count>("Count")
        .template SelfMethod<&M::ContainsKey>("ContainsKey")
        .template SelfMethod<&M::Add>("Add")
        .template SelfMethod<&M::Remove>("Remove")
        .template SelfMethod<&M::Clear>("Clear")
        .template SelfMethod<&M::Keys>("Keys")
        .template SelfMethod<&M::ToTable>("ToTable")
        .template Indexer<&M::Get, &M::Set>();
  });

  b.Delegate<bool(std::shared_ptr<HistoryMessage>)>("System.Predicate_com_tdnn_rtm_HistoryMessage");
  b.Delegate<void(std::shared_ptr<HistoryMessage>)>("System.Action_com_tdnn_rtm_HistoryMessage");
  b.Delegate<int(std::shared_ptr<HistoryMessage>, std::shared_ptr<HistoryMessage>)>(
      "System.Comparison_com_tdnn_rtm_HistoryMessage");
  b.Delegate<bool(std::shared_ptr<Conversation>)>("System.Predicate_com_tdnn_rtm_Conversation");
  b.Delegate<void(std::shared_ptr<Conversation>)>("System.Action_com_tdnn_rtm_Conversation");
  b.Delegate<int(std::shared_ptr<Conversation>, std::shared_ptr<Conversation>)>(
      "System.Comparison_com_tdnn_rtm_Conversation");
}

}  // namespace Lumora::GameFramework::LuaExport
