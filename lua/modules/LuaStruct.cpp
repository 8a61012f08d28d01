// The "struct" module: binary packing of Lua values.
//   struct.pack(fmt, v1, ...)   -> string
//   struct.unpack(fmt, s [, i]) -> v1, ..., next position
//   struct.size(fmt)            -> bytes a format takes
// Format: "<" little, ">" big, "=" native byte order; "!n" maximum alignment
// n (power of 2; "!" alone: the native maximum); "x" a zero byte; "b"/"B"
// char, "h"/"H" short, "l"/"L" long, "T" size_t, "i"/"I" int (an optional
// size n from 1 to 8 follows: "i2"), signed when lower case; "f" float, "d"
// double; "s" a zero-terminated string; "cn" a string of n bytes ("c0":
// the whole string when packing, the previous unpacked value's size when
// unpacking); spaces are ignored. Values are aligned to min(size, maximum).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "lua/modules/LuaCModules.h"

namespace {

struct Header {
  bool little = true;
  size_t align = 1;
};

constexpr size_t kMaxAlign = alignof(std::max_align_t) > 8 ? 8 : alignof(std::max_align_t);
constexpr bool kNativeLittle = (std::endian::native == std::endian::little);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t ReadNumber(const char** fmt, size_t dflt) {
  if (!IsDigit(**fmt)) return dflt;
  size_t n = 0;
  while (IsDigit(**fmt) && n < 1000) n = n * 10 + static_cast<size_t>(*(*fmt)++ - '0');
  return n;
}

size_t IntSize(lua_State* L, const char** fmt) {
  size_t n = ReadNumber(fmt, sizeof(int));
  if (n < 1 || n > 8) luaL_error(L, "integral size %d out of limits [1,8]", static_cast<int>(n));
  return n;
}

// The size of one option; reads its count or size digits.
size_t OptionSize(lua_State* L, char opt, const char** fmt) {
  switch (opt) {
    case 'B':
    case 'b':
      return sizeof(char);
    case 'H':
    case 'h':
      return sizeof(short);
    case 'L':
    case 'l':
      return sizeof(long);
    case 'T':
      return sizeof(size_t);
    case 'f':
      return sizeof(float);
    case 'd':
      return sizeof(double);
    case 'x':
      return 1;
    case 'c':
      return ReadNumber(fmt, 1);
    case 'i':
    case 'I':
      return IntSize(L, fmt);
    default:
      return 0;
  }
}

size_t Padding(size_t len, const Header& h, char opt, size_t size) {
  if (size == 0 || opt == 'c') return 0;
  if (size > h.align) size = h.align;
  return (size - (len & (size - 1))) & (size - 1);
}

// Handles the control options; false for a value option.
bool Control(lua_State* L, char opt, const char** fmt, Header& h) {
  switch (opt) {
    case ' ':
      return true;
    case '>':
      h.little = false;
      return true;
    case '<':
      h.little = true;
      return true;
    case '=':
      h.little = kNativeLittle;
      return true;
    case '!': {
      size_t a = ReadNumber(fmt, kMaxAlign);
      if (a == 0 || (a & (a - 1)) != 0) luaL_error(L, "alignment %d is not a power of 2", static_cast<int>(a));
      h.align = a;
      return true;
    }
    default:
      return false;
  }
}

bool IsValueOption(char opt) { return std::strchr("bBhHlLTiIfdxcs", opt) != nullptr && opt != '\0'; }

void PutInteger(luaL_Buffer* b, uint64_t value, bool little, size_t size) {
  char buf[8];
  for (size_t i = 0; i < size; ++i) {
    buf[little ? i : size - 1 - i] = static_cast<char>(value & 0xff);
    value >>= 8;
  }
  luaL_addlstring(b, buf, size);
}

void PutSwapped(luaL_Buffer* b, const void* p, size_t size, bool little) {
  char buf[8];
  std::memcpy(buf, p, size);
  if (little != kNativeLittle) {
    for (size_t i = 0; i < size / 2; ++i) std::swap(buf[i], buf[size - 1 - i]);
  }
  luaL_addlstring(b, buf, size);
}

int Pack(lua_State* L) {
  Header h;
  const char* fmt = luaL_checkstring(L, 1);
  int arg = 2;
  size_t total = 0;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (*fmt != '\0') {
    const char opt = *fmt++;
    if (Control(L, opt, &fmt, h)) continue;
    if (!IsValueOption(opt)) luaL_error(L, "invalid format option '%c'", opt);
    size_t size = OptionSize(L, opt, &fmt);
    size_t pad = Padding(total, h, opt, size);
    for (size_t i = 0; i < pad; ++i) luaL_addchar(&b, '\0');
    total += pad;
    switch (opt) {
      case 'b':
      case 'B':
      case 'h':
      case 'H':
      case 'l':
      case 'L':
      case 'T':
      case 'i':
      case 'I': {
        const lua_Number n = luaL_checknumber(L, arg++);
        const uint64_t v = (n < 0) ? static_cast<uint64_t>(static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
        PutInteger(&b, v, h.little, size);
        break;
      }
      case 'x':
        luaL_addchar(&b, '\0');
        break;
      case 'f': {
        const float f = static_cast<float>(luaL_checknumber(L, arg++));
        PutSwapped(&b, &f, sizeof f, h.little);
        break;
      }
      case 'd': {
        const double d = luaL_checknumber(L, arg++);
        PutSwapped(&b, &d, sizeof d, h.little);
        break;
      }
      case 'c':
      case 's': {
        size_t len = 0;
        const char* s = luaL_checklstring(L, arg, &len);
        if (opt == 's') {
          size = len + 1;
          luaL_addlstring(&b, s, len);
          luaL_addchar(&b, '\0');
        } else {
          if (size == 0) size = len;
          luaL_argcheck(L, len >= size, arg, "string too short");
          luaL_addlstring(&b, s, size);
        }
        ++arg;
        break;
      }
      default:
        break;
    }
    total += size;
  }
  luaL_pushresult(&b);
  return 1;
}

uint64_t GetInteger(const char* p, bool little, size_t size) {
  uint64_t v = 0;
  for (size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(p[little ? size - 1 - i : i]);
    v = (v << 8) | byte;
  }
  return v;
}

void GetSwapped(void* out, const char* p, size_t size, bool little) {
  char buf[8];
  std::memcpy(buf, p, size);
  if (little != kNativeLittle) {
    for (size_t i = 0; i < size / 2; ++i) std::swap(buf[i], buf[size - 1 - i]);
  }
  std::memcpy(out, buf, size);
}

int Unpack(lua_State* L) {
  Header h;
  const char* fmt = luaL_checkstring(L, 1);
  size_t ld = 0;
  const char* data = luaL_checklstring(L, 2, &ld);
  const lua_Number start = luaL_optnumber(L, 3, 1);
  luaL_argcheck(L, start >= 1, 3, "offset must be 1 or greater");
  size_t pos = static_cast<size_t>(start) - 1;
  int results = 0;
  while (*fmt != '\0') {
    const char opt = *fmt++;
    if (Control(L, opt, &fmt, h)) continue;
    if (!IsValueOption(opt)) luaL_error(L, "invalid format option '%c'", opt);
    size_t size = OptionSize(L, opt, &fmt);
    pos += Padding(pos, h, opt, size);
    luaL_argcheck(L, pos <= ld && size <= ld - pos, 2, "data string too short");
    luaL_checkstack(L, 2, "too many results");
    switch (opt) {
      case 'b':
      case 'h':
      case 'l':
      case 'i': {
        uint64_t v = GetInteger(data + pos, h.little, size);
        if (size < 8 && (v >> (size * 8 - 1)) != 0) v |= ~uint64_t{0} << (size * 8);  // sign-extend
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<int64_t>(v)));
        ++results;
        break;
      }
      case 'B':
      case 'H':
      case 'L':
      case 'T':
      case 'I':
        lua_pushnumber(L, static_cast<lua_Number>(GetInteger(data + pos, h.little, size)));
        ++results;
        break;
      case 'x':
        break;
      case 'f': {
        float f = 0;
        GetSwapped(&f, data + pos, sizeof f, h.little);
        lua_pushnumber(L, f);
        ++results;
        break;
      }
      case 'd': {
        double d = 0;
        GetSwapped(&d, data + pos, sizeof d, h.little);
        lua_pushnumber(L, d);
        ++results;
        break;
      }
      case 'c':
        if (size == 0) {
          if (results == 0 || !lua_isnumber(L, -1)) luaL_error(L, "format 'c0' needs a previous size");
          size = static_cast<size_t>(lua_tonumber(L, -1));
          lua_pop(L, 1);
          --results;
          luaL_argcheck(L, size <= ld - pos, 2, "data string too short");
        }
        lua_pushlstring(L, data + pos, size);
        ++results;
        break;
      case 's': {
        const void* end = std::memchr(data + pos, '\0', ld - pos);
        if (!end) luaL_error(L, "unfinished string in data");
        size = static_cast<size_t>(static_cast<const char*>(end) - (data + pos));
        lua_pushlstring(L, data + pos, size);
        ++results;
        ++size;
        break;
      }
      default:
        break;
    }
    pos += size;
  }
  lua_pushnumber(L, static_cast<lua_Number>(pos + 1));
  return results + 1;
}

int Size(lua_State* L) {
  Header h;
  const char* fmt = luaL_checkstring(L, 1);
  size_t pos = 0;
  while (*fmt != '\0') {
    const char opt = *fmt++;
    if (Control(L, opt, &fmt, h)) continue;
    if (!IsValueOption(opt)) luaL_error(L, "invalid format option '%c'", opt);
    const size_t size = OptionSize(L, opt, &fmt);
    if (opt == 's' || (opt == 'c' && size == 0)) luaL_argerror(L, 1, "options 'c0' - 's' have undefined sizes");
    pos += Padding(pos, h, opt, size) + size;
  }
  lua_pushnumber(L, static_cast<lua_Number>(pos));
  return 1;
}

const luaL_Reg kFunctions[] = {{"pack", Pack}, {"unpack", Unpack}, {"size", Size}, {nullptr, nullptr}};

}  // namespace

extern "C" int luaopen_struct(lua_State* L) {
  luaL_register(L, "struct", kFunctions);
  return 1;
}
