// The chat gate itself: its packet helpers, the keys it is served with, its records, and the
// cobalt-chatgate program as ./cobalt run starts it (address line, wss with the keys it made,
// the fall-back port, a clean exit on SIGTERM).
#include "tools/ChatGate.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <thread>

#include "common/TempDir.h"
#include "tests/tools/GateProgram.h"
#include "tools/GateKeys.h"

namespace {

using chatgate::ChatGate;
using chatgate::Json;
using chatgate::Packet;
using testing_support::Launch;
using testing_support::Program;
using testing_support::Terminate;

TEST(ChatGateTest, PacketsWriteAndReadBackWithTheirHeaderFields) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint8_t type;
    uint32_t seq;
    const char* method;
    bool error;
  };
  const Json body = {{"text", "hello"}, {"n", -3}, {"big", 1u << 31}, {"list", {1, 2.5, nullptr, true}},
                     {"bin", Json::binary({1, 2, 3})}};
  const Case cases[] = {
      {"two-way quest", chatgate::QuestPacket("sendmsg", body, false, 77), 1, 77, "sendmsg", false},
      {"one-way quest", chatgate::QuestPacket("ping", body, true, 77), 0, 0, "ping", false},
      {"error answer", chatgate::AnswerPacket(9, body, true), 2, 9, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Packet packet;
    // Incomplete until the last byte.
    EXPECT_EQ(chatgate::ReadPacket(std::span(c.bytes).first(c.bytes.size() - 1), packet), 0u);
    ASSERT_EQ(chatgate::ReadPacket(c.bytes, packet), c.bytes.size());
    EXPECT_EQ(packet.type, c.type);
    EXPECT_EQ(packet.seqNum, c.seq);
    EXPECT_EQ(packet.method, c.method);
    EXPECT_EQ(packet.errorAnswer, c.error);
    EXPECT_EQ(packet.body, body);
    EXPECT_EQ(packet.raw, c.bytes);
  }
  std::vector<uint8_t> wrong = chatgate::AnswerPacket(1, Json::object(), false);
  wrong[0] = 'X';
  Packet packet;
  EXPECT_THROW(chatgate::ReadPacket(wrong, packet), std::runtime_error);
}

TEST(ChatGateTest, KeysAreMadeOnceAndReusedWhenAsked) {
  testing_support::TempDir dir;
  const chatgate::GateKeys first = chatgate::MakeGateKeys(dir.Path());
  for (const auto& path : {first.caCertificate, first.loopback.certificate, first.loopback.privateKey,
                           first.otherHost.certificate, first.untrusted.privateKey}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  }
  const auto stamp = std::filesystem::last_write_time(first.caCertificate);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  chatgate::MakeGateKeys(dir.Path(), true);
  EXPECT_EQ(std::filesystem::last_write_time(first.caCertificate), stamp);
  chatgate::MakeGateKeys(dir.Path(), false);
  EXPECT_NE(std::filesystem::last_write_time(first.caCertificate), stamp);
}

TEST(ChatGateTest, ARefusingGateCountsTheConnectionsItCloses) {
  ChatGate gate(chatgate::GateOptions{});
  gate.Start();
  EXPECT_EQ(gate.Url(), "ws://127.0.0.1:" + std::to_string(gate.Port()) + "/");
  EXPECT_EQ(gate.Address(), "127.0.0.1:" + std::to_string(gate.Port()));
  gate.Refuse(true);
  for (int i = 0; i < 2; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(gate.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    char byte = 0;
    EXPECT_EQ(read(fd, &byte, 1), 0);  // closed at once
    close(fd);
  }
  EXPECT_TRUE(ChatGate::WaitFor([&] { return gate.Accepted() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(gate.Upgraded(), 0);
  gate.Stop();
  gate.Stop();  // twice is fine
}

TEST(ChatGateProcess, PrintsItsAddressMakesItsKeysOnceAndStopsOnSigterm) {
  testing_support::TempDir dir;
  // Taking the program's own port first shows the fall-back too; when something else holds
  // it, that does as well.
  ChatGate holder(chatgate::GateOptions{chatgate::kProgramPort, {}, nullptr});
  try {
    holder.Start();
  } catch (const std::runtime_error&) {
  }
  Program program = Launch({"--keys", (dir.Path() / "keys").string(), "--quiet"});
  ASSERT_GT(program.pid, 0);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(program.firstLine, match,
                                std::regex(R"(^cobalt-chatgate: listening at 127\.0\.0\.1:(\d+) \(ws and wss, CA (.*)\)\n$)")))
      << program.firstLine;
  EXPECT_NE(std::stoi(match[1]), chatgate::kProgramPort);
  EXPECT_EQ(match[2].str(), (dir.Path() / "keys" / "chatgate-ca.pem").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / "keys" / "chatgate-loopback.pem"));
  EXPECT_EQ(Terminate(program), 0);
}

TEST(ChatGateProcess, AMistakeInTheOptionsExitsWithUsage) {
  const std::string command = COBALT_CHATGATE " --port nonsense 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, out)) text += buffer;
  EXPECT_EQ(WEXITSTATUS(pclose(out)), 2);
  EXPECT_NE(text.find("--port: 'nonsense'"), std::string::npos) << text;
}

}  // namespace
