// The chat gate writes and reads packets through msgpack-cxx, apart from our coder: the two
// must agree on the bytes, or the gate tests would prove nothing.
#include <gtest/gtest.h>

#include <span>

#include "net/rpc/Message.h"
#include "net/rpc/PacketHeader.h"
#include "tools/ChatGate.h"

namespace com::tdnn {
namespace {

using chatgate::Json;
using common::Value;
using common::ValueMap;

TEST(GateProtocolTest, TheGatesPacketsReadAsOursAndOursAsTheGates) {
  const Json body = {{"mid", 1700000000000123LL}, {"text", "héllo"}, {"ok", true}, {"n", -5}};

  const auto fromGate = chatgate::QuestPacket("pushmsg", body, false, 4242);
  const auto header = proto::PacketHeader::Read(fromGate);
  const proto::Quest quest = proto::BuildQuest(header, std::span(fromGate).subspan(12));
  EXPECT_EQ(quest.Method(), "pushmsg");
  EXPECT_EQ(quest.SeqNum(), 4242u);
  EXPECT_EQ(quest.Want<int64_t>("mid"), 1700000000000123LL);
  EXPECT_EQ(quest.Want<std::string>("text"), "héllo");
  EXPECT_TRUE(quest.Get<bool>("ok", false));
  EXPECT_EQ(quest.Want<int>("n"), -5);

  proto::Answer answer(77u);
  answer.FillErrorInfo(20004, "This method is not supported by client.");
  const auto ours = answer.Raw();
  chatgate::Packet packet;
  ASSERT_EQ(chatgate::ReadPacket(ours, packet), ours.size());
  EXPECT_TRUE(packet.IsAnswer());
  EXPECT_TRUE(packet.errorAnswer);
  EXPECT_EQ(packet.seqNum, 77u);
  EXPECT_EQ(packet.body, (Json{{"code", 20004}, {"ex", "This method is not supported by client."}}));

  proto::Quest oneWay("ping", true, 0, ValueMap{{"bin", common::Bytes{1, 2}}});
  const auto raw = oneWay.Raw();
  ASSERT_EQ(chatgate::ReadPacket(raw, packet), raw.size());
  EXPECT_EQ(packet.type, 0);
  EXPECT_EQ(packet.method, "ping");
  EXPECT_EQ(packet.body, (Json{{"bin", Json::binary({1, 2})}}));
}

}  // namespace
}  // namespace com::tdnn
