// A tiny writer of sproto messages and of binary schemas (a schema is itself
// a sproto message of the group / type / field / protocol types), so tests
// and the fuzz target need no schema-text parser. Written from the wire
// format, apart from the module it checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sproto_testing {

// One struct, its fields added in ascending tag order.
class Message {
 public:
  Message& Int(int tag, int64_t v) {
    Gap(tag);
    if (v >= 0 && v <= 0x7ffe) {
      Word(fields_, static_cast<uint32_t>((v + 1) * 2));
    } else {
      Word(fields_, 0);
      std::string bytes;
      const int width = (v >= INT32_MIN && v <= INT32_MAX) ? 4 : 8;
      for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
      Chunk(bytes);
    }
    return *this;
  }
  Message& Bool(int tag, bool v) {
    Gap(tag);
    Word(fields_, v ? 4 : 2);
    return *this;
  }
  Message& Str(int tag, const std::string& s) {
    Gap(tag);
    Word(fields_, 0);
    Chunk(s);
    return *this;
  }
  // An array of structs (or strings): each element length-prefixed.
  Message& List(int tag, const std::vector<std::string>& elements) {
    std::string joined;
    for (const auto& e : elements) {
      Dword(joined, static_cast<uint32_t>(e.size()));
      joined += e;
    }
    return Str(tag, joined);
  }
  std::string Bytes() const {
    std::string out;
    Word(out, count_);
    return out + fields_ + data_;
  }

 private:
  static void Word(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
  }
  static void Dword(std::string& s, uint32_t v) {
    Word(s, v & 0xffff);
    Word(s, v >> 16);
  }
  void Gap(int tag) {
    if (tag > last_ + 1) {
      Word(fields_, static_cast<uint32_t>((tag - last_ - 1) * 2 - 1));
      ++count_;
    }
    last_ = tag;
    ++count_;
  }
  void Chunk(const std::string& s) {
    Dword(data_, static_cast<uint32_t>(s.size()));
    data_ += s;
  }
  std::string fields_, data_;
  uint32_t count_ = 0;
  int last_ = -1;
};

inline constexpr int kInteger = 0, kBoolean = 1, kString = 2, kDouble = 3, kStruct = -1;

struct FieldDef {
  std::string name;
  int tag;
  int buildin;     // kInteger.. kDouble, or kStruct
  int type = 0;    // struct: the type's index; integer(n): 10^n; string: 1 for binary
  bool array = false;
  int key = -1;    // a map's key tag
};

struct TypeDef {
  std::string name;
  std::vector<FieldDef> fields;
};

struct ProtocolDef {
  std::string name;
  int tag;
  int request = -1, response = -1;  // type indices, -1 none
  bool confirm = false;
};

inline std::string Schema(const std::vector<TypeDef>& types, const std::vector<ProtocolDef>& protocols) {
  std::vector<std::string> typeBins, protoBins;
  for (const auto& t : types) {
    std::vector<std::string> fieldBins;
    for (const auto& f : t.fields) {
      Message m;
      m.Str(0, f.name);
      if (f.buildin != kStruct) m.Int(1, f.buildin);
      if (f.buildin == kStruct || f.type != 0) m.Int(2, f.type);
      m.Int(3, f.tag);
      if (f.array) m.Bool(4, true);
      if (f.key >= 0) m.Int(5, f.key);
      fieldBins.push_back(m.Bytes());
    }
    Message m;
    m.Str(0, t.name);
    if (!fieldBins.empty()) m.List(1, fieldBins);
    typeBins.push_back(m.Bytes());
  }
  for (const auto& p : protocols) {
    Message m;
    m.Str(0, p.name).Int(1, p.tag);
    if (p.request >= 0) m.Int(2, p.request);
    if (p.response >= 0) m.Int(3, p.response);
    if (p.confirm) m.Bool(4, true);
    protoBins.push_back(m.Bytes());
  }
  Message group;
  group.List(0, typeBins);
  if (!protoBins.empty()) group.List(1, protoBins);
  return group.Bytes();
}

// The schema of the tests and the fuzz target. Type indices:
//   0 Person { name 0 : string  age 1 : integer  marital 2 : boolean  children 3 : *Person }
//   1 Data { numbers 0 : *integer  bools 1 : *boolean  number 2 : integer  bignumber 3 : integer
//            double 4 : double  doubles 5 : *double  fpn 6 : integer(2)  names 7 : *string
//            blob 8 : binary  people 9 : *Person(name)  person 10 : Person  fpns 11 : *integer(3) }
//   2 package { type 0 : integer  session 1 : integer }
//   3 login.request { user 0 : string }    4 login.response { ok 0 : boolean }
//   5 Node { value 0 : integer  next 1 : Node }
// Protocols: login 1 (request, response), ping 2 (response nil), quit 3.
inline std::string TestSchema() {
  return Schema(
      {
          {"Person",
           {{"name", 0, kString}, {"age", 1, kInteger}, {"marital", 2, kBoolean}, {"children", 3, kStruct, 0, true}}},
          {"Data",
           {{"numbers", 0, kInteger, 0, true},
            {"bools", 1, kBoolean, 0, true},
            {"number", 2, kInteger},
            {"bignumber", 3, kInteger},
            {"double", 4, kDouble},
            {"doubles", 5, kDouble, 0, true},
            {"fpn", 6, kInteger, 100},
            {"names", 7, kString, 0, true},
            {"blob", 8, kString, 1},
            {"people", 9, kStruct, 0, true, 0},
            {"person", 10, kStruct, 0},
            {"fpns", 11, kInteger, 1000, true}}},
          {"package", {{"type", 0, kInteger}, {"session", 1, kInteger}}},
          {"login.request", {{"user", 0, kString}}},
          {"login.response", {{"ok", 0, kBoolean}}},
          {"Node", {{"value", 0, kInteger}, {"next", 1, kStruct, 5}}},
      },
      {{"login", 1, 3, 4}, {"ping", 2, -1, -1, true}, {"quit", 3}});
}

}  // namespace sproto_testing
