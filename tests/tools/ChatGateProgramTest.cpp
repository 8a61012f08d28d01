// cobalt-chatgate as a process against clients on raw sockets: what it refuses closes only
// the connection that sent it, at once, and is logged; a field of the wrong type is answered
// with an error on its connection; its memory stays bounded over many connections. A second
// connection is served all along.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/TempDir.h"
#include "tests/tools/GateProgram.h"
#include "tests/tools/RawGateClient.h"
#include "tools/ChatGate.h"
#include "tools/ChatService.h"

namespace {
namespace chat_gate_program_test {

using namespace std::chrono_literals;
using chatgate::Json;
using testing_support::Launch;
using testing_support::Program;
using testing_support::RawGateClient;
using Bytes = std::vector<uint8_t>;

// A two-way quest's header with the given fields, its sequence number and method name; the
// payload is not sent.
Bytes Header(uint8_t type, uint32_t payload, const std::string& method = "auth") {
  Bytes out = {'T', 'D', 'N', 'N', 1, 0x80, type, static_cast<uint8_t>(method.size())};
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(payload >> (8 * i)));
  if (type != 0) out.insert(out.end(), {1, 0, 0, 0});
  out.insert(out.end(), method.begin(), method.end());
  return out;
}

// A quest whose body is a map holding lists nested so that `levels` containers are open at
// the deepest point.
Bytes Deep(size_t levels) {
  Bytes body = {0x81, 0xa1, 'a'};
  body.insert(body.end(), levels - 1, 0x91);
  body.push_back(0xc0);
  Bytes out = Header(1, static_cast<uint32_t>(body.size()), "deep");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes WithMethod(const std::string& method) {
  Bytes out = Header(1, 1, method);
  out.push_back(0x80);
  return out;
}

Bytes Changed(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// Logged in as uid on its own connection; a quest answered proves the gate still serves.
std::unique_ptr<RawGateClient> LoggedIn(int port, int64_t uid) {
  auto client = std::make_unique<RawGateClient>(port);
  if (!client->Ok()) return nullptr;
  const auto answer = client->Ask("auth", {{"pid", 1}, {"uid", uid}, {"token", "t"}});
  if (!answer || answer->errorAnswer || answer->body != Json{{"ok", true}}) return nullptr;
  return client;
}

class ChatGateProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    program = Launch({"--port", "0", "--quiet"}, (dir.Path() / "gate.log").string());
    ASSERT_GT(program.pid, 0);
    port = program.Port();
    ASSERT_GT(port, 0) << program.firstLine;
  }
  void TearDown() override {
    if (program.pid > 0) {
      EXPECT_EQ(testing_support::Terminate(program), 0);
    }
  }
  std::vector<std::string> LogLines() const {
    std::ifstream in(dir.Path() / "gate.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing_support::TempDir dir;
  Program program;
  int port = 0;
};

TEST_F(ChatGateProgramTest, APacketTheClientCouldNotReadClosesItsConnectionAtOnceAndOnlyThat) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool refused;
  };
  const Bytes good = WithMethod("auth");
  const Case cases[] = {
      {"a body 500 levels deep", Deep(500), false},
      {"a body 1,000 levels deep", Deep(1000), true},
      {"a body 10,000 levels deep", Deep(10000), true},
      {"a body 50,000 levels deep", Deep(50000), true},
      {"payload length -1", Header(1, 0xffffffffu), true},
      {"payload length 2^31-1", Header(1, 0x7fffffffu), true},
      {"payload length one byte over 4 MiB", Header(1, (4u << 20) + 1), true},
      {"payload length 0", Header(1, 0), true},
      {"a bad magic", Changed(good, 0, 'X'), true},
      {"bad flags", Changed(good, 5, 0x81), true},
      {"message type 3", Changed(good, 6, 3), true},
      {"a method name with the byte 0xff", WithMethod("au\xffh"), true},
      {"an overlong method name", WithMethod("\xc0\xaf"), true},
      {"a surrogate in the method name", WithMethod("\xed\xa0\x80"), true},
      {"a method name cut in a character", WithMethod("ab\xe6\x97"), true},
  };
  const auto bystander = LoggedIn(port, 9);
  ASSERT_TRUE(bystander);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawGateClient client(port);
    ASSERT_TRUE(client.Ok());
    ASSERT_TRUE(client.Send(c.bytes));
    chatgate::Packet packet;
    const auto event = client.Next(packet, 1s);
    if (c.refused) {
      EXPECT_EQ(event, RawGateClient::Event::Closed);
      EXPECT_EQ(client.CloseCode(), 1002);
    } else {
      ASSERT_EQ(event, RawGateClient::Event::Packet);
      EXPECT_TRUE(packet.IsAnswer());
    }
    const auto answer = bystander->Ask("auth", {{"pid", 1}, {"uid", 9}, {"token", "t"}}, 2s);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->errorAnswer);
    ASSERT_TRUE(program.Running());
  }
  // One line a refused packet, naming the connection, the peer and the reason.
  std::vector<std::string> refusals;
  for (const std::string& line : LogLines()) {
    if (line.find("refused packet") != std::string::npos) refusals.push_back(line);
  }
  ASSERT_EQ(refusals.size(), 14u);
  for (const std::string& line : refusals) {
    EXPECT_NE(line.find("(127.0.0.1:"), std::string::npos) << line;
    EXPECT_LE(line.size(), 300u) << line;
  }
  EXPECT_NE(refusals[1].find("nested deeper than 512 levels"), std::string::npos) << refusals[1];
  EXPECT_NE(refusals[3].find("payload length: -1"), std::string::npos) << refusals[3];
  EXPECT_NE(refusals[10].find("not valid UTF-8"), std::string::npos) << refusals[10];
}

