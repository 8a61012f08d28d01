// The chat client's pure pieces: file messages read from their JSON text and attributes, the
// byte-array test, gate addresses carried in a login token, the endpoint check, the duplicate
// filter's window and memory, and the main-thread callback queue.
#include "net/chat/RTMClient.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"
#include "core/CoreFixture.h"
#include "net/chat/DuplicatedMessageFilter.h"
#include "net/chat/RTMCallbackQueue.h"
#include "net/rpc/ArgumentErrors.h"
#include "tests/net/RTMTestSupport.h"
#include "tests/net/RpcTestSupport.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' runtime has it; the compiler ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace com::tdnn::rtm {
namespace {

using testing_support::RecordingErrorRecorder;

// Heap bytes in use, from the sanitizer's allocator when one replaces malloc.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// ---- file messages ----

struct FileCase {
  const char* name;
  uint8_t type;
  const char* text;
  const char* attrs;
  std::optional<std::string> url, surl, language, attrsAfter, stringAfter;
  int32_t size, duration;
  bool audio;
  const char* report;  // the start of the one report, or none
};

class FileMessageTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileMessageTest, ReadsTextAndAttributes) {
  const FileCase& c = GetParam();
  auto recorder = std::make_shared<RecordingErrorRecorder>();
  RTMMessage message;
  message.messageType = c.type;
  message.stringMessage = c.text;
  message.attrs = c.attrs;
  RTMClient::BuildFileInfo(message, recorder);
  ASSERT_TRUE(message.fileInfo);
  const FileInfo& info = *message.fileInfo;
  EXPECT_EQ(info.url, c.url);
  EXPECT_EQ(info.size, c.size);
  EXPECT_EQ(info.surl, c.surl);
  EXPECT_EQ(info.isRTMAudio, c.audio);
  EXPECT_EQ(info.language, c.language);
  EXPECT_EQ(info.duration, c.duration);
  EXPECT_EQ(message.attrs, c.attrsAfter);
  EXPECT_EQ(message.stringMessage, c.stringAfter);
  const auto entries = recorder->Entries();
  if (c.report) {
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rfind(std::string("message: ") + c.report, 0), 0u) << entries[0];
  } else {
    EXPECT_TRUE(entries.empty()) << entries[0];
  }
}

const char* kFileText = R"({"url":"a","size":12,"surl":"b"})";
const char* kVoice = R"({"rtm":{"type":"audiomsg","lang":"en","duration":5},"custom":{"k":1}})";

