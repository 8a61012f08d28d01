// FastString: short texts built every frame without allocating. Results are
// written in place into pooled strings of exactly the needed length, taken
// from a pool keyed by length, and every instance handed out belongs to the
// innermost scope opened with Block(); closing the scope returns them all.
// A text that must outlive its scope is taken out with Intern() or copied.
//
// Texts are UTF-8 and lengths count bytes (one per character for the digits,
// signs and separators of countdowns). A null text is a default-constructed
// std::string_view (its data() is null); an empty literal is not null.
//
// Failures, by kind: invalid operation -> std::logic_error; invalid or null
// argument -> std::invalid_argument; argument out of range -> std::out_of_range;
// null FastString -> std::invalid_argument; a disposed Format argument ->
// std::runtime_error. The messages are the system's own.
//
// Main thread only: all state is process-wide and unguarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Lumora::GameFramework {

class FastStringCache;

class FastString {
 public:
  // A scope: every instance handed out while it is the current one, in order.
  class FastStringBlock {
   public:
    // Returns every instance of the scope to its pool, last handed out first, and
    // makes the innermost scope still open current again. Closing a scope that is not
    // open does nothing.
    void Dispose();
    FastStringBlock& begin() { return *this; }
    void push(FastString* str) { stack.push_back(str); }

    FastStringBlock(const FastStringBlock&) = delete;
    FastStringBlock& operator=(const FastStringBlock&) = delete;

   private:
    friend class FastString;
    FastStringBlock();
    std::vector<FastString*> stack;
  };

  // Closes its scope when it goes out of C++ scope, on every path, or at Dispose().
  class [[nodiscard]] BlockScope {
   public:
    explicit BlockScope(FastStringBlock* block) : m_block(block) {}
    BlockScope(BlockScope&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    BlockScope(const BlockScope&) = delete;
    BlockScope& operator=(const BlockScope&) = delete;
    // Closes the scope held so far, then takes the other's.
    BlockScope& operator=(BlockScope&& other) noexcept {
      if (this != &other) {
        Dispose();
        m_block = std::exchange(other.m_block, nullptr);
      }
      return *this;
    }
    ~BlockScope() { Dispose(); }
    void Dispose() {
      if (m_block) std::exchange(m_block, nullptr)->Dispose();
    }

   private:
    FastStringBlock* m_block;
  };

  // Opens a scope (a pooled one when free) and makes it current.
  static BlockScope Block();

  // --- Producing operations: each needs an open scope.
  // Wraps the text without copying (it must outlive the scope's use of it); a null
  // view gives the shared empty text.
  static FastString& From(std::string_view value);
  // Decimal text: no grouping, no padding, no plus sign.
  static FastString& From(int32_t value);
  // The last `digits` decimal digits of the magnitude, zero-padded, after "-" for a
  // negative value.
  static FastString& FormatInt(int32_t value, int32_t digits);
  // Both operands converted to text (null or disposed ones fail), then joined.
  static FastString& Add(const FastString* left, const FastString* right);
  friend FastString& operator+(const FastString& left, const FastString& right) { return Add(&left, &right); }
  // Placeholders are exactly "{d}" with d a digit naming an argument; each argument
  // is used once. A null argument counts as the empty text. A result of length 0 is
  // the shared empty text, also outside a scope.
  static FastString& Format(std::string_view format, const FastString* arg0);
  static FastString& Format(std::string_view format, const FastString* arg0, const FastString* arg1);
  static FastString& Format(std::string_view format, const FastString* arg0, const FastString* arg1,
                            const FastString* arg2);
  static FastString& Format(std::string_view format, const FastString& arg0) { return Format(format, &arg0); }
  static FastString& Format(std::string_view format, const FastString& arg0, const FastString& arg1) {
    return Format(format, &arg0, &arg1);
  }
  static FastString& Format(std::string_view format, const FastString& arg0, const FastString& arg1,
                            const FastString& arg2) {
    return Format(format, &arg0, &arg1, &arg2);
  }
  // Joins two texts into one pooled instance.
  static FastString& Concat(std::string_view left, std::string_view right);

  // --- Reading.
  // The pooled text itself, not a copy: it changes when the instance is reused.
  static std::string_view Convert(const FastString* value);
  operator std::string_view() const { return Convert(this); }
  // An immutable shared copy, kept for the life of the process; the same text
  // interned twice gives the same string object.
  const std::string& Intern() const;
  // Answers even when disposed.
  int32_t Length() const { return static_cast<int32_t>(View().size()); }
  std::string_view ToString() const;
  size_t GetHashCode() const;
  // False for null; otherwise whether the texts are equal.
  bool Equals(const FastString* obj) const;
  friend bool operator!=(const FastString& left, const FastString& right) { return left.View() != right.View(); }

  bool IsShallow() const { return m_isShallow; }
  bool IsDisposed() const { return m_isDisposed; }

  // Back to the pool (the scope does this); disposing twice fails.
  void Dispose();

  // --- The pools.
  static FastString& GetFastStringInstFromCache(int32_t length);
  static FastString& GetShallowFastStringInst(std::string_view originStr);
  // The shared empty text: never tracked by a scope, never disposed.
  static FastString& Empty();
  static const FastStringCache& Cache();

  // --- Raw helpers.
  // Index of the first `value` in [start, start + count), or -1.
  static int32_t IndexOf(std::string_view baseStr, char value, int32_t start, int32_t count);
  // Number of decimal digits of n (1 to 10).
  static int32_t GetDigitCount(uint32_t n);
  // Copies every byte of src over dst in place; the lengths must match. A null src
  // does nothing.
  static void Memcpy(std::string* dst, std::string_view src);
  static void Memcpy(char* dest, const char* src, int32_t count);
  // The last `count` decimal digits of value at dst[start .. start + count - 1],
  // right-aligned and zero-padded.
  static void Intcpy(char* dst, uint32_t value, int32_t start, int32_t count);

  FastString(const FastString&) = delete;
  FastString& operator=(const FastString&) = delete;

 private:
  struct State;
  static State& S();

  // An owned instance of a new string of that length, filled with 'X'.
  explicit FastString(int32_t length);
  // A wrapper; only wrappers are made this way.
  FastString(std::string_view value, bool isShallow);

  std::string_view View() const { return m_isShallow ? m_shallow : std::string_view(m_value); }
  void CheckNotDisposed() const;
  static FastString& FormatArgs(std::string_view formatString, int32_t argsCount);
  static const std::string& InternText(std::string_view value);

  bool m_isShallow = false;
  std::string m_value;
  std::string_view m_shallow;
  bool m_isDisposed = false;
};

}  // namespace Lumora::GameFramework
