#include "core/FastString.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "core/FastStringCache.h"

namespace Lumora::GameFramework {
namespace {

constexpr int32_t kFirstCapacity = 41;
constexpr int32_t kStackCapacity = 1;
constexpr int32_t kBlockCapacity = 10;
constexpr int32_t kInternCapacity = 32;
constexpr int32_t kShallowCacheCapacity = 32;
constexpr size_t kBlockStackCapacity = kBlockCapacity * 2;
constexpr size_t kFormatArgSlots = 10;

constexpr const char* kNoScope = "[FastString-Scope]FastString 操作必须在一个FastStringBlock块中。";
constexpr const char* kDisposed = "[FastString-Scope]FastString has been disposed";
constexpr const char* kInstanceDisposed = "[FastString-Scope]This FastString instance has been disposed";

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

struct FastString::State {
  State() : cache(std::max(64, kFirstCapacity * kStackCapacity), kFirstCapacity) {
    shallowCache.reserve(kShallowCacheCapacity);
    blocks.reserve(kBlockCapacity);
    openBlocks.reserve(kBlockCapacity);
    internTable.reserve(kInternCapacity);
    owned.reserve(kFirstCapacity * kStackCapacity + kShallowCacheCapacity + 1);
  }

  FastStringCache cache;
  std::vector<FastString*> shallowCache;
  std::vector<FastStringBlock*> blocks;
  std::vector<FastStringBlock*> openBlocks;
  std::unordered_set<std::string, TextHash, std::equal_to<>> internTable;
  FastStringBlock* currentBlock = nullptr;
  std::array<const FastString*, kFormatArgSlots> formatArgs{};
  FastString* emptyString = nullptr;
  // Every instance and scope ever made stays for the life of the process; these own them.
  std::vector<std::unique_ptr<FastString>> owned;
  std::vector<std::unique_ptr<FastStringBlock>> ownedBlocks;

