// The TCP transport against loopback peers run on their own threads (plain blocking Asio):
// a peer that closes, a silent one, one that answers late, a refused and a hanging connect,
// a wrong magic, and server quests; plus its packet reader and the socket error names.
#include "net/rpc/TCPConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "net/rpc/AdvanceAnswer.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/ReceiverErrorMessageException.h"
#include "net/rpc/RpcErrorCode.h"
#include "net/rpc/ThreadName.h"
#include "tests/net/RpcTestSupport.h"

namespace com::tdnn {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;
using testing_support::WaitUntil;

// Answer callbacks run on pool threads: every call kept under a lock.
class LockedAnswerCallback final : public IAnswerCallback {
 public:
  void OnAnswer(std::shared_ptr<proto::Answer> answer) override {
    Add("answer " + std::to_string(answer ? answer->SeqNum() : 0));
  }
  void OnException(std::shared_ptr<proto::Answer>, int errorCode) override {
    Add("exception " + std::to_string(errorCode));
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  void Add(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
  }
  mutable std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

// What the owner hears, from whichever thread.
struct OwnerLog {
  void Attach(TCPConnection& connection) {
    connection.SetConnectionConnectedDelegate([this](int64_t id, const std::string&, bool connected) {
      std::lock_guard lock(mutex);
      connects.push_back({id, connected});
    });
    connection.SetConnectionCloseDelegate([this](int64_t, const std::string&, bool causedByError) {
      std::lock_guard lock(mutex);
      closes.push_back(causedByError);
    });
  }
  size_t Connects() const {
    std::lock_guard lock(mutex);
    return connects.size();
  }
  std::vector<bool> Closes() const {
    std::lock_guard lock(mutex);
    return closes;
  }
  mutable std::mutex mutex;
  std::vector<std::pair<int64_t, bool>> connects;
  std::vector<bool> closes;
};

// Reads whole packets off a blocking socket with the transport's own reader.
class PeerReader {
 public:
  explicit PeerReader(tcp::socket& socket) : m_socket(socket) {}
  // The next packet's quest; null at the end of the stream.
  std::shared_ptr<proto::Quest> NextQuest() {
    std::shared_ptr<proto::Answer> answer;
    std::shared_ptr<proto::Quest> quest;
    while (Next(quest, answer)) {
      if (quest) return quest;
    }
    return nullptr;
  }
  std::shared_ptr<proto::Answer> NextAnswer() {
    std::shared_ptr<proto::Answer> answer;
    std::shared_ptr<proto::Quest> quest;
    while (Next(quest, answer)) {
      if (answer) return answer;
    }
    return nullptr;
  }

 private:
  bool Next(std::shared_ptr<proto::Quest>& quest, std::shared_ptr<proto::Answer>& answer) {
    for (;;) {
      boost::system::error_code error;
      const size_t n = asio::read(
          m_socket, asio::buffer(m_reader.buffer.data() + m_reader.offset, m_reader.requireLength - m_reader.offset),
          error);
      if (error || n == 0) return false;
      m_reader.offset += n;
      if (m_reader.Done(quest, answer)) return true;
    }
  }
  tcp::socket& m_socket;
  TCPReceiver m_reader;
};

// One accepted connection, handled by the script on the peer's thread; the thread ends with
// the script.
class LoopbackPeer {
 public:
  using Script = std::function<void(tcp::socket&)>;
  explicit LoopbackPeer(Script script) : m_acceptor(m_io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    m_thread = std::thread([this, script = std::move(script)] {
      tcp::socket socket(m_io);
      boost::system::error_code error;
      m_acceptor.accept(socket, error);
      if (!error) script(socket);
    });
  }
  ~LoopbackPeer() { m_thread.join(); }
  uint16_t Port() const { return m_port; }

 private:
  asio::io_context m_io;
  tcp::acceptor m_acceptor;
  uint16_t m_port = m_acceptor.local_endpoint().port();
  std::thread m_thread;
};

// Reads until the client closes.
void DrainUntilClosed(tcp::socket& socket) {
  PeerReader reader(socket);
  while (reader.NextQuest()) {
  }
}

void Send(tcp::socket& socket, const std::vector<uint8_t>& bytes) {
  boost::system::error_code error;
  asio::write(socket, asio::buffer(bytes), error);
}

class TCPConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder = std::make_shared<testing_support::RecordingErrorRecorder>();
    Config config;
    config.errorRecorder = recorder;
    config.globalQuestTimeoutSeconds = 30;
    config.globalConnectTimeoutSeconds = 2;
    ClientEngine::Init(config);
  }
  void TearDown() override { ClientEngine::Reset(); }

