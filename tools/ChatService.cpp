#include "tools/ChatService.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

namespace chatgate {

namespace {

// ---- fields read from a peer: every one checked, a wrong one fails the quest ----

const Json* Field(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it == body.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void Wrong(const char* key, const char* want) {
  throw std::runtime_error(std::string("field \"") + key + "\" is not " + want);
}

int64_t AsInt(const Json& value, const char* key) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t{std::numeric_limits<int64_t>::max()}) {
    return static_cast<int64_t>(value.get<uint64_t>());
  }
  Wrong(key, "a 64-bit integer");
}

int64_t Int(const Json& body, const char* key) {
  const Json* value = Field(body, key);
  if (!value) Wrong(key, "given");
  return AsInt(*value, key);
}

int64_t Int(const Json& body, const char* key, int64_t otherwise) {
  const Json* value = Field(body, key);
  return value ? AsInt(*value, key) : otherwise;
}

bool Bool(const Json& body, const char* key, bool otherwise) {
  const Json* value = Field(body, key);
  if (!value) return otherwise;
  if (!value->is_boolean()) Wrong(key, "a boolean");
  return value->get<bool>();
}

std::string Text(const Json& body, const char* key, std::optional<std::string> otherwise = std::nullopt) {
  const Json* value = Field(body, key);
  if (!value) {
    if (otherwise) return *otherwise;
    Wrong(key, "given");
  }
  if (!value->is_string()) Wrong(key, "text");
  return value->get<std::string>();
}

std::optional<std::set<int64_t>> IntSet(const Json& body, const char* key) {
  const Json* value = Field(body, key);
  if (!value) return std::nullopt;
  if (!value->is_array()) Wrong(key, "a list of integers");
  std::set<int64_t> out;
  for (const Json& item : *value) out.insert(AsInt(item, key));
  return out;
}

// A message body: text or bytes.
Json Body(const Json& body, const char* key) {
  const Json* value = Field(body, key);
  if (!value || !(value->is_string() || value->is_binary())) Wrong(key, "text or bytes");
  return *value;
}

int64_t NowMsec() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

enum class Kind { P2P, Group, Room };

struct Stored {
  int64_t cursor = 0;
  Kind kind = Kind::P2P;
  int64_t from = 0;
  int64_t to = 0;  // the peer's uid, the group or the room
  int64_t mid = 0;
  int64_t mtype = 0;
  Json msg;
  std::string attrs;
  int64_t mtime = 0;
};

struct Connection {
  int64_t uid = 0;
  bool loggedIn = false;
  std::set<int64_t> rooms;
};

}  // namespace

struct ChatService::State {
  ChatGate& gate;
  ServiceOptions options;
  mutable std::mutex mutex;  // the handlers run on the gate's thread, the counts are read anywhere
  std::deque<Stored> history;  // oldest first
  int64_t nextCursor = 1;
  std::map<int, Connection> connections;
  std::map<int64_t, int64_t> readMarks;  // uid: the newest cursor it has read
  std::map<std::pair<int64_t, int64_t>, int64_t> removed;  // (uid, peer): a session removed up to a cursor
  std::map<std::pair<int64_t, std::string>, std::string> data;

  State(ChatGate& g, ServiceOptions o) : gate(g), options(o) {}

  int64_t Uid(int connection) {
    const auto it = connections.find(connection);
    return it == connections.end() ? 0 : it->second.uid;
  }

  Connection& LoggedIn(int connection) {
    const auto it = connections.find(connection);
    if (it == connections.end() || !it->second.loggedIn) throw std::runtime_error("not logged in");
    return it->second;
  }

  int64_t OldestCursor() const { return history.empty() ? nextCursor : history.front().cursor; }

  void Keep(Stored message) {
    message.cursor = nextCursor++;
    history.push_back(std::move(message));
    if (history.size() > options.historyLimit) {
      history.pop_front();
      // Marks of forgotten messages say nothing any more.
      const int64_t oldest = OldestCursor();
      std::erase_if(readMarks, [oldest](const auto& entry) { return entry.second < oldest; });
      std::erase_if(removed, [oldest](const auto& entry) { return entry.second < oldest; });
    }
  }

  // ---- what a user sees ----

