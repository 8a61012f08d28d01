// The packet receiver alone: what it keeps between packets, how its body buffer grows, and
// the header checks against the engine's payload limit.
#include "net/rpc/WebSocketReceiver.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CoreFixture.h"
#include "net/rpc/ClientEngine.h"
#include "net/rpc/ReceiverErrorMessageException.h"

namespace com::tdnn {
namespace {

using common::ValueMap;
using proto::Answer;
using proto::Quest;

std::vector<uint8_t> AnswerBytes(uint32_t seq, size_t textBytes) {
  Answer answer(seq);
  answer.Param("text", std::string(textBytes, 'x'));
  return answer.Raw();
}

TEST(WebSocketReceiverTest, EachPacketLeavesTheBufferAndTheBodyBufferOnlyGrows) {
  WebSocketReceiver receiver;
  const auto big = AnswerBytes(1, 300);
  const auto small = AnswerBytes(2, 3);
  Quest push("pushmsg", true, 0, ValueMap{{"n", 7}});
  const auto quest = push.Raw();
  std::vector<uint8_t> all = big;
  all.insert(all.end(), small.begin(), small.end());
  all.insert(all.end(), quest.begin(), quest.end());
  all.insert(all.end(), big.begin(), big.begin() + 20);  // the start of a fourth
  receiver.AddBuffer(all);

  std::shared_ptr<Quest> q;
  std::shared_ptr<Answer> a;
  ASSERT_TRUE(receiver.Done(q, a));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(a->SeqNum(), 1u);
  EXPECT_EQ(receiver.Buffered(), all.size() - big.size());
  const size_t grown = receiver.BodyBufferSize();
  EXPECT_EQ(grown, big.size() - 12);

  ASSERT_TRUE(receiver.Done(q, a));
  EXPECT_EQ(a->SeqNum(), 2u);
  EXPECT_EQ(receiver.BodyBufferSize(), grown);  // not shrunk for the small one
  ASSERT_TRUE(receiver.Done(q, a));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(a, nullptr);
  EXPECT_TRUE(q->IsOneWay());
  EXPECT_EQ(q->Get<int>("n", 0), 7);

  EXPECT_FALSE(receiver.Done(q, a));
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(receiver.Buffered(), 20u);
  receiver.AddBuffer(std::span(big).subspan(20));
  ASSERT_TRUE(receiver.Done(q, a));
  EXPECT_EQ(receiver.Buffered(), 0u);
}

class WebSocketReceiverLimitTest : public testing_support::CoreTest {};

TEST_F(WebSocketReceiverLimitTest, ThePayloadLimitIsTheEnginesAsConfigured) {
  Config config;
  config.maxPayloadSize = 100;
  ClientEngine::Init(config);
  for (const size_t text : {size_t{90}, size_t{200}}) {
    SCOPED_TRACE(text);
    WebSocketReceiver receiver;
    const auto bytes = AnswerBytes(3, text);
    // The header alone decides.
    receiver.AddBuffer(std::span(bytes).first(12));
    std::shared_ptr<Quest> q;
    std::shared_ptr<Answer> a;
    if (bytes.size() - 16 <= 100) {
      EXPECT_FALSE(receiver.Done(q, a));
    } else {
      EXPECT_THROW(receiver.Done(q, a), ReceiverErrorMessageException);
    }
  }
}

}  // namespace
}  // namespace com::tdnn
