// Reading packets: the header checks in their order and words, the payload bounds, and
// messages built back from the bytes their writers produce.
#include <gtest/gtest.h>

#include "net/rpc/MsgUnpacker.h"
#include "net/rpc/PacketHeader.h"
#include "net/rpc/ReceiverErrorMessageException.h"
#include "tests/net/MsgPackTestUtil.h"

namespace com::tdnn::proto {
namespace {

using common::Value;
using common::ValueMap;
using testing::Hex;

TEST(PacketHeaderTest, ChecksInOrderWithTheirMessages) {
  struct Case {
    const char* hex;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"54 44 4E 58 01 80 01 04 01 00 00 00",
       "Package is not TDNN package, magic code mismatched."},
      // Magic before flags, flags before length, length before type.
      {"00 00 00 00 01 00 09 04 00 00 00 00",
       "Package is not TDNN package, magic code mismatched."},
      {"54 44 4E 4E 01 81 01 04 01 00 00 00", "Package is not encoded by msgpack."},
      {"54 44 4E 4E 01 00 09 04 00 00 00 00", "Package is not encoded by msgpack."},
      {"54 44 4E 4E 01 80 01 04 00 00 00 00",
       "Received invalid package, package payload length: 0"},
      {"54 44 4E 4E 01 80 09 04 00 00 00 00",
       "Received invalid package, package payload length: 0"},
      {"54 44 4E 4E 01 80 01 04 FF FF FF FF",
       "Received invalid package, package payload length: -1"},
      {"54 44 4E 4E 01 80 01 04 01 00 40 00",
       "Received invalid package, package payload length: 4194305"},
      {"54 44 4E 4E 01 80 03 04 01 00 00 00", "Received invalid package, mtype is 3"},
      {"54 44 4E 4E 01 80 FF 04 01 00 00 00", "Received invalid package, mtype is 255"},
  };
  for (const auto& c : cases) {
    try {
      PacketHeader::Read(Hex(c.hex));
      ADD_FAILURE() << c.hex << " accepted";
    } catch (const ReceiverErrorMessageException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.hex;
    }
  }
}

TEST(PacketHeaderTest, PayloadBoundsAndBodyLengths) {
  // The maximum itself is accepted; the version byte is not looked at.
  const PacketHeader max = PacketHeader::Read(Hex("54 44 4E 4E 07 80 01 04 00 00 40 00"));
  EXPECT_EQ(max.payloadLength, DefaultMaxPayloadSize);
  EXPECT_EQ(max.BodyLength(), 4194304u + 4 + 4);
  EXPECT_TRUE(max.IsTwoWayQuest());

  const PacketHeader oneWay = PacketHeader::Read(Hex("54 44 4E 4E 01 80 00 04 01 00 00 00"));
  EXPECT_EQ(oneWay.BodyLength(), 5u);
  const PacketHeader answer = PacketHeader::Read(Hex("54 44 4E 4E 01 80 02 01 01 00 00 00"));
  EXPECT_TRUE(answer.IsAnswer());
  EXPECT_EQ(answer.BodyLength(), 5u);

  // A configured maximum replaces the default.
  EXPECT_NO_THROW(PacketHeader::Read(Hex("54 44 4E 4E 01 80 00 04 10 00 00 00"), 16));
  EXPECT_THROW(PacketHeader::Read(Hex("54 44 4E 4E 01 80 00 04 11 00 00 00"), 16),
               ReceiverErrorMessageException);
  EXPECT_THROW(PacketHeader::Read(Hex("54 44 4E 4E 01 80 00")), std::invalid_argument);
}

std::span<const uint8_t> Body(const std::vector<uint8_t>& packet) {
  return std::span<const uint8_t>(packet).subspan(TDNNHeaderLength);
}

TEST(PacketHeaderTest, QuestsAndAnswersReadBackFromTheirBytes) {
  Quest quest("getmsg", false, 77, ValueMap());
  quest.Param("gid", 123456789012LL);
  quest.Param("mids", common::ValueList{1, 2});
  const std::vector<uint8_t> packet = quest.Raw();
  const PacketHeader header = PacketHeader::Read(packet);
  ASSERT_EQ(packet.size(), TDNNHeaderLength + header.BodyLength());
  const Quest back = BuildQuest(header, Body(packet));
  EXPECT_EQ(back.Method(), "getmsg");
  EXPECT_EQ(back.SeqNum(), 77u);
  EXPECT_TRUE(back.IsTwoWay());
  EXPECT_EQ(back.Want<long long>("gid"), 123456789012LL);
  EXPECT_EQ(back.Want<common::ValueList>("mids").size(), 2u);

  Quest push("kickout", true);
  const std::vector<uint8_t> pushPacket = push.Raw();
  const Quest pushBack = BuildQuest(PacketHeader::Read(pushPacket), Body(pushPacket));
  EXPECT_TRUE(pushBack.IsOneWay());
  EXPECT_EQ(pushBack.SeqNum(), 0u);
  EXPECT_EQ(pushBack.Method(), "kickout");

  Answer error(5);
  error.FillErrorInfo(20003, "timeout");
  const std::vector<uint8_t> answerPacket = error.Raw();
  const Answer answerBack = BuildAnswer(PacketHeader::Read(answerPacket), Body(answerPacket));
  EXPECT_EQ(answerBack.SeqNum(), 5u);
  EXPECT_TRUE(answerBack.IsException());
  EXPECT_EQ(answerBack.ErrorCode(), 20003);
  EXPECT_EQ(answerBack.Want<std::string>("ex"), "timeout");
}

TEST(PacketHeaderTest, BodyFailures) {
  // Any non-zero status is an error answer.
  const std::vector<uint8_t> status7 = Hex("54 44 4E 4E 01 80 02 07 01 00 00 00 01 00 00 00 80");
  EXPECT_TRUE(BuildAnswer(PacketHeader::Read(status7), Body(status7)).IsException());
  // A method name that is not strict UTF-8 makes the packet unreadable.
  const std::vector<uint8_t> badName = Hex("54 44 4E 4E 01 80 00 02 01 00 00 00 C3 28 80");
  EXPECT_THROW(BuildQuest(PacketHeader::Read(badName), Body(badName)), std::invalid_argument);
  // The body is bounded by its header: a map running past it is incomplete.
  const std::vector<uint8_t> overrun =
      Hex("54 44 4E 4E 01 80 02 00 01 00 00 00 01 00 00 00 81 A1 61 01");
  EXPECT_THROW(BuildAnswer(PacketHeader::Read(overrun), Body(overrun)),
               msgpack::InvalidDataException);
  const std::vector<uint8_t> notMap = Hex("54 44 4E 4E 01 80 02 00 01 00 00 00 01 00 00 00 C0");
  EXPECT_THROW(BuildAnswer(PacketHeader::Read(notMap), Body(notMap)),
               msgpack::InvalidDataException);
  const std::vector<uint8_t> shortBody = Hex("54 44 4E 4E 01 80 02 00 01 00 00 00 01 00");
  EXPECT_THROW(BuildAnswer(PacketHeader::Read(shortBody), Body(shortBody)), std::invalid_argument);
}

}  // namespace
}  // namespace com::tdnn::proto
