// The little-endian reader: values as the bytes give them, short reads that
// fail whole, seeks, and reads that cross the reader's window.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "common/TempDir.h"
#include "engine/BinaryReader.h"

namespace {

using engine::BinaryReader;
using engine::EndOfStreamError;

TEST(BinaryReaderTest, ReadsLittleEndianValues) {
  const std::vector<uint8_t> bytes{0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xc0, 0x3f, 0xfe, 0xfe, 0x00, 0x02};
  auto r = BinaryReader::FromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(r.Length(), 12);
  EXPECT_EQ(r.ReadInt32(), 0x12345678);
  EXPECT_EQ(r.ReadSingle(), 1.5f);
  EXPECT_EQ(r.ReadByte(), 0xfe);
  EXPECT_EQ(r.ReadSByte(), -2);
  EXPECT_FALSE(r.ReadBoolean());
  EXPECT_TRUE(r.ReadBoolean()) << "any byte but 0";
  EXPECT_EQ(r.Remaining(), 0);
  EXPECT_THROW(r.ReadByte(), EndOfStreamError);
}

TEST(BinaryReaderTest, AShortReadFailsWholeAndLeavesThePosition) {
  const std::vector<uint8_t> bytes{1, 2, 3};
  auto r = BinaryReader::FromBytes(bytes.data(), bytes.size());
  EXPECT_THROW(r.ReadInt32(), EndOfStreamError);
  EXPECT_EQ(r.Position(), 0);
  EXPECT_EQ(r.ReadByte(), 1);
  uint8_t out[8]{};
  EXPECT_EQ(r.Read(out, 8), 2u) << "a plain read takes what there is";
  EXPECT_EQ(out[1], 3);
  EXPECT_EQ(r.Read(out, 8), 0u);
  EXPECT_THROW(r.Seek(-1), EndOfStreamError);
  EXPECT_THROW(r.Seek(4), EndOfStreamError);
  r.Seek(3);
  EXPECT_THROW(r.ReadByte(), EndOfStreamError);
  r.Close();
  EXPECT_THROW(r.ReadByte(), EndOfStreamError);
  EXPECT_EQ(r.Read(out, 1), 0u);
}

TEST(BinaryReaderTest, FilesReadAcrossTheWindowAndBackAfterSeeks) {
  testing_support::TempDir dir;
  const size_t size = BinaryReader::kWindow * 3 + 5;
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  const auto path = (dir / "data.bin").string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(size));
  EXPECT_EQ(BinaryReader::OpenFile((dir / "none.bin").string()), nullptr);
  BinaryReader r(BinaryReader::OpenFile(path));
  ASSERT_EQ(r.Length(), static_cast<int64_t>(size));
  std::vector<uint8_t> all(size);
  EXPECT_EQ(r.Read(all.data(), size), size);
  EXPECT_EQ(all, bytes);
  for (int64_t at : {int64_t{0}, static_cast<int64_t>(BinaryReader::kWindow) - 2, int64_t{17},
                     static_cast<int64_t>(size) - 4, static_cast<int64_t>(BinaryReader::kWindow) * 2 + 1}) {
    r.Seek(at);
    const auto i = static_cast<size_t>(at);
    const int32_t expected = static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                                  static_cast<uint32_t>(bytes[i + 3]) << 24);
    EXPECT_EQ(r.ReadInt32(), expected) << at;
    EXPECT_EQ(r.Position(), at + 4);
  }
}

}  // namespace