TEST_F(ChatGateProgramTest, AFieldOfTheWrongTypeGetsAnErrorAnswerOnItsConnectionOnly) {
  struct Case {
    const char* method;
    Json body;
  };
  const Case cases[] = {
      {"auth", {{"pid", "one"}, {"uid", nullptr}}},
      {"auth", {{"pid", 1}, {"uid", "5"}, {"token", "t"}}},
      {"auth", {{"pid", 1}, {"uid", 5}, {"token", 7}}},
      {"auth", {{"pid", 1}, {"uid", 5.5}, {"token", "t"}}},
      {"auth", {{"pid", 1}, {"uid", 5}}},
      {"sendmsg", {{"to", "77"}, {"mid", 1}, {"mtype", 30}, {"msg", "hi"}}},
      {"sendmsg", {{"to", 77}, {"mid", 1}, {"mtype", 300}, {"msg", "hi"}}},
      {"sendmsg", {{"to", 77}, {"mid", 1}, {"mtype", 30}, {"msg", {1, 2}}}},
      {"getp2pmsg", {{"ouid", 77}, {"num", "ten"}}},
      {"getunread", {{"clear", 1}}},
      {"enterrooms", {{"rids", {1, "two"}}}},
      {"translate", {{"text", {{"a", 1}}}, {"dst", "en"}}},
  };
  const auto bystander = LoggedIn(port, 9);
  ASSERT_TRUE(bystander);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + (" " + c.body.dump()));
    const auto client = LoggedIn(port, 5);
    ASSERT_TRUE(client);
    const auto answer = client->Ask(c.method, c.body);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->errorAnswer);
    EXPECT_EQ(answer->body, (Json{{"code", 20001}, {"ex", "Two way quest " + std::string(c.method) + " lose an answer."}}));
    // The same connection goes on.
    const auto again = client->Ask("getp2pmsgcount", {{"ouid", 77}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, (Json{{"count", 0}}));
    ASSERT_TRUE(bystander->Ask("bye", Json::object()));
    ASSERT_TRUE(program.Running());
  }
  // A method it does not serve is refused as the client refuses one.
  const auto answer = bystander->Ask("nosuchmethod", Json::object());
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->errorAnswer);
  EXPECT_EQ(answer->body, (Json{{"code", 20004}, {"ex", "This method is not supported by client."}}));
}

size_t ResidentBytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

TEST(ChatGateProgramMemory, RoundsOfConnectionsLeaveTheGateNoLarger) {
  Program program = Launch({"--port", "0", "--quiet", "--history", "500"});
  ASSERT_GT(program.Port(), 0);
  const std::string text(1000, 'x');
  std::vector<size_t> resident;
  for (int round = 0; round < 6; ++round) {
    for (int c = 0; c < 100; ++c) {
      const auto client = LoggedIn(program.Port(), 1000 + c);
      ASSERT_TRUE(client);
      for (int q = 0; q < 20; ++q) {
        // To a user nobody is logged in as: kept for the history, relayed to no one.
        const auto answer =
            client->Ask("sendmsg", {{"to", 5}, {"mid", round * 10000 + c * 100 + q}, {"mtype", 30}, {"msg", text}});
        ASSERT_TRUE(answer && !answer->errorAnswer);
      }
    }
    resident.push_back(ResidentBytes(program.pid));
  }
  // The first round fills the history; the later ones find everything in place.
  EXPECT_LT(resident.back(), resident[1] + (4u << 20))
      << "after the second round " << resident[1] << " bytes, after the sixth " << resident.back();

  EXPECT_EQ(testing_support::Terminate(program), 0);
}

// In-process: a gate that keeps no records and its service forget a connection once it ends.
TEST(ChatGateProgramMemory, AnEndedConnectionLeavesNothingBehind) {
  chatgate::GateOptions options;
  options.records = false;
  chatgate::ChatGate gate(options);
  chatgate::ChatService service(gate, {3, false});
  gate.Start();
  {
    std::vector<std::unique_ptr<RawGateClient>> clients;
    for (int uid = 1; uid <= 3; ++uid) {
      clients.push_back(LoggedIn(gate.Port(), uid));
      ASSERT_TRUE(clients.back());
      ASSERT_TRUE(clients.back()->Ask("enterroom", {{"rid", 400}}));
      for (int mid = 0; mid < 3; ++mid) {
        ASSERT_TRUE(clients.back()->Ask("sendroommsg", {{"rid", 400}, {"mid", mid}, {"mtype", 30}, {"msg", "hi"}}));
      }
    }
    EXPECT_EQ(service.Connections(), 3u);
    EXPECT_EQ(service.HistorySize(), 3u);  // the newest three of nine
  }
  EXPECT_TRUE(chatgate::ChatGate::WaitFor([&] { return gate.Ended() == 3 && service.Connections() == 0; }, 5s));
  EXPECT_TRUE(gate.Packets().empty());
  EXPECT_TRUE(gate.Messages().empty());
  EXPECT_TRUE(gate.ClientCloses().empty());
  gate.Stop();
}

}  // namespace chat_gate_program_test
}  // namespace
