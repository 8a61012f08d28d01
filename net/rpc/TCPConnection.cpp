#include "net/rpc/TCPConnection.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>

#include <thread>
#include <utility>

#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/QuestRun.h"
#include "net/rpc/ReceiverErrorMessageException.h"
#include "net/rpc/RpcErrorCode.h"
#include "net/rpc/ThreadName.h"

namespace com::tdnn {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct TCPConnection::Io {
  asio::io_context context;
  tcp::resolver resolver{context};
  tcp::socket socket{context};
};

namespace {

constexpr const char* kIoThreadName = "TDNN.TCPConnection.IO";

}  // namespace

std::string SocketErrorName(const std::error_code& error) {
  struct Name {
    std::errc code;
    const char* name;
  };
  static constexpr Name kNames[] = {
      {std::errc::connection_refused, "ConnectionRefused"},
      {std::errc::connection_reset, "ConnectionReset"},
      {std::errc::connection_aborted, "ConnectionAborted"},
      {std::errc::timed_out, "TimedOut"},
      {std::errc::host_unreachable, "HostUnreachable"},
      {std::errc::network_unreachable, "NetworkUnreachable"},
      {std::errc::network_down, "NetworkDown"},
      {std::errc::network_reset, "NetworkReset"},
      {std::errc::not_connected, "NotConnected"},
      {std::errc::already_connected, "IsConnected"},
      {std::errc::operation_canceled, "OperationAborted"},
      {std::errc::address_in_use, "AddressAlreadyInUse"},
      {std::errc::address_not_available, "AddressNotAvailable"},
      {std::errc::permission_denied, "AccessDenied"},
      {std::errc::broken_pipe, "Shutdown"},
      {std::errc::message_size, "MessageSize"},
      {std::errc::no_buffer_space, "NoBufferSpaceAvailable"},
      {std::errc::resource_unavailable_try_again, "WouldBlock"},
      {std::errc::operation_in_progress, "InProgress"},
      {std::errc::bad_file_descriptor, "NotSocket"},
  };
  for (const Name& entry : kNames) {
    if (error == entry.code) return entry.name;
  }
  return error.message();
}

const char* SocketAsyncOperationName(SocketAsyncOperation operation) {
  switch (operation) {
    case SocketAsyncOperation::None: return "None";
    case SocketAsyncOperation::Accept: return "Accept";
    case SocketAsyncOperation::Connect: return "Connect";
    case SocketAsyncOperation::Disconnect: return "Disconnect";
    case SocketAsyncOperation::Receive: return "Receive";
    case SocketAsyncOperation::Send: return "Send";
  }
  return "None";
}

// ---- construction -----------------------------------------------------------------------------

std::shared_ptr<TCPConnection> TCPConnection::Create(const std::string& host, uint16_t port) {
  auto connection = std::make_shared<TCPConnection>(host, port);
  connection->m_self = connection;
  return connection;
}

TCPConnection::TCPConnection(std::string host, uint16_t port)
    : m_host(std::move(host)),
      m_port(port),
      m_endpoint(m_host + ":" + std::to_string(port)),
      m_errorRecorder(ClientEngine::GetErrorRecorder()),
      m_receiver(ClientEngine::MaxPayloadSize()) {}

// The I/O thread holds the connection while it runs, so this runs once it has ended.
TCPConnection::~TCPConnection() = default;

void TCPConnection::SetConnectionConnectedDelegate(ConnectionConnectedDelegate d) {
  std::lock_guard lock(m_interLocker);
  m_connectConnectedDelegate = std::move(d);
}

void TCPConnection::SetConnectionCloseDelegate(ConnectionCloseDelegate d) {
  std::lock_guard lock(m_interLocker);
  m_connectionCloseDelegate = std::move(d);
}

void TCPConnection::SetQuestProcessor(std::shared_ptr<IQuestProcessor> p) {
  std::lock_guard lock(m_interLocker);
  m_questProcessor = std::move(p);
}

void TCPConnection::SetErrorRecorder(std::shared_ptr<common::ErrorRecorder> r) {
  std::lock_guard lock(m_interLocker);
  m_errorRecorder = std::move(r);
}

TCPConnection::ClientStatus TCPConnection::Status() const {
  std::lock_guard lock(m_interLocker);
  return m_status;
}

size_t TCPConnection::PendingCount() const {
  std::lock_guard lock(m_interLocker);
  return m_callbackSeqNumMap.size();
}

// ---- reports and helpers -------------------------------------------------------------------------

void TCPConnection::Report(const std::string& message) {
  std::shared_ptr<common::ErrorRecorder> recorder;
  {
    std::lock_guard lock(m_interLocker);
    recorder = m_errorRecorder;
  }
  if (recorder) recorder->RecordError(message);
}

void TCPConnection::Report(const std::string& message, const std::exception& e) {
  std::shared_ptr<common::ErrorRecorder> recorder;
  {
    std::lock_guard lock(m_interLocker);
    recorder = m_errorRecorder;
  }
  if (recorder) recorder->RecordError(message, e);
}

void TCPConnection::PostFailure(std::shared_ptr<IAnswerCallback> callback, int errorCode) {
  if (!callback) return;
  ClientEngine::RunTask([callback = std::move(callback), errorCode] { callback->OnException(nullptr, errorCode); });
}

void TCPConnection::Post(std::function<void()> work) {
  Io* io = nullptr;
  {
    std::lock_guard lock(m_interLocker);
    io = m_io.get();
  }
  if (io) asio::post(io->context, std::move(work));
}

void TCPConnection::Unregister() {
  if (auto self = m_self.lock()) ClientEngine::UnregisterConnection(self);
}

void TCPConnection::CallConnected(int64_t connectionId, bool connected, const char* failureText) {
  ConnectionConnectedDelegate delegate;
  {
    std::lock_guard lock(m_interLocker);
    delegate = std::exchange(m_connectConnectedDelegate, nullptr);
  }
  if (!delegate) return;
  try {
    delegate(connectionId, m_endpoint, connected);
  } catch (...) {
    common::WithCurrentException(
        [&](const std::exception& e) { Report(failureText + m_endpoint + ".", e); });
  }
}

// ---- connecting ------------------------------------------------------------------------------------

bool TCPConnection::AsyncConnect() {
  std::shared_ptr<TCPConnection> self = m_self.lock();
  if (!self) return false;
  {
    std::lock_guard lock(m_interLocker);
    if (m_io || m_status != ClientStatus::Closed) return false;
    m_io = std::make_unique<Io>();
    m_status = ClientStatus::Connecting;
  }
  m_connectingCanBeCannelled = true;
  ClientEngine::RegisterConnectingConnection(
      self, ClientEngine::GetCurrentSeconds() + ClientEngine::GlobalConnectTimeoutSeconds());
  asio::post(m_io->context, [self] { self->StartConnect(); });
  // Runs until the socket is closed and its last completion handled.
  std::thread([self] {
    common::SetCurrentThreadName(kIoThreadName);
    self->m_io->context.run();
  }).detach();
  return true;
}

void TCPConnection::StartConnect() {
  std::shared_ptr<TCPConnection> self = m_self.lock();
  m_io->resolver.async_resolve(
      m_host, std::to_string(m_port),
      [self](const boost::system::error_code& error, const tcp::resolver::results_type& results) {
        if (error) {
          self->IoCompleted(SocketAsyncOperation::Connect, SocketAsyncRecord::Other, error, 0);
          return;
        }
        asio::async_connect(self->m_io->socket, results,
                            [self](const boost::system::error_code& connectError, const tcp::endpoint&) {
                              self->IoCompleted(SocketAsyncOperation::Connect, SocketAsyncRecord::Other,
                                                connectError, 0);
                            });
      });
}

void TCPConnection::ConnectCompleted(const std::error_code& error) {
  const int previous = m_connectCompletedSign.exchange(1);
  if (previous == 0) {
    bool closeRequested = false;
    {
      std::lock_guard lock(m_interLocker);
      closeRequested = m_requireClose;
    }
    if (error) {
      if (!closeRequested) Report("Connect to " + m_endpoint + " failed. Due to SocketError: " + SocketErrorName(error));
      CloseAsConnectingError();
      return;
    }
    if (closeRequested) {
      // Cancelled too late: it connected all the same, and closes without a close event.
      CallConnected(0, false, "Connecting cannel event exception. Remote endpoint: ");
      {
        std::lock_guard lock(m_interLocker);
        m_connectionCloseDelegate = nullptr;
        m_status = ClientStatus::Closed;
      }
      m_beginClosing = true;
      Unregister();
      ClearAllCallback(RpcErrorCode::InvalidConnection);
      FinalShutdown();
      return;
    }
    m_connectionId = static_cast<int64_t>(m_io->socket.native_handle());
    CallConnected(m_connectionId, true, "Connected event exception. Remote endpoint: ");
    {
      std::lock_guard lock(m_interLocker);
      m_status = ClientStatus::Connected;
      closeRequested = m_requireClose;
    }
    if (closeRequested) {
      Close(false);
      return;
    }
    if (auto self = m_self.lock()) ClientEngine::RegisterConnectedConnection(self);
    CheckSending();
    StartReceive();
    return;
  }
  if (!error) return;
  bool closeNow = false;
  {
    std::lock_guard lock(m_interLocker);
    if (m_status == ClientStatus::Connecting) {
      m_requireClose = true;
    } else if (m_status == ClientStatus::Connected) {
      closeNow = true;
    }
  }
  if (closeNow) Close(false);
}

void TCPConnection::CloseAsConnectingError() {
  Unregister();
  {
    std::lock_guard lock(m_interLocker);
    if (m_status == ClientStatus::Closed) return;
    m_status = ClientStatus::Closed;
  }
  m_beginClosing = true;
  CallConnected(0, false, "Connecting failed event exception. Remote endpoint: ");
  {
    std::lock_guard lock(m_interLocker);
    m_connectionCloseDelegate = nullptr;
  }
  ClearAllCallback(RpcErrorCode::InvalidConnection);
  FinalShutdown();
}

// ---- closing -----------------------------------------------------------------------------------------

void TCPConnection::Close() { Close(false); }

void TCPConnection::Close(bool socketDisposed) {
  if (m_beginClosing) return;
  bool cancel = false;
  {
    std::lock_guard lock(m_interLocker);
    switch (m_status) {
      case ClientStatus::Closed: return;
      case ClientStatus::Connecting:
        m_requireClose = true;
        cancel = m_connectingCanBeCannelled;
        break;
      case ClientStatus::Connected:
        m_status = ClientStatus::Closed;
        m_beginClosing = true;
        break;
    }
  }
  if (!cancel) {
    InternalClose(true, false, socketDisposed);
    return;
  }
  try {
    std::shared_ptr<TCPConnection> self = m_self.lock();
    Post([self] {
      boost::system::error_code ignored;
      self->m_io->resolver.cancel();
      self->m_io->socket.cancel(ignored);
    });
  } catch (const std::exception& e) {
    Report("Cannel connecting exception. Remote endpoint: " + m_endpoint + ".", e);
  }
}

void TCPConnection::CloseByException(const std::string& message, const std::exception* ex, bool socketDisposed) {
  if (ex) {
    Report(message, *ex);
  } else {
    Report(message);
  }
  {
    std::lock_guard lock(m_interLocker);
    if (m_status == ClientStatus::Closed) return;
    m_status = ClientStatus::Closed;
  }
  m_beginClosing = true;
  InternalClose(true, true, socketDisposed);
}

void TCPConnection::InternalClose(bool callCloseEvent, bool causedByError, bool socketDisposed) {
  Unregister();
  ClearAllCallback(RpcErrorCode::ConnectionClosed);
  ConnectionCloseDelegate delegate;
  {
    std::lock_guard lock(m_interLocker);
    delegate = std::exchange(m_connectionCloseDelegate, nullptr);
  }
  if (callCloseEvent && delegate) {
    try {
      delegate(m_connectionId, m_endpoint, causedByError);
    } catch (...) {
      common::WithCurrentException(
          [&](const std::exception& e) { Report("Close event exception. Remote endpoint: " + m_endpoint + ".", e); });
    }
  }
  // Both end in the final shutdown on the I/O thread; a disposed socket is only closed.
  std::shared_ptr<TCPConnection> self = m_self.lock();
  if (socketDisposed) {
    Post([self] {
      boost::system::error_code ignored;
      self->m_io->socket.close(ignored);
    });
  } else {
    Post([self] { self->StartDisconnect(); });
  }
}

// Asio has no asynchronous disconnect: the half close stands for it, and it completes at once.
void TCPConnection::StartDisconnect() {
  boost::system::error_code error;
  if (m_io->socket.is_open()) m_io->socket.shutdown(tcp::socket::shutdown_send, error);
  if (error && error != asio::error::not_connected) {
    SocketCallFailed(SocketCall::StartDisconnect, error);
    return;
  }
  IoCompleted(SocketAsyncOperation::Disconnect, SocketAsyncRecord::Other, {}, 0);
}

void TCPConnection::FinalShutdown() {
  boost::system::error_code error;
  m_io->resolver.cancel();
  if (m_io->socket.is_open()) {
    m_io->socket.shutdown(tcp::socket::shutdown_both, error);
    if (error && error != asio::error::not_connected && error != asio::error::bad_descriptor) {
      Report("Exception when socket.Shutdown() action.");
    }
  }
  m_io->socket.close(error);
}

void TCPConnection::ClearAllCallback(int errorCode) {
  std::unordered_map<uint32_t, AnswerCallbackUnit> pending;
  {
    std::lock_guard lock(m_interLocker);
    pending.swap(m_callbackSeqNumMap);
    m_callbackTimeoutMap.clear();
  }
  for (auto& [seq, unit] : pending) PostFailure(std::move(unit.callback), errorCode);
}

void TCPConnection::CleanTimeoutedCallbacks(int64_t currentSeconds) {
  std::vector<std::shared_ptr<IAnswerCallback>> expired;
  {
    std::lock_guard lock(m_interLocker);
    std::set<IAnswerCallback*> seen;
    while (!m_callbackTimeoutMap.empty() && m_callbackTimeoutMap.begin()->first <= currentSeconds) {
      const std::set<uint32_t> seqs = std::move(m_callbackTimeoutMap.begin()->second);
      m_callbackTimeoutMap.erase(m_callbackTimeoutMap.begin());
      for (const uint32_t seq : seqs) {
        const auto it = m_callbackSeqNumMap.find(seq);
        if (it == m_callbackSeqNumMap.end()) continue;
        std::shared_ptr<IAnswerCallback> callback = std::move(it->second.callback);
        m_callbackSeqNumMap.erase(it);
        if (seen.insert(callback.get()).second) expired.push_back(std::move(callback));
      }
    }
  }
  for (auto& callback : expired) PostFailure(std::move(callback), RpcErrorCode::Timeout);
}

// ---- completions and failed socket calls ---------------------------------------------------------

void TCPConnection::IoCompleted(SocketAsyncOperation lastOperation, SocketAsyncRecord record,
                                const std::error_code& error, size_t bytes) {
  switch (lastOperation) {
    case SocketAsyncOperation::Connect: ConnectCompleted(error); return;
    case SocketAsyncOperation::Disconnect: FinalShutdown(); return;
    case SocketAsyncOperation::Receive: ReceiveCompleted(error, bytes); return;
    case SocketAsyncOperation::Send: SendCompleted(error, bytes); return;
    case SocketAsyncOperation::None:
    case SocketAsyncOperation::Accept: break;
  }
  const char* by = record == SocketAsyncRecord::Receive ? "receiveAsyncEventArgs."
                   : record == SocketAsyncRecord::Send  ? "sendAsyncEventArgs."
                                                        : "closeAsyncEventArgs or other.";
  CloseByException(std::string("IO_Completed exception. LastOperation is ") +
                       SocketAsyncOperationName(lastOperation) + ". Error SocketAsyncEventArgs is " + by,
                   nullptr, false);
}

void TCPConnection::SocketCallFailed(SocketCall call, const std::error_code& error) {
  const bool closedAlready = error == std::errc::bad_file_descriptor;
  if (call == SocketCall::StartDisconnect) {
    if (!closedAlready) Report("Internal closing failed. SocketException means accessing socket is failed.");
    Post([self = m_self.lock()] {
      boost::system::error_code ignored;
      self->m_io->socket.close(ignored);
    });
    return;
  }
  // The same record asked twice: the first operation goes on.
  if (error == std::errc::operation_in_progress || error == std::errc::connection_already_in_progress) return;
  const std::string what = (call == SocketCall::AskReceive ? "Receive data from " : "Send data to ") + m_endpoint;
  if (closedAlready) {
    CloseByException(what + " exception. Connection is broken.", nullptr, true);
    return;
  }
  const std::system_error failure(error);
  CloseByException(what + " exception. Access socket is error.", &failure, false);
}

// ---- receiving -----------------------------------------------------------------------------------------

void TCPConnection::StartReceive() {
  if (m_beginClosing) return;
  std::shared_ptr<TCPConnection> self = m_self.lock();
  uint8_t* at = m_receiver.buffer.data() + m_receiver.offset;
  const size_t wanted = m_receiver.requireLength - m_receiver.offset;
  if (!m_io->socket.is_open()) {
    SocketCallFailed(SocketCall::AskReceive, std::make_error_code(std::errc::bad_file_descriptor));
    return;
  }
  try {
    m_io->socket.async_read_some(
        asio::buffer(at, wanted), [self](const boost::system::error_code& error, size_t bytes) {
          // The peer's orderly close is a receive of zero bytes.
          if (error == asio::error::eof) {
            self->IoCompleted(SocketAsyncOperation::Receive, SocketAsyncRecord::Receive, {}, 0);
          } else {
            self->IoCompleted(SocketAsyncOperation::Receive, SocketAsyncRecord::Receive, error, bytes);
          }
        });
  } catch (const boost::system::system_error& e) {
    SocketCallFailed(SocketCall::AskReceive, e.code());
  }
}

void TCPConnection::ReceiveCompleted(const std::error_code& error, size_t bytes) {
  if (error) {
    if (!m_beginClosing) {
      CloseByException("Receive data from " + m_endpoint + " failed. Due to SocketError: " + SocketErrorName(error),
                       nullptr, false);
    }
    return;
  }
  if (bytes == 0) {
    Close(false);
    return;
  }
  m_receiver.offset += bytes;
  if (m_receiver.offset == m_receiver.requireLength) {
    std::shared_ptr<proto::Quest> quest;
    std::shared_ptr<proto::Answer> answer;
    try {
      m_receiver.Done(quest, answer);
    } catch (const ReceiverErrorMessageException& e) {
      CloseByException("Processing received data from " + m_endpoint + " error: " + e.what() +
                           ". Connection will be closed.",
                       nullptr, false);
      return;
    } catch (...) {
      common::WithCurrentException([&](const std::exception& e) {
        CloseByException("Processing received data from " + m_endpoint + " exception. Connection will be closed.",
                         &e, false);
      });
      return;
    }
    if (answer) {
      DealAnswer(std::move(answer));
    } else if (quest) {
      DealQuest(std::move(quest));
    }
  }
  StartReceive();
}

void TCPConnection::DealAnswer(std::shared_ptr<proto::Answer> answer) {
  std::shared_ptr<IAnswerCallback> callback;
  {
    std::lock_guard lock(m_interLocker);
    const auto it = m_callbackSeqNumMap.find(answer->SeqNum());
    if (it == m_callbackSeqNumMap.end()) return;
    AnswerCallbackUnit unit = std::move(it->second);
    m_callbackSeqNumMap.erase(it);
    if (auto set = m_callbackTimeoutMap.find(unit.timeoutTime); set != m_callbackTimeoutMap.end()) {
      set->second.erase(unit.seqNum);
      if (set->second.empty()) m_callbackTimeoutMap.erase(set);
    }
    callback = std::move(unit.callback);
  }
  ClientEngine::RunTask([callback = std::move(callback), answer = std::move(answer)] { callback->OnAnswer(answer); });
}

void TCPConnection::DealQuest(std::shared_ptr<proto::Quest> quest) {
  std::shared_ptr<IQuestProcessor> processor;
  {
    std::lock_guard lock(m_interLocker);
    processor = m_questProcessor;
  }
  int code = 0;
  std::string ex;
  if (!processor) {
    code = RpcErrorCode::InvalidPackage;
    ex = "Client without quest processor.";
  } else if (QuestProcessDelegate handler = processor->GetQuestProcessDelegate(quest->Method())) {
    std::shared_ptr<TCPConnection> self = m_self.lock();
    ClientEngine::RunTask([self, quest, handler] { self->RunQuestProcessor(quest, handler); });
    return;
  } else {
    code = RpcErrorCode::UnknownMethod;
    ex = "This method is not supported by client.";
  }
  if (quest->IsTwoWay()) SendErrorAnswer(*quest, code, ex);
}

// A pool thread: the early-answer record is this thread's.
void TCPConnection::RunQuestProcessor(const std::shared_ptr<proto::Quest>& quest, const QuestProcessDelegate& handler) {
  com::tdnn::RunQuestProcessor<AdvancedAnswerInfo>(
      m_self.lock(), quest, [&] { return handler(m_connectionId, m_endpoint, quest); },
      QuestRunHooks{[this](std::shared_ptr<proto::Answer> answer) { SendAnswer(std::move(answer)); },
                    [this](const std::string& message) { Report(message); },
                    [this](const std::string& message, const std::exception& e) { Report(message, e); }});
}

// ---- sending ----------------------------------------------------------------------------------------------

bool TCPConnection::SendQuest(proto::Quest& quest, AnswerDelegate callback, int timeout) {
  std::shared_ptr<IAnswerCallback> wrapped;
  if (callback) wrapped = std::make_shared<AnswerDelegateCallback>(std::move(callback));
  return SendQuest(quest, std::move(wrapped), timeout);
}

bool TCPConnection::SendQuest(proto::Quest& quest, std::shared_ptr<IAnswerCallback> callback, int timeout) {
  std::vector<uint8_t> raw;
  try {
    raw = quest.Raw();
  } catch (...) {
    PostFailure(callback, RpcErrorCode::QuestEncodeFailed);
    common::WithCurrentException(
        [&](const std::exception& e) { Report("Send quest cannelled. Quest.Raw() exception.", e); });
    return false;
  }
  bool queued = false;
  bool connected = false;
  {
    std::lock_guard lock(m_interLocker);
    if (m_status != ClientStatus::Closed) {
      queued = true;
      connected = m_status == ClientStatus::Connected;
      m_sendQueue.push_back(std::move(raw));
      if (callback) {
        const int64_t deadline = ClientEngine::GetCurrentSeconds() +
                                 (timeout != 0 ? timeout : ClientEngine::GlobalQuestTimeoutSeconds());
        const uint32_t seq = quest.SeqNum();
        if (const auto old = m_callbackSeqNumMap.find(seq); old != m_callbackSeqNumMap.end()) {
          // The same quest sent again: its latest callback and deadline hold.
          if (auto set = m_callbackTimeoutMap.find(old->second.timeoutTime); set != m_callbackTimeoutMap.end()) {
            set->second.erase(seq);
            if (set->second.empty()) m_callbackTimeoutMap.erase(set);
          }
        }
        m_callbackSeqNumMap[seq] = AnswerCallbackUnit{std::move(callback), seq, deadline};
        m_callbackTimeoutMap[deadline].insert(seq);
      }
    }
  }
  if (!queued) {
    PostFailure(std::move(callback), RpcErrorCode::InvalidConnection);
    Report("Send Quest " + quest.Method() + " on closed connection.");
    return false;
  }
  // While connecting the queue goes out once connected.
  if (connected) Post([self = m_self.lock()] { self->CheckSending(); });
  return true;
}

void TCPConnection::SendAnswer(std::shared_ptr<proto::Answer> answer) {
  if (!answer) return;
  std::vector<uint8_t> raw;
  try {
    raw = answer->Raw();
  } catch (...) {
    common::WithCurrentException(
        [&](const std::exception& e) { Report("Send answer cannelled. Answer.Raw() exception.", e); });
    return;
  }
  bool queued = false;
  {
    std::lock_guard lock(m_interLocker);
    if (m_status == ClientStatus::Connected) {
      m_sendQueue.push_back(std::move(raw));
      queued = true;
    }
  }
  if (queued) {
    Post([self = m_self.lock()] { self->CheckSending(); });
  } else {
    Report("Send answer on closed connection.");
  }
}

void TCPConnection::SendErrorAnswer(const proto::Quest& quest, int code, const std::string& ex) {
  auto answer = std::make_shared<proto::Answer>(quest);
  answer->FillErrorInfo(code, ex);
  SendAnswer(std::move(answer));
}

// I/O thread: only it takes packets off the queue and writes them.
void TCPConnection::CheckSending() {
  {
    std::lock_guard lock(m_interLocker);
    if (m_currSendBuffer || m_sendQueue.empty()) return;
    m_currSendBuffer = std::move(m_sendQueue.front());
    m_sendQueue.pop_front();
    m_currSendOffset = 0;
  }
  if (!m_beginClosing) WriteCurrent();
}

void TCPConnection::WriteCurrent() {
  std::shared_ptr<TCPConnection> self = m_self.lock();
  const uint8_t* at = nullptr;
  size_t left = 0;
  {
    std::lock_guard lock(m_interLocker);
    at = m_currSendBuffer->data() + m_currSendOffset;
    left = m_currSendBuffer->size() - m_currSendOffset;
  }
  if (!m_io->socket.is_open()) {
    SocketCallFailed(SocketCall::AskSend, std::make_error_code(std::errc::bad_file_descriptor));
    return;
  }
  try {
    m_io->socket.async_write_some(asio::buffer(at, left),
                                  [self](const boost::system::error_code& error, size_t bytes) {
                                    self->IoCompleted(SocketAsyncOperation::Send, SocketAsyncRecord::Send, error,
                                                      bytes);
                                  });
  } catch (const boost::system::system_error& e) {
    SocketCallFailed(SocketCall::AskSend, e.code());
  }
}

void TCPConnection::SendCompleted(const std::error_code& error, size_t bytes) {
  if (error) {
    if (!m_beginClosing) {
      CloseByException("Send data to " + m_endpoint + " failed. Due to SocketError: " + SocketErrorName(error), nullptr,
                       false);
    }
    return;
  }
  {
    std::lock_guard lock(m_interLocker);
    m_currSendOffset += bytes;
    if (m_currSendOffset == m_currSendBuffer->size()) {
      m_currSendOffset = 0;
      if (m_sendQueue.empty()) {
        m_currSendBuffer.reset();
        return;
      }
      m_currSendBuffer = std::move(m_sendQueue.front());
      m_sendQueue.pop_front();
    }
  }
  if (!m_beginClosing) WriteCurrent();
}

}  // namespace com::tdnn
