// RPC messages: exact packet bytes of quests and answers, sequence numbers, the method-name
// limit, parameter lookup with conversion, and error codes of error answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <thread>

#include "net/rpc/Message.h"
#include "net/rpc/MsgPacker.h"
#include "net/rpc/MsgUnpacker.h"
#include "net/rpc/RpcErrorCode.h"
#include "tests/net/MsgPackTestUtil.h"

namespace com::tdnn::proto {
namespace {

using common::KeyNotFoundException;
using common::Value;
using common::ValueConversionError;
using common::ValueList;
using common::ValueMap;
using testing::Hex;
using testing::ToHex;

TEST(QuestTest, TwoWayAndOneWayAuthQuestBytes) {
  Quest twoWay("auth", false, 0x04030201, ValueMap());
  EXPECT_EQ(ToHex(twoWay.Raw()),
            ToHex(Hex("54 44 4E 4E 01 80 01 04 01 00 00 00 01 02 03 04 61 75 74 68 80")));

  Quest oneWay("auth", true);
  EXPECT_EQ(ToHex(oneWay.Raw()), ToHex(Hex("54 44 4E 4E 01 80 00 04 01 00 00 00 61 75 74 68 80")));
  // One-way quests take a number too, though it is not sent.
  EXPECT_NE(oneWay.SeqNum(), 0u);
  EXPECT_TRUE(oneWay.IsOneWay());
  EXPECT_FALSE(oneWay.IsTwoWay());
}

TEST(QuestTest, PayloadLengthCountsTheBodyOnly) {
  Quest quest("sendmsg", false, 9, ValueMap());
  quest.Param("to", 1234567);
  quest.Param("msg", "hello");
  const std::vector<uint8_t> bytes = quest.Raw();
  const uint32_t payload = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) | (bytes[11] << 24);
  EXPECT_EQ(payload, bytes.size() - 12 - 4 - 7);
  const ValueMap body = msgpack::MsgUnpacker::Unpack(bytes, 12 + 4 + 7, payload);
  EXPECT_EQ(body.At("to"), Value(1234567u));  // non-negative values travel unsigned
  EXPECT_EQ(body.At("msg"), Value("hello"));
}

TEST(QuestTest, RawAssignsTheSequenceNumberOnce) {
  Quest::SeqNumGenerator::Seed(41);
  Quest quest("ping");
  EXPECT_EQ(quest.SeqNum(), 0u);
  const std::vector<uint8_t> first = quest.Raw();
  EXPECT_EQ(quest.SeqNum(), 42u);
  EXPECT_EQ(first, quest.Raw());
  EXPECT_EQ(quest.SeqNum(), 42u);
  EXPECT_EQ(ToHex({first.begin() + 12, first.begin() + 16}), "2A 00 00 00");
}

TEST(QuestTest, SequenceNumbersWrapWithoutGivingZero) {
  Quest::SeqNumGenerator::Seed(0xFFFFFFFEu);
  EXPECT_EQ(Quest::SeqNumGenerator::Gen(), 0xFFFFFFFFu);
  // 0 means "no number yet" to a quest.
  EXPECT_EQ(Quest::SeqNumGenerator::Gen(), 1u);
  EXPECT_EQ(Quest::SeqNumGenerator::Gen(), 2u);
}

TEST(QuestTest, SequenceNumbersAreUniqueAcrossThreads) {
  Quest::SeqNumGenerator::Seed(1000);
  std::mutex lock;
  std::set<uint32_t> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      std::vector<uint32_t> mine;
      for (int i = 0; i < 5000; ++i) mine.push_back(Quest::SeqNumGenerator::Gen());
      std::lock_guard guard(lock);
      seen.insert(mine.begin(), mine.end());
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen.size(), 40000u);
  EXPECT_EQ(*seen.begin(), 1001u);
  EXPECT_EQ(*seen.rbegin(), 41000u);
}

TEST(QuestTest, SeedComesFromTheClock) {
  const int64_t before = Quest::SeqNumGenerator::GetCurrentMilliseconds();
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_LE(before, now);
  EXPECT_GT(before, now - 1000);
}

TEST(QuestTest, MethodNamesLongerThan255BytesAreRefused) {
  Quest fits(std::string(255, 'm'), false, 1, ValueMap());
  const std::vector<uint8_t> bytes = fits.Raw();
  EXPECT_EQ(bytes[7], 0xFF);
  EXPECT_EQ(bytes.size(), 12u + 4 + 255 + 1);

  Quest tooLong(std::string(256, 'm'));
  EXPECT_THROW(tooLong.Raw(), std::length_error);
  EXPECT_EQ(tooLong.SeqNum(), 0u);
  // The limit is in UTF-8 bytes: 128 two-byte characters are 256 bytes.
  std::string accented;
  for (int i = 0; i < 128; ++i) accented += "\xC3\xA9";
  EXPECT_THROW(Quest(accented).Raw(), std::length_error);
}

TEST(QuestTest, MethodNameBytesThatAreNotUtf8BecomeReplacementCharacters) {
  Quest quest(std::string("a\xFF"), true);
  const std::vector<uint8_t> bytes = quest.Raw();
  EXPECT_EQ(bytes[7], 4);
  EXPECT_EQ(ToHex({bytes.begin() + 12, bytes.begin() + 16}), "61 EF BF BD");
}