  bool InConversation(const Stored& m, Kind kind, int64_t viewer, int64_t id) const {
    if (m.kind != kind) return false;
    if (kind == Kind::P2P) return (m.from == viewer && m.to == id) || (m.from == id && m.to == viewer);
    return m.to == id;
  }

  bool IsMember(int64_t viewer, int64_t group) const {
    return std::any_of(history.begin(), history.end(),
                       [&](const Stored& m) { return m.kind == Kind::Group && m.to == group && m.from == viewer; });
  }

  bool Unread(const Stored& m, int64_t viewer) const {
    if (m.from == viewer) return false;
    const auto mark = readMarks.find(viewer);
    return mark == readMarks.end() || m.cursor > mark->second;
  }

  bool Hidden(const Stored& m, int64_t viewer) const {
    if (m.kind != Kind::P2P) return false;
    const int64_t peer = m.from == viewer ? m.to : m.from;
    const auto it = removed.find({viewer, peer});
    return it != removed.end() && m.cursor <= it->second;
  }

  // A row as the history answers carry it: for P2P, [1] is 1 for the viewer's own, 2 for the peer's.
  static Json Row(const Stored& m, Kind kind, int64_t viewer) {
    const int64_t from = kind == Kind::P2P ? (m.from == viewer ? 1 : 2) : m.from;
    return Json::array({m.cursor, from, m.mtype, m.mid, false, m.msg, m.attrs, m.mtime});
  }

  static bool Passes(const Stored& m, const std::optional<std::set<int64_t>>& mtypes, int64_t begin, int64_t end) {
    if (mtypes && !mtypes->count(m.mtype)) return false;
    if (begin > 0 && m.mtime < begin) return false;
    if (end > 0 && m.mtime > end) return false;
    return true;
  }

  Reply History(const Packet& quest, Kind kind, const char* idKey, bool byMessageId) {
    const Json& body = quest.body;
    const int64_t viewer = Uid(quest.connection);
    const int64_t id = Int(body, idKey);
    const bool desc = Bool(body, "desc", true);
    const int64_t num = std::clamp<int64_t>(Int(body, "num", 10), 0, static_cast<int64_t>(options.historyLimit));
    const int64_t begin = Int(body, "begin", 0);
    const int64_t end = Int(body, "end", 0);
    const auto mtypes = IntSet(body, "mtypes");
    // Paging: after the row with that cursor, or after the message with that id.
    int64_t after = 0;
    if (byMessageId) {
      const int64_t mid = Int(body, "mid");
      for (const Stored& m : history) {
        if (m.mid == mid && InConversation(m, kind, viewer, id)) after = m.cursor;
      }
    } else {
      after = Int(body, "lastid", 0);
    }
    Json rows = Json::array();
    int64_t lastId = 0;
    int64_t first = std::numeric_limits<int64_t>::max();
    int64_t last = std::numeric_limits<int64_t>::min();
    const auto take = [&](const Stored& m) {
      if (static_cast<int64_t>(rows.size()) >= num) return false;
      if (after > 0 && (desc ? m.cursor >= after : m.cursor <= after)) return true;
      if (!InConversation(m, kind, viewer, id) || Hidden(m, viewer) || !Passes(m, mtypes, begin, end)) return true;
      rows.push_back(Row(m, kind, viewer));
      lastId = m.cursor;
      first = std::min(first, m.mtime);
      last = std::max(last, m.mtime);
      return true;
    };
    if (desc) {
      for (auto it = history.rbegin(); it != history.rend() && take(*it); ++it) {
      }
    } else {
      for (auto it = history.begin(); it != history.end() && take(*it); ++it) {
      }
    }
    const bool none = rows.empty();
    return Reply::Map({{"num", rows.size()},
                       {"lastid", lastId},
                       {"begin", none ? begin : first},
                       {"end", none ? end : last},
                       {"msgs", std::move(rows)}});
  }

  Reply Count(const Packet& quest, Kind kind, const char* idKey) {
    const Json& body = quest.body;
    const int64_t viewer = Uid(quest.connection);
    const int64_t id = Int(body, idKey);
    const int64_t begin = Int(body, "begin", 0);
    const int64_t end = Int(body, "end", 0);
    const auto mtypes = IntSet(body, "mtypes");
    const auto count = std::count_if(history.begin(), history.end(), [&](const Stored& m) {
      return InConversation(m, kind, viewer, id) && !Hidden(m, viewer) && Passes(m, mtypes, begin, end);
    });
    return Reply::Map({{"count", count}});
  }