INSTANTIATE_TEST_SUITE_P(
    Cases, FileMessageTest,
    ::testing::Values(
        FileCase{"Type40KeepsSurl", 40, kFileText, "{}", "a", "b", {}, "{}", {}, 12, 0, false, nullptr},
        FileCase{"Type41DropsSurl", 41, kFileText, "{}", "a", {}, {}, "{}", {}, 12, 0, false, nullptr},
        FileCase{"NullUrl", 42, R"({"url":null})", "{}", {}, {}, {}, "{}", {}, 0, 0, false, nullptr},
        FileCase{"Voice", 40, kFileText, kVoice, "a", "b", "en", R"({"k":1})", {}, 12, 5, true, nullptr},
        FileCase{"NotAudioKeepsNoLanguage", 41, kFileText, R"({"rtm":{"type":"file","lang":"en"}})", "a", {}, {},
                 R"({"rtm":{"type":"file","lang":"en"}})", {}, 12, 0, false, nullptr},
        FileCase{"CustomText", 50, kFileText, R"({"custom":"mine"})", "a", {}, {}, "mine", {}, 12, 0, false,
                 nullptr},
        FileCase{"CustomNull", 50, kFileText, R"({"custom":null})", "a", {}, {}, "null", {}, 12, 0, false,
                 nullptr},
        FileCase{"CustomNumber", 50, kFileText, R"({"custom":7})", "a", {}, {}, R"({"custom":7})", {}, 12, 0,
                 false, "Convert user attrs to string type for file attrs error. Full attrs: {\"custom\":7}"},
        FileCase{"EmptyText", 40, "", "{}", {}, {}, {}, "{}", "", 0, 0, false,
                 "Parse file msg error. Full msg: "},
        FileCase{"BadAttrs", 40, kFileText, "not json", "a", "b", {}, "not json", {}, 12, 0, false,
                 "Parse file attrs error. Full attrs: not json"},
        FileCase{"KeysAreCaseSensitive", 40, R"({"URL":"a","Size":3})", R"({"RTM":{"type":"audiomsg"}})", {}, {},
                 {}, R"({"RTM":{"type":"audiomsg"}})", {}, 0, 0, false, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FileMessageFailures, WrongKindsInsideReachTheDecoder) {
  RTMMessage message;
  message.messageType = 40;
  message.stringMessage = R"({"url":5})";
  message.attrs = "{}";
  EXPECT_ANY_THROW(RTMClient::BuildFileInfo(message, nullptr));
  message.stringMessage = R"({"url":"a"})";
  message.attrs = R"({"rtm":[1]})";
  EXPECT_ANY_THROW(RTMClient::BuildFileInfo(message, nullptr));
  message.attrs = R"({"rtm":{"type":"audiomsg","lang":3}})";
  EXPECT_ANY_THROW(RTMClient::BuildFileInfo(message, nullptr));
  // Without a recorder a JSON failure is silent, and the text stays.
  message.stringMessage = "{";
  message.attrs = "{}";
  RTMClient::BuildFileInfo(message, nullptr);
  EXPECT_EQ(message.stringMessage, "{");
}

TEST(FileMessageFailures, BinaryBodies) {
  const common::Value bytes(common::Bytes{1, 2});
  const common::Value text("x");
  const common::Value none;
  EXPECT_TRUE(RTMClient::CheckBinaryType(&bytes));
  EXPECT_FALSE(RTMClient::CheckBinaryType(&text));
  EXPECT_THROW(RTMClient::CheckBinaryType(&none), std::invalid_argument);
  EXPECT_THROW(RTMClient::CheckBinaryType(nullptr), std::invalid_argument);
}

// ---- gate addresses in the token ----

using testing_support::Int32ListMap;
using testing_support::Ip;
using testing_support::TokenCarrying;

TEST(TokenAddresses, ReadsEveryInt32MostSignificantByteFirst) {
  auto recorder = std::make_shared<RecordingErrorRecorder>();
  const std::string token = TokenCarrying(Int32ListMap("g", {Ip(127, 0, 0, 2), Ip(10, 200, 3, 254)}));
  const auto ips = RTMClient::GetIPFromToken(token, recorder);
  ASSERT_TRUE(ips);
  EXPECT_EQ(*ips, (std::vector<std::string>{"127.0.0.2", "10.200.3.254"}));
  // Upper-case hexadecimal reads the same.
  std::string upper = token.substr(0, 33);
  for (char ch : token.substr(33)) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(RTMClient::GetIPFromToken(upper, recorder), ips);
  EXPECT_EQ(recorder->Count(), 0u);
}

TEST(TokenAddresses, TokensThatCarryNone) {
  auto recorder = std::make_shared<RecordingErrorRecorder>();
  const std::string valid = TokenCarrying(Int32ListMap("g", {Ip(1, 2, 3, 4)}));
  struct Case {
    const char* name;
    std::string token;
    bool reported;
  } cases[] = {
      {"32 characters", std::string(32, 'a'), false},
      {"odd-length tail", valid + "a", true},
      {"not hexadecimal", valid.substr(0, 33) + "zz", true},
      {"element of another kind", TokenCarrying(Int32ListMap("g", {Ip(1, 2, 3, 4)}, 0xce)), true},
      {"not MessagePack", TokenCarrying({0xc1}), true},
  };
  for (const Case& c : cases) {
    recorder->Clear();
    EXPECT_FALSE(RTMClient::GetIPFromToken(c.token, recorder)) << c.name;
    const auto entries = recorder->Entries();
    EXPECT_EQ(entries.size(), c.reported ? 1u : 0u) << c.name;
    if (!entries.empty()) {
      EXPECT_EQ(entries[0].rfind("message: Get IP from token error. | ", 0), 0u) << entries[0];
      // The token itself stays out of the report.
      EXPECT_EQ(entries[0].find(c.token.substr(33)), std::string::npos) << c.name;
    }
  }
  // Exactly the mask: an empty tail is no map at all.
  EXPECT_FALSE(RTMClient::GetIPFromToken(std::string(33, 'a'), nullptr));
}

TEST(TokenAddresses, HexToByteArray) {
  EXPECT_EQ(RTMClient::HexToByteArray("00ff7Fa0"), (std::vector<uint8_t>{0x00, 0xff, 0x7f, 0xa0}));
  EXPECT_TRUE(RTMClient::HexToByteArray("").empty());
  EXPECT_THROW(RTMClient::HexToByteArray("abc"), std::invalid_argument);
  EXPECT_THROW(RTMClient::HexToByteArray("0g"), std::invalid_argument);
}

// ---- endpoints ----

TEST(Endpoints, ReportsWithoutChangingTheEndpoint) {
  auto recorder = std::make_shared<RecordingErrorRecorder>();
  struct Case {
    const char* endpoint;
    const char* report;  // none: passes
  } cases[] = {
      {"host:13321", nullptr},
      {"host:13322/path", nullptr},
      {"host:13325", nullptr},
      {"host:13323", "Invalid RTM client endpoint: host:13323 (invalid port)"},
      {":13321", "Invalid RTM client endpoint: :13321"},
      {"hostonly", "Invalid RTM client endpoint: hostonly"},
      {"wss://host/", nullptr},
      {"ws://host:80/", nullptr},
      {"wss://host:13322/", nullptr},
      {"wss://host:8443/", "Invalid RTM client endpoint: wss://host:8443/ (invalid port)"},
      {"wss://", "Invalid RTM client websocket endpoint: wss://"},
  };
  for (const Case& c : cases) {
    recorder->Clear();
    RTMClient::adjustEndpoint(c.endpoint, recorder);
    const auto entries = recorder->Entries();
    if (c.report) {
      EXPECT_EQ(entries, std::vector<std::string>{std::string("message: ") + c.report}) << c.endpoint;
    } else {
      EXPECT_TRUE(entries.empty()) << c.endpoint;
    }
  }
  EXPECT_THROW(RTMClient::adjustEndpoint("host:port", recorder), common::FormatException);
}

// ---- the duplicate filter ----

TEST(DuplicateFilter, EachRepeatRefreshesTheWindow) {
  testing_support::ScriptedChatClock clock;
  DuplicatedMessageFilter filter;
  EXPECT_TRUE(filter.CheckGroupMessage(7, 1, 100));
  clock.Advance(1000);
  EXPECT_FALSE(filter.CheckGroupMessage(7, 1, 100));
  clock.Advance(1000);  // 2000 s after the first, 1000 after the second
  EXPECT_FALSE(filter.CheckGroupMessage(7, 1, 100));
  // Another sender, another group, another category: all new.
  EXPECT_TRUE(filter.CheckGroupMessage(7, 2, 100));
  EXPECT_TRUE(filter.CheckGroupMessage(8, 1, 100));
  EXPECT_TRUE(filter.CheckRoomMessage(7, 1, 100));
  EXPECT_TRUE(filter.CheckP2PMessage(1, 100));
  EXPECT_TRUE(filter.CheckBroadcastMessage(1, 100));
  EXPECT_FALSE(filter.CheckP2PMessage(1, 100));
  // 1200 s after its last sighting an entry goes with the next new message.
  clock.Advance(1200);
  EXPECT_TRUE(filter.CheckP2PMessage(9, 9));
  EXPECT_EQ(filter.Size(), 1u);
  EXPECT_TRUE(filter.CheckGroupMessage(7, 1, 100));
}

TEST(DuplicateFilter, AtTheEdgeOfTheWindow) {
  testing_support::ScriptedChatClock clock;
  DuplicatedMessageFilter filter;
  EXPECT_TRUE(filter.CheckP2PMessage(1, 1));
  clock.Advance(1199);
  EXPECT_TRUE(filter.CheckP2PMessage(2, 2));  // expires nothing yet
  EXPECT_FALSE(filter.CheckP2PMessage(1, 1));
  clock.Advance(1200);
  EXPECT_TRUE(filter.CheckP2PMessage(3, 3));
  EXPECT_EQ(filter.Size(), 1u);
}

// A repeat used to keep a record of its own until a new message arrived: memory grew with the pushes.
TEST(DuplicateFilter, RepeatsOfOneMessageHoldNoMoreMemory) {
  testing_support::ScriptedChatClock clock;
  DuplicatedMessageFilter filter;
  EXPECT_TRUE(filter.CheckRoomMessage(3, 1, 1));
  const size_t before = HeapInUse();
  for (int i = 0; i < 200'000; ++i) ASSERT_FALSE(filter.CheckRoomMessage(3, 1, 1));
  const size_t after = HeapInUse();
  EXPECT_LT(after, before + 256 * 1024) << "grew by " << (after - before) << " bytes";
  EXPECT_EQ(filter.Size(), 1u);
}

TEST(DuplicateFilter, ARepeatAfterItsWindowIsNewAgainWithoutANewMessageBetween) {
  testing_support::ScriptedChatClock clock;
  DuplicatedMessageFilter filter;
  EXPECT_TRUE(filter.CheckP2PMessage(1, 1));
  EXPECT_TRUE(filter.CheckP2PMessage(2, 2));
  clock.Advance(600);
  EXPECT_FALSE(filter.CheckP2PMessage(2, 2));
  clock.Advance(600);  // 1200 s after 1's only sighting, 600 after 2's latest
  EXPECT_FALSE(filter.CheckP2PMessage(2, 2));
  EXPECT_EQ(filter.Size(), 1u) << "the repeat let 1 go";
  EXPECT_TRUE(filter.CheckP2PMessage(1, 1));
  EXPECT_EQ(filter.Size(), 2u);
}

// The chat's threads share one filter: each message is delivered once, whoever sees it first.
TEST(DuplicateFilter, ThreadsPushingTheSameMessagesDeliverEachOnce) {
  testing_support::ScriptedChatClock clock;
  DuplicatedMessageFilter filter;
  constexpr int kThreads = 4;
  constexpr int kMessages = 2000;
  std::atomic<int> delivered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&filter, &delivered, t] {
      for (int i = 0; i < kMessages; ++i) {
        const int mid = (i * (t + 1)) % kMessages;  // each thread in its own order
        for (int repeat = 0; repeat < 3; ++repeat) {
          if (filter.CheckGroupMessage(5, 9, mid)) delivered.fetch_add(1);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(delivered.load(), kMessages);
  EXPECT_EQ(filter.Size(), static_cast<size_t>(kMessages));
}

// ---- the callback queue ----

class CallbackQueueTest : public testing_support::CoreTest {};

TEST_F(CallbackQueueTest, AFailureEndsTheFramesDrainAndPostsDuringTheDrainRunInTheNext) {
  testing_support::LogCapture logs;
  std::vector<std::string> ran;
  RTMCallbackQueue::PostAction([&] {
    ran.push_back("a");
    RTMCallbackQueue::PostAction([&] { ran.push_back("posted while draining"); });
  });
  RTMCallbackQueue::PostAction([&] { throw std::runtime_error("boom"); });
  RTMCallbackQueue::PostAction([&] { ran.push_back("next frame"); });
  RTMCallbackQueue::Drain();
  EXPECT_EQ(ran, std::vector<std::string>{"a"});
  EXPECT_TRUE(logs.Contains("boom"));
  RTMCallbackQueue::Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "next frame", "posted while draining"}));
  EXPECT_EQ(RTMCallbackQueue::Count(), 0u);
}

// Unbounded it would never let the frame return; the test stops it at 10000.
TEST_F(CallbackQueueTest, WhatAnActionPostsRunsInTheNextDrainEvenItself) {
  std::vector<std::string> ran;
  RTMCallbackQueue::PostAction([&] {
    ran.push_back("b");
    RTMCallbackQueue::PostAction([&] { ran.push_back("posted by b"); });
  });
  RTMCallbackQueue::PostAction([&] { ran.push_back("c"); });
  RTMCallbackQueue::Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "c"}));
  RTMCallbackQueue::Drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "c", "posted by b"}));

  int runs = 0;
  std::function<void()> again = [&] {
    if (++runs < 10000) RTMCallbackQueue::PostAction(again);
  };
  RTMCallbackQueue::PostAction(again);
  RTMCallbackQueue::Drain();
  EXPECT_EQ(runs, 1);
  RTMCallbackQueue::Drain();
  RTMCallbackQueue::Drain();
  EXPECT_EQ(runs, 3);
  RTMCallbackQueue::Clear();
}

}  // namespace
}  // namespace com::tdnn::rtm
