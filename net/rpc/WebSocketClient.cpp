/*
 * Runs one WebSocket connection for RPC traffic in both directions. Create builds the socket,
 * routes its events through guarded handlers and lists the client for the timeout sweep. SendQuest
 * encodes and sends a quest, then files its callback in two maps that must agree: one by sequence
 * number, one by deadline. An entry leaves through an arriving answer, a sweep or the close event,
 * and is taken out of the maps before its callback runs, so callbacks may send or close again.
 * Incoming bytes go through the receiver, which yields one quest or answer at a time for DealQuest
 * or DealAnswer.
 */
#include "net/rpc/WebSocketClient.h"

#include <algorithm>
#include <vector>

#include "engine/Application.h"
#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ArgumentErrors.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/QuestRun.h"
#include "net/rpc/ReceiverErrorMessageException.h"
#include "net/rpc/RpcErrorCode.h"

namespace com::tdnn {

namespace {

// Main thread: the clients the sweeper looks at.
std::vector<std::weak_ptr<WebSocketClient>>& LiveClients() {
  // Weak references, so being listed here does not keep a client alive; expired entries are
  // dropped on the next Create.
  static std::vector<std::weak_ptr<WebSocketClient>> clients;
  return clients;
}

engine::WebSocketOptions DefaultSocketOptions() {
  engine::WebSocketOptions options;
  options.mode = engine::WebSocketReceiveMode::StreamingBinary;
  // The receiver moves what follows each packet to the front of its buffer, so smaller pieces
  // keep that cheap; a packet larger than a piece simply takes several.
  options.chunkSize = 8u << 10;
  return options;
}

// One shared set, built on first use. Create copies it, so later edits reach only clients made
// afterwards.
engine::WebSocketOptions& StoredSocketOptions() {
  static engine::WebSocketOptions options = DefaultSocketOptions();
  return options;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

std::shared_ptr<WebSocketClient> WebSocketClient::Create(const std::string& endpoint, bool autoConnect) {
  return Create(endpoint, autoConnect, StoredSocketOptions().connectTimeout);
}

std::shared_ptr<WebSocketClient> WebSocketClient::Create(const std::string& endpoint, bool,
                                                         std::chrono::milliseconds connectTimeout) {
  // The check asks only for a colon somewhere: "host:80" passes and "host" throws before a socket
  // is made.
  if (endpoint.find(':') == std::string::npos) {
    throw common::ArgumentException("Invalid endpoint: " + endpoint, "endpoint");
  }
  // A copy, so this client's connect limit does not leak into the shared settings.
  engine::WebSocketOptions options = StoredSocketOptions();
  options.connectTimeout = connectTimeout;
  auto client = std::make_shared<WebSocketClient>(Passkey{}, endpoint, options);
  // The handlers capture a raw pointer, so the watch has to be asked before self is touched.
  // Capturing a shared_ptr instead would let the socket's handlers keep their own client alive.
  const engine::LifetimeWatch watch = client->m_lifetime.Watch();
  WebSocketClient* self = client.get();
  // Each handler holds the client for the length of its call: the owner may drop it inside.
  const auto guarded = [watch, self](auto fn) {
    return [watch, self, fn](auto&&... args) {
      if (!watch.Alive()) return;
      const std::shared_ptr<WebSocketClient> hold = self->shared_from_this();
      fn(*self, std::forward<decltype(args)>(args)...);
    };
  };
  engine::WebSocket& socket = *client->m_websocket;
  socket.SetOnOpen(guarded([](WebSocketClient& c) { c.OnOpen(); }));
  socket.SetOnMessage(guarded([](WebSocketClient& c, engine::WebSocketMessageKind, std::span<const uint8_t> data) {
    c.OnMessage(data);
  }));
  socket.SetOnError(guarded([](WebSocketClient& c, const std::string& message) { c.OnError(message); }));
  socket.SetOnClose(guarded([](WebSocketClient& c, uint16_t, const std::string&) { c.OnClose(); }));
  auto& live = LiveClients();
  live.erase(std::remove_if(live.begin(), live.end(), [](const auto& w) { return w.expired(); }), live.end());
  live.push_back(client);
  // The sweeper is created on demand here. Without it no deadline is looked at unless someone
  // calls SweepAll or CleanTimeoutedCallbacks directly.
  if (engine::Application::IsPlaying()) PendingQuestSweeper::Instance();
  return client;
}

// Public so that std::make_shared can reach it, with the private Passkey pointing callers to
// Create. The constructor alone installs no handlers and does not list the client for sweeping.
// The error recorder is fetched once here; SetErrorRecorder replaces it for this client.
WebSocketClient::WebSocketClient(Passkey, const std::string& endpoint, const engine::WebSocketOptions& options)
    : m_endpoint(endpoint),
      m_websocket(engine::WebSocket::Create(endpoint, options)),
      m_errorRecorder(ClientEngine::GetErrorRecorder()) {}

WebSocketClient::~WebSocketClient() {
  // Handlers go before the close: an event raised by Close() could otherwise enter a client being
  // destroyed, where shared_from_this() throws std::bad_weak_ptr because no owner is left.
  m_websocket->ClearHandlers();
  m_websocket->Close();
}

engine::WebSocketOptions& WebSocketClient::SocketOptions() { return StoredSocketOptions(); }

void WebSocketClient::ResetSocketOptions() { StoredSocketOptions() = DefaultSocketOptions(); }

WebSocketClient::ClientStatus WebSocketClient::Status() const {
  switch (m_websocket->State()) {
    case engine::WebSocketState::Connecting: return ClientStatus::Connecting;
    case engine::WebSocketState::Open: return ClientStatus::Connected;
    case engine::WebSocketState::Closing: return ClientStatus::Closing;
    case engine::WebSocketState::Closed: return ClientStatus::Closed;
  }
  // Reached only by a state value outside the four cases; it counts as closed, so SendQuest
  // refuses to send.
  return ClientStatus::Closed;
}

// ---- reports ------------------------------------------------------------------------------------

void WebSocketClient::Report(const std::string& message) {
  if (m_errorRecorder) m_errorRecorder->RecordError(message);
}

void WebSocketClient::Report(const std::string& message, const std::exception& e) {
  if (m_errorRecorder) m_errorRecorder->RecordError(message, e);
}

// ---- connecting and closing ---------------------------------------------------------------------

void WebSocketClient::AsyncConnect() {
  // The flags are cleared even when no new connect starts. After Close() during Connecting, a call
  // here withdraws that close: the same attempt goes on, and OnOpen announces it instead of
  // closing it.
  m_closeRequested = false;
  m_closeNotified = false;
  if (Status() == ClientStatus::Closed) m_websocket->Connect();
}

void WebSocketClient::Close() {
  m_closeRequested = true;
  // A connecting socket is left alone and only m_closeRequested is remembered; OnOpen closes it if
  // it still opens. Pending quests are not failed here, they wait for OnClose or their deadline.
  if (m_websocket->State() != engine::WebSocketState::Connecting) {
    m_websocket->Close();
    return;
  }
  if (m_closeNotified) return;
  // Set before the delegate runs, so a Close() from inside the delegate does not notify again.
  m_closeNotified = true;
  if (m_connectionCloseDelegate) m_connectionCloseDelegate();
}

void WebSocketClient::OnOpen() {
  if (m_closeRequested) {
    m_websocket->Close();
    return;
  }
  if (m_connectConnectedDelegate) m_connectConnectedDelegate();
}

void WebSocketClient::OnError(const std::string& message) { Report("websocket OnError message = " + message); }

void WebSocketClient::OnClose() {
  // False only if the owner has not heard yet. A Close() made while connecting has already told
  // it, so this event then just fails the pending quests.
  if (!m_closeNotified) {
    m_closeNotified = true;
    if (m_connectionCloseDelegate) m_connectionCloseDelegate();
  }
  FailAll(RpcErrorCode::ConnectionClosed);
}

// ---- pending quests ---------------------------------------------------------------------------------

void WebSocketClient::Fail(const std::shared_ptr<IAnswerCallback>& callback, int code) {
  // Nothing thrown by a callback gets past this point, so the loops in FailAll and
  // CleanTimeoutedCallbacks reach the remaining callbacks.
  try {
    callback->OnException(nullptr, code);
  } catch (...) {
    common::WithCurrentException([&](const std::exception& e) { Report("Answer callback exception.", e); });
  }
}

void WebSocketClient::FailAll(int code) {
  std::unordered_map<uint32_t, AnswerCallbackUnit> pending;
  // Both maps are emptied before any callback runs. A quest sent from a callback lands in the
  // fresh maps and neither disturbs this walk nor is failed by it.
  pending.swap(m_callbackSeqNumMap);
  m_callbackTimeoutMap.clear();
  // In the order the quests were sent.
  std::vector<AnswerCallbackUnit> units;
  units.reserve(pending.size());
  for (auto& [seq, unit] : pending) units.push_back(std::move(unit));
  std::sort(units.begin(), units.end(), [](const AnswerCallbackUnit& a, const AnswerCallbackUnit& b) {
    return a.seqNum < b.seqNum;
  });
  for (const AnswerCallbackUnit& unit : units) Fail(unit.callback, code);
}

void WebSocketClient::CleanTimeoutedCallbacks(int64_t nowSeconds) {
  std::vector<std::shared_ptr<IAnswerCallback>> expired;
  std::set<IAnswerCallback*> seen;
  // The map is ordered by deadline, so the walk stops at the first one still ahead. With deadlines
  // 100, 101 and 105 and nowSeconds 101, the first two are taken and 105 stays.
  while (!m_callbackTimeoutMap.empty() && m_callbackTimeoutMap.begin()->first <= nowSeconds) {
    const std::set<uint32_t> seqs = std::move(m_callbackTimeoutMap.begin()->second);
    m_callbackTimeoutMap.erase(m_callbackTimeoutMap.begin());
    for (const uint32_t seq : seqs) {
      const auto it = m_callbackSeqNumMap.find(seq);
      if (it == m_callbackSeqNumMap.end()) continue;
      std::shared_ptr<IAnswerCallback> callback = std::move(it->second.callback);
      m_callbackSeqNumMap.erase(it);
      // A callback shared by several expired quests is queued once. The raw pointers in seen stay
      // unique because expired owns each object until the loop below ends.
      if (seen.insert(callback.get()).second) expired.push_back(std::move(callback));
    }
  }
  // Called only after both maps are up to date, since a callback may send new quests and so change
  // them.
  for (const auto& callback : expired) Fail(callback, RpcErrorCode::Timeout);
}

void WebSocketClient::SweepAll(int64_t nowSeconds) {
  // A callback may make or drop clients: walk a copy.
  const std::vector<std::weak_ptr<WebSocketClient>> clients = LiveClients();
  for (const auto& weak : clients) {
    // lock() skips clients already gone and keeps this one alive while its callbacks run, even if
    // one of them drops the last outside owner.
    if (auto client = weak.lock()) client->CleanTimeoutedCallbacks(nowSeconds);
  }
}

void PendingQuestSweeper::Update() {
  const int64_t now = ClientEngine::GetCurrentSeconds();
  // Skipped seconds lose nothing: if the clock goes from 100 to 103 between frames, the single
  // sweep at 103 also takes deadlines 101 and 102.
  if (now == m_lastSecond) return;
  m_lastSecond = now;
  WebSocketClient::SweepAll(now);
}

// ---- sending ------------------------------------------------------------------------------------------

bool WebSocketClient::SendQuest(proto::Quest& quest, AnswerDelegate callback, int timeout) {
  std::shared_ptr<IAnswerCallback> wrapped;
  // An empty delegate stays a null pointer, which the overload below treats as "no answer wanted"
  // and does not file.
  if (callback) wrapped = std::make_shared<AnswerDelegateCallback>(std::move(callback));
  return SendQuest(quest, std::move(wrapped), timeout);
}

bool WebSocketClient::SendQuest(proto::Quest& quest, std::shared_ptr<IAnswerCallback> callback, int timeout) {
  std::vector<uint8_t> raw;
  try {
    raw = quest.Raw();
  } catch (...) {
    // Fail handles its own exceptions, so after it returns the encoding failure is the current
    // exception again for the report below.
    if (callback) Fail(callback, RpcErrorCode::QuestEncodeFailed);
    common::WithCurrentException(
        [&](const std::exception& e) { Report("Send quest cannelled. Quest.Raw() exception.", e); });
    return false;
  }
  // Checked after encoding, so a quest that cannot be written reports QuestEncodeFailed even on a
  // closed connection.
  if (Status() == ClientStatus::Closed) {
    if (callback) Fail(callback, RpcErrorCode::InvalidConnection);
    Report("Send Quest " + quest.Method() + " on closed connection.");
    return false;
  }
  m_websocket->SendBinary(raw);
  if (callback) {
    // A timeout of 5 given at second 100 makes the deadline 105, and the sweep at 105 already
    // fails it. Zero takes the global value instead.
    const int64_t deadline =
        ClientEngine::GetCurrentSeconds() + (timeout != 0 ? timeout : ClientEngine::GlobalQuestTimeoutSeconds());
    const uint32_t seq = quest.SeqNum();
    if (const auto old = m_callbackSeqNumMap.find(seq); old != m_callbackSeqNumMap.end()) {
      // The same quest sent again: its latest callback and deadline hold.
      if (auto set = m_callbackTimeoutMap.find(old->second.timeoutTime); set != m_callbackTimeoutMap.end()) {
        // Without this the old deadline would still list the number, and a sweep at that time
        // would fail the resent quest too early.
        set->second.erase(seq);
        if (set->second.empty()) m_callbackTimeoutMap.erase(set);
      }
    }
    m_callbackSeqNumMap[seq] = AnswerCallbackUnit{std::move(callback), seq, deadline};
    m_callbackTimeoutMap[deadline].insert(seq);
  }
  return true;
}

std::shared_ptr<proto::Answer> WebSocketClient::SendQuest(proto::Quest& quest, int) {
  auto answer = std::make_shared<proto::Answer>(quest);
  answer->FillErrorInfo(RpcErrorCode::InvalidConnection, "Synchronous websocket quest is not supported.");
  return answer;
}

void WebSocketClient::SendAnswer(std::shared_ptr<proto::Answer> answer) {
  if (!answer) return;
  std::vector<uint8_t> raw;
  try {
    raw = answer->Raw();
  } catch (...) {
    common::WithCurrentException(
        [&](const std::exception& e) { Report("Send answer cannelled. Answer.Raw() exception.", e); });
    return;
  }
  // Anything but Connected drops the answer with a report; it is not queued for later.
  if (Status() == ClientStatus::Connected) {
    m_websocket->SendBinary(raw);
  } else {
    Report("Send answer on closed connection.");
  }
}

void WebSocketClient::SendErrorAnswer(const proto::Quest& quest, int code, const std::string& ex) {
  auto answer = std::make_shared<proto::Answer>(quest);
  answer->FillErrorInfo(code, ex);
  SendAnswer(std::move(answer));
}

// ---- receiving ----------------------------------------------------------------------------------------

void WebSocketClient::OnMessage(std::span<const uint8_t> data) {
  m_receiver.AddBuffer(data);
  std::shared_ptr<proto::Quest> quest;
  std::shared_ptr<proto::Answer> answer;
  for (;;) {
    try {
      // False means the rest is an incomplete packet, which stays in the receiver for the next
      // message. A message holding two whole packets goes round twice and returns on the third
      // call.
      if (!m_receiver.Done(quest, answer)) return;
    } catch (const ReceiverErrorMessageException& e) {
      Report("Processing received data from " + m_endpoint + " error: " + e.what() +
             ". Connection will be closed.");
      m_websocket->Close();
      return;
    } catch (...) {
      common::WithCurrentException([&](const std::exception& e) {
        Report("Processing received data from " + m_endpoint + " exception. Connection will be closed.", e);
      });
      m_websocket->Close();
      return;
    }
    if (answer) {
      DealAnswer(std::move(answer));
    } else if (quest) {
      DealQuest(std::move(quest));
    }
    // A callback may have closed the connection: what follows is not for anyone now.
    if (m_websocket->State() != engine::WebSocketState::Open) return;
  }
}

void WebSocketClient::DealAnswer(std::shared_ptr<proto::Answer> answer) {
  const auto it = m_callbackSeqNumMap.find(answer->SeqNum());
  // No entry means the quest was sent without a callback, or has already timed out or been
  // answered; the answer is dropped silently.
  if (it == m_callbackSeqNumMap.end()) return;
  AnswerCallbackUnit unit = std::move(it->second);
  // Removed from both maps before the callback, so it cannot also time out and the callback may
  // reuse the number.
  m_callbackSeqNumMap.erase(it);
  if (auto set = m_callbackTimeoutMap.find(unit.timeoutTime); set != m_callbackTimeoutMap.end()) {
    set->second.erase(unit.seqNum);
    if (set->second.empty()) m_callbackTimeoutMap.erase(set);
  }
  try {
    unit.callback->OnAnswer(std::move(answer));
  } catch (...) {
    common::WithCurrentException([&](const std::exception& e) { Report("Answer callback exception.", e); });
  }
}

void WebSocketClient::DealQuest(std::shared_ptr<proto::Quest> quest) {
  int code = 0;
  std::string ex;
  if (!m_questProcessor) {
    code = RpcErrorCode::InvalidPackage;
    ex = "Client without quest processor.";
  } else if (WebSocketQuestProcessDelegate handler =
                 m_questProcessor->GetWebSocketQuestProcessDelegate(quest->Method())) {
    // From here the answer is the business of the run, so the refusal below must not be sent as
    // well.
    RunQuestProcessor(quest, handler);
    return;
  } else {
    code = RpcErrorCode::UnknownMethod;
    ex = "This method is not supported by client.";
  }
  // A one-way quest expects no answer, so its refusal is dropped.
  if (quest->IsTwoWay()) SendErrorAnswer(*quest, code, ex);
}

void WebSocketClient::RunQuestProcessor(const std::shared_ptr<proto::Quest>& quest,
                                        const WebSocketQuestProcessDelegate& handler) {
  // The qualified name is needed: inside this member the plain name finds the member itself, not
  // the free template. Answers go out through SendAnswer, with its encoding and connection checks.
  com::tdnn::RunQuestProcessor<WebSocketAdvancedAnswerInfo>(
      shared_from_this(), quest, [&] { return handler(quest); },
      QuestRunHooks{[this](std::shared_ptr<proto::Answer> answer) { SendAnswer(std::move(answer)); },
                    [this](const std::string& message) { Report(message); },
                    [this](const std::string& message, const std::exception& e) { Report(message, e); }});
}

}  // namespace com::tdnn