  void MarkRead(int64_t viewer) {
    if (nextCursor > OldestCursor()) readMarks[viewer] = nextCursor - 1;
  }

  Reply GetUnread(const Packet& quest) {
    const int64_t viewer = Uid(quest.connection);
    const bool clear = Bool(quest.body, "clear", false);
    Json p2p = Json::array();
    Json group = Json::array();
    std::set<int64_t> seenPeers;
    std::set<int64_t> seenGroups;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
      const Stored& m = *it;
      if (!Unread(m, viewer)) continue;
      if (m.kind == Kind::P2P && m.to == viewer && !Hidden(m, viewer) && seenPeers.insert(m.from).second) {
        p2p.push_back(m.from);
      } else if (m.kind == Kind::Group && !seenGroups.count(m.to) && IsMember(viewer, m.to)) {
        seenGroups.insert(m.to);
        group.push_back(m.to);
      }
    }
    if (clear) MarkRead(viewer);
    return Reply::Map({{"p2p", std::move(p2p)}, {"group", std::move(group)}});
  }

  Reply Conversations(const Packet& quest, Kind kind) {
    const int64_t viewer = Uid(quest.connection);
    const auto mtypes = IntSet(quest.body, "mtypes");
    const int64_t since = Int(quest.body, "mtime", 0);
    Json ids = Json::array();
    Json unreads = Json::array();
    Json rows = Json::array();
    std::map<int64_t, size_t> at;  // conversation id: its index
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
      const Stored& m = *it;
      if (m.kind != kind || Hidden(m, viewer) || !Passes(m, mtypes, 0, 0)) continue;
      int64_t id = 0;
      if (kind == Kind::P2P) {
        if (m.from != viewer && m.to != viewer) continue;
        id = m.from == viewer ? m.to : m.from;
      } else {
        id = m.to;
        if (!at.count(id) && !IsMember(viewer, id)) continue;
      }
      auto found = at.find(id);
      if (found == at.end()) {
        if (since > 0 && m.mtime < since) continue;  // its newest message is older
        found = at.emplace(id, ids.size()).first;
        ids.push_back(id);
        unreads.push_back(0);
        rows.push_back(Row(m, kind, viewer));
      }
      if (Unread(m, viewer)) unreads[found->second] = unreads[found->second].get<int64_t>() + 1;
    }
    return Reply::Map({{"conversations", std::move(ids)}, {"unreads", std::move(unreads)}, {"msgs", std::move(rows)}});
  }

  Reply RoomsLastMessage(const Packet& quest) {
    const auto mtypes = IntSet(quest.body, "mtypes");
    const auto found = connections.find(quest.connection);
    Json rooms = Json::object();
    if (found != connections.end()) {
      for (auto it = history.rbegin(); it != history.rend(); ++it) {
        const Stored& m = *it;
        if (m.kind != Kind::Room || !found->second.rooms.count(m.to) || !Passes(m, mtypes, 0, 0)) continue;
        const std::string key = std::to_string(m.to);
        if (!rooms.contains(key)) rooms[key] = Row(m, Kind::Room, found->second.uid);
      }
    }
    return Reply::Map({{"rooms", std::move(rooms)}});
  }

  // ---- sending ----

  Reply Send(const Packet& quest, Kind kind) {
    const Json& body = quest.body;
    Connection& sender = LoggedIn(quest.connection);
    Stored m;
    m.kind = kind;
    m.from = sender.uid;
    m.to = Int(body, kind == Kind::P2P ? "to" : kind == Kind::Group ? "gid" : "rid");
    m.mid = Int(body, "mid");
    m.mtype = Int(body, "mtype");
    if (m.mtype < 0 || m.mtype > 255) Wrong("mtype", "a message type (0 to 255)");
    m.msg = Body(body, "msg");
    m.attrs = Text(body, "attrs", "");
    m.mtime = NowMsec();
    // A chat message (type 30) reaches a client with its translation map.
    Json pushed = m.msg;
    if (m.mtype == 30 && m.msg.is_string()) {
      pushed = {{"source", ""}, {"target", ""}, {"sourceText", m.msg}, {"targetText", ""}};
    }
    Json push{{"from", m.from}, {"mid", m.mid}, {"mtype", m.mtype}, {"msg", pushed}, {"attrs", m.attrs},
              {"mtime", m.mtime}};
    const char* method = "pushmsg";
    std::vector<int> to;
    switch (kind) {
      case Kind::P2P:
        push["to"] = m.to;
        for (const auto& [id, c] : connections) {
          if (c.loggedIn && c.uid == m.to && id != quest.connection) to.push_back(id);
        }
        break;
      case Kind::Group:
        method = "pushgroupmsg";
        push["gid"] = m.to;
        for (const auto& [id, c] : connections) {
          if (c.loggedIn && c.uid != m.from && IsMember(c.uid, m.to)) to.push_back(id);
        }
        break;
      case Kind::Room:
        method = "pushroommsg";
        push["rid"] = m.to;
        for (const auto& [id, c] : connections) {
          if (c.rooms.count(m.to) && id != quest.connection) to.push_back(id);
        }
        break;
    }
    const int64_t mtime = m.mtime;
    Keep(std::move(m));
    for (const int connection : to) gate.SendQuest(method, push, true, 0, connection);
    return Reply::Map({{"mtime", mtime}});
  }
};

