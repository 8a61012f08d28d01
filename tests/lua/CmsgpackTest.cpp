// The scripts' cmsgpack module: its behaviour from Lua (scripts/Cmsgpack.lua), and the bytes
// it reads and writes checked against the client's own coder and against msgpack-cxx.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <msgpack.hpp>
#include <string>
#include <vector>

#include "net/rpc/MsgPacker.h"
#include "net/rpc/MsgUnpacker.h"
#include "tests/lua/CmsgpackFuzzCheck.h"
#include "tests/lua/NativeLibraryFixture.h"

namespace lua_testing {
namespace {

using com::tdnn::common::Bytes;
using com::tdnn::common::Value;
using com::tdnn::common::ValueList;
using com::tdnn::common::ValueMap;
namespace mp = com::tdnn::msgpack;

using CmsgpackTest = NativeLibraryTest;

TEST_F(CmsgpackTest, ScriptedBehaviour) { EXPECT_EQ(RunScript("Cmsgpack.lua"), ""); }

// A chat-like map written by the client's coder reads in Lua with every field as sent.
TEST_F(CmsgpackTest, ReadsWhatTheClientCoderWrites) {
  ValueMap map;
  map.Add("text", Value("héllo"));
  map.Add("uid", Value(uint64_t{1234567890123}));
  map.Add("delta", Value(-70000));
  map.Add("ratio", Value(0.1));
  map.Add("half", Value(0.5f));
  map.Add("ok", Value(true));
  map.Add("none", Value());
  map.Add("raw", Value(Bytes{0, 1, 255}));
  map.Add("tags", Value(ValueList{Value("a"), Value(2)}));
  std::vector<uint8_t> bytes;
  mp::MsgPacker::Pack(bytes, map);
  SetGlobal("wire", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(Run(R"(
    local t = require("cmsgpack").unpack(wire)
    assert(t.text == "héllo" and t.uid == 1234567890123 and t.delta == -70000)
    assert(t.ratio == 0.1 and t.half == 0.5 and t.ok == true and t.none == nil)
    assert(t.raw == "\0\1\255" and t.tags[1] == "a" and t.tags[2] == 2 and #t.tags == 2)
  )"), "");
}

// And what Lua writes reads in the client's coder (which wants one map at the root).
TEST_F(CmsgpackTest, WritesWhatTheClientCoderReads) {
  ASSERT_EQ(Run(R"(wire = require("cmsgpack").pack({
    id = 7, text = "hi", score = -3.3, big = 2^40, tags = {"a", "b"}, flag = false}))"), "");
  const std::string wire = Global("wire");
  const ValueMap map = mp::MsgUnpacker::Unpack(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(wire.data()), wire.size()));
  ASSERT_EQ(map.Size(), 6u);
  EXPECT_EQ(map.Find("id")->SignedValue(), 7) << "a positive fixint";
  EXPECT_EQ(map.Find("text")->AsString(), "hi");
  EXPECT_EQ(map.Find("score")->AsFloat64(), -3.3);
  EXPECT_EQ(map.Find("big")->UnsignedValue(), uint64_t{1} << 40);
  EXPECT_FALSE(map.Find("flag")->AsBool());
  const ValueList& tags = map.Find("tags")->AsList();
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[1].AsString(), "b");
}

// Byte for byte what msgpack-cxx writes for the same values, and msgpack-cxx reads ours.
TEST_F(CmsgpackTest, MatchesMsgpackCxxBytes) {
  ::msgpack::sbuffer buffer;
  ::msgpack::packer<::msgpack::sbuffer> packer(buffer);
  packer.pack_array(10);
  packer.pack(1);
  packer.pack(-200);
  packer.pack(70000);
  packer.pack(uint64_t{1} << 53);
  packer.pack(int64_t{-1} << 40);
  packer.pack_float(1.5f);
  packer.pack_double(0.1);
  packer.pack(std::string(40, 's'));
  packer.pack(true);
  packer.pack_array(0);
  packer.pack_nil();
  packer.pack(std::string("tail"));
  ASSERT_EQ(Run(R"(wire = require("cmsgpack").pack(
    {1, -200, 70000, 2^53, -2^40, 1.5, 0.1, string.rep("s", 40), true, {}}, nil, "tail"))"), "");
  EXPECT_EQ(Global("wire"), std::string(buffer.data(), buffer.size()));
}

TEST_F(CmsgpackTest, MsgpackCxxReadsOurMaps) {
  ASSERT_EQ(Run(R"(wire = require("cmsgpack").pack({name = "x", [3] = {k = 1.25}}))"), "");
  const std::string wire = Global("wire");
  const ::msgpack::object_handle handle = ::msgpack::unpack(wire.data(), wire.size());
  const ::msgpack::object& root = handle.get();
  ASSERT_EQ(root.type, ::msgpack::type::MAP);
  ASSERT_EQ(root.via.map.size, 2u);
  int seen = 0;
  for (uint32_t i = 0; i < root.via.map.size; ++i) {
    const auto& kv = root.via.map.ptr[i];
    if (kv.key.type == ::msgpack::type::STR) {
      EXPECT_EQ(kv.key.as<std::string>(), "name");
      EXPECT_EQ(kv.val.as<std::string>(), "x");
      ++seen;
    } else {
      EXPECT_EQ(kv.key.as<int>(), 3);
      ASSERT_EQ(kv.val.type, ::msgpack::type::MAP);
      EXPECT_EQ(kv.val.via.map.ptr[0].val.type, ::msgpack::type::FLOAT32);
      EXPECT_EQ(kv.val.via.map.ptr[0].val.as<double>(), 1.25);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2);
}

// The fuzz target's seeds, and inputs shaped to make a reader allocate or recurse.
TEST(CmsgpackFuzzReplayTest, SeedsAndHostileInputs) {
  const auto folder = std::filesystem::path(COBALT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "Cmsgpack";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(CheckCmsgpack(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "")
        << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
  auto check = [](const std::string& input) {
    EXPECT_EQ(CheckCmsgpack(reinterpret_cast<const uint8_t*>(input.data()), input.size()), "")
        << input.substr(0, 8);
  };
  check(std::string(100000, '\x91'));                    // arrays nested far past the limit
  check(std::string("\xdd\xff\xff\xff\xff", 5));         // a 4G-element array with nothing behind
  std::string maps(2000, '\xdf');  // maps claiming 2G entries each
  maps.push_back('\x7f');
  check(maps);
  check(std::string("\xdb\xff\xff\xff\xf0" "abc", 8));   // a 4 GB string, 3 bytes of it
  check(std::string(300000, '\xc0'));                    // more values than the Lua stack holds
}

}  // namespace
}  // namespace lua_testing
