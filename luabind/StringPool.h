// StringPool: reusable strings kept by length, for texts rewritten every
// second (countdowns). A string taken out has exactly the length asked for
// and stale contents; the taker owns it until it hands it back. Handing a
// string back keeps its buffer, so a warm pool allocates nothing.
//
// Main thread only: the pool is process-wide and unguarded.
#pragma once

#include <cstddef>
#include <string>

namespace cobalt::lua {

class StringPool {
 public:
  // A string of `length` characters, from the pool when one is free.
  static std::string Get(size_t length);
  // Back to the pool under its length; an empty string is dropped.
  static void Release(std::string value);
  // Strings of that length waiting in the pool (tests, diagnostics).
  static size_t FreeCount(size_t length);
  // Drops every pooled string.
  static void Clear();
};

}  // namespace cobalt::lua
