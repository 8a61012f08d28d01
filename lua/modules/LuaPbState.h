// The descriptors the "pb" library holds per Lua state: message and enum types
// flattened from loaded descriptor sets, and the library's options.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "luabind/LuaApi.h"

namespace lua_pb {

// Field types and labels as numbered in descriptor sets.
enum : int {
  kDouble = 1, kFloat, kInt64, kUint64, kInt32, kFixed64, kFixed32, kBool, kString, kGroup,
  kMessage, kBytes, kUint32, kEnum, kSfixed32, kSfixed64, kSint32, kSint64
};
enum : int { kOptional = 1, kRequired = 2, kRepeated = 3 };

struct Type;

struct FieldDesc {
  std::string name;
  std::string typeName;  // message or enum type, without the leading dot
  std::string defaultValue;
  int32_t number = 0;
  int type = 0;
  int label = kOptional;
  int oneof = -1;
  bool packed = false;
  bool hasDefault = false;
  bool extendee = false;
  bool implicitPresence = false;  // proto3: zero values are not written
  bool proto3Optional = false;
  Type* sub = nullptr;  // resolved after every load and clear
};

struct Type {
  enum Kind { kMessageType, kEnumType, kMapType } kind = kMessageType;
  std::string name;      // full name, no leading dot
  std::string basename;
  bool proto3 = false;
  std::vector<FieldDesc> fields;
  std::vector<size_t> sorted;  // field indexes by number: the order they are written in
  std::vector<int> dense;
  std::unordered_map<int32_t, size_t> byNumber;
  std::unordered_map<std::string, size_t> byName;
  std::vector<std::string> oneofs;
  std::unordered_map<std::string, int32_t> enumByName;
  std::unordered_map<int32_t, std::string> enumByNumber;
  std::vector<std::pair<std::string, int32_t>> enumOrder;
  int hookRef = LUA_NOREF;
  int defaultsRef = LUA_NOREF;

  void AddField(FieldDesc f);
  void Finish();
  void AddEnumValue(const std::string& value, int32_t number);
  const FieldDesc* FieldByNumber(int32_t number) const;
};

struct State {
  enum Int64Mode { kInt64Number, kInt64String, kInt64Hex };
  enum DefaultMode { kAutoDefaults, kNoDefaults, kUseDefaults };
  std::unordered_map<std::string, std::unique_ptr<Type>> types;
  std::vector<std::string> order;  // names in load order, for pb.types
  bool enumAsName = true;
  bool enableHooks = false;
  Int64Mode int64Mode = kInt64Number;
  DefaultMode defaults = kAutoDefaults;
  int busy = 0;  // encodes and decodes under way

  Type* Put(std::unique_ptr<Type> type);
  Type* Find(std::string_view name);
  void Resolve();
  bool UseDefaults(const Type& t) const {
    return defaults == kUseDefaults || (defaults == kAutoDefaults && t.proto3);
  }
};

bool IsPackable(int type);
int WireOf(int type);
const char* TypeNameOf(int type);
State* GetState(lua_State* L);
// Adds the types of a binary FileDescriptorSet; false with the 1-based offset of the fault.
bool LoadDescriptorSet(lua_State* L, const uint8_t* data, size_t len, size_t* failedAt);
void PushDefault(lua_State* L, State* s, const FieldDesc& f, bool forMap = false);
Type* CheckType(lua_State* L, const char* fn, int arg);
int Encode(lua_State* L);
int Decode(lua_State* L);
int Load(lua_State* L);
// Raises when called from a hook: loading and clearing would pull descriptors from under a decode.
void CheckNotBusy(lua_State* L, const char* fn);
// Sets the rest of the library's functions into the table on top of the stack.
void RegisterApi(lua_State* L);

}  // namespace lua_pb