  std::shared_ptr<TCPConnection> Connect(uint16_t port, OwnerLog& log) {
    auto connection = TCPConnection::Create("127.0.0.1", port);
    log.Attach(*connection);
    EXPECT_TRUE(connection->AsyncConnect());
    EXPECT_FALSE(connection->AsyncConnect());  // one connect per connection
    return connection;
  }
  static bool ConnectedWithin(const TCPConnection& connection) {
    return WaitUntil([&] { return connection.Status() == TCPConnection::ClientStatus::Connected; });
  }
  static std::vector<std::string> CallsOnceThere(const LockedAnswerCallback& callback, size_t count) {
    EXPECT_TRUE(WaitUntil([&] { return callback.Calls().size() >= count; })) << callback.Calls().size();
    return callback.Calls();
  }

  std::shared_ptr<testing_support::RecordingErrorRecorder> recorder;
};

TEST_F(TCPConnectionTest, APeerThatClosesEndsWithACloseEventAndFailsWhatWasPending) {
  std::promise<void> twoRead;
  LoopbackPeer peer([&](tcp::socket& socket) {
    PeerReader reader(socket);
    reader.NextQuest();
    reader.NextQuest();
    twoRead.set_value();
    socket.close();
  });
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  auto callback = std::make_shared<LockedAnswerCallback>();
  proto::Quest early("first");
  ASSERT_TRUE(connection->SendQuest(early, callback));  // queued while connecting
  ASSERT_TRUE(ConnectedWithin(*connection));
  EXPECT_NE(connection->ConnectionId(), 0);
  proto::Quest second("second");
  ASSERT_TRUE(connection->SendQuest(second, callback));
  EXPECT_EQ(twoRead.get_future().wait_for(5s), std::future_status::ready);
  EXPECT_EQ(CallsOnceThere(*callback, 2), (std::vector<std::string>{"exception 20002", "exception 20002"}));
  EXPECT_EQ(log.Closes(), std::vector<bool>{false});
  EXPECT_EQ(connection->Status(), TCPConnection::ClientStatus::Closed);
  EXPECT_EQ(connection->PendingCount(), 0u);
  ASSERT_EQ(log.connects.size(), 1u);
  EXPECT_TRUE(log.connects[0].second);
  // Closed now: a quest is refused and its callback told so.
  auto late = std::make_shared<LockedAnswerCallback>();
  proto::Quest third("third");
  EXPECT_FALSE(connection->SendQuest(third, late));
  EXPECT_EQ(CallsOnceThere(*late, 1), std::vector<std::string>{"exception 20012"});
  EXPECT_EQ(recorder->Entries(), std::vector<std::string>{"message: Send Quest third on closed connection."});
}

TEST_F(TCPConnectionTest, ASilentPeersOverdueQuestsFailInOneSweepASharedCallbackOnce) {
  testing_support::ScriptedChatClock clock;
  LoopbackPeer peer(DrainUntilClosed);
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  ASSERT_TRUE(ConnectedWithin(*connection));
  auto shared = std::make_shared<LockedAnswerCallback>();
  auto own = std::make_shared<LockedAnswerCallback>();
  auto later = std::make_shared<LockedAnswerCallback>();
  proto::Quest a("a"), b("b"), c("c"), d("d");
  ASSERT_TRUE(connection->SendQuest(a, shared, 2));
  ASSERT_TRUE(connection->SendQuest(b, shared, 2));
  clock.Advance(0.5);  // the same deadline second
  ASSERT_TRUE(connection->SendQuest(c, own, 2));
  ASSERT_TRUE(connection->SendQuest(d, later, 10));
  clock.Advance(3);
  // The engine's routine thread sweeps within a second.
  EXPECT_EQ(CallsOnceThere(*shared, 1), std::vector<std::string>{"exception 20003"});
  EXPECT_EQ(CallsOnceThere(*own, 1), std::vector<std::string>{"exception 20003"});
  EXPECT_EQ(connection->PendingCount(), 1u);
  connection->Close();
  EXPECT_EQ(CallsOnceThere(*later, 1), std::vector<std::string>{"exception 20002"});
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(shared->Calls().size(), 1u);
}

TEST_F(TCPConnectionTest, ClosingTwiceCallsTheCloseDelegateOnce) {
  LoopbackPeer peer(DrainUntilClosed);
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  ASSERT_TRUE(ConnectedWithin(*connection));
  connection->Close();
  connection->Close();
  connection->Close(true);
  EXPECT_EQ(log.Closes(), std::vector<bool>{false});
  EXPECT_EQ(connection->Status(), TCPConnection::ClientStatus::Closed);
  EXPECT_TRUE(recorder->Entries().empty());
}

TEST_F(TCPConnectionTest, AnAnswerAfterItsTimeOutIsDropped) {
  std::promise<void> expired;
  std::shared_future<void> expiredFuture = expired.get_future().share();
  LoopbackPeer peer([expiredFuture](tcp::socket& socket) {
    PeerReader reader(socket);
    auto first = reader.NextQuest();
    auto second = reader.NextQuest();
    if (!first || !second) return;
    expiredFuture.wait_for(5s);
    Send(socket, proto::Answer(*first).Raw());   // too late
    Send(socket, proto::Answer(*second).Raw());  // still awaited
    DrainUntilClosed(socket);
  });
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  ASSERT_TRUE(ConnectedWithin(*connection));
  auto callback = std::make_shared<LockedAnswerCallback>();
  auto waiting = std::make_shared<LockedAnswerCallback>();
  proto::Quest first("first"), second("second");
  ASSERT_TRUE(connection->SendQuest(first, callback, 1));
  ASSERT_TRUE(connection->SendQuest(second, waiting, 60));
  connection->CleanTimeoutedCallbacks(ClientEngine::GetCurrentSeconds() + 1);
  EXPECT_EQ(CallsOnceThere(*callback, 1), std::vector<std::string>{"exception 20003"});
  expired.set_value();
  EXPECT_EQ(CallsOnceThere(*waiting, 1), std::vector<std::string>{"answer " + std::to_string(second.SeqNum())});
  EXPECT_EQ(callback->Calls().size(), 1u);
  connection->Close();
}

TEST_F(TCPConnectionTest, ARefusedConnectReportsAndFailsWhatWasPendingAsInvalid) {
  uint16_t port = 0;
  {
    asio::io_context io;
    tcp::acceptor closed(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    port = closed.local_endpoint().port();
  }
  // The refusal may come before the quest is queued; then the attempt is made again.
  for (int attempt = 0; attempt < 20; ++attempt) {
    recorder->Clear();
    OwnerLog log;
    auto connection = TCPConnection::Create("127.0.0.1", port);
    log.Attach(*connection);
    auto callback = std::make_shared<LockedAnswerCallback>();
    ASSERT_TRUE(connection->AsyncConnect());
    proto::Quest quest("waiting");
    const bool queued = connection->SendQuest(quest, callback);
    EXPECT_EQ(CallsOnceThere(*callback, 1), std::vector<std::string>{"exception 20012"});
    ASSERT_TRUE(WaitUntil([&] { return log.Connects() == 1; }));
    EXPECT_EQ(log.connects[0], (std::pair<int64_t, bool>{0, false}));
    EXPECT_TRUE(log.Closes().empty());
    EXPECT_EQ(connection->Status(), TCPConnection::ClientStatus::Closed);
    if (!queued) continue;
    ASSERT_TRUE(WaitUntil([&] { return recorder->Count() == 1; }));
    EXPECT_EQ(recorder->Entries(), std::vector<std::string>{"message: Connect to 127.0.0.1:" + std::to_string(port) +
                                                            " failed. Due to SocketError: ConnectionRefused"});
    return;
  }
  ADD_FAILURE() << "the connect was refused before every quest";
}

// A peer whose accept queue is full: the kernel drops further SYNs, so a connect hangs. The
// fillers connect without waiting (raw non-blocking sockets).
class HangingPeer {
 public:
  HangingPeer() : m_acceptor(m_io) {
    m_acceptor.open(tcp::v4());
    m_acceptor.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    m_acceptor.listen(0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 4; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (fd < 0) continue;
      [[maybe_unused]] const int ignored = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      m_fillers.push_back(fd);
    }
    std::this_thread::sleep_for(50ms);
  }
  ~HangingPeer() {
    for (const int fd : m_fillers) ::close(fd);
  }
  uint16_t Port() const { return m_acceptor.local_endpoint().port(); }

 private:
  asio::io_context m_io;
  tcp::acceptor m_acceptor;
  std::vector<int> m_fillers;
};

TEST_F(TCPConnectionTest, ACloseWhileConnectingEndsWithoutACloseEvent) {
  HangingPeer peer;
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  auto callback = std::make_shared<LockedAnswerCallback>();
  proto::Quest quest("waiting");
  ASSERT_TRUE(connection->SendQuest(quest, callback));
  std::this_thread::sleep_for(20ms);
  ASSERT_EQ(connection->Status(), TCPConnection::ClientStatus::Connecting);
  connection->Close();
  ASSERT_TRUE(WaitUntil([&] { return log.Connects() == 1; }));
  EXPECT_EQ(log.connects[0], (std::pair<int64_t, bool>{0, false}));
  EXPECT_EQ(CallsOnceThere(*callback, 1), std::vector<std::string>{"exception 20012"});
  EXPECT_EQ(connection->Status(), TCPConnection::ClientStatus::Closed);
  EXPECT_TRUE(log.Closes().empty());
  EXPECT_TRUE(recorder->Entries().empty());  // asked for: no failure report
}

TEST_F(TCPConnectionTest, APassedConnectDeadlineClosesItFromTheRoutineThread) {
  testing_support::ScriptedChatClock clock;
  HangingPeer peer;
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  std::this_thread::sleep_for(20ms);
  ASSERT_EQ(connection->Status(), TCPConnection::ClientStatus::Connecting);
  clock.Advance(2);  // globalConnectTimeoutSeconds
  ASSERT_TRUE(WaitUntil([&] { return log.Connects() == 1; }, 3s));
  EXPECT_EQ(log.connects[0], (std::pair<int64_t, bool>{0, false}));
  EXPECT_EQ(connection->Status(), TCPConnection::ClientStatus::Closed);
  EXPECT_TRUE(log.Closes().empty());
}

TEST_F(TCPConnectionTest, AWrongMagicIsReportedAndCloses) {
  LoopbackPeer peer([](tcp::socket& socket) {
    PeerReader reader(socket);
    reader.NextQuest();
    Send(socket, {'T', 'D', 'N', 'X', 1, 0x80, 2, 0, 0, 0, 0, 1});
    DrainUntilClosed(socket);
  });
  OwnerLog log;
  auto connection = Connect(peer.Port(), log);
  auto callback = std::make_shared<LockedAnswerCallback>();
  proto::Quest quest("hello");
  ASSERT_TRUE(connection->SendQuest(quest, callback));
  EXPECT_EQ(CallsOnceThere(*callback, 1), std::vector<std::string>{"exception 20002"});
  ASSERT_TRUE(WaitUntil([&] { return !log.Closes().empty(); }));
  EXPECT_EQ(log.Closes(), std::vector<bool>{true});
  EXPECT_EQ(recorder->Entries(),
            std::vector<std::string>{"message: Processing received data from " + connection->Endpoint() +
                                     " error: Package is not TDNN package, magic code mismatched.. Connection will "
                                     "be closed."});
}

class Processor final : public IQuestProcessor {
 public:
  QuestProcessDelegate GetQuestProcessDelegate(const std::string& method) override {
    if (method == "echo") {
      return [](int64_t, const std::string&, std::shared_ptr<proto::Quest> quest) {
        auto answer = std::make_shared<proto::Answer>(*quest);
        answer->Param("thread", common::CurrentThreadName());
        return answer;
      };
    }
    if (method == "early") {
      return [](int64_t, const std::string&, std::shared_ptr<proto::Quest> quest) {
        auto early = std::make_shared<proto::Answer>(*quest);
        early->Param("early", true);
        if (auto connection = std::dynamic_pointer_cast<TCPConnection>(AdvancedAnswerInfo::TakeConnection())) {
          connection->SendAnswer(early);
        }
        return std::make_shared<proto::Answer>(*quest);  // too late: reported, not sent
      };
    }
    return nullptr;
  }
  WebSocketQuestProcessDelegate GetWebSocketQuestProcessDelegate(const std::string&) override { return nullptr; }
};

TEST_F(TCPConnectionTest, ServerQuestsRunOnThePoolAndAreAnswered) {
  std::promise<std::vector<std::shared_ptr<proto::Answer>>> answers;
  LoopbackPeer peer([&](tcp::socket& socket) {
    std::vector<std::shared_ptr<proto::Answer>> got;
    proto::Quest echo("echo", false, 7, {});
    proto::Quest unknown("nobody", false, 8, {});
    proto::Quest oneWay("nobody", true, 0, {});
    proto::Quest early("early", false, 9, {});
    for (proto::Quest* q : {&echo, &oneWay, &unknown, &early}) Send(socket, q->Raw());
    PeerReader reader(socket);
    for (int i = 0; i < 3; ++i) got.push_back(reader.NextAnswer());
    answers.set_value(got);
    DrainUntilClosed(socket);
  });
  OwnerLog log;
  auto connection = TCPConnection::Create("127.0.0.1", peer.Port());
  connection->SetQuestProcessor(std::make_shared<Processor>());
  ASSERT_TRUE(connection->AsyncConnect());
  auto future = answers.get_future();
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  auto got = future.get();
  std::sort(got.begin(), got.end(), [](const auto& x, const auto& y) { return x && y && x->SeqNum() < y->SeqNum(); });
  ASSERT_EQ(got.size(), 3u);
  ASSERT_TRUE(got[0] && got[1] && got[2]);
  EXPECT_EQ(got[0]->SeqNum(), 7u);
  EXPECT_FALSE(got[0]->IsException());
  const std::string thread = got[0]->Want<std::string>("thread");
  EXPECT_EQ(thread.rfind("TDNN.ThreadPool.", 0), 0u) << thread;
  EXPECT_EQ(got[1]->SeqNum(), 8u);
  EXPECT_EQ(got[1]->ErrorCode(), RpcErrorCode::UnknownMethod);
  EXPECT_EQ(got[2]->SeqNum(), 9u);
  EXPECT_TRUE(got[2]->Want<bool>("early"));
  ASSERT_TRUE(WaitUntil([&] { return recorder->Count() == 1; }));
  EXPECT_EQ(recorder->Entries(), std::vector<std::string>{"message: Answer created reduplicated for two way quest: early"});
  connection->Close();
}

TEST_F(TCPConnectionTest, ACompletionOfAnotherKindClosesAsAnErrorNamingItsOperationAndRecord) {
  struct Case {
    SocketAsyncOperation operation;
    SocketAsyncRecord record;
    const char* report;
  };
  for (const Case c :
       {Case{SocketAsyncOperation::Accept, SocketAsyncRecord::Receive,
             "IO_Completed exception. LastOperation is Accept. Error SocketAsyncEventArgs is receiveAsyncEventArgs."},
        Case{SocketAsyncOperation::None, SocketAsyncRecord::Send,
             "IO_Completed exception. LastOperation is None. Error SocketAsyncEventArgs is sendAsyncEventArgs."},
        Case{SocketAsyncOperation::Accept, SocketAsyncRecord::Other,
             "IO_Completed exception. LastOperation is Accept. Error SocketAsyncEventArgs is closeAsyncEventArgs or "
             "other."}}) {
    SCOPED_TRACE(c.report);
    recorder->Clear();
    LoopbackPeer peer(DrainUntilClosed);
    OwnerLog log;
    auto connection = Connect(peer.Port(), log);
    ASSERT_TRUE(ConnectedWithin(*connection));
    connection->IoCompleted(c.operation, c.record, {}, 0);
    ASSERT_TRUE(WaitUntil([&] { return !log.Closes().empty(); }));
    EXPECT_EQ(log.Closes(), std::vector<bool>{true});
    EXPECT_EQ(connection->Status(), TCPConnection::ClientStatus::Closed);
    EXPECT_EQ(recorder->Entries(), std::vector<std::string>{std::string("message: ") + c.report});
  }
}

// Asking fails on a connected connection; the disconnect fails during the close it starts
// (called again once the close has run its own).
TEST_F(TCPConnectionTest, AFailedSocketCallIsReportedAndClosesAsItsKindSays) {
  struct Case {
    SocketCall call;
    std::errc error;
    std::string report;  // the start of the one report; empty for none
    std::vector<bool> closes;
  };
  const std::string broken = " exception. Connection is broken.";
  const std::string access = " exception. Access socket is error. | ";
  const std::string disconnect = "Internal closing failed. SocketException means accessing socket is failed.";
  for (const Case& c : {
           Case{SocketCall::AskReceive, std::errc::bad_file_descriptor, "Receive data from @" + broken, {true}},
           Case{SocketCall::AskSend, std::errc::bad_file_descriptor, "Send data to @" + broken, {true}},
           Case{SocketCall::AskReceive, std::errc::connection_reset, "Receive data from @" + access, {true}},
           Case{SocketCall::AskSend, std::errc::no_buffer_space, "Send data to @" + access, {true}},
           Case{SocketCall::AskSend, std::errc::connection_already_in_progress, "", {}},
           Case{SocketCall::StartDisconnect, std::errc::connection_reset, disconnect, {false}},
           Case{SocketCall::StartDisconnect, std::errc::bad_file_descriptor, "", {false}},
       }) {
    SCOPED_TRACE(c.report + " / " + std::make_error_code(c.error).message());
    recorder->Clear();
    std::atomic<bool> peerSawTheEnd{false};
    LoopbackPeer peer([&](tcp::socket& socket) {
      DrainUntilClosed(socket);
      peerSawTheEnd = true;
    });
    OwnerLog log;
    auto connection = Connect(peer.Port(), log);
    ASSERT_TRUE(ConnectedWithin(*connection));
    if (c.call == SocketCall::StartDisconnect) connection->Close();
    connection->SocketCallFailed(c.call, std::make_error_code(c.error));
    if (!c.closes.empty()) {
      ASSERT_TRUE(WaitUntil([&] { return peerSawTheEnd.load(); }));
    }
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(log.Closes(), c.closes);
    EXPECT_EQ(connection->Status(), c.closes.empty() ? TCPConnection::ClientStatus::Connected
                                                     : TCPConnection::ClientStatus::Closed);
    const std::vector<std::string> entries = recorder->Entries();
    if (c.report.empty()) {
      EXPECT_TRUE(entries.empty()) << entries.front();
    } else {
      std::string report = "message: " + c.report;
      if (const size_t at = report.find('@'); at != std::string::npos) report.replace(at, 1, connection->Endpoint());
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].rfind(report, 0), 0u) << entries[0];
    }
    connection->Close();
  }
}

