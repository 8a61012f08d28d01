#include "core/BytePackHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Lumora::GameFramework::BytePackHelper;

TEST(BytePackHelperTest, ReadsBigEndianAndMovesTheIndex) {
  struct Case {
    std::vector<uint8_t> bytes;
    int start;
    int count;
    uint64_t number;
    int64_t asLong;
    int32_t asInt;
    uint32_t asUInt;
  };
  const Case cases[] = {
      {{0x01, 0x02, 0x03}, 0, 3, 66051u, 66051, 66051, 66051u},
      {{0xFF, 0xFF, 0xFF, 0xFE}, 0, 4, 4294967294u, 4294967294LL, -2, 4294967294u},
      {{0x00, 0xAB}, 1, 1, 0xABu, 0xAB, 0xAB, 0xABu},
      // Five bytes: never negative as a long; the 32-bit forms keep the low bits.
      {{0x80, 0x00, 0x00, 0x00, 0x01}, 0, 5, 0x8000000001u, 0x8000000001LL, 1, 1u},
      // Eight bytes: the signed form is two's complement.
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 8, UINT64_MAX, -1, -1, UINT32_MAX},
      {{0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 8, 0x7FFFFFFFFFFFFFFFu, INT64_MAX, -1, UINT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << c.count << " number " << c.number);
    int index = c.start;
    EXPECT_EQ(BytePackHelper::UnpackNumber(c.bytes, index, c.count), c.number);
    EXPECT_EQ(index, c.start + c.count);
    index = c.start;
    EXPECT_EQ(BytePackHelper::UnpackLong(c.bytes, index, c.count), c.asLong);
    index = c.start;
    EXPECT_EQ(BytePackHelper::UnpackInt(c.bytes, index, c.count), c.asInt);
    index = c.start;
    EXPECT_EQ(BytePackHelper::UnpackUInt(c.bytes, index, c.count), c.asUInt);
  }
}

TEST(BytePackHelperTest, ConsecutiveReadsWalkTheArray) {
  const std::vector<uint8_t> bytes = {0x12, 0x34, 0x56, 0x78, 0x9A};
  int index = 0;
  EXPECT_EQ(BytePackHelper::UnpackInt(bytes, index, 2), 0x1234);
  EXPECT_EQ(BytePackHelper::UnpackInt(bytes, index, 1), 0x56);
  EXPECT_EQ(BytePackHelper::UnpackInt(bytes, index, 2), 0x789A);
  EXPECT_EQ(index, 5);
}

TEST(BytePackHelperTest, ZeroOrNegativeCountReadsNothing) {
  const std::vector<uint8_t> bytes = {0x01};
  for (int count : {0, -1}) {
    int index = 1;  // even at the end
    EXPECT_EQ(BytePackHelper::UnpackNumber(bytes, index, count), 0u);
    EXPECT_EQ(BytePackHelper::UnpackLong(bytes, index, count), 0);
    EXPECT_EQ(index, 1);
  }
}

TEST(BytePackHelperTest, OverrunAndCountsAboveEightAreRejectedWithoutMoving) {
  const std::vector<uint8_t> bytes(10, 0x01);
  int index = 8;
  EXPECT_THROW(BytePackHelper::UnpackNumber(bytes, index, 3), std::out_of_range);
  EXPECT_EQ(index, 8);
  index = -1;
  EXPECT_THROW(BytePackHelper::UnpackInt(bytes, index, 1), std::out_of_range);
  index = 0;
  EXPECT_THROW(BytePackHelper::UnpackLong(bytes, index, 9), std::invalid_argument);
  EXPECT_EQ(index, 0);
  // Exactly to the end is fine.
  index = 7;
  EXPECT_EQ(BytePackHelper::UnpackNumber(bytes, index, 3), 0x010101u);
  EXPECT_EQ(index, 10);
}

}  // namespace