  FastString* NewOwned(int32_t length) {
    owned.push_back(std::unique_ptr<FastString>(new FastString(length)));
    return owned.back().get();
  }
  FastString* NewShallow() {
    owned.push_back(std::unique_ptr<FastString>(new FastString(std::string_view(), true)));
    return owned.back().get();
  }
  FastStringBlock* NewBlock() {
    ownedBlocks.push_back(std::unique_ptr<FastStringBlock>(new FastStringBlock()));
    return ownedBlocks.back().get();
  }
};

FastString::State& FastString::S() {
  static State* state = [] {
    static State s;
    // Pre-filled pools: one owned instance of each length below the first capacity,
    // the scopes and the wrappers.
    for (int32_t length = 0; length < kFirstCapacity; ++length) {
      for (int32_t k = 0; k < kStackCapacity; ++k) {
        FastString* str = s.NewOwned(length);
        str->m_isDisposed = true;
        s.cache.Push(length, str);
      }
    }
    for (int32_t i = 0; i < kBlockCapacity; ++i) s.blocks.push_back(s.NewBlock());
    for (int32_t i = 0; i < kShallowCacheCapacity; ++i) {
      FastString* str = s.NewShallow();
      str->m_isDisposed = true;
      s.shallowCache.push_back(str);
    }
    s.emptyString = s.NewOwned(0);
    return &s;
  }();
  return *state;
}

FastString::FastString(int32_t length) : m_value(static_cast<size_t>(length > 0 ? length : 0), 'X') {}

FastString::FastString(std::string_view value, bool isShallow) : m_isShallow(true), m_shallow(value) {
  if (!isShallow) throw std::logic_error("");
}

// --- Scopes

FastString::FastStringBlock::FastStringBlock() { stack.reserve(kBlockStackCapacity); }

FastString::BlockScope FastString::Block() {
  State& s = S();
  FastStringBlock* block;
  if (!s.blocks.empty()) {
    block = s.blocks.back();
    s.blocks.pop_back();
  } else {
    block = s.NewBlock();
  }
  s.currentBlock = block;
  s.openBlocks.push_back(block);
  return BlockScope(block);
}

void FastString::FastStringBlock::Dispose() {
  State& s = S();
  // Normally the innermost scope. Scope guards kept in a container may end in another
  // order, so the scope is looked up; one that is not open (closed already) is left.
  auto open = std::find(s.openBlocks.rbegin(), s.openBlocks.rend(), this);
  if (open == s.openBlocks.rend()) return;
  s.openBlocks.erase(std::next(open).base());
  while (!stack.empty()) {
    FastString* str = stack.back();
    stack.pop_back();
    str->Dispose();
  }
  s.blocks.push_back(this);
  s.currentBlock = s.openBlocks.empty() ? nullptr : s.openBlocks.back();
}

// --- Pools

FastString& FastString::GetFastStringInstFromCache(int32_t length) {
  State& s = S();
  if (!s.currentBlock) throw std::logic_error(kNoScope);
  if (length < 1) {
    throw std::invalid_argument("[FastString-GetInstance]Invalid Request Length.Value:" + std::to_string(length));
  }
  FastString* str = nullptr;
  if (!s.cache.TryPop(length, str)) str = s.NewOwned(length);
  str->m_isDisposed = false;
  s.currentBlock->push(str);
  return *str;
}

FastString& FastString::GetShallowFastStringInst(std::string_view originStr) {
  State& s = S();
  if (!s.currentBlock) throw std::logic_error(kNoScope);
  if (!originStr.data()) return *s.emptyString;
  FastString* str;
  if (!s.shallowCache.empty()) {
    str = s.shallowCache.back();
    s.shallowCache.pop_back();
  } else {
    str = s.NewShallow();
  }
  str->m_shallow = originStr;
  str->m_isDisposed = false;
  s.currentBlock->push(str);
  return *str;
}

FastString& FastString::Empty() { return *S().emptyString; }

const FastStringCache& FastString::Cache() { return S().cache; }

void FastString::Dispose() {
  if (m_isDisposed) throw std::logic_error(kDisposed);
  State& s = S();
  if (m_isShallow) {
    // Keeps pointing at its text until it is handed out again.
    s.shallowCache.push_back(this);
  } else {
    s.cache.Push(static_cast<int32_t>(m_value.size()), this);
  }
  m_isDisposed = true;
}

// --- Producing operations

FastString& FastString::From(std::string_view value) { return GetShallowFastStringInst(value); }

FastString& FastString::From(int32_t value) {
  const bool negative = value < 0;
  // The magnitude as unsigned, so the most negative value works too.
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  const int32_t digits = GetDigitCount(magnitude);
  const int32_t length = digits + (negative ? 1 : 0);
  FastString& str = GetFastStringInstFromCache(length);
  char* out = str.m_value.data();
  if (negative) out[0] = '-';
  for (int32_t i = length - 1; i >= length - digits; --i) {
    out[i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  return str;
}

FastString& FastString::FormatInt(int32_t value, int32_t digits) {
  const bool negative = value < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  const int32_t width = digits > 0 ? digits : 0;
  FastString& str = GetFastStringInstFromCache(digits + (negative ? 1 : 0));
  char* out = str.m_value.data();
  int32_t start = 0;
  if (negative) out[start++] = '-';
  Intcpy(out, magnitude, start, width);
  return str;
}

FastString& FastString::Add(const FastString* left, const FastString* right) {
  const std::string_view l = Convert(left);
  const std::string_view r = Convert(right);
  return Concat(l, r);
}

FastString& FastString::Concat(std::string_view left, std::string_view right) {
  if (!left.data() || !right.data()) throw std::invalid_argument("[FastString-Concat]Concat string can not be null");
  FastString& str = GetFastStringInstFromCache(static_cast<int32_t>(left.size() + right.size()));
  char* out = str.m_value.data();
  Memcpy(out, left.data(), static_cast<int32_t>(left.size()));
  Memcpy(out + left.size(), right.data(), static_cast<int32_t>(right.size()));
  return str;
}

FastString& FastString::Format(std::string_view format, const FastString* arg0) {
  State& s = S();
  s.formatArgs[0] = arg0 ? arg0 : s.emptyString;
  return FormatArgs(format, 1);
}

FastString& FastString::Format(std::string_view format, const FastString* arg0, const FastString* arg1) {
  State& s = S();
  s.formatArgs[0] = arg0 ? arg0 : s.emptyString;
  s.formatArgs[1] = arg1 ? arg1 : s.emptyString;
  return FormatArgs(format, 2);
}

FastString& FastString::Format(std::string_view format, const FastString* arg0, const FastString* arg1,
                               const FastString* arg2) {
  State& s = S();
  s.formatArgs[0] = arg0 ? arg0 : s.emptyString;
  s.formatArgs[1] = arg1 ? arg1 : s.emptyString;
  s.formatArgs[2] = arg2 ? arg2 : s.emptyString;
  return FormatArgs(format, 3);
}

FastString& FastString::FormatArgs(std::string_view formatString, int32_t argsCount) {
  if (!formatString.data()) throw std::invalid_argument("[FastString-Format]FormatString can not be null");
  if (argsCount < 1 || static_cast<size_t>(argsCount) > kFormatArgSlots) {
    throw std::invalid_argument("[FastString-Format]ArgsCount invalid.");
  }
  State& s = S();
  const int32_t formatLength = static_cast<int32_t>(formatString.size());
  int64_t length = static_cast<int64_t>(formatLength) - 3 * static_cast<int64_t>(argsCount);
  for (int32_t i = 0; i < argsCount; ++i) {
    const FastString* arg = s.formatArgs[static_cast<size_t>(i)];
    if (arg->m_isDisposed) throw std::runtime_error(kInstanceDisposed);
    length += arg->Length();
  }
  if (length == 0) return *s.emptyString;
  if (length < 1 || !s.currentBlock) GetFastStringInstFromCache(static_cast<int32_t>(length));  // throws

  // Find every placeholder before writing anything, so that a format that does not
  // match its arguments fails without a byte written past the pooled string.
  std::array<int32_t, kFormatArgSlots> open{};
  std::array<int32_t, kFormatArgSlots> index{};
  uint32_t used = 0;
  int32_t search = 0;
  for (int32_t i = 0; i < argsCount; ++i) {
    const int32_t at = IndexOf(formatString, '{', search, formatLength - search);
    if (at < 0) {
      throw std::logic_error("[FastString-Format]Left bracket not found!{ , FormarString:" + std::string(formatString));
    }
    if (at + 2 >= formatLength || formatString[static_cast<size_t>(at) + 2] != '}') {
      throw std::logic_error(
          "[FastString-Format]Right bracket not found! } , or format content invalid. FormatString:" +
          std::string(formatString));
    }
    const char c = formatString[static_cast<size_t>(at) + 1];
    const int32_t arg = c - '0';
    // An index used twice would need another length than the one computed.
    if (c < '0' || arg >= argsCount || (used & (1u << arg)) != 0) {
      throw std::logic_error(std::string("[FastString-Format]Format content invalid.Value:") + c);
    }
    used |= 1u << arg;
    open[static_cast<size_t>(i)] = at;
    index[static_cast<size_t>(i)] = arg;
    search = at + 3;
  }

  FastString& result = GetFastStringInstFromCache(static_cast<int32_t>(length));
  char* out = result.m_value.data();
  const char* in = formatString.data();
  int32_t write = 0;
  search = 0;
  for (int32_t i = 0; i < argsCount; ++i) {
    const int32_t at = open[static_cast<size_t>(i)];
    Memcpy(out + write, in + search, at - search);
    write += at - search;
    const std::string_view text = s.formatArgs[static_cast<size_t>(index[static_cast<size_t>(i)])]->View();
    Memcpy(out + write, text.data(), static_cast<int32_t>(text.size()));
    write += static_cast<int32_t>(text.size());
    search = at + 3;
  }
  if (write < length) Memcpy(out + write, in + search, formatLength - search);
  return result;
}

// --- Reading

void FastString::CheckNotDisposed() const {
  if (m_isDisposed) throw std::logic_error(kInstanceDisposed);
}

std::string_view FastString::Convert(const FastString* value) {
  if (!value) {
    throw std::invalid_argument(
        "[FastString-Convert]FastString Convert to string failed.FastString reference can not be null.");
  }
  if (value->m_isDisposed) throw std::logic_error(kDisposed);
  return value->View();
}

const std::string& FastString::Intern() const {
  CheckNotDisposed();
  return InternText(View());
}

const std::string& FastString::InternText(std::string_view value) {
  State& s = S();
  auto it = s.internTable.find(value);
  if (it != s.internTable.end()) return *it;
  return *s.internTable.emplace(value).first;
}

std::string_view FastString::ToString() const {
  CheckNotDisposed();
  return View();
}

size_t FastString::GetHashCode() const {
  CheckNotDisposed();
  return std::hash<std::string_view>{}(View());
}

bool FastString::Equals(const FastString* obj) const {
  CheckNotDisposed();
  return obj && obj->View() == View();
}

// --- Raw helpers

int32_t FastString::IndexOf(std::string_view baseStr, char value, int32_t start, int32_t count) {
  if (!baseStr.data()) throw std::invalid_argument("[FastString-IndexOf]Base string can not be null");
  const int64_t length = static_cast<int64_t>(baseStr.size());
  if (start < 0 || start >= length) {
    throw std::out_of_range("[FastString-IndexOf]Invalid Start value.start = " + std::to_string(start));
  }
  if (static_cast<int64_t>(start) + count > length) {
    throw std::out_of_range("[FastString-IndexOf]Invalid Count value.count = " + std::to_string(count) +
                            " start+count=" + std::to_string(static_cast<int64_t>(start) + count));
  }
  if (count <= 0) return -1;
  const void* hit = std::memchr(baseStr.data() + start, value, static_cast<size_t>(count));
  return hit ? static_cast<int32_t>(static_cast<const char*>(hit) - baseStr.data()) : -1;
}

int32_t FastString::GetDigitCount(uint32_t n) {
  if (n < 10u) return 1;
  if (n < 100u) return 2;
  if (n < 1000u) return 3;
  if (n < 10000u) return 4;
  if (n < 100000u) return 5;
  if (n < 1000000u) return 6;
  if (n < 10000000u) return 7;
  if (n < 100000000u) return 8;
  if (n < 1000000000u) return 9;
  return 10;
}

void FastString::Memcpy(std::string* dst, std::string_view src) {
  if (!src.data()) return;
  if (!dst) throw std::invalid_argument("[FastString-Memcpy]Destination string can not be null");
  if (dst->size() != src.size()) throw std::logic_error("[FastString-Memcpy]String length mismatch");
  Memcpy(dst->data(), src.data(), static_cast<int32_t>(src.size()));
}

void FastString::Memcpy(char* dest, const char* src, int32_t count) {
  if (count > 0) std::memcpy(dest, src, static_cast<size_t>(count));
}

void FastString::Intcpy(char* dst, uint32_t value, int32_t start, int32_t count) {
  for (int32_t i = start + count - 1; i >= start; --i) {
    dst[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace Lumora::GameFramework