ChatService::ChatService(ChatGate& gate, ServiceOptions options)
    : m_state(std::make_unique<State>(gate, options)) {
  State& s = *m_state;
  using Handler = std::function<Reply(State&, const Packet&)>;
  const auto on = [&gate, &s](const char* method, Handler handler) {
    gate.OnQuest(method, [&s, handler = std::move(handler)](const Packet& quest) -> std::optional<Reply> {
      std::lock_guard lock(s.mutex);
      return handler(s, quest);
    });
  };
  on("auth", [](State& st, const Packet& quest) {
    Int(quest.body, "pid");
    const int64_t uid = Int(quest.body, "uid");
    Text(quest.body, "token");
    Connection& c = st.connections[quest.connection];
    c.uid = uid;
    c.loggedIn = true;
    if (st.options.welcomePush) {
      // After the answer, which is queued first.
      const int connection = quest.connection;
      ChatGate& g = st.gate;
      g.After(std::chrono::milliseconds(50), [&g, uid, connection] {
        const Json push{{"from", 77},
                        {"to", uid},
                        {"mid", 1},
                        {"mtype", 30},
                        {"msg",
                         {{"source", "en"}, {"target", ""}, {"sourceText", "hello from the demo gate"}, {"targetText", ""}}},
                        {"attrs", ""},
                        {"mtime", 0}};
        g.SendQuest("pushmsg", push, true, 0, connection);
      });
    }
    return Reply::Map({{"ok", true}});
  });
  on("bye", [](State&, const Packet&) { return Reply::Map(Json::object()); });
  on("sendmsg", [](State& st, const Packet& q) { return st.Send(q, Kind::P2P); });
  on("sendgroupmsg", [](State& st, const Packet& q) { return st.Send(q, Kind::Group); });
  on("sendroommsg", [](State& st, const Packet& q) { return st.Send(q, Kind::Room); });
  on("getgroupmsg", [](State& st, const Packet& q) { return st.History(q, Kind::Group, "gid", false); });
  on("getgroupmsgbymessageid", [](State& st, const Packet& q) { return st.History(q, Kind::Group, "gid", true); });
  on("getroommsg", [](State& st, const Packet& q) { return st.History(q, Kind::Room, "rid", false); });
  on("getroommsgbymessageid", [](State& st, const Packet& q) { return st.History(q, Kind::Room, "rid", true); });
  on("getp2pmsg", [](State& st, const Packet& q) { return st.History(q, Kind::P2P, "ouid", false); });
  on("getp2pmsgbymessageid", [](State& st, const Packet& q) { return st.History(q, Kind::P2P, "ouid", true); });
  on("getgroupmsgcount", [](State& st, const Packet& q) { return st.Count(q, Kind::Group, "gid"); });
  on("getroommsgcount", [](State& st, const Packet& q) { return st.Count(q, Kind::Room, "rid"); });
  on("getp2pmsgcount", [](State& st, const Packet& q) { return st.Count(q, Kind::P2P, "ouid"); });
  on("getunread", [](State& st, const Packet& q) { return st.GetUnread(q); });
  on("cleanunread", [](State& st, const Packet& q) {
    st.MarkRead(st.Uid(q.connection));
    return Reply::Map(Json::object());
  });
  on("removesession", [](State& st, const Packet& q) {
    const int64_t peer = Int(q.body, "to");
    Bool(q.body, "oneway", false);
    if (st.nextCursor > st.OldestCursor()) st.removed[{st.Uid(q.connection), peer}] = st.nextCursor - 1;
    return Reply::Map(Json::object());
  });
  on("getp2pconversationlist", [](State& st, const Packet& q) { return st.Conversations(q, Kind::P2P); });
  on("getgroupconversationlist", [](State& st, const Packet& q) { return st.Conversations(q, Kind::Group); });
  on("enterroom", [](State& st, const Packet& q) {
    const int64_t room = Int(q.body, "rid");
    st.connections[q.connection].rooms.insert(room);
    return Reply::Map(Json::object());
  });
  on("enterrooms", [](State& st, const Packet& q) {
    const auto rooms = IntSet(q.body, "rids");
    if (!rooms) Wrong("rids", "given");
    st.connections[q.connection].rooms.insert(rooms->begin(), rooms->end());
    return Reply::Map(Json::object());
  });
  on("leaveroom", [](State& st, const Packet& q) {
    const int64_t room = Int(q.body, "rid");
    if (const auto it = st.connections.find(q.connection); it != st.connections.end()) {
      it->second.rooms.erase(room);
      if (!it->second.loggedIn && it->second.rooms.empty()) st.connections.erase(it);
    }
    return Reply::Map(Json::object());
  });
  on("getuserroomsandlastmsg", [](State& st, const Packet& q) { return st.RoomsLastMessage(q); });
  on("translate", [](State&, const Packet& q) {
    const std::string text = Text(q.body, "text");
    Text(q.body, "dst");
    // No translator: the text comes back as it is, in its own language.
    const std::string source = Text(q.body, "src", "");
    Text(q.body, "type", "chat");
    Text(q.body, "profanity", "off");
    return Reply::Map({{"source", source}, {"target", source}, {"sourceText", text}, {"targetText", text}});
  });
  on("dataget", [](State& st, const Packet& q) {
    const auto it = st.data.find({st.Uid(q.connection), Text(q.body, "key")});
    return it == st.data.end() ? Reply::Map(Json::object()) : Reply::Map({{"val", it->second}});
  });
  on("dataset", [](State& st, const Packet& q) {
    std::pair<int64_t, std::string> key{st.Uid(q.connection), Text(q.body, "key")};
    std::string value = Text(q.body, "val");
    if (!st.data.count(key) && st.data.size() >= st.options.historyLimit) st.data.erase(st.data.begin());
    st.data[std::move(key)] = std::move(value);
    return Reply::Map(Json::object());
  });
  gate.OnOtherQuest([](const Packet&) -> std::optional<Reply> {
    return Reply::Error(kUnknownMethod, "This method is not supported by client.");
  });
  gate.OnEnded([&s](int connection) {
    std::lock_guard lock(s.mutex);
    s.connections.erase(connection);
  });
}

ChatService::~ChatService() = default;

size_t ChatService::HistorySize() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->history.size();
}

size_t ChatService::Connections() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->connections.size();
}

std::vector<std::string> ChatService::Methods() {
  return {"auth",
          "bye",
          "cleanunread",
          "dataget",
          "dataset",
          "enterroom",
          "enterrooms",
          "getgroupconversationlist",
          "getgroupmsg",
          "getgroupmsgbymessageid",
          "getgroupmsgcount",
          "getp2pconversationlist",
          "getp2pmsg",
          "getp2pmsgbymessageid",
          "getp2pmsgcount",
          "getroommsg",
          "getroommsgbymessageid",
          "getroommsgcount",
          "getunread",
          "getuserroomsandlastmsg",
          "leaveroom",
          "removesession",
          "sendgroupmsg",
          "sendmsg",
          "sendroommsg",
          "translate"};
}

}  // namespace chatgate
