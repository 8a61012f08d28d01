// Pooled text builders (std::string). A builder comes out empty and keeps the
// largest capacity it ever reached. The usual chain: take one with Get, append,
// and finish with StringExtension::Return, which yields the text and gives the
// builder back. Ownership as in ObjectPool: a handed-out builder is the
// caller's until it is released. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Lumora::GameFramework {

class StringBuilderPool {
 public:
  // An empty builder with at least `length` capacity (never lowered).
  static std::string* Get(int length = 0);
  // A builder holding `text`.
  static std::string* Get(std::string_view text);
  static void Release(std::string* toRelease);
  // The builder's text; the builder goes back to the pool.
  static std::string ReleaseAndToStr(std::string* sb);
};

}  // namespace Lumora::GameFramework

struct StringExtension {
  // StringBuilderPool::ReleaseAndToStr, at the end of a formatting chain.
  static std::string Return(std::string* sb) { return Lumora::GameFramework::StringBuilderPool::ReleaseAndToStr(sb); }
  // Appends the text and a "\r\n" line end.
  static void AppendLineEx(std::string& sb, std::string_view str) {
    sb += str;
    sb += "\r\n";
  }
};
