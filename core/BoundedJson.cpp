#include "core/BoundedJson.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <fmt/format.h>

namespace Lumora::GameFramework {

namespace {

std::string DepthError(size_t maxDepth, size_t at) {
  return fmt::format("nested deeper than {} levels at byte {}", maxDepth, at);
}

// One pass over the structure: only quotes, backslashes inside strings and
// brackets outside them matter here. A string ends at the first quote
// after an even run of backslashes; its inside is skipped with memchr.
std::string CheckStructure(const char* const begin, const char* const end, size_t maxDepth) {
  size_t depth = 0;
  for (const char* p = begin; p < end; ++p) {
    switch (*p) {
      case '"':
        for (;;) {
          const char* quote = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
          if (!quote) return {};
          const char* back = quote;
          while (back[-1] == '\\') --back;
          p = quote;
          if (((quote - back) & 1) == 0) break;
        }
        break;
      case '[':
      case '{':
        if (++depth > maxDepth) return DepthError(maxDepth, static_cast<size_t>(p - begin));
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return {};
}

#ifdef __SSE2__

// The same pass 64 bytes at a time over bit masks, one bit per byte. A
// manifest has a string every few bytes, and a call per string made this
// pass a fifth of the manifest reader's time.
struct Block {
  uint64_t quote = 0;
  uint64_t backslash = 0;
  uint64_t open = 0;
  uint64_t close = 0;
};

// The four 16-byte parts of a block, spelled out: the compiler keeps a
// loop over them.
inline uint64_t Join(int part0, int part1, int part2, int part3) {
  return static_cast<uint64_t>(static_cast<uint32_t>(part0) | (static_cast<uint32_t>(part1) << 16)) |
         (static_cast<uint64_t>(static_cast<uint32_t>(part2) | (static_cast<uint32_t>(part3) << 16)) << 32);
}

inline Block Classify(const char* p) {
  const auto load = [p](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)); };
  const __m128i b0 = load(0), b1 = load(1), b2 = load(2), b3 = load(3);
  const auto bits = [&](char c) {
    const __m128i v = _mm_set1_epi8(c);
    return Join(_mm_movemask_epi8(_mm_cmpeq_epi8(b0, v)), _mm_movemask_epi8(_mm_cmpeq_epi8(b1, v)),
                _mm_movemask_epi8(_mm_cmpeq_epi8(b2, v)), _mm_movemask_epi8(_mm_cmpeq_epi8(b3, v)));
  };
  // '[' and '{', ']' and '}' differ only in the 0x20 bit.
  const __m128i fold = _mm_set1_epi8(0x20);
  const __m128i f0 = _mm_or_si128(b0, fold), f1 = _mm_or_si128(b1, fold), f2 = _mm_or_si128(b2, fold),
                f3 = _mm_or_si128(b3, fold);
  const auto folded = [&](char c) {
    const __m128i v = _mm_set1_epi8(c);
    return Join(_mm_movemask_epi8(_mm_cmpeq_epi8(f0, v)), _mm_movemask_epi8(_mm_cmpeq_epi8(f1, v)),
                _mm_movemask_epi8(_mm_cmpeq_epi8(f2, v)), _mm_movemask_epi8(_mm_cmpeq_epi8(f3, v)));
  };
  return {bits('"'), bits('\\'), folded('{'), folded('}')};
}

// The bytes escaped by a backslash before them: in each run of
// backslashes every second one escapes the byte after it. carry says
// whether the first byte of the next block is escaped.
inline uint64_t Escaped(uint64_t backslash, uint64_t& carry) {
  constexpr uint64_t even = 0x5555555555555555ULL;
  backslash &= ~carry;
  const uint64_t followsEscape = (backslash << 1) | carry;
  const uint64_t oddStarts = backslash & ~even & ~followsEscape;
  uint64_t evenStarts = 0;
  carry = __builtin_add_overflow(oddStarts, backslash, &evenStarts) ? 1 : 0;
  return (even ^ (evenStarts << 1)) & followsEscape;
}

// Each bit the parity of the bits up to and including it.
inline uint64_t PrefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// Escapes are found everywhere here, while the scalar pass knows them only
// inside strings: a backslash outside a string (never in JSON) sends the
// whole text back to the scalar pass, which is the measure. Levels are
// counted per block, with the processor's bit count (a library call would
// cost a third of the pass).
__attribute__((target("popcnt"))) std::string CheckBlocks(const char* const begin, const char* const end, size_t maxDepth) {
  size_t depth = 0;
  uint64_t escapeCarry = 0;
  uint64_t inString = 0;  // all ones while a string runs on into the next block
  alignas(16) char tail[64];
  for (const char* p = begin; p < end; p += 64) {
    const char* block = p;
    if (end - p < 64) {
      // Zero bytes are nothing to this pass.
      std::memset(tail, 0, sizeof tail);
      std::memcpy(tail, p, static_cast<size_t>(end - p));
      block = tail;
    }
    const Block b = Classify(block);
    uint64_t quote = b.quote;
    if (b.backslash | escapeCarry) quote &= ~Escaped(b.backslash, escapeCarry);
    const uint64_t strings = PrefixXor(quote) ^ inString;
    inString = static_cast<uint64_t>(static_cast<int64_t>(strings) >> 63);
    if (b.backslash & ~strings) return CheckStructure(begin, end, maxDepth);
    const uint64_t open = b.open & ~strings;
    const uint64_t close = b.close & ~strings;
    const auto opens = static_cast<size_t>(__builtin_popcountll(open));
    const auto closes = static_cast<size_t>(__builtin_popcountll(close));
    if (depth + opens <= maxDepth && closes <= depth) {
      // Neither past the limit nor below zero anywhere in the block.
      depth = depth + opens - closes;
      continue;
    }
    for (uint64_t rest = open | close; rest; rest &= rest - 1) {
      const int at = std::countr_zero(rest);
      if ((open >> at) & 1) {
        if (++depth > maxDepth) return DepthError(maxDepth, static_cast<size_t>(p - begin) + static_cast<size_t>(at));
      } else if (depth > 0) {
        --depth;
      }
    }
  }
  return {};
}

#endif

}  // namespace

std::string BoundedJson::Check(std::string_view text, const Limits& limits) {
  if (text.size() > limits.maxBytes) {
    return fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes);
  }
#ifdef __SSE2__
  static const bool popcnt = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
  }();
  if (popcnt) return CheckBlocks(text.data(), text.data() + text.size(), limits.maxDepth);
#endif
  return CheckStructure(text.data(), text.data() + text.size(), limits.maxDepth);
}

nlohmann::json BoundedJson::Parse(std::string_view text, const Limits& limits) {
  if (const std::string problem = Check(text, limits); !problem.empty()) {
    throw Error(text.size() > limits.maxBytes ? Fault::TooLarge : Fault::TooDeep, problem);
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The parser's message quotes the token it stopped in, which may be long.
    throw Error(Fault::NotJson, "not JSON: " + Excerpt(e.what(), 300));
  }
}

bool BoundedJson::SaxParse(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax, const Limits& limits,
                           std::string* limitError) {
  if (std::string problem = Check(text, limits); !problem.empty()) {
    if (limitError) *limitError = std::move(problem);
    return false;
  }
  return nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true);
}

std::string BoundedJson::Excerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t cut = maxBytes;
  // Back to the first byte of a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return fmt::format("{}… ({} bytes)", text.substr(0, cut), text.size());
}

}  // namespace Lumora::GameFramework