TEST(QuestTest, ParametersThatCannotBeEncodedFailRaw) {
  Value deep = ValueList();
  for (int i = 0; i < 600; ++i) deep = Value(ValueList{std::move(deep)});
  Quest quest("deep");
  quest.Param("v", deep);
  EXPECT_THROW(quest.Raw(), msgpack::UnsupportedTypeException);
}

TEST(AnswerTest, EmptyAndErrorAnswerBytes) {
  EXPECT_EQ(ToHex(Answer(7).Raw()),
            ToHex(Hex("54 44 4E 4E 01 80 02 00 01 00 00 00 07 00 00 00 80")));

  Quest quest("push", false, 0x0A0B0C0D, ValueMap());
  Answer error(quest);
  EXPECT_EQ(error.SeqNum(), 0x0A0B0C0Du);
  error.FillErrorInfo(20004, "This method is not supported by client.");
  const std::vector<uint8_t> bytes = error.Raw();
  ASSERT_EQ(bytes.size(), 69u);
  EXPECT_EQ(ToHex({bytes.begin(), bytes.begin() + 16}),
            "54 44 4E 4E 01 80 02 01 35 00 00 00 0D 0C 0B 0A");
  const ValueMap body = msgpack::MsgUnpacker::Unpack(bytes, 16, 0);
  EXPECT_EQ(body.Size(), 2u);
  EXPECT_EQ(body.At("code"), Value(static_cast<unsigned short>(20004)));
  EXPECT_EQ(body.At("ex"), Value("This method is not supported by client."));
  EXPECT_TRUE(error.IsException());
  EXPECT_EQ(error.ErrorCode(), 20004);
}

TEST(AnswerTest, ErrorAnswersNeverReadAsSuccess) {
  struct Case {
    const char* name;
    bool error;
    std::optional<Value> code;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {"normal, no code", false, std::nullopt, 0},
      {"normal with a code field", false, Value(5), 0},
      {"error 20003 as uint16", true, Value(static_cast<unsigned short>(20003)), 20003},
      {"error 5 as int8", true, Value(static_cast<signed char>(5)), 5},
      {"error -7", true, Value(-7), -7},
      {"error without code", true, std::nullopt, com::tdnn::RpcErrorCode::UnknownError},
      {"error code 0", true, Value(0), com::tdnn::RpcErrorCode::UnknownError},
      {"error code text", true, Value("20003"), com::tdnn::RpcErrorCode::UnknownError},
      {"error code null", true, Value(), com::tdnn::RpcErrorCode::UnknownError},
      {"error code float", true, Value(20003.0), com::tdnn::RpcErrorCode::UnknownError},
      {"error code 2^40", true, Value(1LL << 40), com::tdnn::RpcErrorCode::UnknownError},
      {"error code uint32 max", true, Value(0xFFFFFFFFu), com::tdnn::RpcErrorCode::UnknownError},
      {"error code int64 min", true, Value(INT64_MIN), com::tdnn::RpcErrorCode::UnknownError},
  };
  for (const auto& c : cases) {
    ValueMap payload;
    if (c.code) payload.Add("code", *c.code);
    const Answer answer(1, c.error, payload);
    EXPECT_EQ(answer.ErrorCode(), c.expected) << c.name;
  }
}

TEST(MessageTest, GetAndWantConvertAcrossKinds) {
  const std::vector<uint8_t> body =
      Hex("86 A5 73 6D 61 6C 6C 05  A3 62 69 67 CF 00 00 01 00 00 00 00 00"
          "A3 6E 69 6C C0  A4 66 6C 61 67 CC 01  A4 6E 61 6D 65 A3 62 6F 62"
          "A4 6C 69 73 74 91 01");
  const Message msg(msgpack::MsgUnpacker::Unpack(body));
  // A small integer reads as any wider one, and the reverse while in range.
  EXPECT_EQ(msg.Get<long long>("small", 0), 5);
  EXPECT_EQ(msg.Want<unsigned char>("small"), 5);
  EXPECT_EQ(msg.Want<long long>("big"), 1LL << 40);
  EXPECT_THROW(msg.Want<int>("big"), ValueConversionError);
  EXPECT_EQ(msg.Get<bool>("flag", false), true);
  EXPECT_EQ(msg.Get<int>("absent", 7), 7);
  EXPECT_THROW(msg.Want<int>("absent"), KeyNotFoundException);
  EXPECT_THROW(msg.Want("absent"), KeyNotFoundException);
  EXPECT_THROW(msg.Want<int>("nil"), ValueConversionError);
  EXPECT_EQ(msg.Want<std::optional<std::string>>("nil"), std::nullopt);
  EXPECT_EQ(msg.Get<std::string>("name", ""), "bob");
  EXPECT_EQ(msg.Get<std::string>("small", ""), "5");
  EXPECT_EQ(msg.Want<ValueList>("list").size(), 1u);
  EXPECT_THROW(msg.Want<ValueMap>("list"), ValueConversionError);
  // Without a type, values come back as stored.
  EXPECT_EQ(msg.Want("small"), Value(static_cast<signed char>(5)));
  EXPECT_EQ(msg.Get("absent", Value("d")), Value("d"));
  EXPECT_EQ(msg.Get("flag", Value()), Value(static_cast<unsigned char>(1)));
}

TEST(MessageTest, ParamRefusesARepeatedKey) {
  Message msg;
  msg.Param("a", 1);
  EXPECT_THROW(msg.Param("a", 2), std::invalid_argument);
  EXPECT_EQ(msg.Want<int>("a"), 1);
}

}  // namespace
}  // namespace com::tdnn::proto