TEST(TCPReceiverTest, ReadsTheHeaderThenTheBodyItAnnounces) {
  proto::Quest quest("ping", false, 41, {});
  quest.Param("n", 3);
  const std::vector<uint8_t> bytes = quest.Raw();
  TCPReceiver reader;
  std::shared_ptr<proto::Quest> got;
  std::shared_ptr<proto::Answer> answer;
  EXPECT_EQ(reader.requireLength, 12u);
  std::copy(bytes.begin(), bytes.begin() + 12, reader.buffer.begin());
  reader.offset = 12;
  EXPECT_FALSE(reader.Done(got, answer));
  ASSERT_EQ(reader.requireLength, bytes.size());
  std::copy(bytes.begin() + 12, bytes.end(), reader.buffer.begin() + 12);
  reader.offset = bytes.size();
  ASSERT_TRUE(reader.Done(got, answer));
  ASSERT_TRUE(got);
  EXPECT_FALSE(answer);
  EXPECT_EQ(got->Method(), "ping");
  EXPECT_EQ(got->SeqNum(), 41u);
  EXPECT_EQ(reader.offset, 0u);
  EXPECT_EQ(reader.requireLength, 12u);
  // A bad header throws the reader's own exception.
  const uint8_t bad[12] = {'T', 'D', 'N', 'N', 1, 0x80, 2, 0, 0, 0, 0, 0};  // payload 0
  std::copy(std::begin(bad), std::end(bad), reader.buffer.begin());
  reader.offset = 12;
  EXPECT_THROW(reader.Done(got, answer), ReceiverErrorMessageException);
}

TEST(SocketErrorNameTest, KnownErrorsByNameOthersByTheSystemsText) {
  struct Case {
    std::errc code;
    const char* name;
  };
  for (const Case c : {Case{std::errc::connection_refused, "ConnectionRefused"},
                       Case{std::errc::connection_reset, "ConnectionReset"}, Case{std::errc::timed_out, "TimedOut"},
                       Case{std::errc::network_unreachable, "NetworkUnreachable"},
                       Case{std::errc::operation_canceled, "OperationAborted"}}) {
    EXPECT_EQ(SocketErrorName(std::make_error_code(c.code)), c.name);
    // Asio's codes of the system category name the same.
    EXPECT_EQ(SocketErrorName(boost::system::error_code(static_cast<int>(c.code), boost::system::system_category())),
              c.name);
  }
  const std::error_code other = std::make_error_code(std::errc::no_such_device);
  EXPECT_EQ(SocketErrorName(other), other.message());
}

}  // namespace
}  // namespace com::tdnn
