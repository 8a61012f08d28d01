// The scripts' pb library and protoc module: behaviour from Lua (scripts/Pb.lua), and the bytes
// checked against libprotobuf's own dynamic messages built from the same descriptors.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <string>

#include "tests/lua/NativeLibraryFixture.h"

namespace lua_testing {
namespace {

namespace gp = google::protobuf;

using PbTest = NativeLibraryTest;

TEST_F(PbTest, ScriptedBehaviour) { EXPECT_EQ(RunScript("Pb.lua"), ""); }

constexpr char kSchema[] = R"(
  syntax = "proto3";
  package wire;
  enum Rank { NONE = 0; GOLD = 1; SILVER = 2; }
  message Unit { int32 id = 1; string name = 2; repeated sint32 pos = 3; Rank rank = 4; }
  message Army {
    uint64 uid = 1; int64 delta = 2; double power = 3; float ratio = 4; bool active = 5;
    bytes blob = 6; repeated Unit units = 7; map<string, int32> stock = 8; fixed64 stamp = 9;
    sfixed32 offset = 10; oneof goal { string target = 11; int32 region = 12; }
    repeated uint32 ids = 13; repeated string notes = 14; Unit leader = 15;
  }
)";

// The schema through protoc in Lua, and the same descriptor set in a libprotobuf pool.
class PbWireTest : public NativeLibraryTest {
 protected:
  void SetUp() override {
    NativeLibraryTest::SetUp();
    SetGlobal("schema", kSchema);
    ASSERT_EQ(Run(R"(set = require("protoc"):compile(schema, "wire.proto"); assert(pb.load(set)))"), "");
    gp::FileDescriptorSet set;
    ASSERT_TRUE(set.ParseFromString(Global("set")));
    ASSERT_EQ(set.file_size(), 1);
    ASSERT_NE(pool_.BuildFile(set.file(0)), nullptr);
    army_ = pool_.FindMessageTypeByName("wire.Army");
    ASSERT_NE(army_, nullptr);
  }
  std::unique_ptr<gp::Message> NewArmy() { return std::unique_ptr<gp::Message>(factory_.GetPrototype(army_)->New()); }

  gp::DescriptorPool pool_;
  gp::DynamicMessageFactory factory_{&pool_};
  const gp::Descriptor* army_ = nullptr;
};

// What libprotobuf writes decodes in Lua to the values it was given, and Lua writes it back
// byte for byte (one map entry: libprotobuf's map order is its own).
TEST_F(PbWireTest, DecodesAndReencodesWhatLibprotobufWrites) {
  auto army = NewArmy();
  ASSERT_TRUE(gp::TextFormat::ParseFromString(R"(
    uid: 9007199254740993 delta: -42 power: 1.25 ratio: 0.5 active: true blob: "\000\377"
    units { id: 1 name: "弓兵" pos: [-1, 2, -300] rank: GOLD }
    units { id: 2 rank: SILVER }
    stock { key: "wood" value: 30 } stamp: 1234567890123 offset: -7 region: 4
    ids: [1, 4294967295] notes: "a" notes: "" leader { id: 9 }
  )", army.get()));
  SetGlobal("wire", army->SerializeAsString());
  EXPECT_EQ(Run(R"(
    local t = pb.decode("wire.Army", wire)
    assert(t.uid == "#9007199254740993" and t.delta == -42 and t.power == 1.25 and t.ratio == 0.5)
    assert(t.active == true and t.blob == "\0\255" and t.stamp == 1234567890123 and t.offset == -7)
    assert(t.region == 4 and t.target == nil and t.stock.wood == 30 and t.leader.id == 9)
    assert(#t.units == 2 and t.units[1].name == "弓兵" and t.units[1].rank == "GOLD")
    assert(t.units[1].pos[3] == -300 and t.units[2].rank == "SILVER" and t.units[2].name == "")
    assert(t.ids[2] == 4294967295 and t.notes[1] == "a" and t.notes[2] == "" and #t.notes == 2)
    back = pb.encode("wire.Army", t)
  )"), "");
  EXPECT_EQ(Global("back"), army->SerializeAsString());
}

// What Lua writes libprotobuf parses to the same values.
TEST_F(PbWireTest, WritesWhatLibprotobufReads) {
  ASSERT_EQ(Run(R"(wire = pb.encode("wire.Army", {
    uid = "#18446744073709551615", delta = -1, power = -2.5, active = true, target = "north",
    units = {{id = 3, pos = {5, -5}, rank = 2}}, stock = {iron = 7, gold = 0}, ids = {0, 8},
  }))"), "");
  auto army = NewArmy();
  ASSERT_TRUE(army->ParseFromString(Global("wire")));
  std::string text;
  gp::TextFormat::Printer printer;
  printer.SetSingleLineMode(true);
  // Map entries print in key order.
  auto expected = NewArmy();
  ASSERT_TRUE(gp::TextFormat::ParseFromString(R"(
    uid: 18446744073709551615 delta: -1 power: -2.5 active: true target: "north"
    units { id: 3 pos: [5, -5] rank: SILVER } stock { key: "gold" value: 0 }
    stock { key: "iron" value: 7 } ids: [0, 8]
  )", expected.get()));
  std::string got, want;
  printer.PrintToString(*army, &got);
  printer.PrintToString(*expected, &want);
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace lua_testing
